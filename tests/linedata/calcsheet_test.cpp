/*
 * Checks computeCalcSheet, which turns data-sheet entries and CalcSheetOptions into a
 * CalcSheetModel of pooled dose rows, corrected values, red marks, a calculate flag and stripe
 * indices. The helpers build entries and two option sets. With common, a shared control row comes
 * first. With perDose, controlPerTreatment is set, so each dose row carries its own pooled
 * control. The rendered helper flattens each row into one pipe-joined string, so the table-driven
 * test compares whole rows, cell values and red marks in a single equality.
 */
#include "linedata/calcsheet.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;

namespace {

// Entries as (marker, dose, total, response %).
DataSheetEntry e(const char* marker, const char* dose, const char* total, const char* response)
{
    return DataSheetEntry{QString::fromLatin1(marker), QString::fromLatin1(dose), QString::fromLatin1(total),
                          QString::fromLatin1(response)};
}

// Input data type 1 is the default here. The percentage case passes 2, where totals are left empty
// and each entry counts as 100 individuals: two entries at dose 1 pool to a total of 200.
CalcSheetOptions common(bool weighting = true, int dataType = 1)
{
    CalcSheetOptions o;
    o.inputDataType = dataType;
    o.weightingCounts = weighting;
    o.controlPerTreatment = false;
    o.totalColumn = 2;
    o.responseColumn = 4;
    return o;
}

// Differs from common only in controlPerTreatment. That switches each rendered row to five cells:
// dose, total, treated response, control response and corrected value.
CalcSheetOptions perDose(bool weighting = true)
{
    CalcSheetOptions o = common(weighting);
    o.controlPerTreatment = true;
    return o;
}

// A sheet row as "cell|cell|...", with "!" after the corrected cell when red.
QStringList rendered(const CalcSheetModel& m)
{
    // A red row gets a trailing "!", so a value and its mark are checked together. An empty cell
    // shows as nothing between two pipes.
    QStringList out;
    for (const CalcSheetRow& r : m.rows)
        out << r.cells.join(QLatin1Char('|')) + (r.correctedRed ? QStringLiteral("!") : QString());
    return out;
}

// Each case pairs options and entries with the expected rendered rows and the expected
// calculateEnabled flag. Across the table, calculate is true only where there are at least three
// dose rows, not counting the control row.
struct Case {
    const char* name;
    CalcSheetOptions options;
    QVector<DataSheetEntry> entries;
    QStringList expected; // sheet rows from row 1
    bool calculate;
};

} // namespace

TEST(CalcSheet, PoolsCorrectsAndMarksRejectedValues)
{
    // Even with no entries, the common layout keeps one row: the empty control row with its four
    // empty cells.
    const QStringList emptyControl{QStringLiteral("|||")};
    // Weighted pooling gives (20*10 + 30*40) / 50 = 1400 / 50 = 28. Unweighted pooling gives (10 +
    // 40) / 2 = 25. With control 10, Abbott's correction gives (55 - 10) / 90 * 100 = 50, and
    // (99.911 - 10) / 90 * 100 = 99.9011, shown as 99.901. In dose rows, a corrected value shown
    // below 0.100 or above 99.900, or left empty, is red, so 99.900 and 0.100 stay plain while
    // 0.000 and 100.000 are red.
    const std::vector<Case> cases = {
        {"weighted pooling: (20*10 + 30*40) / 50", common(true),
         {e("T", "2", "20", "10.000"), e("T", "2", "30", "40.000")},
         {QStringLiteral("|||"), QStringLiteral("2|50|28.000|28.000")}, false},
        {"unweighted pooling: the plain mean", common(false),
         {e("T", "2", "20", "10.000"), e("T", "2", "30", "40.000")},
         {QStringLiteral("|||"), QStringLiteral("2|50|25.000|25.000")}, false},
        {"Abbott against the control row; the control row reads 0.000", common(),
         {e("C", "0", "20", "10.000"), e("T", "1", "20", "55.000"), e("T", "2", "20", "10.000"),
          e("T", "4", "20", "99.910"), e("T", "8", "20", "99.911")},
         {QStringLiteral("0|20|10.000|0.000"), QStringLiteral("1|20|55.000|50.000"),
          // (10 - 10) / 90 * 100: 0, red
          QStringLiteral("2|20|10.000|0.000!"),
          // exactly 99.9 is kept; 99.901 is red
          QStringLiteral("4|20|99.910|99.900"), QStringLiteral("8|20|99.911|99.901!")},
         true},
        {"judged as shown: 0.0999999... shows 0.100 and is not red; below the control is red", common(),
         {e("C", "0", "10", "10.000"), e("T", "3", "10", "10.090"), e("T", "5", "10", "5.000")},
         {QStringLiteral("0|10|10.000|0.000"), QStringLiteral("3|10|10.090|0.100"),
          QStringLiteral("5|10|5.000|-5.556!")},
         false},
        {"no control: row 1 stays empty, corrected repeats the response", common(),
         {e("T", "1", "10", "0.000"), e("T", "2", "10", "0.100"), e("T", "3", "10", "99.900"),
          e("T", "4", "10", "100.000")},
         {QStringLiteral("|||"), QStringLiteral("1|10|0.000|0.000!"), QStringLiteral("2|10|0.100|0.100"),
          QStringLiteral("3|10|99.900|99.900"), QStringLiteral("4|10|100.000|100.000!")},
         true},
        {"\"5\" and \"5.0\" are two groups with a common control", common(),
         {e("T", "5", "10", "20.000"), e("T", "5.0", "10", "40.000")},
         {QStringLiteral("|||"), QStringLiteral("5|10|20.000|20.000"), QStringLiteral("5.0|10|40.000|40.000")},
         false},
        {"a control at 100 %: no corrected value, every dose red", common(),
         {e("C", "0", "10", "100.000"), e("T", "1", "10", "50.000"), e("T", "2", "10", "100.000")},
         {QStringLiteral("0|10|100.000|"), QStringLiteral("1|10|50.000|!"), QStringLiteral("2|10|100.000|!")},
         false},
        {"percentage input: 100 individuals each, weighting makes no difference", common(true, 2),
         {e("T", "1", "", "10.000"), e("T", "1", "", "40.000"), e("T", "2", "", "50.000")},
         {QStringLiteral("|||"), QStringLiteral("1|200|25.000|25.000"), QStringLiteral("2|100|50.000|50.000")},
         false},
        {"per dose: pooled treated and control, corrected per dose", perDose(),
         {e("C", "1", "10", "20.000"), e("C", "1", "30", "20.000"), e("T", "1", "20", "60.000"),
          e("T", "2", "10", "30.000"), e("C", "4", "10", "10.000")},
         {QStringLiteral("1|20|60.000|20.000|50.000"),
          // treated only: no control, corrected = treated
          QStringLiteral("2|10|30.000||30.000"),
          // control only: nothing to fit, the fit reports missing data
          QStringLiteral("4|||10.000|")},
         true},
        {"per dose: doses matched by value, first text shown", perDose(false),
         {e("T", "5", "10", "20.000"), e("T", "5.0", "30", "40.000"), e("C", "5", "10", "0.000")},
         {QStringLiteral("5|40|30.000|0.000|30.000")}, false},
        {"per dose: one control at 100 % spoils only its own dose", perDose(),
         {e("C", "1", "10", "100.000"), e("T", "1", "10", "100.000"), e("T", "2", "10", "50.000"),
          e("T", "3", "10", "0.000")},
         {QStringLiteral("1|10|100.000|100.000|!"), QStringLiteral("2|10|50.000||50.000"),
          QStringLiteral("3|10|0.000||0.000!")},
         true},
        {"a hand-edited total of 0 has no pooled value and cannot be fitted", common(),
         {e("T", "1", "0", "0.000"), e("T", "2", "x", "10.000")},
         {QStringLiteral("|||"), QStringLiteral("1|0||!"), QStringLiteral("2|||!")}, false},
        {"empty sheet", common(), {}, emptyControl, false},
    };
    // In the per-dose case, dose 1 pools its two controls to 20 and corrects 60 by (60 - 20) / 80
    // * 100 = 50. In the per-dose layout, "5" and "5.0" merge by value into total 40 and an
    // unweighted mean of 30. In the common layout they stay two groups by text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalcSheetModel m = computeCalcSheet(c.entries, c.options);
        EXPECT_EQ(rendered(m), c.expected);
        EXPECT_EQ(m.calculateEnabled, c.calculate);
    }
}

// The counts in the trailing comments are one more than the model's rows: the stripe test finds 5
// rows for a control and four doses. In both layouts calculation turns on only at three dose rows,
// and a control row does not count toward them.
TEST(CalcSheet, CalculateNeedsThreeDoseRows)
{
    const QVector<DataSheetEntry> threeTreated{e("T", "1", "10", "10.000"), e("T", "2", "10", "20.000"),
                                               e("T", "3", "10", "30.000")};
    const QVector<DataSheetEntry> controlAndTwo{e("C", "0", "10", "5.000"), e("T", "2", "10", "20.000"),
                                                e("T", "3", "10", "30.000")};
    EXPECT_TRUE(computeCalcSheet(threeTreated, common()).calculateEnabled);   // 5 rows
    EXPECT_FALSE(computeCalcSheet(controlAndTwo, common()).calculateEnabled); // 4 rows
    EXPECT_TRUE(computeCalcSheet(threeTreated, perDose()).calculateEnabled);  // 4 rows
    const QVector<DataSheetEntry> twoDoses{e("C", "2", "10", "5.000"), e("T", "2", "10", "20.000"),
                                           e("T", "3", "10", "30.000")};
    EXPECT_FALSE(computeCalcSheet(twoDoses, perDose()).calculateEnabled); // 3 rows
    EXPECT_FALSE(computeCalcSheet({}, perDose()).calculateEnabled);
}

// entryStripe holds one index per entry: -1 for a control, and otherwise 0 or 1 alternating by
// each treated group's place among the groups. Both replicates of dose 1 therefore share 0. The
// rows' secondStripe follows the same alternation from row 1.
TEST(CalcSheet, TreatedGroupsAlternateStripes)
{
    const QVector<DataSheetEntry> entries{e("C", "0", "10", "5.000"),  e("T", "1", "10", "10.000"),
                                          e("T", "1", "10", "12.000"), e("T", "2", "10", "20.000"),
                                          e("T", "3", "10", "30.000"), e("T", "4", "10", "40.000")};
    const CalcSheetModel m = computeCalcSheet(entries, common());
    EXPECT_EQ(m.entryStripe, (QVector<int>{-1, 0, 0, 1, 0, 1}));
    ASSERT_EQ(m.rows.size(), 5);
    EXPECT_FALSE(m.rows[1].secondStripe);
    EXPECT_TRUE(m.rows[2].secondStripe);
    EXPECT_FALSE(m.rows[3].secondStripe);
    EXPECT_TRUE(m.rows[4].secondStripe);

    // Without the second dose the former third and fourth swap colours.
    QVector<DataSheetEntry> fewer = entries;
    // Index 3 is the only dose-2 entry. Dropping it moves doses 3 and 4 up one group each, which
    // shows the stripe follows group order, not the dose value.
    fewer.remove(3);
    EXPECT_EQ(computeCalcSheet(fewer, common()).entryStripe, (QVector<int>{-1, 0, 0, 1, 0}));
    // The per-dose layout has no stripes.
    EXPECT_EQ(computeCalcSheet(entries, perDose()).entryStripe, QVector<int>(6, -1));
}
