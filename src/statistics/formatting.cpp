#include "formatting.h"

#include "platform/numbertext.h"
#include "shared/records.h"

#include <cmath>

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

QString formatDoseByMagnitude(double value, const QString& previous)
{
    if (value >= 0.00001 && value < 0.01) {
        // Decimals for three significant digits, taken from the value as it
        // rounds, so 0.0099996 is 0.010 of the upper range.
        const double scale = std::pow(10.0, 2 - std::floor(std::log10(value)));
        const double rounded = std::round(roundTo15(value) * scale) / scale;
        if (rounded < 0.01) {
            const int decimals = 2 - static_cast<int>(std::floor(std::log10(rounded)));
            return formatPattern(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
        }
        return formatPattern(value, QStringLiteral("0.000"));
    }
    return formatByMagnitude(value, previous);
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

std::optional<QString> smallDoseText(double value)
{
    if (!std::isfinite(value) || value == 0 || std::fabs(value) >= 0.01)
        return std::nullopt;
    if (std::fabs(value) < 0.00001)
        return formatPattern(value, QStringLiteral("00000E+0"));
    // Decimals that leave three significant digits; the rounded text is
    // written plainly (no trailing zeros), as the larger values are.
    const int decimals = 2 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const QString rounded = formatPattern(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
    const auto v = readNumber(rounded);
    return v ? plainText(*v) : rounded;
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
