#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace zem {

namespace {

// A finite double as its 15 significant decimal digits and the decimal
// exponent of the first digit: value = 0.d1d2...d15 * 10^(exp+1).
struct Decimal {
    bool negative = false;
    std::string digits; // 15 digits, first non-zero unless the value is 0
    int exponent = 0;   // power of ten of the first digit
    bool zero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

Decimal toDecimal15(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: d.dddddddddddddde[+-]xx
    std::string s(buf);
    const auto e = s.find('e');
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
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// Rounds a digit string (all integer digits then `decimals` more) half away
// from zero, keeping `keep` digits; returns the kept digits, possibly one
// longer when the rounding carries over.
std::string roundDigits(const std::string& digits, std::size_t keep)
{
    if (digits.size() <= keep)
        return digits + std::string(keep - digits.size(), '0');
    std::string kept = digits.substr(0, keep);
    if (digits[keep] >= '5') {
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

Pattern parsePattern(const QString& pattern)
{
    Pattern p;
    const QString upper = pattern.toUpper();
    const qsizetype e = upper.indexOf(QLatin1Char('E'));
    const QString mantissa = e >= 0 ? upper.left(e) : upper;
    if (e >= 0) {
        p.scientific = true;
        const QString exp = upper.mid(e + 1);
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
    int pointPos = d.exponent + 1; // number of integer digits
    if (pointPos <= 0) {
        digits = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
        pointPos = 0;
    }
    const std::size_t keep = static_cast<std::size_t>(pointPos + decimals);
    std::string kept = roundDigits(digits, keep);
    if (kept.size() > keep)
        ++pointPos; // carried into a new leading digit
    std::string integerPart = kept.substr(0, static_cast<std::size_t>(pointPos));
    std::string fraction = kept.substr(static_cast<std::size_t>(pointPos));
    const auto firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? std::string() : integerPart.substr(firstNonZero);
    if (static_cast<int>(integerPart.size()) < minInt)
        integerPart = std::string(static_cast<std::size_t>(minInt) - integerPart.size(), '0') + integerPart;
    return joinNumber(d.negative, integerPart, fraction);
}

QString formatScientific(const Decimal& d, const Pattern& p)
{
    const int intDigits = p.integerDigits < 1 ? 1 : p.integerDigits;
    const std::size_t keep = static_cast<std::size_t>(intDigits + p.decimals);
    int exponent = 0;
    std::string kept;
    if (d.zero()) {
        kept = std::string(keep, '0');
    } else {
        exponent = d.exponent - (intDigits - 1);
        kept = roundDigits(d.digits, keep);
        if (kept.size() > keep) {
            kept.pop_back();
            ++exponent;
        }
    }
    const std::string integerPart = kept.substr(0, static_cast<std::size_t>(intDigits));
    const std::string fraction = kept.substr(static_cast<std::size_t>(intDigits));
    QString text = joinNumber(d.negative, integerPart, fraction);
    QString exp = QString::number(std::abs(exponent)).rightJustified(p.exponentDigits, QLatin1Char('0'));
    if (exponent < 0)
        exp.prepend(QLatin1Char('-'));
    else if (p.exponentSignAlways)
        exp.prepend(QLatin1Char('+'));
    return text + QLatin1Char('E') + exp;
}

} // namespace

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
    if (!std::isfinite(value))
        return {};
    const Pattern p = parsePattern(pattern);
    const Decimal d = toDecimal15(value);
    if (p.scientific)
        return formatScientific(d, p);
    return formatFixed(d, p.integerDigits, p.decimals);
}

} // namespace zem
