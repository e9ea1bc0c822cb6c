// Today's fit, kept as it computes with number texts: every number that
// passes through a text (15 significant digits, the fixed patterns, the
// calculators' 7-character boxes) is written and read back. The program's
// fit must give exactly what this one gives; the comparison tests hold the
// two side by side.
//
// Only the tables (probit and critical values) and the result types are
// shared with the program.

#include "textroundtrip_support.h"

#include "statistics/criticalvalues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace zem::reference {

// --- Number texts -------------------------------------------------------------


namespace {

// A finite double as its 15 significant decimal digits and the decimal
// exponent of the first digit: value = 0.d1d2...d15 * 10^(exp+1).
struct Decimal {
    bool negative = false;
    std::string digits; // 15 digits, first non-zero unless the value is 0
    int exponent = 0;   // power of ten of the first digit
    // Also true for an empty string; toDecimal15 always fills all 15 digits.
    bool zero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Reads the digits from printf's "%.14e", which rounds to 15 significant digits: 0.012345 prints
// as 1.23450000000000e-02, giving digits 123450000000000 and exponent -2. The sign is taken apart
// so that fabs can be printed, and a zero (including -0) gets exponent 0 and no sign. The shown
// callers pass only finite values.
Decimal toDecimal15(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: d.dddddddddddddde[+-]xx
    std::string s(buf);
    const auto e = s.find('e');
    // Skips the point at index 1: the first digit plus the 14 after it.
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.exponent = std::stoi(s.substr(e + 1));
    if (d.zero()) {
        d.exponent = 0;
        d.negative = false;
    }
    return d;
}

std::string stripTrailingZeros(std::string s)
{
    const auto last = s.find_last_not_of('0');
    // An all-zero string gives an empty string.
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// Rounds a digit string (all integer digits then `decimals` more) half away
// from zero, keeping `keep` digits; returns the kept digits, possibly one
// longer when the rounding carries over.
std::string roundDigits(const std::string& digits, std::size_t keep)
{
    // Too short to round, so it is padded with zeros instead.
    if (digits.size() <= keep)
        return digits + std::string(keep - digits.size(), '0');
    std::string kept = digits.substr(0, keep);
    // Only the first dropped digit decides, so keeping 2 of "124999" gives "12". The digits are
    // magnitudes, so rounding up goes away from zero whatever the sign.
    if (digits[keep] >= '5') {
        // Carry: trailing 9s become 0 until a digit can be raised. "996" kept to 2 gives "99",
        // which becomes "00" with i = -1, and the leading 1 makes "100".
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++kept[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    return kept;
}

struct Pattern {
    int integerDigits = 1; // "0" placeholders before the point
    int decimals = 0;
    bool scientific = false;
    bool exponentSignAlways = true;
    int exponentDigits = 1;
};

// Counts only '0' placeholders. "0.0000" gives 1 integer digit and 4 decimals. "0.00E+00" gives
// scientific with 1 integer digit, 2 decimals, a sign always and 2 exponent digits. Other
// characters count for nothing.
Pattern parsePattern(const QString& pattern)
{
    Pattern p;
    const QString upper = pattern.toUpper();
    const qsizetype e = upper.indexOf(QLatin1Char('E'));
    const QString mantissa = e >= 0 ? upper.left(e) : upper;
    if (e >= 0) {
        p.scientific = true;
        const QString exp = upper.mid(e + 1);
        // Without a leading '+', the exponent shows a sign only when it is negative.
        p.exponentSignAlways = exp.startsWith(QLatin1Char('+'));
        p.exponentDigits = static_cast<int>(exp.count(QLatin1Char('0')));
        if (p.exponentDigits < 1)
            p.exponentDigits = 1;
    }
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const QString intPart = point >= 0 ? mantissa.left(point) : mantissa;
    p.integerDigits = static_cast<int>(intPart.count(QLatin1Char('0')));
    p.decimals = point >= 0 ? static_cast<int>(mantissa.mid(point + 1).count(QLatin1Char('0'))) : 0;
    return p;
}

QString joinNumber(bool negative, const std::string& integerPart, const std::string& fraction)
{
    std::string out;
    const bool allZero = integerPart.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
    // No minus on a number whose shown digits are all zero, so -0.00001 with four decimals gives
    // "0.0000", not "-0.0000".
    if (negative && !allZero)
        out += '-';
    out += integerPart;
    if (!fraction.empty())
        out += '.' + fraction;
    return QString::fromStdString(out);
}

// Fixed pattern: `decimals` places, at least `minInt` integer digits.
QString formatFixed(const Decimal& d, int minInt, int decimals)
{
    // Digits of the value with the decimal point after position `pointPos`.
    std::string digits = d.digits;
    // For example, 12.5 has exponent 1, so 2 integer digits.
    int pointPos = d.exponent + 1; // number of integer digits
    // Below 1, the digits are shifted right with leading zeros so the point sits before them:
    // 0.0123 (exponent -2) gets one zero, giving "0123…" and pointPos 0.
    if (pointPos <= 0) {
        digits = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
        pointPos = 0;
    }
    // With four decimals, 0.0123 keeps "0123", giving integer part "" (padded to "0") and fraction
    // "0123": "0.0123". If keep is 0, the first digit alone decides: with "0", 0.6 becomes "1" and
    // 0.4 becomes "0".
    const std::size_t keep = static_cast<std::size_t>(pointPos + decimals);
    std::string kept = roundDigits(digits, keep);
    // With four decimals, 9.99996 keeps "99999", which carries to "100000"; the point moves right
    // and the text is "10.0000".
    if (kept.size() > keep)
        ++pointPos; // carried into a new leading digit
    std::string integerPart = kept.substr(0, static_cast<std::size_t>(pointPos));
    std::string fraction = kept.substr(static_cast<std::size_t>(pointPos));
    // Leading zeros are dropped, then the integer part is padded back to minInt. With minInt 0, a
    // value below 1 has no integer digits, e.g. ".5".
    const auto firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? std::string() : integerPart.substr(firstNonZero);
    if (static_cast<int>(integerPart.size()) < minInt)
        integerPart = std::string(static_cast<std::size_t>(minInt) - integerPart.size(), '0') + integerPart;
    return joinNumber(d.negative, integerPart, fraction);
}

QString formatScientific(const Decimal& d, const Pattern& p)
{
    // A pattern with no integer zero still shows one mantissa digit.
    const int intDigits = p.integerDigits < 1 ? 1 : p.integerDigits;
    const std::size_t keep = static_cast<std::size_t>(intDigits + p.decimals);
    int exponent = 0;
    std::string kept;
    if (d.zero()) {
        kept = std::string(keep, '0');
    } else {
        // The exponent shifts so the first digit stands at the last integer place: 12345 with
        // "0.00E+00" gives exponent 4 and "1.23E+04".
        exponent = d.exponent - (intDigits - 1);
        kept = roundDigits(d.digits, keep);
        // A carry makes one digit too many. Dropping the last zero and raising the exponent turns
        // 9.996 with two decimals into "1.00E+01".
        if (kept.size() > keep) {
            kept.pop_back();
            ++exponent;
        }
    }
    const std::string integerPart = kept.substr(0, static_cast<std::size_t>(intDigits));
    const std::string fraction = kept.substr(static_cast<std::size_t>(intDigits));
    QString text = joinNumber(d.negative, integerPart, fraction);
    // The exponent's magnitude is zero-padded to the pattern's digit count. "-" is shown whenever
    // it is negative, and "+" only if the pattern asked for it.
    QString exp = QString::number(std::abs(exponent)).rightJustified(p.exponentDigits, QLatin1Char('0'));
    if (exponent < 0)
        exp.prepend(QLatin1Char('-'));
    else if (p.exponentSignAlways)
        exp.prepend(QLatin1Char('+'));
    return text + QLatin1Char('E') + exp;
}

} // namespace

// Gives the double that the 15-significant-digit text of value reads back as, so numbers match
// what a text would keep. NaN and infinities pass through.
double roundTo15(double value)
{
    if (!std::isfinite(value))
        return value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    double out = 0;
    std::from_chars(buf, buf + std::char_traits<char>::length(buf), out);
    return out;
}

// Writes the 15-digit value with trailing zeros dropped. Exponents from -5 to 14 use fixed
// notation, such as 0.000012 or 1200. Others get one leading digit, an optional fraction and an E
// exponent of at least two digits, such as 1E-06 or 1.5E+15. Non-finite values give an empty text,
// and any zero gives "0".
QString plainText(double value)
{
    if (!std::isfinite(value))
        return {};
    const Decimal d = toDecimal15(value);
    if (d.zero())
        return QStringLiteral("0");
    const std::string significant = stripTrailingZeros(d.digits);
    std::string out = d.negative ? "-" : "";
    if (d.exponent >= -5 && d.exponent < 15) {
        if (d.exponent < 0) {
            out += "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + significant;
        } else {
            const std::size_t intLen = static_cast<std::size_t>(d.exponent + 1);
            // Digits that end before the point are padded: "12" with 4 integer places gives 1200.
            if (significant.size() <= intLen) {
                out += significant + std::string(intLen - significant.size(), '0');
            } else {
                out += significant.substr(0, intLen) + "." + significant.substr(intLen);
            }
        }
    } else {
        out += significant.substr(0, 1);
        if (significant.size() > 1)
            out += "." + significant.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        out += exp;
    }
    return QString::fromStdString(out);
}

// Accepts an optional sign, then digits with at most one point ('.' or ',', so "1,5" reads 1.5),
// then an optional E or e with an optional sign and at least one digit. Anything else, such as
// "12abc" or "1e", gives nullopt. Surrounding whitespace is ignored.
std::optional<double> readNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    std::string s;
    s.reserve(static_cast<std::size_t>(t.size()));
    std::size_t i = 0;
    bool negative = false;
    const auto n = static_cast<std::size_t>(t.size());
    // The sign is taken here and applied after parsing, since std::from_chars does not accept a
    // leading '+'.
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    int mantissaDigits = 0;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar c = t[static_cast<qsizetype>(i)];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            s += static_cast<char>(c.unicode());
            ++mantissaDigits;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !seenPoint) {
            s += '.';
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or point is no number.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n) {
        const QChar c = t[static_cast<qsizetype>(i)];
        if (c != QLatin1Char('E') && c != QLatin1Char('e'))
            return std::nullopt;
        s += 'e';
        ++i;
        if (i < n && (t[static_cast<qsizetype>(i)] == QLatin1Char('+') || t[static_cast<qsizetype>(i)] == QLatin1Char('-'))) {
            s += static_cast<char>(t[static_cast<qsizetype>(i)].unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < n; ++i) {
            const QChar d = t[static_cast<qsizetype>(i)];
            if (d < QLatin1Char('0') || d > QLatin1Char('9'))
                return std::nullopt;
            s += static_cast<char>(d.unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ptr != s.data() + s.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow (a negative exponent) reads as 0; overflow is no number.
        if (s.find("e-") == std::string::npos)
            return std::nullopt;
        value = 0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    if (negative)
        value = -value;
    if (value == 0)
        value = 0; // never -0
    return value;
}

QString formatPattern(double value, const QString& pattern)
{
    // Rounds twice: first to 15 significant digits, then to the pattern's places. A non-finite
    // value gives an empty text.
    if (!std::isfinite(value))
        return {};
    const Pattern p = parsePattern(pattern);
    const Decimal d = toDecimal15(value);
    if (p.scientific)
        return formatScientific(d, p);
    return formatFixed(d, p.integerDigits, p.decimals);
}


// --- The probit calculators on texts -------------------------------------------

namespace {
// low and high are indexed 0..10 and mid 0..99. The index is the percentage for mid, and tenths of
// a percentage for low, and for high above 99.
const std::array<double, 11>& low() { return probitTableLow(); }
const std::array<double, 100>& mid() { return probitTableMid(); }
const std::array<double, 11>& high() { return probitTableHigh(); }
const std::array<WorkingProbitRow, 81>& working() { return workingProbitTable(); }
QString outOfScale() { return QStringLiteral("out of scale"); }

// One step of linear interpolation between a table's entries, in the order
// the tables have always been read: the difference of the two table values,
// times the distance from the bucket's upper percentage, divided by the
// difference of the two percentages, plus the upper table value.
double interpolate(double upperValue, double lowerValue, double x, double upperX, double lowerX)
{
    // Exact at both ends: x = upperX gives upperValue, and x = lowerX gives lowerValue.
    return upperValue + (x - upperX) * (lowerValue - upperValue) / (lowerX - upperX);
}

} // namespace

// Reads at most kProbitBoxMaxLength characters; empty or unreadable text gives an empty result. In
// engine mode, a percentage above 99.9 gives probit 9 and one below 0.1 gives 1, instead of "out
// of scale". Otherwise the mid table serves 1..99 by whole percentages, the low table serves
// values below 1, and the high table serves values above 99 by tenths.
QString PercentToProbit(const QString& percentText, bool engineMode)
{
    const QString text = percentText.left(kProbitBoxMaxLength);
    if (text.isEmpty())
        return QString();
    const std::optional<double> number = readNumber(text);
    if (!number)
        return QString();
    const double p = *number;
    if (engineMode) {
        if (p > 99.9)
            return QStringLiteral("9");
        if (p < 0.1)
            return QStringLiteral("1");
    }
    if (p < 0.1 || p > 99.9)
        return outOfScale();

    std::optional<double> probit;
    // For p = 5, the bucket 5..6 wins: mid[6] + (5 - 6)(mid[5] - mid[6]) / (5 - 6), which is
    // mid[5] computed through that bucket.
    if (p >= 1 && p <= 99) {
        // Every bucket that holds p computes; the last one wins, so a whole
        // percentage is taken from the bucket above it.
        for (int i = 2; i <= 99; ++i) {
            if (i - 1 <= p && p <= i)
                probit = interpolate(mid()[i], mid()[i - 1], p, i, i - 1);
        }
    } else if (p < 1) {
        // Buckets are chosen in tenths (0.35 gives t = 3.5, the bucket 0.3..0.4), but p itself is
        // interpolated against i / 10.
        const double t = p * 10;
        for (int i = 1; i <= 10; ++i) {
            if (i - 1 <= t && t <= i)
                probit = interpolate(low()[i], low()[i - 1], p, i / 10.0, (i - 1) / 10.0);
        }
    } else {
        // The bucket is chosen by t cut after its second decimal: the first
        // four characters of its text. So 99.9, whose t comes out a hair
        // above 9, still falls in the last bucket.
        const double rawT = (p - 99) * 10;
        const double t = readNumber(plainText(rawT).left(4)).value_or(0.0);
        for (int i = 1; i <= 9; ++i) {
            if (i - 1 <= t && t <= i)
                probit = interpolate(high()[i], high()[i - 1], p, 99 + i / 10.0, 99 + (i - 1) / 10.0);
        }
    }
    // A p that no bucket holds gives an empty text.
    return probit ? plainText(*probit) : QString();
}

// The inverse of PercentToProbit on the same tables; values outside 1.9096..8.0902 give "out of
// scale". Otherwise the bucket whose table values bracket y is interpolated back to a percentage,
// and the last bracketing bucket wins.
QString ProbitToPercent(const QString& probitText)
{
    const QString text = probitText.left(kProbitBoxMaxLength);
    if (text.isEmpty())
        return QString();
    const std::optional<double> number = readNumber(text);
    if (!number)
        return QString();
    const double y = *number;
    if (y < 1.9096 || y > 8.0902)
        return outOfScale();

    std::optional<double> r;
    if (y >= mid()[1] && y <= mid()[99]) {
        for (int i = 2; i <= 99; ++i) {
            // Linear in y: y = mid[i] gives i, and y = mid[i-1] gives i - 1.
            if (mid()[i - 1] <= y && y <= mid()[i])
                r = (y - mid()[i]) * (-1) / (mid()[i - 1] - mid()[i]) + i;
        }
    } else if (y < mid()[1]) {
        // Below the first entry the unfilled entry 0 stands for probit 0 at 0 %.
        for (int i = 1; i <= 10; ++i) {
            if (low()[i - 1] <= y && y <= low()[i])
                r = ((y - low()[i]) * (-1) / (low()[i - 1] - low()[i]) + i) / 10;
        }
    } else {
        // Above mid[99], the result is 99 plus tenths: bucket i spans 99 + (i-1)/10 to 99 + i/10.
        for (int i = 1; i <= 10; ++i) {
            if (high()[i - 1] <= y && y <= high()[i])
                r = 99 + ((y - high()[i]) * (-1) / (high()[i - 1] - high()[i]) + i) / 10;
        }
    }
    if (!r)
        return QString();
    // Cut, not rounded.
    return plainText(*r).left(kProbitBoxMaxLength);
}

// Empty or unreadable text is kept as typed, and 0 becomes empty. A value above 100 becomes "100",
// a positive value is rewritten in plain form ("50,0" becomes "50"), and a negative value is kept
// as typed.
QString RewriteWorkingPercentText(const QString& percentText)
{
    if (percentText.isEmpty())
        return percentText;
    const std::optional<double> p = readNumber(percentText);
    if (!p)
        return percentText;
    if (*p == 0)
        return QString();
    if (*p > 100)
        return QStringLiteral("100");
    if (*p > 0)
        return plainText(*p);
    return percentText;
}

// An empty or unreadable expected probit, or an unreadable percentage, gives an empty result; an
// empty percentage counts as 0. The row bracketing y gives a fraction f, and the minimum working
// probit, the range and the weighting coefficient are each interpolated at f. The working probit
// is the minimum plus p% of the range, so p = 50 gives the minimum plus half the range.
WorkingProbitResult ComputeWorkingProbit(const QString& expectedProbitText, const QString& percentText)
{
    if (expectedProbitText.isEmpty())
        return {};
    const std::optional<double> yNumber = readNumber(expectedProbitText);
    if (!yNumber)
        return {};
    double p = 0;
    if (!percentText.isEmpty()) {
        const std::optional<double> pNumber = readNumber(percentText);
        if (!pNumber)
            return {};
        p = *pNumber;
    }
    const double y = *yNumber;

    // The row whose Y holds y, closed below and open above; the empty row 80
    // leaves Y = 8.9 and everything outside 1.1 <= Y < 8.9 without a row.
    int row = 0;
    for (int i = 1; i <= 79; ++i) {
        // When several rows hold y, the last one wins.
        if (working()[i].expectedProbit <= y && y < working()[i + 1].expectedProbit)
            row = i;
    }
    if (row == 0)
        return {};

    const WorkingProbitRow& lower = working()[row];
    const WorkingProbitRow& upper = working()[row + 1];
    // f is 1 at the lower row's Y and 0 at the upper row's, so each value runs from the upper
    // row's value to the lower row's.
    const double f = (y - upper.expectedProbit) / (lower.expectedProbit - upper.expectedProbit);
    const double minimum = upper.minimumWorkingProbit + (lower.minimumWorkingProbit - upper.minimumWorkingProbit) * f;
    const double range = upper.range + (lower.range - upper.range) * f;
    const double weight = upper.weightingCoefficient + (lower.weightingCoefficient - upper.weightingCoefficient) * f;
    const double workingProbit = minimum + (p / 100) * range;

    // A result of exactly 0 is given as an empty text, like a missing one.
    auto resultText = [](double value) {
        const QString text = plainText(value);
        return text == QLatin1String("0") ? QString() : text;
    };
    return {resultText(workingProbit), resultText(weight)};
}

WorkingProbitResult WorkingProbitAndWeight(const QString& expectedProbitText, const QString& percentText)
{
    // The percentage goes through the same rewrite as in the fit's weighted passes.
    return ComputeWorkingProbit(expectedProbitText, RewriteWorkingPercentText(percentText));
}


// --- The fit ---------------------------------------------------------------------

namespace {

constexpr int kMaxExtraPasses = 20; // so at most 21 weighted passes
// The largest change in a dose's |working - expected| between passes that still counts as settled.
constexpr double kSettled = 1e-6;
constexpr double kSmallestDose = 1e-300;

const QString kFourDecimals = QStringLiteral("0.0000");

QString lines(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString& part : parts) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += part;
    }
    return text;
}

// An empty or unreadable text gives the fallback.
double numberOr(const QString& text, double fallback)
{
    const std::optional<double> v = readNumber(text);
    return v ? *v : fallback;
}

// A corrected percentage the fit cannot take: marked red, or (should a
// caller hand over a cell the sheet would have marked) unreadable or
// outside 0.1..99.9. An empty cell is missing treated data in the
// per-treatment layout (tested later) and a rejected value otherwise.
bool correctedRejected(const FitDoseRow& row, bool perTreatment)
{
    if (row.rejected)
        return true;
    if (row.corrected.trimmed().isEmpty())
        return !perTreatment;
    const std::optional<double> p = readNumber(row.corrected);
    // Both bounds are inclusive: 0.1 and 99.9 pass.
    return !p || !(*p >= 0.1 && *p <= 99.9);
}

// The returned result keeps whatever was filled so far, such as the caption and line values.
LineFitResult refuse(LineFitResult result, LineFitStatus status, const QString& message)
{
    result.status = status;
    result.message = message;
    return result;
}

QString slopeMessage(LineFitStatus status)
{
    switch (status) {
    case LineFitStatus::IllegalSlope:
        return lines({QStringLiteral("Your data Revealed an illegal slope"), QStringLiteral("it has an infinite value"),
                      QStringLiteral("so your data can't be calculated")});
    case LineFitStatus::FlatSlope:
        return lines({QStringLiteral("Your data revealed an extreme flat slope"), QStringLiteral("it is less than 0.0001"),
                      QStringLiteral("Zem Line can't calculate it")});
    case LineFitStatus::LargeSlope:
        return lines({QStringLiteral("Your data revealed an extreme large slope"), QStringLiteral("it is more than  1000"),
                      QStringLiteral("Zem Line can't calculate it")});
    case LineFitStatus::ReverseSlopeQuestion:
        return lines({QStringLiteral("Your data revealed a reverse slope"), QStringLiteral("it is less than  0"),
                      QStringLiteral("do you want to continue ?")});
    default:
        return QString();
    }
}

} // namespace

// Refusals return early with a status and message, keeping what was filled so far. The steps run
// in this order: dose count, rejected and missing values, dose checks, scale factor, the per-dose
// table with empirical probits, and an unweighted line with its slope checks. Then come
// correlation, weighted passes with working probits until the deviations settle or 21 passes are
// done, and final expected values. Heterogeneity, t, g, the slope's error and the statistics table
// come last.
LineFitResult fitLine(const std::vector<FitDoseRow>& rows, const LineFitOptions& options, const FittedLine& start)
{
    LineFitResult result;
    result.line = start;
    result.caption = QStringLiteral("Results, ") + options.fileTitle;

    // Start: every fit begins with no weight.
    FittedLine& line = result.line;
    line.SumNW = 0;

    const int n = static_cast<int>(rows.size());
    // Fewer than three doses would leave df = n - 2 below 1.
    if (n < 3)
        return refuse(std::move(result), LineFitStatus::TooFewDoses,
                      lines({QStringLiteral("Your data hold fewer than three doses"),
                             QStringLiteral("so your data can't be calculated")}));

    // Rejected values.
    for (const FitDoseRow& row : rows) {
        // In the per-treatment layout, empty cells pass here and are reported by the next check
        // instead.
        if (correctedRejected(row, options.controlPerTreatment))
            return refuse(std::move(result), LineFitStatus::RejectedValues,
                          lines({QStringLiteral("Your data contain unacceptable values and can't be calculated"),
                                 QStringLiteral("Corrected response percentage more than 99.9% or less than 0.1% "
                                                "cant be calculated.")}));
    }

    // Missing treated data (per-treatment layout): a dose with controls only.
    if (options.controlPerTreatment) {
        for (int j = 0; j < n; ++j) {
            if (rows[static_cast<std::size_t>(j)].corrected.trimmed().isEmpty()) {
                // Rows are numbered from 1, both in the message and in missingRow.
                result.missingRow = j + 1;
                return refuse(std::move(result), LineFitStatus::MissingTreated,
                              lines({QStringLiteral("Zem Line detected missing data"),
                                     QStringLiteral("line no. ") + QString::number(j + 1) +
                                         QStringLiteral(" which is labeled ") + rows[static_cast<std::size_t>(j)].dose,
                                     QStringLiteral("has only control value."),
                                     QStringLiteral("Please add treated value or remove all the replicates of "
                                                    "this point.")}));
            }
        }
    }

    // Preparation.
    result.lineStarted = true;
    // From here on, a refused fit carries factor 1 rather than the start line's factor.
    line.DoseScaleFactor = 1;

    std::vector<double> doses(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const std::optional<double> dose = readNumber(rows[static_cast<std::size_t>(j)].dose);
        if (!dose)
            return refuse(std::move(result), LineFitStatus::InvalidDose,
                          lines({QStringLiteral("Your data contain a dose that is no number"),
                                 QStringLiteral("so your data can't be calculated")}));
        if (!(*dose > 0))
            return refuse(std::move(result), LineFitStatus::InvalidDose,
                          lines({QStringLiteral("Your data contain a dose of 0 or less"),
                                 QStringLiteral("it has no logarithm"),
                                 QStringLiteral("so your data can't be calculated")}));
        if (*dose < kSmallestDose)
            return refuse(std::move(result), LineFitStatus::InvalidDose,
                          lines({QStringLiteral("Your data contain a dose below 1E-300"),
                                 QStringLiteral("Zem Line can't calculate it")}));
        doses[static_cast<std::size_t>(j)] = *dose;
    }

    // Dose scale factor: the smallest power of ten that brings the first
    // dose to 1 or more (the sheet is in ascending dose order). Held as a
    // double, so doses far below 1E-9 scale as well.
    {
        int power = 0;
        double factor = 1;
        // A first dose of 0.004 needs 1000 (0.04, 0.4, 4); a first dose of 1 or more keeps 1.
        while (doses[0] * factor < 1) {
            ++power;
            factor = std::pow(10.0, power);
        }
        line.DoseScaleFactor = factor;
    }

    // Per-dose pass: table texts and empirical probits.
    std::vector<double> X(static_cast<std::size_t>(n)), E(static_cast<std::size_t>(n));
    std::vector<double> xRounded(static_cast<std::size_t>(n)), weightN(static_cast<std::size_t>(n));
    result.doseTable.resize(static_cast<std::size_t>(n));
    double sumX = 0, sumE = 0, sumXX = 0, sumXE = 0;
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        const FitDoseRow& row = rows[uj];
        std::array<QString, 7>& cells = result.doseTable[uj];
        const double d = doses[uj] * line.DoseScaleFactor;
        const double x = std::log10(d);
        cells[0] = row.dose;
        cells[1] = plainText(d);
        // Columns 0 to 4 hold the dose as typed, the scaled dose, its log to four decimals, the
        // total and the corrected percentage. Columns 5 and 6 are filled after the weighted
        // passes.
        cells[2] = formatPattern(x, kFourDecimals);
        cells[3] = row.total;
        cells[4] = row.corrected;
        // Empirical probit of the corrected percentage; an empty result would count as probit 0.
        const double e = numberOr(PercentToProbit(row.corrected, true), 0);
        X[uj] = x;
        E[uj] = e;
        // The weighted passes use the log dose as read back from its four-decimal text: log10(5) =
        // 0.69897… becomes 0.699.
        xRounded[uj] = numberOr(cells[2], x);
        // An unreadable total counts as 0, so that dose carries no weight.
        weightN[uj] = std::nearbyint(numberOr(row.total, 0)); // halves to even
        sumX += x;
        sumE += e;
        sumXX += x * x;
        sumXE += x * e;
    }

    // Unweighted line.
    const double meanX = sumX / n;
    const double meanE = sumE / n;
    line.MeanLogDose = meanX;
    line.MeanProbit = meanE;
    const double sxxPrime = sumXX - sumX * sumX / n;
    bool allDosesEqual = true;
    for (double x : X)
        allDosesEqual = allDosesEqual && x == X[0];
    // Checked before the division by sxxPrime.
    if (allDosesEqual || !(sxxPrime > 0))
        return refuse(std::move(result), LineFitStatus::IllegalSlope, slopeMessage(LineFitStatus::IllegalSlope));
    // Ordinary least-squares slope of E on X.
    const double b0 = (sumXE - sumX * sumE / n) / sxxPrime;
    line.Slope = b0;

    // Slope checks.
    if (!(std::fabs(b0) >= 0.0001))
        return refuse(std::move(result), LineFitStatus::FlatSlope, slopeMessage(LineFitStatus::FlatSlope));
    if (std::fabs(b0) > 1000)
        return refuse(std::move(result), LineFitStatus::LargeSlope, slopeMessage(LineFitStatus::LargeSlope));
    // A reverse slope is refused as a question; calling again with acceptReverseSlope set
    // continues past it.
    if (b0 < 0 && !options.acceptReverseSlope)
        return refuse(std::move(result), LineFitStatus::ReverseSlopeQuestion,
                      slopeMessage(LineFitStatus::ReverseSlopeQuestion));

    // Correlation of the unweighted line of empirical probits.
    {
        double sxe = 0, sxx = 0, see = 0;
        for (int j = 0; j < n; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            sxe += (X[uj] - meanX) * (E[uj] - meanE);
            sxx += (X[uj] - meanX) * (X[uj] - meanX);
            see += (E[uj] - meanE) * (E[uj] - meanE);
        }
        // Reached only with a nonzero slope, so E varies and see and sxx are both positive.
        result.r = sxe / std::sqrt(see * sxx);
    }

    // Weighted passes.
    const QString undefinedMessage = lines({QStringLiteral("The weighted fit of your data has no defined slope"),
                                            QStringLiteral("so your data can't be calculated")});
    // Starts at 0, so the first pass counts as unsettled wherever a working probit differs from
    // its expected value by more than kSettled.
    std::vector<double> deviation(static_cast<std::size_t>(n), 0.0);
    // The working-probit calculator rewrites its percentage box the same way
    // on every call; do it once per dose.
    std::vector<QString> workingPercent(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        workingPercent[static_cast<std::size_t>(j)] = RewriteWorkingPercentText(rows[static_cast<std::size_t>(j)].corrected);
    double syy = 0, sxy = 0;
    int extraPasses = 0;
    bool unsettled = false;
    // Each pass computes expected probits from the previous line at the rounded log doses. It
    // passes them as text to the working-probit calculator and refits on the weighted sums.
    for (;;) {
        double sumNW = 0, sNwx = 0, sNwxx = 0, sNwy = 0, sNwyy = 0, sNwxy = 0;
        unsettled = false;
        for (int j = 0; j < n; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const double x = xRounded[uj];
            const double expected = (x - line.MeanLogDose) * line.Slope + line.MeanProbit;
            const WorkingProbitResult wp = ComputeWorkingProbit(plainText(expected), workingPercent[uj]);
            // A text that does not read as a number counts as 0; a computed zero comes back empty
            // and so also counts as 0.
            const double w = numberOr(wp.weightingCoefficient, 0);
            const double y = numberOr(wp.workingProbit, 0);
            // The weight is the rounded count times the table's weighting coefficient.
            const double nw = weightN[uj] * w;
            const double dev = std::fabs(y - expected);
            if (std::fabs(dev - deviation[uj]) > kSettled)
                unsettled = true;
            deviation[uj] = dev;
            sumNW += nw;
            sNwx += x * nw;
            sNwxx += x * nw * x;
            sNwy += y * nw;
            sNwyy += y * nw * y;
            sNwxy += x * nw * y;
        }
        ++result.passes;
        // Kept on the line for the fiducial limits, which need SumNW > 0.
        line.SumNW = sumNW;
        if (!(sumNW > 0))
            return refuse(std::move(result), LineFitStatus::UndefinedLine, undefinedMessage);
        line.MeanLogDose = sNwx / sumNW;
        line.MeanProbit = sNwy / sumNW;
        line.Sxx = sNwxx - sNwx * sNwx / sumNW;
        syy = sNwyy - sNwy * sNwy / sumNW;
        sxy = sNwxy - sNwx * sNwy / sumNW;
        // No spread of dose left among the weighted groups.
        if (!(line.Sxx > 1e-12 * sNwxx) || !(line.Sxx > 0))
            return refuse(std::move(result), LineFitStatus::UndefinedLine, undefinedMessage);
        line.Slope = sxy / line.Sxx;
        // After 20 extra passes the loop stops even if unsettled, and converged is then false.
        if (unsettled && extraPasses < kMaxExtraPasses) {
            ++extraPasses;
            continue;
        }
        break;
    }
    result.converged = !unsettled;
    if (!result.converged)
        result.convergenceNote = notConvergedNoteText();
    // Checked after the loop, since later steps divide by the square of the last pass's slope.
    if (line.Slope == 0 || !std::isfinite(line.Slope))
        return refuse(std::move(result), LineFitStatus::UndefinedLine, undefinedMessage);

    // Final expected values.
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        // Column 6 holds the expected probit to four decimals, and column 5 its percentage, which
        // can read "out of scale".
        const double expected = (xRounded[uj] - line.MeanLogDose) * line.Slope + line.MeanProbit;
        result.doseTable[uj][6] = formatPattern(expected, kFourDecimals);
        result.doseTable[uj][5] = ProbitToPercent(plainText(expected));
    }

    // Heterogeneity.
    const int df = n - 2;
    result.degreesOfFreedom = df;
    const QString dfText = QString::number(df);
    // Weighted residual sum of squares about the line: Syy - Sxy² / Sxx.
    double chi2 = syy - sxy * sxy / line.Sxx;
    if (chi2 < 0) // rounding of a perfect fit
        chi2 = 0;
    result.chiSquare = chi2;
    const QString tabulatedText = ChiSquareCritical(dfText);
    result.tabulatedChiSquare = numberOr(tabulatedText, 0);
    // Reaching the tabulated value counts as heterogeneous; the factor is then chi-square per df,
    // and otherwise 1.
    result.heterogeneous = chi2 >= result.tabulatedChiSquare;
    result.chiSquarePerDf = chi2 / df;
    line.HeterogeneityFactor = result.heterogeneous ? result.chiSquarePerDf : 1;

    // t, g and the slope's standard error.
    const double tInfinity = numberOr(TCritical(QStringLiteral("130"), options.alphaIndex), 0);
    const double tDf = numberOr(TCritical(dfText, options.alphaIndex), 0);
    line.TValue = result.heterogeneous ? tDf : tInfinity;
    // g = t² h / (b² Sxx). The dose calculator computes limits only below 0.4, and the note is
    // added above it.
    line.GValue = line.TValue * line.TValue * line.HeterogeneityFactor / (line.Slope * line.Slope * line.Sxx);
    line.SlopeSE = std::sqrt(1 / line.Sxx);

    // Probability (any df) and the statistics table.
    result.probability = numberOr(formatPattern(chiSquareUpperTail(chi2, df), kFourDecimals), 0);
    // Rows 0 to 5 are slope, chi-square, probability, chi-square per df, g and r. Column 1 holds
    // the values and column 2 the extras; the flag marks a heterogeneous chi-square or a g above
    // 0.4.
    auto& s = result.statistics;
    s[5][1].text = formatPattern(result.r, kFourDecimals);
    s[0][1].text = formatPattern(line.Slope, kFourDecimals);
    s[1][1] = {formatPattern(chi2, kFourDecimals), result.heterogeneous};
    s[2][1].text = plainText(result.probability);
    s[3][1].text = formatPattern(result.chiSquarePerDf, kFourDecimals);
    s[4][1] = {formatPattern(line.GValue, kFourDecimals), line.GValue > 0.4};
    s[0][2].text = QStringLiteral("+/-  ") + formatPattern(line.SlopeSE, kFourDecimals);
    s[1][2].text = QStringLiteral("tabulated  ") + tabulatedText;
    // Rows beyond df 30 get no tabulated r.
    if (df <= 30)
        s[5][2].text = QStringLiteral("tabulated  ") + plainText(criticalR(df));

    // g note.
    if (line.GValue > 0.4)
        result.gNote = gNoteText();

    result.status = LineFitStatus::Fitted;
    return result;
}

// --- The dose calculator -----------------------------------------------------------

namespace {

// A value in the user's unit as the program shows it: four decimals. A
// value below 0.01 keeps its significant digits instead (it is shown with
// three of them), so that lines of small doses keep their digits.
double toFourDecimals(double v)
{
    // 0.00123456789 keeps its 15-digit value rather than becoming 0.0012, while 12.345678 becomes
    // 12.3457.
    if (v != 0 && std::fabs(v) < 0.01)
        return roundTo15(v);
    return readNumber(formatPattern(v, kFourDecimals)).value_or(0);
}

// 10^v divided by the scale factor, or nullopt when the antilog is beyond
// the range of a double.
std::optional<double> antilogInUnit(double v, double factor)
{
    // pow overflows to infinity; an underflow gives 0, which is finite and kept.
    const double p = std::pow(10.0, v);
    if (!std::isfinite(p))
        return std::nullopt;
    const double d = p / factor;
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

// The centre is m + g / (1 - g) * (m - MeanLogDose). The half-width is t / ((1 - g) b) times the
// square root of h (d² / Sxx + (1 - g) / SumNW). Both ends are taken back from logs into the
// user's unit. Any unusable line parameter, a negative variance or an overflowing antilog leaves
// computed false.
FiducialPair fiducialLimits(const FittedLine& line, double m)
{
    FiducialPair out;
    const double b = line.Slope;
    const double g = line.GValue;
    const double h = line.HeterogeneityFactor;
    if (!(b != 0) || !(g < 1) || !(line.Sxx > 0) || !(line.SumNW > 0) || !(line.DoseScaleFactor > 0))
        return out;
    const double d = m - line.MeanLogDose;
    const double variance = h * (d * d / line.Sxx + (1 - g) / line.SumNW);
    if (!(variance >= 0))
        return out;
    const double s = std::sqrt(variance);
    const double w = (line.TValue / ((1 - g) * b)) * s;
    const double c = (g / (1 - g)) * d + m;
    double upper = c + w;
    double lower = c - w;
    // A negative slope makes w negative, so c + w is the smaller end; swapping keeps upper above
    // lower.
    if (b < 0)
        std::swap(upper, lower);
    const std::optional<double> up = antilogInUnit(upper, line.DoseScaleFactor);
    const std::optional<double> lo = antilogInUnit(lower, line.DoseScaleFactor);
    if (!up || !lo)
        return out;
    out.upper = toFourDecimals(*up);
    out.lower = toFourDecimals(*lo);
    out.computed = true;
    return out;
}

DoseEstimate doseForResponse(const FittedLine& line, double percent)
{
    DoseEstimate out;
    // The percentage goes through the calculator in engine mode, so above 99.9 it reads as probit
    // 9 and below 0.1 as probit 1. A non-finite percent gives an empty text and an undefined
    // estimate.
    const std::optional<double> y = readNumber(PercentToProbit(plainText(percent), true));
    const double b = line.Slope;
    if (!y || !(b != 0) || !std::isfinite(b)) {
        out.defined = false;
        return out;
    }
    // Equal to MeanLogDose + (y - MeanProbit) / b, the log dose at which the line reaches probit
    // y.
    const double m = ((*y - line.MeanProbit) + b * line.MeanLogDose) / b;
    out.logDose = m;
    const std::optional<double> dose = antilogInUnit(m, line.DoseScaleFactor);
    if (!dose)
        return out; // dose 0, no limits
    out.dose = toFourDecimals(*dose);
    if (line.GValue < 0.4) {
        const FiducialPair limits = reference::fiducialLimits(line, m);
        out.lower = limits.lower;
        out.upper = limits.upper;
        out.limitsComputed = limits.computed;
    }
    return out;
}


} // namespace zem::reference
