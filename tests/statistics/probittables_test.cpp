/*
 * Tests the probit tables and the text conversions between percentages and probits. Lookups
 * interpolate between table entries, and a flag decides what happens outside the tables. Input
 * text is cut to its first seven characters before reading. The three percent tables meet at
 * shared entries and are symmetric around 50 %. The working-probit table gives each expected
 * probit Y a minimum, a range and a weight, and WorkingProbitAndWeight reads from it.
 */
#include "platform/numbertext.h"
#include "statistics/probittables.h"
#include "support/qtprint.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

using namespace zem;

namespace {
QString q(const char* text) { return QString::fromLatin1(text); }
}

TEST(PercentToProbit, TableValuesAndInterpolation)
{
    const struct {
        const char* percent;
        const char* probit;
    } cases[] = {
        {"50", "5"},         {"0.1", "1.9098"},  {"0.25", "2.187"},    {"1", "2.6737"},
        {"2.5", "3.03275"},  {"12.345", "3.841767"}, {"99", "7.3263"}, {"99.05", "7.34595"},
        {"99.5", "7.5758"},  {"99.9", "8.0902"},  {"0.5", "2.4242"},    {"98", "7.0537"},
        {"2", "2.9463"},     {"99.2", "7.4089"},  {"99.0001", "7.3263393"},
        {"", ""},            {"050", "5"},        {"12,345", "3.841767"},
        // Texts that are no number give no result.
        {".", ""},           {",", ""},           {"1.2.3", ""},
    };
    // Inside the tables the flag never changes the result. 050 and 12,345 show that leading zeros
    // drop and a comma reads as a decimal point.
    for (const auto& c : cases) {
        EXPECT_EQ(PercentToProbit(q(c.percent), false), q(c.probit)) << c.percent;
        EXPECT_EQ(PercentToProbit(q(c.percent), true), q(c.probit)) << c.percent;
    }
}

TEST(PercentToProbit, EveryTableEntryComesBackFromItsPercentage)
{
    // Whole percentages are read from the bucket above them; the value is the
    // table's either way.
    for (int i = 1; i <= 99; ++i)
        EXPECT_EQ(PercentToProbit(QString::number(i), false), plainText(probitTableMid()[i])) << i;
}

TEST(PercentToProbit, OutsideTheTablesDependsOnEngineMode)
{
    const struct {
        const char* percent;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {"0.05", "out of scale", "1"},
        {"99.95", "out of scale", "9"},
        {"0", "out of scale", "1"},
        {"100", "out of scale", "9"},
        {"-5", "out of scale", "1"},
        {"0.0999", "out of scale", "1"},
    };
    // With false the answer is the text "out of scale". With true it is clamped to the table's
    // ends: 1 below 0.1 % and 9 above 99.9 %. 0.0999 shows the lower edge is 0.1 itself.
    for (const auto& c : cases) {
        EXPECT_EQ(PercentToProbit(q(c.percent), false), q(c.shown)) << c.percent;
        EXPECT_EQ(PercentToProbit(q(c.percent), true), q(c.hidden)) << c.percent;
    }
}

TEST(PercentToProbit, ReadsOnlyTheFirstSevenCharacters)
{
    // Both texts read as 12.3456, so they give the same interpolated probit. The last call uses
    // the default flag.
    EXPECT_EQ(PercentToProbit(q("12.345678"), false), q("3.84179616"));
    EXPECT_EQ(PercentToProbit(q("12.3456"), false), q("3.84179616"));
    // What stands after the seventh character is never read.
    EXPECT_EQ(PercentToProbit(q("50.0000abc")), q("5"));
}

TEST(ProbitToPercent, TableValuesAndInterpolation)
{
    const struct {
        const char* probit;
        const char* percent;
    } cases[] = {
        {"5", "50"},          {"4.5", "30.8561"}, {"6", "84.1312"}, {"2", "0.14254"},
        {"7.3263", "99"},     {"7.5", "99.3779"}, {"8.0902", "99.9"}, {"1.9096", "0.09998"},
        {"1.9098", "0.1"},    {"2.6737", "1"},    {"1.9", "out of scale"}, {"8.1", "out of scale"},
        {"", ""},             {".", ""},          {"5,5", "69.1438"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbitToPercent(q(c.probit)), q(c.percent)) << c.probit;
}

TEST(ProbitToPercent, CutsTheTextBeforeAndTheResultAfter)
{
    // 4.56789123 is read as 4.56789; the result is cut, not rounded, to 7
    // characters.
    EXPECT_EQ(ProbitToPercent(q("4.56789123")), ProbitToPercent(q("4.56789")));
    const QString result = ProbitToPercent(q("4.5"));
    EXPECT_EQ(result.size(), 7);
    EXPECT_EQ(result, q("30.8561")); // 30.85614...: cut, the 8th digit would round up
}

TEST(ProbitToPercent, RoundTripsThroughTheTable)
{
    // Converting to a probit and back returns the same text for each whole percentage. It also
    // does for the tenths read from the low table (0.1 to 0.9) and the high table (99.1 to 99.9).
    for (int i = 1; i <= 99; ++i)
        EXPECT_EQ(ProbitToPercent(PercentToProbit(QString::number(i), false)), QString::number(i)) << i;
    for (int i = 1; i <= 9; ++i) {
        const QString low = QString::number(i / 10.0);
        EXPECT_EQ(ProbitToPercent(PercentToProbit(low, false)), low) << i;
        const QString high = QString::number(99 + i / 10.0);
        EXPECT_EQ(ProbitToPercent(PercentToProbit(high, false)), high) << i;
    }
}

TEST(ProbitTables, PercentTablesFollowTheirRule)
{
    // low holds 0.1 to 0.9 % in entries 1 to 9, and its entry 10 equals mid's 1 %. mid holds 1 to
    // 99 %. high starts at mid's 99 % and ends at 99.9 % in entry 9.
    const auto& low = probitTableLow();
    const auto& mid = probitTableMid();
    const auto& high = probitTableHigh();
    EXPECT_EQ(low[0], 0.0);
    EXPECT_EQ(low[1], 1.9098);
    EXPECT_EQ(low[10], 2.6737);
    EXPECT_EQ(mid[1], 2.6737);
    EXPECT_EQ(mid[50], 5.0);
    EXPECT_EQ(mid[99], 7.3263);
    EXPECT_EQ(high[0], 7.3263);
    EXPECT_EQ(high[9], 8.0902);
    EXPECT_EQ(high[10], 0.0);
    // Symmetry around 50 %: probit(p) + probit(100 - p) = 10.
    for (int i = 1; i <= 49; ++i)
        EXPECT_NEAR(mid[i] + mid[100 - i], 10.0, 1e-9) << i;
    // low[i] pairs with high[10 - i]. For i = 1 that is 0.1 % and 99.9 %: 1.9098 + 8.0902 = 10.
    for (int i = 1; i <= 9; ++i)
        EXPECT_NEAR(low[i] + high[10 - i], 10.0, 1e-9) << i;
    for (int i = 2; i <= 99; ++i)
        EXPECT_LT(mid[i - 1], mid[i]) << i;
}

TEST(WorkingProbitTable, SampleRowsAndStoredExceptions)
{
    const auto& table = workingProbitTable();
    // The row index is (Y - 1) * 10 rounded, so Y = 5.0 reads row 40. The exact comparison
    // requires Y to be the very double stored in that row.
    auto row = [&](double y) -> const WorkingProbitRow& {
        const int i = static_cast<int>(std::lround((y - 1) * 10));
        EXPECT_EQ(table[i].expectedProbit, y);
        return table[i];
    };
    const struct {
        double y, minimum, range, weight;
    } samples[] = {
        {1.1, 0.8579, 5033.8402, 0.00082}, {3.0, 2.5786, 18.5216, 0.13112}, {5.0, 3.7467, 2.5066, 0.63662},
        {6.6, -1.9214, 9.0154, 0.23753},   {8.9, -5024.6981, 5033.8402, 0.00082},
        {2.0, 1.6954, 225.6395, 0.01457},  {6.7, -3.4589, 10.6327, 0.20774},
        {8.0, -217.3349, 225.6395, 0.01457},
    };
    for (const auto& s : samples) {
        const WorkingProbitRow& r = row(s.y);
        EXPECT_EQ(r.minimumWorkingProbit, s.minimum) << s.y;
        EXPECT_EQ(r.range, s.range) << s.y;
        EXPECT_EQ(r.weightingCoefficient, s.weight) << s.y;
    }

    // The 24 stored values that differ from the rule's rounding.
    const struct {
        double y, range;
    } ranges[] = {{1.1, 5033.8402}, {1.2, 3425.2797}, {1.3, 2354.1580}, {1.4, 1634.2486},
                  {1.5, 1145.8917}, {1.7, 580.5282},  {1.8, 419.4475},  {1.9, 306.1081}};
    for (const auto& e : ranges) {
        EXPECT_EQ(row(e.y).range, e.range) << e.y;
        // 10 - Y is rounded to one decimal so the mirror Y compares equal to the stored one. For Y
        // = 1.1 the mirror is 8.9, which is row 79.
        EXPECT_EQ(row(std::round((10 - e.y) * 10) / 10).range, e.range) << 10 - e.y;
    }
    const struct {
        double y, minimum;
    } minimums[] = {{7.1, -15.2295},   {8.1, -297.7119},   {8.2, -410.9593},   {8.5, -1137.1251},
                    {8.6, -1625.3886}, {8.7, -2345.2042}, {8.8, -3416.2319}, {8.9, -5024.6981}};
    for (const auto& e : minimums)
        EXPECT_EQ(row(e.y).minimumWorkingProbit, e.minimum) << e.y;

    // Y runs 1.1 .. 8.9 as decimal values; row 80 is empty.
    for (int i = 1; i <= 79; ++i)
        EXPECT_EQ(table[i].expectedProbit, (10 + i) / 10.0) << i;
    EXPECT_EQ(table[80].expectedProbit, 0.0);
    // Range and weight are the same for Y and 10 - Y.
    for (int i = 1; i <= 79; ++i) {
        // i and 80 - i are mirror rows: i = 1 is Y 1.1, and 79 is Y 8.9.
        EXPECT_EQ(table[i].range, table[80 - i].range) << i;
        EXPECT_EQ(table[i].weightingCoefficient, table[80 - i].weightingCoefficient) << i;
    }
}

TEST(WorkingProbitAndWeight, Results)
{
    const struct {
        const char* y;
        const char* percent;
        const char* working;
        const char* weight;
    } cases[] = {
        {"5", "50", "5", "0.63662"},
        {"5", "0", "3.7467", "0.63662"},
        {"5", "", "3.7467", "0.63662"},
        {"1.1", "10", "504.24192", "0.00082"},
        {"2", "50", "114.51515", "0.01457"},
        {"4.25", "37.5", "4.7446", "0.517095"},
        {"6.6", "50", "2.5863", "0.23753"},
        {"5", "150", "6.2533", "0.63662"}, // above 100 counts as 100: the maximum working probit
        {"8.9", "50", "", ""},
        {"1.05", "50", "", ""},
        {"9.5", "50", "", ""},
        {"", "50", "", ""},
        {".", "50", "", ""},
        {"5", ".", "", ""},
    };
    for (const auto& c : cases) {
        const WorkingProbitResult r = WorkingProbitAndWeight(q(c.y), q(c.percent));
        EXPECT_EQ(r.workingProbit, q(c.working)) << c.y << " " << c.percent;
        EXPECT_EQ(r.weightingCoefficient, q(c.weight)) << c.y << " " << c.percent;
    }
}

TEST(RewriteWorkingPercentText, Rule)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"050", "50"}, {"7.", "7"}, {"5.", "5"}, {"5,", "5"}, {"0", ""}, {"0.0", ""}, {"150", "100"},
        {"100", "100"}, {"100.5", "100"}, {"37.5", "37.5"}, {"", ""}, {".", "."}, {"-5", "-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RewriteWorkingPercentText(q(c.in)), q(c.out)) << c.in;
}
