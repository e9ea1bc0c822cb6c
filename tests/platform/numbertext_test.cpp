/*
 * Checks the number-text routines against tables of values and expected texts: writing a double as
 * plain text, reading a whole string as a number or nothing, and filling a pattern of zeros, an
 * optional point and an optional exponent part. Each table row is checked on its own, and its
 * value or pattern goes into the failure message so the failing row can be found.
 */
#include "platform/numbertext.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using zem::formatPattern;
using zem::plainText;
using zem::readNumber;

// Fifteen significant digits turn 0.1 + 0.2 into "0.3"; 123456789012345 fits in fifteen and stays
// plain, while 1e15 and 0.0000025 switch to exponent form and 0.00001 does not.
TEST(PlainText, FifteenSignificantDigitsNoTrailingZeros)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5, "5"},
        {2.187, "2.187"},
        {0.1 + 0.2, "0.3"},
        {-413.861044999999, "-413.861044999999"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.0000025, "2.5E-06"},
        {1e20, "1E+20"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {-0.0, "0"},
        {0.0, "0"},
        {99.9, "99.9"},
        {1234.5, "1234.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainText(c.value), QString::fromLatin1(c.text)) << c.value;
    // NaN and infinity give empty text rather than any spelling of their own.
    EXPECT_TRUE(plainText(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(plainText(std::numeric_limits<double>::infinity()).isEmpty());
}

// A comma alone is a decimal point ("2,5" is 2.5), and spaces around the number and a trailing
// point are accepted.
TEST(ReadNumber, AcceptsOnlyWholeNumbers)
{
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"050", 50}, {" 7. ", 7}, {"2,5", 2.5}, {".5", 0.5}, {"-3", -3}, {"+4", 4},
        {"12346E+1", 123460}, {"2.5E-06", 2.5e-6}, {"1e3", 1000}, {"1E-400", 0},
    };
    for (const auto& c : good) {
        const auto v = readNumber(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    // A comma together with a point is refused; "1E400" overflows and is refused, while "1E-400"
    // underflows and reads as 0.
    const char* bad[] = {"", " ", ".", ",", "1.2.3", "1,000.5", "abc", "1e", "1e+", "--1", "1x", "1E400", "inf", "nan", "0x10"};
    for (const char* b : bad)
        EXPECT_FALSE(readNumber(QString::fromLatin1(b)).has_value()) << b;
    // Minus zero reads with its sign bit clear.
    EXPECT_FALSE(std::signbit(*readNumber(QStringLiteral("-0"))));
}

// 22.9165 is stored slightly below the half, but rounding after fifteen significant digits makes
// it a tie, which goes away from zero; -2.5 gives "-3" the same way.
TEST(FormatPattern, RoundsHalfAwayFromZeroAfterFifteenDigits)
{
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {22.9165, "0.000", "22.917"},
        {12.3456, "0.000", "12.346"},
        {0.01, "0.000", "0.010"},
        {0.00999, "0.0000", "0.0100"},
        {0.00005, "0.00000", "0.00005"},
        {0.00005, "0.000000", "0.000050"},
        {99999, "0.000", "99999.000"},
        {123456, "00000E+0", "12346E+1"},
        {-5, "00000E+0", "-50000E-4"},
        {0.000003, "00000E+0", "30000E-10"},
        {999996, "00000E+0", "10000E+2"},
        {1000000, "0E+0", "1E+6"},
        {0.0000001, "0E+0", "1E-7"},
        {0.5, "0.00", "0.50"},
        {999999, "0", "999999"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.0004, "0.000", "0.000"},
        {0.9999, "0.000", "1.000"},
        {1.0, "0.00000000000", "1.00000000000"},
        {1.0715193052376, "0.00000000000", "1.07151930524"},
    };
    // In exponent patterns every mantissa digit is filled: 999996 rounds to 100000 and is written
    // as "10000E+2".
    for (const auto& c : cases)
        EXPECT_EQ(formatPattern(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
    EXPECT_TRUE(formatPattern(std::numeric_limits<double>::infinity(), QStringLiteral("0.000")).isEmpty());
}

// Patterns longer than any the program's windows use stay within the
// writer's room: every digit where it belongs, nothing written past it.
TEST(FormatPattern, LongPatternsWriteEveryDigit)
{
    // Builds a run of n zero digits, for patterns and expected texts far longer than literals
    // could show.
    const auto zeros = [](int n) { return std::string(static_cast<std::size_t>(n), '0'); };
    const struct {
        double value;
        std::string pattern;
        std::string text;
    } cases[] = {
        {1.0, zeros(24), zeros(23) + "1"},
        {1.0, zeros(25), zeros(24) + "1"},
        {-12.5, zeros(30), "-" + zeros(28) + "13"},
        {123.456, zeros(40) + ".000", zeros(37) + "123.456"},
        {123.456, zeros(41) + ".000", zeros(38) + "123.456"},
        {98765432109876.5, zeros(60), zeros(46) + "98765432109877"},
        {1.0, "0." + zeros(18), "1." + zeros(18)},
        {1.0, "0." + zeros(19), "1." + zeros(19)},
        {0.1, "0." + zeros(30), "0.1" + zeros(29)},
        {2.5e-20, "0." + zeros(25), "0." + zeros(19) + "250000"},
        {-0.0004, zeros(30) + ".000", zeros(30) + ".000"},
        {1e300, "0.000", "1" + zeros(300) + ".000"},
        {123456.0, zeros(25) + "E+0", "1234560000000000000000000E-19"},
        {-0.5, zeros(20) + "." + zeros(20) + "E+000", "-50000000000000000000.00000000000000000000E-020"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPattern(c.value, QString::fromStdString(c.pattern)).toStdString(), c.text) << c.pattern;
}
