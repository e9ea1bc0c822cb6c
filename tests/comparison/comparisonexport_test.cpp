// The comparison table as text and as printed pages: the exact export text,
// and the column groups, page breaks and positions of the printed table,
// with texts measured at 100 twips per character so every position can be
// worked out by hand.

#include "comparison/comparisonexport.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

TableTexts table(int cols, const QList<QStringList>& rows)
{
    TableTexts t;
    t.cols = cols;
    t.cells = rows;
    return t;
}

double width100(const QString& t) { return 100.0 * static_cast<double>(t.size()); }

} // namespace

TEST(ComparisonText, TableCaptionAndNoteAsTabSeparatedText)
{
    const TableTexts t = table(5, {{u"No"_s, u"Line name"_s, u"LD50"_s, u"Index"_s, QString()},
                                   {u"1"_s, u"Strain A"_s, u"0.25"_s, u""_s, u"0001"_s},
                                   {u"2"_s, u"Strain B"_s, u"1.5"_s, u"16.67"_s, u"0002"_s}});
    EXPECT_EQ(ComparisonText(t, u"Index: Strain A"_s, u"note\tone"_s),
              u"No\tLine name\tLD50\tIndex\n"
              u"1\tStrain A\t0.25\t\n"
              u"2\tStrain B\t1.5\t16.67\n"
              u"\nIndex: Strain A\nnote\tone"_s);
    // Only the header row; an empty caption and note end in three LFs.
    EXPECT_EQ(ComparisonText(table(3, {{u"No"_s, u"Line name"_s, u"key"_s}}), u"c"_s, u"n"_s),
              u"No\tLine name\n\nc\nn"_s);
    EXPECT_EQ(ComparisonText(t, QString(), QString()).right(9), u"\t16.67\n\n\n"_s);
}

namespace {

// `rows` line rows below the header; columns 0..n-1 of the given widths and
// the zero-width sort key after them.
ComparisonPrintInput input(const QList<double>& widths, int rows)
{
    ComparisonPrintInput in;
    const int cols = static_cast<int>(widths.size()) + 1;
    QList<QStringList> cells;
    for (int r = 0; r <= rows; ++r) {
        QStringList row;
        for (int c = 0; c + 1 < cols; ++c)
            row << u"r%1c%2"_s.arg(r).arg(c);
        row << u"key"_s;
        cells << row;
    }
    in.table = table(cols, cells);
    in.widths = widths;
    in.widths << 0;
    in.caption = u"caption"_s;
    in.note = u"note"_s;
    return in;
}

QStringList textsOf(const PrintedPage& page)
{
    QStringList out;
    for (const PrintedText& t : page.texts)
        out << t.text;
    return out;
}

const PrintedText* find(const PrintedPage& page, const QString& text)
{
    for (const PrintedText& t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace

TEST(ComparisonPrint, OneGroupCentredCellsCaptionAndNote)
{
    // Page 12240 wide: grouping limit 10740. Cells of 1000 + 400.
    const auto pages = layoutComparisonTable(input({1000, 2000}, 2), QSizeF(12240, 15840), width100);
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& p = pages[0];
    // "r0c0" is 400 wide in a 1400 box: 750 + 700 - 200.
    ASSERT_TRUE(find(p, u"r0c0"_s));
    EXPECT_EQ(find(p, u"r0c0"_s)->x, 1250);
    EXPECT_EQ(find(p, u"r0c0"_s)->y, 1700);
    // Second column starts 1400 further: 750 + 1400 + 1200 - 200.
    EXPECT_EQ(find(p, u"r2c1"_s)->x, 3150);
    EXPECT_EQ(find(p, u"r2c1"_s)->y, 1700 + 800);
    // After the last row (next row position 2900): caption 500, note 900 below.
    EXPECT_EQ(find(p, u"caption"_s)->y, 3400);
    EXPECT_EQ(find(p, u"caption"_s)->x, 750);
    EXPECT_EQ(find(p, u"note"_s)->y, 3800);
    EXPECT_FALSE(textsOf(p).contains(u"key"_s)); // the sort key is never printed
}

TEST(ComparisonPrint, CentringRoundsHalvesToEven)
{
    // Box 1401 wide with a 300-wide text: 700.5 - 150 = 550.5 -> 550;
    // box 1403: 701.5 - 150 = 551.5 -> 552.
    ComparisonPrintInput in = input({1001, 1003}, 0);
    in.table.cells[0] = QStringList{u"abc"_s, u"def"_s, u"key"_s};
    const auto pages = layoutComparisonTable(in, QSizeF(12240, 15840), width100);
    EXPECT_EQ(find(pages[0], u"abc"_s)->x, 750 + 550);
    EXPECT_EQ(find(pages[0], u"def"_s)->x, 750 + 1401 + 552);
}

TEST(ComparisonPrint, ColumnGroupsEachFromANewPageWithEveryRow)
{
    // Limit 10740: 3 x 3400 = 10200 fit, a fourth would make 13600.
    const auto pages = layoutComparisonTable(input({3000, 3000, 3000, 3000, 3000}, 3), QSizeF(12240, 15840),
                                             width100);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(textsOf(pages[0]).contains(u"r3c2"_s));
    EXPECT_FALSE(textsOf(pages[0]).contains(u"r0c3"_s));
    EXPECT_TRUE(textsOf(pages[0]).contains(u"caption"_s));
    EXPECT_EQ(textsOf(pages[1]),
              (QStringList{u"r0c3"_s, u"r0c4"_s, u"r1c3"_s, u"r1c4"_s, u"r2c3"_s, u"r2c4"_s, u"r3c3"_s, u"r3c4"_s}));
    EXPECT_EQ(find(pages[1], u"r0c3"_s)->y, 1700);
    EXPECT_EQ(find(pages[1], u"r0c3"_s)->x, 750 + 1700 - 200);

    // The last printed column leaving less than 400 before the limit: the
    // zero-width sort key makes no further group and no blank page.
    EXPECT_EQ(layoutComparisonTable(input({3000, 3000, 3500}, 1), QSizeF(12240, 15840), width100).size(), 1u);
}

TEST(ComparisonPrint, ContinuationPagesRepeatHeaderAndFirstLine)
{
    // Page height 5000: a new page once the next row's top passes 3500, so
    // rows 0..4 (1700..3300) fit and row 5 goes over: 3700 > 3500.
    const auto pages = layoutComparisonTable(input({1000}, 7), QSizeF(12240, 5000), width100);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(textsOf(pages[0]), (QStringList{u"r0c0"_s, u"r1c0"_s, u"r2c0"_s, u"r3c0"_s, u"r4c0"_s}));
    // Header, first line, then the rows that did not fit; the caption and
    // note where they fall, without a page test.
    EXPECT_EQ(textsOf(pages[1]), (QStringList{u"r0c0"_s, u"r1c0"_s, u"r5c0"_s, u"r6c0"_s, u"r7c0"_s, u"caption"_s,
                                              u"note"_s}));
    EXPECT_EQ(find(pages[1], u"r5c0"_s)->y, 2500);
    EXPECT_EQ(find(pages[1], u"note"_s)->y, 3700 + 900);
}
