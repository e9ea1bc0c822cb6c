/*
 * Checks the data-sheet entry rules: sort keys whose text order follows dose order, column counts
 * per input data type, which entries count as controls, and the two entry checks. checkTypedEntry
 * and checkBulkEntry both take an EntryBoxes and return an EntryVerdict. The verdict holds either
 * acceptance with the formatted cells, marker, sort key and which boxes to empty, or the refusal
 * message and the box to focus. The refusal tables fix exact message texts, since the two checks
 * word some messages differently and bulk entry accepts a wider dose range.
 */
#include "linedata/datasheet.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zem::EntryBoxes;
using zem::EntryField;
using zem::EntryVerdict;

namespace {

const QString kTail = u"\nZem Line can't operate with these extreme values"_s;
const QString kNil = u"Nil value can't be accepted as total number of individuals."_s;
const QString kAboveTotal = u"Illogic data, Responded can't be greater than total"_s;

// "Con." is the factor name that opens the extreme-dose messages, so it must match the expected
// texts. Boxes left unset stay null strings. Typed entry reports these as "Missing data", while
// bulk entry throws on them.
EntryBoxes boxes(int type, const QString& dose, const QString& v1 = QString(), const QString& v2 = QString(),
                 bool controlShown = false, bool ticked = false)
{
    EntryBoxes b;
    b.inputDataType = type;
    b.dose = dose;
    b.value1 = v1;
    b.value2 = v2;
    b.controlBoxShown = controlShown;
    b.controlTicked = ticked;
    b.factorName = u"Con."_s;
    return b;
}

struct Refusal {
    const char* label;
    EntryBoxes in;
    QString message;
    EntryField focus;
};

} // namespace

// The key is the dose raised to the power 1/100, written with eleven decimals and followed by the
// marker. For example, 10 gives 10^0.01 = 1.02329299228, 1e40 gives 10^0.4 = 2.51188643151 and
// 1e-50 gives 10^-0.5 = 0.31622776602. Doses from 1e-50 to 1e50 thus land between 0.316 and 3.163,
// with one digit before the point, so comparing keys as text compares doses.
TEST(DoseSortKey, DoseToTheHundredthPowerThenMarker)
{
    EXPECT_EQ(zem::doseSortKey(0, u"C"_s), u"0.00000000000C"_s);
    EXPECT_EQ(zem::doseSortKey(1, u"T"_s), u"1.00000000000T"_s);
    EXPECT_EQ(zem::doseSortKey(10, u"T"_s), u"1.02329299228T"_s);
    EXPECT_EQ(zem::doseSortKey(1e40, u"T"_s), u"2.51188643151T"_s);
    EXPECT_EQ(zem::doseSortKey(1e-50, u"T"_s), u"0.31622776602T"_s);
}

TEST(DoseSortKey, TextOrderIsDoseOrderWithControlsFirst)
{
    const double doses[] = {0, 1e-50, 1e-8, 0.5, 1, 2, 9.99, 10, 1000, 1e40, 1e50};
    // Each dose keyed with T must sort before the next larger dose even when that one carries C.
    // The marker therefore decides only between equal doses.
    for (std::size_t i = 0; i + 1 < std::size(doses); ++i)
        EXPECT_TRUE(zem::sortKeyLess(zem::doseSortKey(doses[i], u"T"_s), zem::doseSortKey(doses[i + 1], u"C"_s)))
            << doses[i] << " before " << doses[i + 1];
    EXPECT_TRUE(zem::sortKeyLess(zem::doseSortKey(5, u"C"_s), zem::doseSortKey(5, u"T"_s)));
    EXPECT_FALSE(zem::sortKeyLess(zem::doseSortKey(5, u"T"_s), zem::doseSortKey(5, u"C"_s)));
    // Case is ignored.
    EXPECT_FALSE(zem::sortKeyLess(u"1.00000000000t"_s, u"1.00000000000T"_s));
    EXPECT_FALSE(zem::sortKeyLess(u"1.00000000000T"_s, u"1.00000000000t"_s));
}

TEST(DataSheetRules, ColumnsAndControlMarker)
{
    // Only input types 0, 1 and 2 get columns here. Type 3 gets 0, and bulk entry for a type
    // without a layout writes no cells.
    EXPECT_EQ(zem::dataSheetColumns(0), 7);
    EXPECT_EQ(zem::dataSheetColumns(1), 6);
    EXPECT_EQ(zem::dataSheetColumns(2), 4);
    EXPECT_EQ(zem::dataSheetColumns(3), 0);
    // Common control: dose 0 is the control, whatever the box says.
    EXPECT_TRUE(zem::isControlEntry(false, false, 0));
    // The arguments are (control per treatment, box ticked, dose). Without a control per treatment
    // only dose 0 makes a control, and a ticked box at dose 2 does not.
    EXPECT_FALSE(zem::isControlEntry(false, true, 2));
    // Control per treatment: the box decides.
    EXPECT_TRUE(zem::isControlEntry(true, true, 2));
    EXPECT_FALSE(zem::isControlEntry(true, false, 2));
}

TEST(TypedEntry, RefusalTable)
{
    const QString high = u"Con. value is verrry high."_s + kTail;
    const QString low = u"Con. value is verrry low."_s + kTail;
    const QString pctAbove = u"Illogic data, Response percentage can't exceed 100"_s;
    // Typed entry takes doses from 1e-8 to 1e40, and a negative dose gets the "low" message. Dose
    // 0 is refused whenever the control box is shown, even unticked. For type 1, 0 total with 12
    // responded reports kAboveTotal, while 0 and 0 reports kNil. For type 0 the two counts add up
    // to the total. Any negative count, or a sum of 0 as in 5 + -5, gets kNil. A negative
    // non-responded count focuses Value2, and the other kNil cases focus Value1.
    const Refusal table[] = {
        {"empty dose", boxes(0, {}, u"1"_s, u"2"_s), u"Missing data"_s, EntryField::Dose},
        {"dose no number", boxes(0, u"1.2.3"_s, u"1"_s, u"2"_s), u"invaled value!"_s, EntryField::Dose},
        {"dose above 1e40", boxes(0, u"1.0000001e40"_s, u"1"_s, u"2"_s), high, EntryField::Dose},
        {"dose below 1e-8", boxes(0, u"5e-9"_s, u"1"_s, u"2"_s), low, EntryField::Dose},
        {"negative dose", boxes(0, u"-2"_s, u"1"_s, u"2"_s), low, EntryField::Dose},
        {"0 with own control", boxes(0, u"0"_s, u"1"_s, u"2"_s, true),
         u"Cant accept 0 value when you have control associated each treatment."_s, EntryField::Dose},
        {"type 2 empty", boxes(2, u"5"_s), u"Missing data"_s, EntryField::Value1},
        {"type 2 above 100", boxes(2, u"5"_s, u"101"_s), pctAbove, EntryField::Value1},
        {"type 2 negative", boxes(2, u"5"_s, u"-1"_s), pctAbove, EntryField::Value1},
        {"type 2 no number", boxes(2, u"5"_s, u"."_s), u"invaled value!"_s, EntryField::Value1},
        {"type 1 total empty", boxes(1, u"5"_s, {}, u"3"_s), u"Missing data"_s, EntryField::Value1},
        {"type 1 responded empty", boxes(1, u"5"_s, u"3"_s), u"Missing data"_s, EntryField::Value2},
        {"type 1 responded above nil total", boxes(1, u"5"_s, u"0"_s, u"12"_s), kAboveTotal, EntryField::Value1},
        {"type 1 nil total", boxes(1, u"5"_s, u"0"_s, u"0"_s), kNil, EntryField::Value1},
        {"type 1 negative total", boxes(1, u"5"_s, u"-5"_s, u"-10"_s), kAboveTotal, EntryField::Value1},
        {"type 1 negative responded", boxes(1, u"5"_s, u"10"_s, u"-1"_s), kAboveTotal, EntryField::Value2},
        {"type 0 responded empty", boxes(0, u"5"_s, {}, u"3"_s), u"Missing data"_s, EntryField::Value1},
        {"type 0 non responded empty", boxes(0, u"5"_s, u"3"_s), u"Missing data"_s, EntryField::Value2},
        {"type 0 nil total", boxes(0, u"5"_s, u"0"_s, u"0"_s), kNil, EntryField::Value1},
        {"type 0 negative responded", boxes(0, u"5"_s, u"-3"_s, u"10"_s), kNil, EntryField::Value1},
        {"type 0 negative non responded", boxes(0, u"5"_s, u"3"_s, u"-1"_s), kNil, EntryField::Value2},
        {"type 0 counts cancel out", boxes(0, u"5"_s, u"5"_s, u"-5"_s), kNil, EntryField::Value1},
    };
    for (const Refusal& r : table) {
        SCOPED_TRACE(r.label);
        const EntryVerdict v = zem::checkTypedEntry(r.in);
        EXPECT_FALSE(v.accepted);
        EXPECT_EQ(v.message, r.message);
        EXPECT_EQ(v.focus, r.focus);
    }
}

TEST(TypedEntry, AcceptedEntriesAndTheirLimits)
{
    // For type 0, value1 is the responded count and value2 the non-responded count. The cells are
    // the dose, both counts, the total 3 + 7 = 10 and the percentage 3 / 10 = 30.000. The leading
    // blank is dropped, and 1e3 and 7.0 are written as 1000 and 7.
    EntryVerdict v = zem::checkTypedEntry(boxes(0, u" 1e3"_s, u"3"_s, u"7.0"_s));
    ASSERT_TRUE(v.accepted);
    EXPECT_EQ(v.cells, QStringList({u"1000"_s, u"3"_s, u"7"_s, u"10"_s, u"30.000"_s}));
    EXPECT_EQ(v.marker, u"T"_s);
    EXPECT_EQ(v.sortKey, zem::doseSortKey(1000, u"T"_s));
    // Accept keeps the dose for the next replicate.
    EXPECT_FALSE(v.emptyDose);
    EXPECT_TRUE(v.emptyValue1 && v.emptyValue2);

    // Type 1 takes the total, then the responded count: 12 / 30 gives 40.000. The comma in 2,5 is
    // read as a decimal point.
    v = zem::checkTypedEntry(boxes(1, u"2,5"_s, u"30"_s, u"12"_s));
    ASSERT_TRUE(v.accepted);
    EXPECT_EQ(v.cells, QStringList({u"2.5"_s, u"30"_s, u"12"_s, u"40.000"_s}));

    // Type 2 cells are the dose and the percentage. The upper limit 1e40 itself is accepted and
    // shown as 1E+40. Only value1 is emptied, since type 2 reads no second value.
    v = zem::checkTypedEntry(boxes(2, u"1e40"_s, u"100"_s));
    ASSERT_TRUE(v.accepted) << v.message.toStdString();
    EXPECT_EQ(v.cells, QStringList({u"1E+40"_s, u"100.000"_s}));
    EXPECT_TRUE(v.emptyValue1);
    EXPECT_FALSE(v.emptyValue2);

    // Dose 0 with a common control is a control row sorted first.
    v = zem::checkTypedEntry(boxes(0, u"0"_s, u"1"_s, u"19"_s));
    ASSERT_TRUE(v.accepted);
    EXPECT_EQ(v.marker, u"C"_s);
    EXPECT_EQ(v.sortKey, u"0.00000000000C"_s);

    // With a control per treatment the box makes the control.
    v = zem::checkTypedEntry(boxes(0, u"2"_s, u"1"_s, u"19"_s, true, true));
    ASSERT_TRUE(v.accepted);
    EXPECT_EQ(v.marker, u"C"_s);

    EXPECT_TRUE(zem::checkTypedEntry(boxes(0, u"1e-8"_s, u"1"_s, u"1"_s)).accepted);
    EXPECT_TRUE(zem::checkTypedEntry(boxes(2, u"3"_s, u"0"_s)).accepted);
    // Responded equal to total is logical.
    EXPECT_TRUE(zem::checkTypedEntry(boxes(1, u"3"_s, u"10"_s, u"10"_s)).accepted);
}

TEST(BulkEntry, RefusalTable)
{
    // Bulk entry gives one message for both dose limits and for a negative dose. Its percentage
    // message capitalises "Percentage", unlike typed entry, so each check's refusal table keeps
    // its own text.
    const QString extreme = u"Con. value is verrry high or verry low."_s + kTail;
    const QString pctAbove = u"Illogic data, Response Percentage can't exceed 100"_s;
    const Refusal table[] = {
        {"dose above 1e50", boxes(0, u"2e50"_s, u"1"_s, u"2"_s), extreme, EntryField::Dose},
        {"dose below 1e-50", boxes(0, u"5e-51"_s, u"1"_s, u"2"_s), extreme, EntryField::Dose},
        {"negative dose", boxes(0, u"-2"_s, u"1"_s, u"2"_s), extreme, EntryField::Dose},
        {"0 with own control", boxes(1, u"0"_s, u"1"_s, u"1"_s, true),
         u"Cant accept 0 value when you have control associated each treatment."_s, EntryField::Dose},
        {"type 0 nil total", boxes(0, u"5"_s, u"0"_s, u"0"_s), kNil, EntryField::Value1},
        {"type 0 negative responded", boxes(0, u"5"_s, u"-1"_s, u"3"_s), kNil, EntryField::Value1},
        {"type 0 negative non responded", boxes(0, u"5"_s, u"1"_s, u"-3"_s), kNil, EntryField::Value2},
        {"type 1 responded above total", boxes(1, u"5"_s, u"0"_s, u"12"_s), kAboveTotal, EntryField::Value1},
        {"type 1 nil total", boxes(1, u"5"_s, u"0"_s, u"0"_s), kNil, EntryField::Value1},
        {"type 1 negative responded", boxes(1, u"5"_s, u"8"_s, u"-2"_s), kAboveTotal, EntryField::Value2},
        {"type 2 above 100", boxes(2, u"5"_s, u"100.5"_s), pctAbove, EntryField::Value1},
        {"type 2 negative", boxes(2, u"5"_s, u"-0.5"_s), pctAbove, EntryField::Value1},
    };
    for (const Refusal& r : table) {
        SCOPED_TRACE(r.label);
        const EntryVerdict v = zem::checkBulkEntry(r.in);
        EXPECT_FALSE(v.accepted);
        EXPECT_EQ(v.message, r.message);
        EXPECT_EQ(v.focus, r.focus);
    }
    // The zero-dose refusal does not bring the sheet back; the others do.
    EXPECT_FALSE(zem::checkBulkEntry(boxes(1, u"0"_s, u"1"_s, u"1"_s, true)).showSheetFirst);
    EXPECT_TRUE(zem::checkBulkEntry(boxes(0, u"2e50"_s, u"1"_s, u"1"_s)).showSheetFirst);
}

TEST(BulkEntry, WiderDoseLimitsAndEmptiedBoxes)
{
    // Unlike typed entry, an accepted bulk entry empties the dose box too. 1e50 lies within its
    // range, and 5e-9, which typed entry refuses as too low, passes here.
    EntryVerdict v = zem::checkBulkEntry(boxes(0, u"1e50"_s, u"1"_s, u"3"_s));
    ASSERT_TRUE(v.accepted);
    EXPECT_TRUE(v.emptyDose && v.emptyValue1 && v.emptyValue2);
    EXPECT_TRUE(zem::checkBulkEntry(boxes(0, u"1e-50"_s, u"1"_s, u"3"_s)).accepted);
    EXPECT_TRUE(zem::checkBulkEntry(boxes(0, u"5e-9"_s, u"1"_s, u"3"_s)).accepted);

    v = zem::checkBulkEntry(boxes(2, u"4"_s, u"100"_s));
    ASSERT_TRUE(v.accepted);
    EXPECT_EQ(v.cells, QStringList({u"4"_s, u"100.000"_s}));
    EXPECT_TRUE(v.emptyDose && v.emptyValue1);
    EXPECT_FALSE(v.emptyValue2);

    // A data type without a layout writes no cells but keeps marker and key.
    v = zem::checkBulkEntry(boxes(7, u"0"_s, u"1"_s, u"1"_s));
    ASSERT_TRUE(v.accepted);
    EXPECT_TRUE(v.cells.isEmpty());
    EXPECT_EQ(v.sortKey, u"0.00000000000C"_s);
}

TEST(BulkEntry, BoxWithoutNumberRaisesConversionError)
{
    // Where typed entry answers "Missing data" or "invaled value!", bulk entry throws
    // EntryConversionError for a box it must read as a number. This happens for an empty dose, a
    // non-numeric count, or a missing second value for type 1.
    EXPECT_THROW(zem::checkBulkEntry(boxes(0, {}, u"1"_s, u"1"_s)), zem::EntryConversionError);
    EXPECT_THROW(zem::checkBulkEntry(boxes(0, u"5"_s, u"x"_s, u"1"_s)), zem::EntryConversionError);
    EXPECT_THROW(zem::checkBulkEntry(boxes(1, u"5"_s, u"4"_s, {})), zem::EntryConversionError);
    // Type 2 reads no second value.
    EXPECT_NO_THROW(zem::checkBulkEntry(boxes(2, u"5"_s, u"4"_s, u"junk"_s)));
}
