// Critical-value tables and the chi-square upper tail.
// Reference values for the true distribution (tail probabilities and the
// 5 % critical values above 30 df) were computed with mpmath at 40 digits
// (regularised incomplete gamma, findroot), independently of this program.

#include "shared/records.h"
#include "statistics/criticalvalues.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zem;
using namespace Qt::StringLiterals;

TEST(TCritical, LookupsByDfAndLevel)
{
    const struct {
        const char* df;
        int level;
        const char* answer;
    } cases[] = {
        {"1", TLevel10, "6.314"},
        {"1", TLevel05, "12.706"},
        {"1", TLevel01, "63.657"},
        {"10", TLevel05, "2.228"},
        {"30", TLevel01, "2.75"},   // shortest text of 2.750
        {"120", TLevel10, "1.658"},
        {"120", TLevel05, "1.98"},
        {"60", TLevel05, "2"},
        // The entries kept one unit off in the last place.
        {"45", TLevel10, "1.68"},
        {"50", TLevel05, "2.008"},
        {"55", TLevel01, "2.669"},
        {"80", TLevel10, "1.665"},
        {"80", TLevel05, "1.989"},
        {"80", TLevel01, "2.638"},
        {"90", TLevel05, "1.986"},
        {"100", TLevel05, "1.982"},
        // Untabulated df take the nearest tabulated df below.
        {"31", TLevel05, "2.042"},
        {"34", TLevel05, "2.042"},
        {"101", TLevel05, "1.982"},
        {"119", TLevel05, "1.982"},
        // The infinity row: 130 is how the fit asks for it; any df >= 121.
        {"130", TLevel10, "1.6448"},
        {"130", TLevel05, "1.96"},
        {"130", TLevel01, "2.5758"},
        {"121", TLevel05, "1.96"},
        {"32767", TLevel01, "2.5758"},
        // df 0 reads the level's header; empty reads empty.
        {"0", TLevel10, "0.1"},
        {"0", TLevel05, "0.05"},
        {"0", TLevel01, "0.01"},
        {"", TLevel05, ""},
        // An unknown level position counts as the table's loaded level.
        {"1", 7, "6.314"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCritical(QString::fromLatin1(c.df), c.level), QString::fromLatin1(c.answer))
            << c.df << " level " << c.level;

    EXPECT_DOUBLE_EQ(tCriticalValue(33, TLevel05), 2.042);
    EXPECT_DOUBLE_EQ(tCriticalValue(500, TLevel05), 1.96);
}

TEST(ChiSquareCritical, TableUpTo30AndTrueValueAbove)
{
    const struct {
        const char* df;
        const char* answer;
    } cases[] = {
        {"1", "3.8"},   {"2", "6"},      {"11", "19.65"}, {"12", "21"},
        {"15", "25"},   {"25", "37.65"}, {"30", "43.8"},
        // Above 30 the true 5 % critical value to three decimals (mpmath:
        // 44.98534, 61.65623, 124.34211).
        {"31", "44.985"}, {"45", "61.656"}, {"100", "124.342"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChiSquareCritical(QString::fromLatin1(c.df)), QString::fromLatin1(c.answer)) << c.df;

    // A df below 1 leaves the previous answer in place.
    EXPECT_EQ(ChiSquareCritical(u"0"_s, u"11.1"_s), u"11.1"_s);
    EXPECT_EQ(ChiSquareCritical(u"-3"_s, u"6"_s), u"6"_s);

    EXPECT_DOUBLE_EQ(chiSquareCriticalValue(30), 43.8);
    // The exact value behind the table's coarse 43.8 (mpmath 43.7729718257).
    EXPECT_NEAR(chiSquareCritical5Exact(30), 43.7729718257, 1e-8);
    EXPECT_NEAR(chiSquareCriticalValue(100), 124.342113404, 1e-8);
    EXPECT_NEAR(chiSquareCriticalValue(1000), 1074.6794488, 1e-6);
}

TEST(ChiSquareUpperTail, SeriesValuesToFourDecimals)
{
    const struct {
        double x;
        int df;
        double p; // mpmath
    } cases[] = {
        {3.841, 1, 0.050013683763956699},
        {5.991, 2, 0.05001161502657909},
        {10, 5, 0.075235246146512179},
        {43.8, 30, 0.049720356041608741},
        {0.5, 3, 0.91889141165467586},
        {50, 40, 0.13357483408565041},
        {120, 100, 0.08440668109369183},
        {1000, 1000, 0.49405285382923964},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(chiSquareUpperTail(c.x, c.df), c.p, 1e-12) << c.x << " df " << c.df;
}

TEST(ChiSquareUpperTail, EdgesNeverGiveNaNOrOne)
{
    // At or below 0: probability 1, also for odd df where the old series
    // took the square root of a negative number.
    for (int df : {1, 2, 3, 30, 31})
        for (double x : {0.0, -0.0, -1e-12, -5.0, std::nan("")})
            EXPECT_EQ(chiSquareUpperTail(x, df), 1.0) << x << " df " << df;

    // Large statistics: the true tiny probability, not 1.
    EXPECT_NEAR(chiSquareUpperTail(1500, 30) / 3.9605925288243987e-297, 1.0, 1e-9);
    EXPECT_LT(chiSquareUpperTail(1417, 1), 1e-300);
    EXPECT_EQ(chiSquareUpperTail(2000, 2), 0.0);
    EXPECT_EQ(chiSquareUpperTail(1e308, 5), 0.0);
    EXPECT_EQ(chiSquareUpperTail(INFINITY, 5), 0.0);
}

TEST(ChiSquareUpperTail, RegisterFormKeepsDegreesOfFreedom)
{
    resetShared();
    shared().DegreesOfFreedom = 5;
    shared().calcRegisters.WorkValue = 10;
    ChiSquareUpperTail();
    EXPECT_NEAR(shared().calcRegisters.WorkValue, 0.075235246146512179, 1e-12);
    EXPECT_EQ(shared().DegreesOfFreedom, 5);
    resetShared();
}

TEST(CriticalRTable, StoredValues)
{
    EXPECT_EQ(CriticalRTable().size(), 32u);
    EXPECT_EQ(CriticalRTable()[0], 0.0);
    EXPECT_EQ(CriticalRTable()[31], 0.0);
    EXPECT_DOUBLE_EQ(criticalR(1), 0.997);
    EXPECT_DOUBLE_EQ(criticalR(5), 0.755);
    EXPECT_DOUBLE_EQ(criticalR(22), 0.4062);
    EXPECT_DOUBLE_EQ(criticalR(25), 0.381);
    EXPECT_DOUBLE_EQ(criticalR(30), 0.349);
    EXPECT_EQ(criticalR(0), 0.0);
    EXPECT_EQ(criticalR(31), 0.0);
    // The interpolated entries lie on the straight lines 20-25 and 25-30.
    for (int df = 21; df <= 29; ++df) {
        if (df == 25)
            continue;
        const int lo = df < 25 ? 20 : 25;
        const double expected = criticalR(lo) + (criticalR(lo + 5) - criticalR(lo)) * (df - lo) / 5.0;
        EXPECT_NEAR(criticalR(df), expected, 1e-12) << df;
    }
}
