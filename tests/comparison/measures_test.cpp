// The comparison's calculations against values worked out by hand or by a
// small computation of their own here.

#include "comparison/measures.h"
#include "statistics/formatting.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Formats v with exactly `decimals` digits after the point, as printf's %.*f does, so the test can
// build the expected sort-key text on its own.
QString fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return QString::fromLatin1(buf);
}

} // namespace

TEST(ComparisonColumnsLayout, BlocksFollowOneAnotherInTableOrder)
{
    ComparisonOptions all;
    all.slopeSE = true;
    all.extraTexts = {u"90"_s, u"95"_s};
    // Three lines give three significance columns headed "1" to "3". Each optional block then
    // takes the next index in table order: limits 3–4, marks 5–7, index 8, RR 9, slope 10, its SE
    // 11, the two extra LDs 12–13, and the unheaded key column last at 14.
    const ColumnLayout l = buildResultColumns(all, 3);
    EXPECT_EQ(l.headers, (QStringList{u"No"_s, u"Line name"_s, u"LD50"_s, u"Lower limit"_s, u"Upper limit"_s,
                                      u"1"_s, u"2"_s, u"3"_s, u"Index"_s, u"RR"_s, u"Slope"_s, u"Slope +/-"_s,
                                      u"LD90"_s, u"LD95"_s, QString()}));
    const ComparisonColumns& c = l.columns;
    EXPECT_EQ(c.LowerLimitColumn, 3);
    EXPECT_EQ(c.UpperLimitColumn, 4);
    EXPECT_EQ(c.SignificanceColumns, (QVector<int>{5, 6, 7}));
    EXPECT_EQ(c.IndexColumn, 8);
    EXPECT_EQ(c.RrColumn, 9);
    EXPECT_EQ(c.SlopeColumn, 10);
    EXPECT_EQ(c.SlopeSEColumn, 11);
    EXPECT_EQ(c.ExtraLdColumns, (QVector<int>{12, 13}));
    EXPECT_EQ(c.SortKeyColumn, 14);

    // Every flag is off here, so only number, name, LC90 and the key remain. A block that is left
    // out reports -1, and the significance list is empty.
    ComparisonOptions none{u"LC"_s, u"90"_s, {}, false, false, false, false, false, false};
    const ColumnLayout bare = buildResultColumns(none, 4);
    EXPECT_EQ(bare.headers, (QStringList{u"No"_s, u"Line name"_s, u"LC90"_s, QString()}));
    EXPECT_EQ(bare.columns.SortKeyColumn, 3);
    EXPECT_EQ(bare.columns.RrColumn, -1);
    EXPECT_TRUE(bare.columns.SignificanceColumns.isEmpty());

    // Only RR, slope and one extra percentage are switched on. RR follows LC90 at 3, slope at 4,
    // the extra LD at 5 and the key at 6; the two lines add no mark columns because that flag is
    // still off.
    ComparisonOptions slopeAndRr = none;
    slopeAndRr.resistanceRatio = slopeAndRr.slope = true;
    slopeAndRr.extraTexts = {u"10"_s};
    const ColumnLayout some = buildResultColumns(slopeAndRr, 2);
    EXPECT_EQ(some.columns.RrColumn, 3);
    EXPECT_EQ(some.columns.SlopeColumn, 4);
    EXPECT_EQ(some.columns.ExtraLdColumns, QVector<int>{5});
    EXPECT_EQ(some.columns.SortKeyColumn, 6);
}

TEST(ComparisonDose, LogDoseDoseAndLimitsOfALine)
{
    // probit = 5 + 2 (x - 2), factor 10: at 50 % x = 2, the dose 10^2 / 10.
    FittedLine line;
    line.Slope = 2;
    line.MeanProbit = 5;
    line.MeanLogDose = 2;
    line.DoseScaleFactor = 10;
    line.Sxx = 0.5;
    line.SumNW = 100;
    line.TValue = 1.96;
    line.GValue = 0.05;
    line.HeterogeneityFactor = 1;
    // At 50 % the probit is 5, equal to MeanProbit, so the log dose is MeanLogDose.
    ASSERT_TRUE(logDoseForPercent(line, 50));
    EXPECT_NEAR(*logDoseForPercent(line, 50), 2, 1e-12);
    // 84 % is probit 5.9945 in the table: x = 2 + 0.9945 / 2.
    EXPECT_NEAR(*logDoseForPercent(line, 84), 2 + (5.9945 - 5) / 2, 1e-9);
    // The antilog of 2 divided by DoseScaleFactor 10 gives 10, shown with three decimals.
    const DoseText ld = doseTextAtLogDose(line, 2);
    EXPECT_EQ(ld.text, u"10.000"_s);
    EXPECT_DOUBLE_EQ(ld.value, 10);

    struct Case {
        double h;
        double slope;
    };
    // Cases: the plain line, a heterogeneity factor that widens the limits, and a negative slope
    // that swaps the two antilogs, hence min and max below.
    for (const Case c : {Case{1, 2}, Case{2.5, 2}, Case{1, -2}}) {
        FittedLine l = line;
        l.HeterogeneityFactor = c.h;
        l.Slope = c.slope;
        const double m = 2.3;
        // Fieller's limits with h scaling the whole variance.
        const double d = m - 2;
        const double g = 0.05;
        // Sxx is 0.5 and SumNW is 100. For h = 1: d = 0.3, 0.09 / 0.5 + 0.95 / 100 = 0.1895, and
        // its root is about 0.4353.
        const double s = std::sqrt(c.h * (d * d / 0.5 + (1 - g) / 100));
        // For slope 2: 1.96 / (0.95 × 2) × 0.4353 ≈ 0.4491 in log dose either side of the centre.
        const double w = 1.96 / ((1 - g) * c.slope) * s;
        // The centre shifts by g / (1 − g) × d = 0.05 / 0.95 × 0.3 ≈ 0.0158, giving about 2.3158.
        const double centre = m + g / (1 - g) * d;
        // Back on the dose scale: 10^1.8667 / 10 ≈ 7.36 and 10^2.7649 / 10 ≈ 58.2.
        const double a = std::pow(10.0, centre - w) / 10, b = std::pow(10.0, centre + w) / 10;
        const auto limits = comparisonLimits(l, m);
        ASSERT_TRUE(limits);
        EXPECT_NEAR(limits->lower, std::min(a, b), 0.0005) << c.h << " " << c.slope;
        EXPECT_NEAR(limits->upper, std::max(a, b), 0.0005);
        EXPECT_LT(limits->lower, limits->upper);
    }
    FittedLine wide = line;
    wide.GValue = 0.4;
    EXPECT_FALSE(comparisonLimits(wide, 2)); // g of 0.4 withholds the limits
    FittedLine flat = line;
    flat.Slope = 0;
    // A slope of 0 cannot reach any percentage, so no log dose is returned.
    EXPECT_FALSE(logDoseForPercent(flat, 50));
    // An antilog beyond the number range, and one that reads 0: no dose.
    EXPECT_FALSE(doseTextAtLogDose(line, 400).defined);
    EXPECT_TRUE(doseTextAtLogDose(line, 400).text.isEmpty());
    EXPECT_FALSE(doseTextAtLogDose(line, -400).defined);
}

// The cases show the rules. Doses under 0.01 keep three significant digits, 0.0099996 rounds up to
// "0.010", and larger ones take three decimals. The smallest case falls into the exponent form
// shown.
TEST(ComparisonDose, SmallDosesKeepThreeSignificantDigits)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {{0.00118, "0.00118"}, {0.000118, "0.000118"}, {0.0000104, "0.0000104"}, {0.5, "0.500"},
                 {0.0099996, "0.010"}, {12.3456, "12.346"}, {0.000001234, "12340E-10"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatDoseByMagnitude(c.v), QString::fromLatin1(c.text)) << c.v;
}

TEST(ComparisonMeasures, SortKeysOrderLdsAsNumbers)
{
    // The key is the LD raised to 0.01 in twelve decimals. The power is increasing for positive
    // doses, so while the key keeps one digit before the point, text order matches numeric order,
    // including 9.5 before 10.
    EXPECT_EQ(sortKey(5), fixed(std::pow(5.0, 0.01), 12));
    EXPECT_LT(sortKey(5), sortKey(50));
    EXPECT_LT(sortKey(0.004), sortKey(0.04));
    EXPECT_LT(sortKey(9.5), sortKey(10));
    // A line without an LD has no key and sorts after every line with one,
    // however small their LDs; lines without one keep their order.
    EXPECT_TRUE(sortKey(0).isEmpty());
    // An empty key is greater than any real key and not less than another empty one, so lines
    // without an LD keep their relative order.
    EXPECT_TRUE(ldKeyLess(sortKey(0.0001), QString()));
    EXPECT_FALSE(ldKeyLess(QString(), sortKey(0.0001)));
    EXPECT_FALSE(ldKeyLess(QString(), QString()));
    EXPECT_TRUE(ldKeyLess(sortKey(5), sortKey(50)));
}

// referenceRow takes the chosen item index, the item count, its text, the line names and which
// lines have an LD. It returns a 1-based row, or 0 when nothing matches.
TEST(ComparisonMeasures, ReferenceRowByPositionAndByName)
{
    const QStringList names{u"A"_s, u"B"_s, u"A"_s, u"C"_s};
    // Items: "1st one", A, B, A, C, "Last one".
    const struct {
        int index;
        QString text;
        int row;
    } cases[] = {{0, u"1st one"_s, 1}, {5, u"Last one"_s, 4}, {2, u"B"_s, 2}, {1, u"A"_s, 3}, {4, u"C"_s, 4},
                 {2, u"Z"_s, 0}, {-1, QString(), 0}};
    const std::vector<bool> allWithLd(4, true);
    for (const auto& c : cases)
        EXPECT_EQ(referenceRow(c.index, 6, c.text, names, allWithLd), c.row) << c.text.toStdString();
    // With no lines there is no row to return, even for "1st one".
    EXPECT_EQ(referenceRow(0, 2, u"1st one"_s, {}, {}), 0);

    // By position the reference is the first or last line that has an LD;
    // a line chosen by name is the reference even without one.
    const struct {
        std::vector<bool> hasLd;
        int first;
        int last;
    } positions[] = {{{true, true, true, false}, 1, 3},
                     {{false, true, true, false}, 2, 3},
                     {{true, false, false, false}, 1, 1},
                     {{false, false, false, false}, 0, 0}};
    for (const auto& p : positions) {
        EXPECT_EQ(referenceRow(0, 6, u"1st one"_s, names, p.hasLd), p.first);
        EXPECT_EQ(referenceRow(5, 6, u"Last one"_s, names, p.hasLd), p.last);
        EXPECT_EQ(referenceRow(4, 6, u"C"_s, names, p.hasLd), 4);
    }
}

// The index is the first argument over the second times 100, and the ratio is the second over the
// first. A zero first LD yields empty text.
TEST(ComparisonMeasures, IndexAndResistanceRatio)
{
    EXPECT_EQ(toxicityIndexText(5, 5), u"100.000"_s);
    EXPECT_EQ(toxicityIndexText(5, 10), u"50.000"_s);
    EXPECT_EQ(resistanceRatioText(10, 10), u"1.000"_s);
    EXPECT_EQ(resistanceRatioText(10, 1), u"0.100"_s);
    EXPECT_TRUE(toxicityIndexText(0, 5).isEmpty());
}

// Each row marks every line whose limits meet its own, itself included. A line without limits
// marks nothing and is marked by none.
TEST(ComparisonMeasures, OverlapMarks)
{
    using L = std::optional<DoseLimits>;
    const struct {
        std::vector<L> limits;
        std::vector<std::vector<bool>> marks; // marks[row][column of line]
    } cases[] = {
        {{DoseLimits{1, 3}, DoseLimits{2.5, 6}}, {{true, true}, {true, true}}},
        {{DoseLimits{1, 3}, DoseLimits{4, 6}}, {{true, false}, {false, true}}},
        {{DoseLimits{1, 3}, DoseLimits{3, 6}}, {{true, true}, {true, true}}}, // touching limits overlap
        {{DoseLimits{1, 3}, std::nullopt, DoseLimits{2, 5}},
         {{true, false, true}, {false, false, false}, {true, false, true}}},
        {{std::nullopt}, {{false}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overlapMarks(c.limits), c.marks);
}

TEST(ComparisonMeasures, GraphRangeRaisedToAWholeNumber)
{
    // Values are raised to the next whole number, and whole ones stay as they are, so 2.01 becomes
    // 3 and −0.5 becomes 0.
    const std::pair<double, double> cases[] = {{2, 2}, {2.01, 3}, {2.3, 3}, {2.7, 3}, {-0.5, 0}, {-1.5, -1}};
    for (const auto& [v, want] : cases)
        EXPECT_EQ(raiseToWhole(v), want) << v;
}
