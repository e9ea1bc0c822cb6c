// The calculation sheet written into the main window's two grids, and a
// data file's sheet put into the data sheet grid.

#include "linedata/calcsheet.h"
#include "linedata/linedatafile.h"
#include "platform/grid.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;

namespace {

const QColor kGreen(200, 255, 200);
const QColor kLavender(225, 225, 255);
const QColor kRed(255, 0, 0);

// A data sheet of type "Total and Responded" (6 columns) with its header,
// the entries and the empty input row.
void fillEntries(Grid& g, const QList<QStringList>& entries)
{
    g.setCols(6);
    g.setRows(static_cast<int>(entries.size()) + 2);
    for (int r = 0; r < entries.size(); ++r)
        for (int c = 0; c < 6; ++c)
            g.setTextMatrix(r + 1, c, entries[r].value(c));
}

QStringList entry(const char* marker, const char* dose, const char* total, const char* responded,
                  const char* percent)
{
    return {QString::fromLatin1(marker), QString::fromLatin1(dose), QString::fromLatin1(total),
            QString::fromLatin1(responded), QString::fromLatin1(percent), QString()};
}

CalcSheetOptions options(bool perDose)
{
    CalcSheetOptions o;
    o.inputDataType = 1;
    o.totalColumn = 2;
    o.responseColumn = 4;
    o.controlPerTreatment = perDose;
    return o;
}

QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* t : list)
        out << QString::fromLatin1(t);
    return out;
}

QStringList rowTexts(const Grid& g, int r)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.textMatrix(r, c);
    return out;
}

} // namespace

TEST(CalcSheetGrid, CommonControlStripesAndRedMarks)
{
    Grid data, calc;
    calc.setCols(4);
    calc.setRows(2);
    calc.setTextMatrix(0, 1, QStringLiteral("Total"));
    fillEntries(data, {entry("C", "0", "20", "2", "10.000"), entry("T", "1", "20", "11", "55.000"),
                       entry("T", "2", "20", "12", "60.000"), entry("T", "2", "20", "14", "70.000"),
                       entry("T", "4", "20", "20", "100.000"), entry("T", "8", "20", "20", "100.000")});
    EXPECT_TRUE(RebuildCalcSheet(data, calc, options(false)));

    ASSERT_EQ(calc.rows(), 6);
    EXPECT_EQ(calc.textMatrix(0, 1), QStringLiteral("Total")); // the header is left alone
    EXPECT_EQ(rowTexts(calc, 1), texts({"0", "20", "10.000", "0.000"}));
    EXPECT_EQ(rowTexts(calc, 2), texts({"1", "20", "55.000", "50.000"}));
    EXPECT_EQ(rowTexts(calc, 3), texts({"2", "40", "65.000", "61.111"}));
    EXPECT_EQ(rowTexts(calc, 4), texts({"4", "20", "100.000", "100.000"}));
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(calc.cellBackColor(1, c), kGreen);
    // Treated groups alternate: default, lavender, default, lavender.
    const QColor expectedRow[] = {QColor(), QColor(), kLavender, QColor(), kLavender};
    for (int r = 2; r <= 5; ++r)
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(calc.cellBackColor(r, c), expectedRow[r - 1]) << r << "," << c;
    // The same stripes on the treated entries of the data sheet, from column 2.
    const QColor expectedEntry[] = {QColor(), QColor(), kLavender, kLavender, QColor(), kLavender};
    for (int r = 2; r <= 6; ++r)
        for (int c = 2; c < 6; ++c)
            EXPECT_EQ(data.cellBackColor(r, c), expectedEntry[r - 1]) << r << "," << c;
    // Red on 100 %, not on the control row or the values in range.
    EXPECT_NE(calc.cellForeColor(1, 3), kRed);
    EXPECT_NE(calc.cellForeColor(2, 3), kRed);
    EXPECT_EQ(calc.cellForeColor(4, 3), kRed);
    EXPECT_EQ(calc.cellForeColor(5, 3), kRed);
    EXPECT_EQ(data.col(), 2);

    // Without the dose 2 entries the later groups change stripes, the sheet
    // shrinks and nothing red is left behind on rows that were rebuilt.
    data.removeGridRow(4);
    data.removeGridRow(3);
    data.setTextMatrix(3, 3, QStringLiteral("10"));
    data.setTextMatrix(3, 4, QStringLiteral("50.000"));
    EXPECT_TRUE(RebuildCalcSheet(data, calc, options(false))); // the control and three doses: 5 rows
    ASSERT_EQ(calc.rows(), 5);
    EXPECT_EQ(calc.cellBackColor(3, 1), kLavender);
    EXPECT_EQ(calc.cellBackColor(4, 1), QColor());
    EXPECT_NE(calc.cellForeColor(3, 3), kRed);
    EXPECT_EQ(data.cellBackColor(3, 2), kLavender);
    EXPECT_EQ(data.cellBackColor(4, 2), QColor());
}

TEST(CalcSheetGrid, PerDoseLayoutAndEmptySheet)
{
    Grid data, calc;
    calc.setCols(5);
    calc.setRows(7);
    calc.setTextMatrix(6, 0, QStringLiteral("stale"));
    fillEntries(data, {entry("C", "1", "10", "10", "100.000"), entry("T", "1", "10", "10", "100.000"),
                       entry("C", "2", "20", "4", "20.000"), entry("T", "2", "20", "12", "60.000"),
                       entry("T", "4", "10", "9", "90.000")});
    EXPECT_TRUE(RebuildCalcSheet(data, calc, options(true)));
    ASSERT_EQ(calc.rows(), 4);
    EXPECT_EQ(rowTexts(calc, 1), texts({"1", "10", "100.000", "100.000", ""}));
    EXPECT_EQ(rowTexts(calc, 2), texts({"2", "20", "60.000", "20.000", "50.000"}));
    EXPECT_EQ(rowTexts(calc, 3), texts({"4", "10", "90.000", "", "90.000"}));
    EXPECT_EQ(calc.cellForeColor(1, 4), kRed); // a control at 100 %: empty and red
    EXPECT_NE(calc.cellForeColor(2, 4), kRed);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(calc.cellBackColor(r, 3), kGreen);
        EXPECT_EQ(calc.cellBackColor(r, 1), QColor());
    }
    EXPECT_EQ(data.cellBackColor(4, 2), QColor()); // no stripes

    // Deleting every entry leaves the reset sheet and Calculate disabled.
    data.setRows(2);
    EXPECT_FALSE(RebuildCalcSheet(data, calc, options(true)));
    EXPECT_EQ(calc.rows(), 2);
    EXPECT_EQ(rowTexts(calc, 1), QStringList(5, QString()));
    EXPECT_EQ(calc.cellBackColor(1, 3), kGreen);
}

TEST(CalcSheetGrid, StoredSheetInAndOutOfTheDataSheet)
{
    StoredSheet s;
    s.rows = 4;
    s.cols = 6;
    s.entries = {texts({"C", "0", "10", "1", "10.000", "0.00000000000C"}),
                 texts({"T", "5", "10", "6", "60.000", "1.01622776602T"})};
    Grid g;
    g.setCols(6);
    g.setRows(9);
    g.setCellBackColor(2, 3, kLavender);
    g.setTextMatrix(0, 1, QStringLiteral("Dose\n(mg)"));
    fillDataSheet(g, s);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("Dose\n(mg)"));
    EXPECT_EQ(rowTexts(g, 2), s.entries[1]);
    EXPECT_EQ(rowTexts(g, 3), QStringList(6, QString())); // the input row
    for (int c = 2; c < 6; ++c) {
        EXPECT_EQ(g.cellBackColor(1, c), kGreen);
        EXPECT_EQ(g.cellBackColor(2, c), QColor());
    }
    EXPECT_EQ(g.cellBackColor(1, 1), QColor()); // shading starts at column 2

    const StoredSheet back = storedSheetOf(g);
    EXPECT_EQ(back.rows, 4);
    EXPECT_EQ(back.cols, 6);
    EXPECT_EQ(back.entries, s.entries);
}
