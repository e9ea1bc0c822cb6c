#include "formatting.h"

#include "platform/numbertext.h"
#include "shared/records.h"

namespace zem {

namespace {
QString byMagnitude(double v, const QString& previous, const char* belowTenThousandth)
{
    if (v == 0)
        return previous;
    if (v > 99999 || v < 0.00001)
        return formatPattern(v, QStringLiteral("00000E+0"));
    if (v < 0.0001)
        return formatPattern(v, QString::fromLatin1(belowTenThousandth));
    if (v < 0.01)
        return formatPattern(v, QStringLiteral("0.0000"));
    return formatPattern(v, QStringLiteral("0.000"));
}
}

QString formatByMagnitude(double value, const QString& previous)
{
    return byMagnitude(value, previous, "0.00000");
}

QString formatByMagnitudeResults(double value, const QString& previous)
{
    return byMagnitude(value, previous, "0.000000");
}

QString formatByMagnitudeWide(double v, const QString& previous)
{
    if (v == 0)
        return previous;
    if (v > 999999 || v < 0.000001)
        return formatPattern(v, QStringLiteral("0E+0"));
    if (v < 0.0001)
        return formatPattern(v, QStringLiteral("0.000000"));
    if (v < 0.01)
        return formatPattern(v, QStringLiteral("0.0000"));
    if (v < 1)
        return formatPattern(v, QStringLiteral("0.00"));
    return formatPattern(v, QStringLiteral("0"));
}

void FormatByMagnitude()
{
    CalcRegisters& r = shared().calcRegisters;
    r.WorkText = formatByMagnitude(r.WorkValue, r.WorkText);
}

void FormatByMagnitudeWide()
{
    CalcRegisters& r = shared().calcRegisters;
    r.WorkText = formatByMagnitudeWide(r.WorkValue, r.WorkText);
}

} // namespace zem
