// The tab-separated text of the three result tables, built from plain cell
// texts: the exact layout of each block and of the joins between them.

#include "results/resultstext.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Appends each row's cells in order to one flat list, so the cells are row-major with cols per
// row; row lengths are not checked here.
TableTexts table(int cols, std::initializer_list<QStringList> rows)
{
    TableTexts t;
    t.cols = cols;
    for (const QStringList& r : rows)
        t.cells << r;
    return t;
}

// Titles handed to the builder; the expected texts use the first cols of them as the per-dose
// header line.
const QStringList kTitles{u"Dose"_s, u"Dose * 1"_s, u"Log (Dose * 1)"_s, u"Treated"_s,
                          u"Observed response %"_s, u"Linear response %"_s, u"Linear probit"_s,
                          QString(), QString(), QString()};

// The first row stands for the on-screen headers; the expected text shows it replaced by the
// titles.
TableTexts perDose()
{
    return table(7, {{u"Dose\n* 1"_s, u"screen"_s, u"headers"_s, u"not"_s, u"exported"_s, QString(), QString()},
                     {u"1"_s, u"1"_s, u"0.0000"_s, u"20"_s, u"5"_s, u"4.906"_s, u"3.3000"_s},
                     {u"5"_s, u"5"_s, u"0.6990"_s, u"20"_s, u"30"_s, u"out of scale"_s, u"4.4000"_s}});
}

// The second row's first cell is empty, yet the expected block reads "Chi": the builder writes Chi
// after that row's first cell.
TableTexts statistics()
{
    return table(3, {{u"Slope"_s, u"2.0000"_s, u"+/-  0.3162"_s},
                     {QString(), u"9.1000"_s, u"tabulated  3.841"_s},
                     {u"p"_s, u"0.0106"_s, QString()},
                     {u"h"_s, u"4.55"_s, QString()},
                     {u"g"_s, u"0.0960"_s, QString()},
                     {u"r"_s, u"0.9900"_s, u"tabulated  0.997"_s},
                     {QString(), QString(), QString()}});
}

// Eight rows: header, units and six LD rows, with the second column empty throughout.
TableTexts ldTable(bool withAddedRow)
{
    TableTexts t = table(5, {{u"LD"_s, QString(), u"Dose"_s, u"Lower limit"_s, u"Upper limit"_s},
                             {QString(), QString(), u"mg"_s, u"mg"_s, u"mg"_s},
                             {u"25"_s, QString(), u"4.5999"_s, u"2.965"_s, u"6.0508"_s},
                             {u"50"_s, QString(), u"10"_s, u"7.8872"_s, u"12.6787"_s},
                             {u"75"_s, QString(), u"21.7395"_s, u"16.5267"_s, u"33.7267"_s},
                             {u"90"_s, QString(), u"43.7321"_s, u"29.2562"_s, u"89.4426"_s},
                             {u"95"_s, QString(), u"66.4431"_s, u"40.7025"_s, u"162.1956"_s},
                             {u"99"_s, QString(), u"145.5962"_s, u"74.9653"_s, u"499.5679"_s}});
    if (withAddedRow)
        t.cells << QStringList{u"12.5"_s, QString(), u"3.1"_s, QString(), QString()};
    return t;
}

// Statistics lines: each cell is followed by a tab, and lines are joined by newlines with none
// after the last. The all-empty row still yields three tabs.
const QString kStatisticsBlock = u"Slope\t2.0000\t+/-  0.3162\t\n"
                                 u"Chi\t9.1000\ttabulated  3.841\t\n"
                                 u"p\t0.0106\t\t\n"
                                 u"h\t4.55\t\t\n"
                                 u"g\t0.0960\t\t\n"
                                 u"r\t0.9900\ttabulated  0.997\t\n"
                                 u"\t\t\t"_s;

// Each LD line is its first cell followed by every later cell with a tab after it. The empty
// second cell thus leaves only its tab, so "LD", "", "Dose" become "LD\tDose\t".
const QString kLdBlock = u"LD\tDose\tLower limit\tUpper limit\t\n"
                         u"\tmg\tmg\tmg\t\n"
                         u"25\t4.5999\t2.965\t6.0508\t\n"
                         u"50\t10\t7.8872\t12.6787\t\n"
                         u"75\t21.7395\t16.5267\t33.7267\t\n"
                         u"90\t43.7321\t29.2562\t89.4426\t\n"
                         u"95\t66.4431\t40.7025\t162.1956\t\n"
                         u"99\t145.5962\t74.9653\t499.5679\t"_s;

} // namespace

TEST(ResultsText, ThreeBlocksExactlyWithAnAddedLdRow)
{
    // Per-dose cells are joined by tabs with no trailing tab, and each row ends in a newline; two
    // blank lines then separate each block from the next.
    const QString expected = u"Dose\tDose * 1\tLog (Dose * 1)\tTreated\tObserved response %\tLinear response %"
                             u"\tLinear probit\n"
                             u"1\t1\t0.0000\t20\t5\t4.906\t3.3000\n"
                             u"5\t5\t0.6990\t20\t30\tout of scale\t4.4000\n"
                             u"\n\n"_s
        + kStatisticsBlock + u"\n\n\n"_s + kLdBlock + u"\n12.5\t3.1\t\t\t"_s;
    const QString text = buildResultsText(kTitles, perDose(), statistics(), ldTable(true));
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    // Nothing is kept between builds.
    EXPECT_EQ(buildResultsText(kTitles, perDose(), statistics(), ldTable(true)), text);
}

TEST(ResultsText, EightLdLinesWithoutAddedRowsAndNoDoseRows)
{
    // A table holding only its header row gives a header line followed directly by the two blank
    // lines.
    const TableTexts headersOnly = table(7, {{u"h"_s, u"h"_s, u"h"_s, u"h"_s, u"h"_s, u"h"_s, u"h"_s}});
    const QString text = buildResultsText(kTitles, headersOnly, statistics(), ldTable(false));
    EXPECT_EQ(text, u"Dose\tDose * 1\tLog (Dose * 1)\tTreated\tObserved response %\tLinear response %"
                    u"\tLinear probit\n\n\n"_s
                        + kStatisticsBlock + u"\n\n\n"_s + kLdBlock);
    // The LD block after the last two blank lines is eight lines: header, units and six LD rows.
    EXPECT_EQ(text.section(u"\n\n\n"_s, -1).split(QLatin1Char('\n')).size(), 8);
}

TEST(ResultsText, CellsGoInUnchangedWithoutQuoting)
{
    // A quote, a tab and a newline inside cells go through unchanged. With one statistics column,
    // "q" and Chi run together as "qChi"; with two LD columns, "L" and "M" join as "LM".
    const TableTexts dose = table(2, {{u"x"_s, u"x"_s}, {u"a\"b"_s, u"c\td\ne"_s}});
    const TableTexts stats = table(1, {{u"s"_s}, {u"q"_s}});
    const TableTexts ld = table(2, {{u"L"_s, u"M"_s}});
    EXPECT_EQ(buildResultsText(kTitles, dose, stats, ld),
              u"Dose\tDose * 1\na\"b\tc\td\ne\n\n\ns\t\nqChi\t\n\n\nLM\t"_s);
}
