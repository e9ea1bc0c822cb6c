/*
 * Turns numbers into display text, choosing a format pattern from the size of the value, and the
 * register forms write their answers into shared().calcRegisters. byMagnitude holds the rule that
 * the main window and the results window share; the two differ only in the pattern used below
 * 0.0001. threeDigitText gives doses below 0.01 three significant digits, for both
 * formatDoseByMagnitude and smallDoseText.
 */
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

// A dose from 0.00001 up to 0.01 with three significant digits, the
// decimals taken from the value as it rounds: 0.0099996 is 0.010, of the
// "0.000" range.
QString threeDigitText(double value)
{
    const double a = std::fabs(value);
    // For 0.00118, log10 is about -2.93 and its floor is -3, so the scale is 10^5 and 118 is
    // rounded; the decimals become 2 - (-3) = 5, giving "0.00118". For 0.0099996 the rounded value
    // is 0.01, which is not below 0.01, so three decimals give "0.010".
    const double scale = std::pow(10.0, 2 - std::floor(std::log10(a)));
    const double rounded = std::round(roundTo15(a) * scale) / scale;
    const int decimals = rounded < 0.01 ? 2 - static_cast<int>(std::floor(std::log10(rounded))) : 3;
    return formatPattern(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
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
    if (value >= 0.00001 && value < 0.01)
        return threeDigitText(value);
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
    // The rounded text is written plainly (no trailing zeros), as the
    // larger values are.
    const QString rounded = threeDigitText(value);
    // Reading the text back and writing it plainly drops the pattern's trailing zeros, so 0.00120
    // becomes 0.0012. A text that cannot be read back is returned as formatted.
    const auto v = readNumber(rounded);
    return v ? plainText(*v) : rounded;
}

std::optional<double> shownDose(double value)
{
    if (!std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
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
