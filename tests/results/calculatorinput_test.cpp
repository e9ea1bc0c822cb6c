// The checks of the results window's two calculators.

#include "platform/keyfilter.h"
#include "platform/numbertext.h"
#include "results/calculatorinput.h"
#include "shared/records.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;

TEST(CalculatorInput, PercentageScaleIncludesBothEnds)
{
    struct Case {
        double percent;
        bool accepted;
    };
    for (const Case c : {Case{0.1, true}, Case{99.9, true}, Case{50, true}, Case{0.0999, false},
                         Case{99.9001, false}, Case{0, false}, Case{100, false}, Case{-5, false}})
        EXPECT_EQ(percentInScale(c.percent), c.accepted) << c.percent;
}

TEST(CalculatorInput, RisingLineAcceptsDosesBetweenOneAndNinetyNinePercent)
{
    ResponseDoseRange range;
    range.DoseAt1Percent = 0.6868311759584653;
    range.DoseAt99Percent = 145.596186516215;
    struct Case {
        double dose;
        bool accepted;
    };
    for (const Case c : {Case{0.6868311759584653, true}, Case{145.596186516215, true},
                         // the bounds as the LD table shows them are accepted too
                         Case{0.6868, true}, Case{145.5962, true}, Case{10, true},
                         // just outside
                         Case{0.6867, false}, Case{145.5963, false}, Case{0, false}, Case{1000, false}})
        EXPECT_EQ(doseInRange(c.dose, range, 2), c.accepted) << c.dose;
}

TEST(CalculatorInput, FallingLineSwapsTheBounds)
{
    ResponseDoseRange range;
    range.DoseAt1Percent = 145.596186516215; // falling: the 1 % dose is the larger
    range.DoseAt99Percent = 0.6868311759584653;
    for (double slope : {-2.0, 0.0}) {
        EXPECT_TRUE(doseInRange(0.6868, range, slope));
        EXPECT_TRUE(doseInRange(145.5962, range, slope));
        EXPECT_TRUE(doseInRange(10, range, slope));
        EXPECT_FALSE(doseInRange(0.6867, range, slope));
        EXPECT_FALSE(doseInRange(145.5963, range, slope));
    }
    // The same range read as a rising line accepts nothing.
    EXPECT_FALSE(doseInRange(10, range, 2));
}

TEST(CalculatorInput, TinyDoseRangeDoesNotCollapse)
{
    // Doses below 0.00005 would read 0 at four decimals; the range keeps them.
    ResponseDoseRange range;
    range.DoseAt1Percent = 2.171950884040632e-08;
    range.DoseAt99Percent = 4.604155680259354e-06;
    EXPECT_TRUE(doseInRange(1e-6, range, 2));
    EXPECT_FALSE(doseInRange(1e-9, range, 2));
    EXPECT_FALSE(doseInRange(0, range, 2));
    EXPECT_FALSE(doseInRange(1e-4, range, 2));
}

TEST(CalculatorInput, BoundHeldAsZeroLeavesItsSideOpen)
{
    // A very flat line: the dose at one end overflowed a double (held as 0);
    // the other end is a dose or 0 too (below the smallest double).
    struct Case {
        const char* what;
        double at1, at99, slope;
        double dose;
        bool accepted;
    };
    for (const Case c : {Case{"rising, 99 % overflowed", 1e-300, 0, 0.005, 1e300, true},
                         Case{"rising, 99 % overflowed", 1e-300, 0, 0.005, 1e-300, true},
                         Case{"rising, 99 % overflowed", 1e-300, 0, 0.005, 1e-301, false},
                         Case{"falling, 1 % overflowed", 0, 1e-300, -0.005, 1e300, true},
                         Case{"falling, 1 % overflowed", 0, 1e-300, -0.005, 1e-301, false},
                         Case{"both ends held as 0", 0, 0, 0.005, 1e10, true},
                         Case{"both ends held as 0", 0, 0, 0.005, 1e-320, true},
                         Case{"both ends held as 0", 0, 0, -0.005, 1, true},
                         Case{"both ends held as 0", 0, 0, 0.005, 0, false},
                         Case{"rising, 1 % below a double", 0, 145.596186516215, 2, 1e-9, true},
                         Case{"rising, 1 % below a double", 0, 145.596186516215, 2, 145.5963, false}}) {
        ResponseDoseRange range;
        range.DoseAt1Percent = c.at1;
        range.DoseAt99Percent = c.at99;
        EXPECT_EQ(doseInRange(c.dose, range, c.slope), c.accepted) << c.what << ", dose " << c.dose;
    }
}

TEST(CalculatorInput, KeyFilterDropsAllButDigitsAndSeparators)
{
    for (const QChar kept : {QChar(u'0'), QChar(u'7'), QChar(u'.'), QChar(u','), QChar(8), QChar(13), QChar()})
        EXPECT_FALSE(numberKeyDropped(kept, calculatorKeys)) << int(kept.unicode());
    // Letters, signs and the control characters of Ctrl+V, Ctrl+C, Ctrl+X.
    for (const QChar dropped : {QChar(u'a'), QChar(u'-'), QChar(u'E'), QChar(u'e'), QChar(u'+'), QChar(u' '),
                                QChar(u'%'), QChar(22), QChar(3), QChar(24)})
        EXPECT_TRUE(numberKeyDropped(dropped, calculatorKeys)) << int(dropped.unicode());
}

TEST(CalculatorInput, ComputeButtonNeedsANumberOtherThanZero)
{
    for (const char* on : {"5", "0.5", "0,5", "99.9", "1E+2"})
        EXPECT_TRUE(computeEnabledFor(QString::fromLatin1(on))) << on;
    for (const char* off : {"", "0", "0.0", "00", ".", ",", "1.2.3"})
        EXPECT_FALSE(computeEnabledFor(QString::fromLatin1(off))) << off;
}

TEST(CalculatorInput, LeftBoxIsNormalised)
{
    QString out;
    EXPECT_TRUE(normalisedInput(QStringLiteral("050."), &out));
    EXPECT_EQ(out, QStringLiteral("50"));
    EXPECT_TRUE(normalisedInput(QStringLiteral("2,50"), &out));
    EXPECT_EQ(out, QStringLiteral("2.5"));
    EXPECT_TRUE(normalisedInput(QString(), &out));
    EXPECT_EQ(out, QString());
    EXPECT_FALSE(normalisedInput(QStringLiteral("."), &out));
    EXPECT_FALSE(normalisedInput(QStringLiteral("1,2,3"), &out));
}

// A box's answer stays while the box holds its number: a typed text and the
// text the box is given when left must hold the same number, also where the
// typed text has more digits than the tidied one keeps (a number is taken
// to the 15 significant digits its text keeps).
TEST(CalculatorInput, TypedTextAndItsTidiedTextHoldOneNumber)
{
    for (const char* typed : {"1.50", "1,5", "05", ".5", "2.", "050.", "1000000000000000", "0.0000001",
                              "000.00000010", "1.23456789012345678", "99999999999999999", "12345678901234.56789",
                              "0.000012345678901234567", "1E+300", "2.5E-06"}) {
        QString tidied;
        ASSERT_TRUE(normalisedInput(QString::fromLatin1(typed), &tidied)) << typed;
        EXPECT_TRUE(sameInputNumber(QString::fromLatin1(typed), tidied)) << typed << " / " << tidied.toStdString();
        ASSERT_TRUE(inputNumber(QString::fromLatin1(typed)).has_value());
        EXPECT_EQ(*inputNumber(QString::fromLatin1(typed)), *readNumber(tidied)) << typed;
    }
    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    for (const Pair p : {Pair{"5", "5.00", true}, Pair{"1.5", "1.51", false}, Pair{"5", "50", false},
                         Pair{"1E+15", "1000000000000001", true},
                         Pair{"1E+14", "100000000000001", false}, Pair{".", ".", false}, Pair{"", "", false},
                         Pair{"5", "", false}, Pair{"0", "0.0", true}})
        EXPECT_EQ(sameInputNumber(QString::fromLatin1(p.a), QString::fromLatin1(p.b)), p.same) << p.a << " / " << p.b;
}
