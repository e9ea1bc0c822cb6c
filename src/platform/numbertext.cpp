#include "numbertext.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <array>
#include <bit>
#include <cstdio>
#include <memory>
#include <string>

namespace zem {

namespace {

// A finite double as its 15 significant decimal digits and the decimal
// exponent of the first digit: value = 0.d1d2...d15 * 10^(exp+1), the
// digits rounded as printf's "%.14e" rounds them (to nearest, ties to even
// on the exact binary value).
struct Decimal {
    bool negative = false;
    std::int64_t digits = 0; // 15 digits (10^14 <= digits < 10^15), or 0
    int exponent = 0;        // power of ten of the first digit
    bool zero() const { return digits == 0; }
};

constexpr std::int64_t kLow15 = 100000000000000;   // 10^14
constexpr std::int64_t kHigh15 = 1000000000000000; // 10^15

// The powers of ten a double holds exactly.
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The slow, always exact way: the shortest exact printout of the digits.
Decimal toDecimal15Printed(double magnitude)
{
    Decimal d;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    // buf: d.dddddddddddddde[+-]xx
    std::int64_t n = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            n = n * 10 + (*p - '0');
    int exp = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exp);
    d.digits = n;
    d.exponent = exp;
    return d;
}

// v * 10^k to the nearest integer (ties to even on the exact product), for
// |k| <= 22; `ok` false when the product is outside [10^14, 10^15), and the
// result then tells which way the exponent was missed (-1 or +1).
std::int64_t scaledToInteger(double v, int k, bool& ok)
{
    const double P = kExactPowers[k >= 0 ? k : -k];
    const double q = k >= 0 ? v * P : v / P;
    if (!(q >= 1e14 && q < 1e15)) {
        ok = false;
        return q < 1e14 ? -1 : 1;
    }
    // Nearest integer, ties to even: q is below 2^52.
    constexpr double kShift = 4503599627370496.0; // 2^52
    double n = (q + kShift) - kShift;
    const double fraction = q - n; // exact
    if (fraction == 0.5 || fraction == -0.5) {
        // A tie only for the rounded product or quotient: its rounding
        // error, exactly, decides.
        const double correction = k >= 0 ? std::fma(v, P, -q) : std::fma(-q, P, v);
        if (correction != 0)
            n = correction > 0 ? q + 0.5 : q - 0.5;
    }
    ok = true;
    return static_cast<std::int64_t>(n);
}

Decimal toDecimal15(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    const double a = std::fabs(v);
    if (a == 0) {
        d.negative = false;
        return d;
    }
    if (a >= 1e-7 && a < 1e37) {
        // floor(log10(a)) from the binary exponent, at most one too small;
        // a miss by one is found and mended below.
        const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
        int e = (binaryExponent * 78913) >> 18;
        if (e + 1 >= -22 && e + 1 <= 22 && a >= (e + 1 >= 0 ? kExactPowers[e + 1] : 1 / kExactPowers[-(e + 1)]))
            ++e;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int k = 14 - e;
            if (k < -22 || k > 22)
                break;
            bool ok = false;
            std::int64_t n = scaledToInteger(a, k, ok);
            if (!ok) {
                e += static_cast<int>(n);
                continue;
            }
            if (n == kHigh15) {
                n = kLow15;
                ++e;
            }
            d.digits = n;
            d.exponent = e;
            return d;
        }
    }
    const Decimal printed = toDecimal15Printed(a);
    d.digits = printed.digits;
    d.exponent = printed.exponent;
    return d;
}

// The double nearest to digits * 10^power (digits below 2^53).
double decimalToDouble(std::int64_t digits, int power)
{
    if (digits == 0)
        return 0;
    if (power >= 0 && power <= 22)
        return static_cast<double>(digits) * kExactPowers[power];
    if (power < 0 && power >= -22)
        return static_cast<double>(digits) / kExactPowers[-power];
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, digits);
    *r.ptr++ = 'e';
    r = std::to_chars(r.ptr, buf + sizeof buf, power);
    double out = 0;
    std::from_chars(buf, r.ptr, out);
    return out;
}

// The 15 digits as text.
std::string digitText(const Decimal& d)
{
    char buf[24];
    if (d.digits == 0)
        return std::string(15, '0');
    const auto r = std::to_chars(buf, buf + sizeof buf, d.digits);
    return std::string(buf, r.ptr);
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

// The few patterns the program uses, parsed once each.
Pattern cachedPattern(const QString& pattern)
{
    struct Slot {
        QString text;
        Pattern parsed;
    };
    thread_local std::array<Slot, 16> cache;
    thread_local std::size_t used = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (cache[i].text == pattern)
            return cache[i].parsed;
    const Pattern p = parsePattern(pattern);
    if (used < cache.size())
        cache[used++] = {pattern, p};
    return p;
}

// A small text buffer on the stack. Its writers stay within it: the plain
// text takes at most 25 characters, a fixed pattern on the fast path at
// most a sign, kMaxFastIntegerDigits, a point and 18 decimals.
constexpr int kMaxFastIntegerDigits = 40;
constexpr int kMaxFastDecimals = 18;
struct Buffer {
    char data[96];
    int size = 0;
    void put(char c) { data[size++] = c; }
    void put(const char* s, int n)
    {
        for (int i = 0; i < n; ++i)
            data[size++] = s[i];
    }
    void zeros(int n)
    {
        for (int i = 0; i < n; ++i)
            data[size++] = '0';
    }
    QString text() const { return QString::fromLatin1(data, size); }
};

// Writes an unsigned integer with at least `width` digits (zero padded);
// returns how many characters it wrote. The padding goes straight to `out`,
// so only the number's own digits (at most 20) pass through `digits`.
int writeDigits(char* out, std::uint64_t n, int width)
{
    char digits[20];
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const int padding = width > k ? width - k : 0;
    for (int i = 0; i < padding; ++i)
        out[i] = '0';
    for (int i = 0; i < k; ++i)
        out[padding + i] = digits[k - 1 - i];
    return padding + k;
}

constexpr std::uint64_t kPow10[20] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL,
                                      10000000000000000000ULL};

// The 15 digits kept to `decimals` places, rounded half away from zero: the
// whole number of units of 10^-decimals. nullopt when it would not fit 63 bits.
std::optional<std::uint64_t> unitsAt(const Decimal& d, int decimals)
{
    if (d.zero())
        return 0;
    const int shift = d.exponent - 14 + decimals; // units = digits * 10^shift
    if (shift >= 0) {
        if (shift > 3)
            return std::nullopt;
        return static_cast<std::uint64_t>(d.digits) * kPow10[shift];
    }
    if (-shift > 15)
        return 0; // every kept digit is 0 and so is the first one dropped
    const std::uint64_t divisor = kPow10[-shift];
    const std::uint64_t n = static_cast<std::uint64_t>(d.digits);
    std::uint64_t units = n / divisor;
    if ((n % divisor) * 2 >= divisor)
        ++units;
    return units;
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

// Fixed pattern of a large number, through the digits as text.
QString formatFixedByText(const Decimal& d, int minInt, int decimals)
{
    std::string digits = digitText(d);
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

// Fixed pattern: `decimals` places, at least `minInt` integer digits.
QString formatFixed(const Decimal& d, int minInt, int decimals)
{
    static_assert(1 + kMaxFastIntegerDigits + 1 + kMaxFastDecimals <= static_cast<int>(sizeof(Buffer::data)));
    if (decimals > kMaxFastDecimals || minInt > kMaxFastIntegerDigits)
        return formatFixedByText(d, minInt, decimals);
    const std::optional<std::uint64_t> units = unitsAt(d, decimals);
    if (!units)
        return formatFixedByText(d, minInt, decimals);
    const std::uint64_t integer = *units / kPow10[decimals];
    const std::uint64_t fraction = *units % kPow10[decimals];
    Buffer b;
    if (d.negative && *units != 0)
        b.put('-');
    if (integer != 0)
        b.size += writeDigits(b.data + b.size, integer, minInt);
    else
        b.zeros(minInt);
    if (decimals > 0) {
        b.put('.');
        b.size += writeDigits(b.data + b.size, fraction, decimals);
    }
    return b.text();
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
        kept = roundDigits(digitText(d), keep);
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

// The significant digits of a decimal without its trailing zeros, and how many.
int significantDigits(const Decimal& d, char* out)
{
    std::int64_t n = d.digits;
    int count = 15;
    while (count > 1 && n % 10 == 0) {
        n /= 10;
        --count;
    }
    writeDigits(out, static_cast<std::uint64_t>(n), count);
    return count;
}

// Plain text of a decimal into a buffer.
void writePlain(const Decimal& d, Buffer& b)
{
    if (d.zero()) {
        b.put('0');
        return;
    }
    char sig[16];
    const int n = significantDigits(d, sig);
    if (d.negative)
        b.put('-');
    if (d.exponent >= -5 && d.exponent < 15) {
        if (d.exponent < 0) {
            b.put("0.", 2);
            b.zeros(-d.exponent - 1);
            b.put(sig, n);
        } else {
            const int intLen = d.exponent + 1;
            if (n <= intLen) {
                b.put(sig, n);
                b.zeros(intLen - n);
            } else {
                b.put(sig, intLen);
                b.put('.');
                b.put(sig + intLen, n - intLen);
            }
        }
    } else {
        b.put(sig[0]);
        if (n > 1) {
            b.put('.');
            b.put(sig + 1, n - 1);
        }
        b.put('E');
        b.put(d.exponent < 0 ? '-' : '+');
        b.size += writeDigits(b.data + b.size, static_cast<std::uint64_t>(std::abs(d.exponent)), 2);
    }
}

} // namespace

double roundTo15(double value)
{
    if (!std::isfinite(value))
        return value;
    const Decimal d = toDecimal15(value);
    const double magnitude = decimalToDouble(d.digits, d.exponent - 14);
    // A text beyond the range of a double reads as 0, without a sign.
    return d.negative && magnitude != 0 ? -magnitude : magnitude;
}

double fixedPatternValue(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const Decimal d = toDecimal15(value);
    const std::optional<std::uint64_t> units = decimals <= 18 ? unitsAt(d, decimals) : std::nullopt;
    if (!units || *units >= (1ULL << 53)) {
        // Beyond the digits a double keeps: through the text.
        return readNumber(formatFixed(d, 1, decimals)).value_or(0);
    }
    if (*units == 0)
        return 0;
    const double magnitude = decimalToDouble(static_cast<std::int64_t>(*units), -decimals);
    return d.negative ? -magnitude : magnitude;
}

QString plainTextCut(double value, int characters)
{
    if (!std::isfinite(value))
        return {};
    Buffer b;
    writePlain(toDecimal15(value), b);
    return QString::fromLatin1(b.data, std::min(b.size, std::max(0, characters)));
}

QString plainText(double value)
{
    if (!std::isfinite(value))
        return {};
    Buffer b;
    writePlain(toDecimal15(value), b);
    return b.text();
}

namespace {

template <typename Text>
std::optional<double> readNumberText(const Text& text)
{
    // Blanks around the number are skipped.
    qsizetype begin = 0, end = text.size();
    while (begin < end && QChar(text[begin]).isSpace())
        ++begin;
    while (end > begin && QChar(text[end - 1]).isSpace())
        --end;
    if (begin == end)
        return std::nullopt;
    // The number's characters as the reader takes them; on the stack unless
    // the text is long.
    char small[96];
    std::unique_ptr<char[]> large; // not cleared: only what is written is touched
    char* s = small;
    if (end - begin + 2 > static_cast<qsizetype>(sizeof small)) {
        large = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(end - begin + 2));
        s = large.get();
    }
    int size = 0;
    qsizetype i = begin;
    bool negative = false;
    const QChar first(text[i]);
    if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        negative = first == QLatin1Char('-');
        ++i;
    }
    int mantissaDigits = 0;
    bool seenPoint = false;
    for (; i < end; ++i) {
        const QChar c(text[i]);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            s[size++] = static_cast<char>(c.unicode());
            ++mantissaDigits;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !seenPoint) {
            s[size++] = '.';
            seenPoint = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    bool negativeExponent = false;
    if (i < end) {
        const QChar c(text[i]);
        if (c != QLatin1Char('E') && c != QLatin1Char('e'))
            return std::nullopt;
        s[size++] = 'e';
        ++i;
        if (i < end && (QChar(text[i]) == QLatin1Char('+') || QChar(text[i]) == QLatin1Char('-'))) {
            negativeExponent = QChar(text[i]) == QLatin1Char('-');
            s[size++] = static_cast<char>(QChar(text[i]).unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < end; ++i) {
            const QChar d(text[i]);
            if (d < QLatin1Char('0') || d > QLatin1Char('9'))
                return std::nullopt;
            s[size++] = static_cast<char>(d.unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s, s + size, value);
    if (ptr != s + size)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Underflow (a negative exponent) reads as 0; overflow is no number.
        if (!negativeExponent)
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

} // namespace

std::optional<double> readNumber(const QString& text) { return readNumberText(text); }
std::optional<double> readNumber(QStringView text) { return readNumberText(text); }

std::optional<double> cutPlainTextValue(double value, int characters)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const Decimal d = toDecimal15(value);
    Buffer b;
    writePlain(d, b);
    const int n = std::min(b.size, std::max(0, characters));
    // A plain decimal reads straight from its digits; the exponent form
    // goes through the reader.
    std::int64_t digits = 0;
    int decimals = 0, count = 0;
    bool point = false;
    int i = b.data[0] == '-' ? 1 : 0;
    for (; i < n; ++i) {
        const char c = b.data[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            ++count;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return readNumberText(QLatin1StringView(b.data, n));
        }
    }
    if (count == 0)
        return std::nullopt;
    if (count > 15)
        return readNumberText(QLatin1StringView(b.data, n));
    if (digits == 0)
        return 0.0;
    const double magnitude = decimalToDouble(digits, -decimals);
    return b.data[0] == '-' ? -magnitude : magnitude;
}


QString formatPattern(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        return {};
    const Pattern p = cachedPattern(pattern);
    const Decimal d = toDecimal15(value);
    if (p.scientific)
        return formatScientific(d, p);
    return formatFixed(d, p.integerDigits, p.decimals);
}

} // namespace zem
