// The printed tables' page layout: column groups of the per-dose table and
// the positions (twips) of every text, the chi-square picture and the rule
// on pages of a short and of a long line. Texts are measured at 100 twips
// per character so that every position can be worked out by hand.

#include "results/printtables.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

const QSizeF kLetter(12240, 15840); // PW 12240, PH 15840: B = 10740
double width100(const QString& t) { return 100.0 * static_cast<double>(t.size()); }

TableTexts table(int cols, const QList<QStringList>& rows)
{
    TableTexts t;
    t.cols = cols;
    t.cells = rows;
    return t;
}

// A per-dose table of `doses` rows (dose k written "d<k>"), seven columns of
// 1000 twips; statistics with its seven rows; the LD table with its two
// heading rows, the six levels and `extraLd` rows added by the calculators.
TablesPrintInput input(int doses, int extraLd = 0)
{
    TablesPrintInput in;
    QList<QStringList> dose;
    dose.append({u"Dose"_s, u"Dose\n* 1"_s, u"Log\n(Dose*1)"_s, u"Treated"_s, u"Observed\nresponse %"_s,
                 u"Linear\nresponse %"_s, u"Linear\nprobit"_s});
    for (int k = 1; k <= doses; ++k)
        dose.append({u"d%1"_s.arg(k), u"s"_s, u"l"_s, u"50"_s, u"o"_s, u"e"_s, u"p"_s});
    in.perDose = table(7, dose);
    in.perDoseWidths = QList<double>(7, 1000);
    in.headingLine1 = {u"Dose"_s, u"Dose"_s, u"Log"_s, u"Treated"_s, u"Observed"_s, u"Linear"_s, u"Linear"_s};
    in.headingLine2 = {QString(), u"* 1"_s, u"(Dose*1)"_s, QString(), u"response %"_s, u"response %"_s, u"probit"_s};
    in.statistics = table(3, {{u"Slope"_s, u"2.1"_s, u"0.2"_s},
                              {QString(), u"3.5"_s, u"7.8"_s},
                              {u"p"_s, u"0.3"_s, QString()},
                              {u"h"_s, u"1"_s, QString()},
                              {u"g"_s, u"0.03"_s, QString()},
                              {u"r"_s, u"0.99"_s, QString()},
                              {QString(), QString(), QString()}});
    in.statisticsWidths = {600, 1000, 1000};
    QList<QStringList> ld = {{u"LD"_s, QString(), u"Dose"_s, u"Lower limit"_s, u"Upper limit"_s},
                             {QString(), QString(), u"mg"_s, u"mg"_s, u"mg"_s}};
    for (const char* pct : {"25", "50", "75", "90", "95", "99"})
        ld.append({QString::fromLatin1(pct), QString(), u"x"_s, u"lo"_s, u"up"_s});
    for (int k = 0; k < extraLd; ++k)
        ld.append({u"e%1"_s.arg(k), QString(), u"x"_s, u"lo"_s, u"up"_s});
    in.ldTable = table(5, ld);
    in.ldWidths = {650, 100, 1400, 1400, 1400};
    in.chiPictureSize = QSizeF(300, 270);
    return in;
}

struct Found {
    int page;
    PrintedText text;
};

// Every place where `text` is printed, page by page.
std::vector<Found> find(const std::vector<PrintedPage>& pages, const QString& text)
{
    std::vector<Found> out;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const PrintedText& t : pages[p].texts)
            if (t.text == text)
                out.push_back({static_cast<int>(p), t});
    return out;
}

// The only place of `text` (page, y); page -1 when it is not printed once.
std::pair<int, double> at(const std::vector<PrintedPage>& pages, const QString& text)
{
    const auto f = find(pages, text);
    if (f.size() != 1)
        return {-1, 0};
    return {f[0].page, f[0].text.y};
}

TEST(PrintTablesLayout, ColumnGroupsFillThePrintableWidth)
{
    struct Case {
        QList<double> widths;
        double b;
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {{1000, 1000, 1000}, 2800, {{0, 1}, {2}}},       // a sum exactly equal to B keeps the column
        {{1000, 1000, 1000}, 2799, {{0}, {1}, {2}}},     // one twip less breaks
        {{1000, 1000, 1000}, 10000, {{0, 1, 2}}},        // a narrow table is one group
        {{5000, 100, 100}, 2000, {{0}, {1, 2}}},         // a column wider than B stands alone
        {{100, 5000, 100}, 2000, {{0}, {1}, {2}}},
        {{}, 1000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formColumnGroups(c.widths, c.b), c.groups) << c.b << " " << c.widths.size();
}

TEST(PrintTablesLayout, ShortLineFitsOnePageWithTheThreeTables1000Apart)
{
    const auto pages = layoutPrintedTables(input(4), kLetter, width100);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].rule);

    // The heading's two lines at 1700 and 2100, centred on the wider line of
    // the grid's own heading text; the dose rows from 2500.
    const auto observed = find(pages, u"Observed"_s);
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_DOUBLE_EQ(observed[0].text.y, 1700);
    EXPECT_DOUBLE_EQ(observed[0].text.x, 750 + 4 * 1400 + 700 - 500); // "response %" is the wider line
    const auto response = find(pages, u"response %"_s);
    ASSERT_EQ(response.size(), 2u);
    EXPECT_DOUBLE_EQ(response[0].text.y, 2100);
    EXPECT_DOUBLE_EQ(response[0].text.x, observed[0].text.x);
    const auto d1 = find(pages, u"d1"_s);
    ASSERT_EQ(d1.size(), 1u);
    EXPECT_DOUBLE_EQ(d1[0].text.x, 750 + 700 - 100);
    EXPECT_DOUBLE_EQ(d1[0].text.y, 2500);
    EXPECT_EQ(at(pages, u"d4"_s), std::make_pair(0, 3700.0));

    // Statistics 1000 below the last dose row's line: rows from 5100.
    const auto slope = find(pages, u"Slope"_s);
    ASSERT_EQ(slope.size(), 1u);
    EXPECT_DOUBLE_EQ(slope[0].text.y, 5100);
    EXPECT_DOUBLE_EQ(slope[0].text.x, 750 + 500 - 250);
    EXPECT_EQ(at(pages, u"2.1"_s), std::make_pair(0, 5100.0));
    EXPECT_DOUBLE_EQ(find(pages, u"2.1"_s)[0].text.x, 750 + 1000 + 700 - 150);
    ASSERT_TRUE(pages[0].hasPicture); // the chi-square symbol: cell middle less 20
    EXPECT_DOUBLE_EQ(pages[0].pictureX, 750 + 500 - 20);
    EXPECT_DOUBLE_EQ(pages[0].pictureY, 5500);
    EXPECT_EQ(at(pages, u"r"_s), std::make_pair(0, 7100.0));

    // LD table from 7900 + 1000; its empty column 1 takes no room.
    EXPECT_EQ(at(pages, u"LD"_s), std::make_pair(0, 8900.0));
    const auto dose = find(pages, u"Dose"_s); // two per-dose headings and the LD table's
    ASSERT_EQ(dose.size(), 3u);
    EXPECT_DOUBLE_EQ(dose[2].text.y, 8900);
    const auto lower = find(pages, u"Lower limit"_s);
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_DOUBLE_EQ(lower[0].text.x, 750 + 1050 + 1800 + 900 - 550);
    EXPECT_EQ(at(pages, u"99"_s), std::make_pair(0, 8900.0 + 7 * 400));
}

TEST(PrintTablesLayout, LongLineRepeatsHeadingsAndLeavesTheRuleBeforeALdPageBreak)
{
    // 40 doses: rows 1 to 30 on page 1 (row 30 at 14100), then a new page
    // whose heading lines stand at 1700 and 2100 and row 31 at 2500.
    const auto pages = layoutPrintedTables(input(40, 1), kLetter, width100);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(at(pages, u"d30"_s), std::make_pair(0, 14100.0));
    EXPECT_EQ(at(pages, u"d31"_s), std::make_pair(1, 2500.0));
    const auto observed = find(pages, u"Observed"_s);
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed[1].page, 1);
    EXPECT_DOUBLE_EQ(observed[1].text.y, 1700);
    EXPECT_DOUBLE_EQ(find(pages, u"probit"_s)[1].text.y, 2100);
    EXPECT_EQ(at(pages, u"d40"_s), std::make_pair(1, 6100.0));

    // Statistics from 7500 and the LD table from 11300 on page 2; the row
    // added by a calculator would start below PH - 1500: the rule stays on
    // page 2 and page 3 repeats the LD table's two heading rows.
    EXPECT_EQ(at(pages, u"Slope"_s), std::make_pair(1, 7500.0));
    EXPECT_EQ(at(pages, u"99"_s), std::make_pair(1, 14100.0));
    EXPECT_EQ(at(pages, u"e0"_s), std::make_pair(2, 2500.0));
    const auto ld = find(pages, u"LD"_s);
    ASSERT_EQ(ld.size(), 2u);
    EXPECT_EQ(ld[1].page, 2);
    EXPECT_DOUBLE_EQ(ld[1].text.y, 1700);
    EXPECT_DOUBLE_EQ(find(pages, u"mg"_s)[3].text.y, 2100);
    EXPECT_FALSE(pages[0].rule);
    EXPECT_TRUE(pages[1].rule);
    EXPECT_TRUE(pages[2].rule);
}

TEST(PrintTablesLayout, StatisticsAndLdTablesMoveToANewPageNearTheBottom)
{
    // 22 doses: statistics start at 12300 (not below PH - 3500); before its
    // last row the page is past PH - 1400, so that (empty) row and the LD
    // table go to page 2 with no heading repeated.
    auto pages = layoutPrintedTables(input(22), kLetter, width100);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(at(pages, u"Slope"_s), std::make_pair(0, 12300.0));
    EXPECT_EQ(at(pages, u"r"_s), std::make_pair(0, 14300.0));
    EXPECT_EQ(at(pages, u"LD"_s), std::make_pair(1, 3100.0));
    EXPECT_FALSE(pages[0].rule);

    // 23 doses: statistics would start at 12700, below PH - 3500.
    pages = layoutPrintedTables(input(23), kLetter, width100);
    EXPECT_EQ(at(pages, u"Slope"_s), std::make_pair(1, 1700.0));
    EXPECT_EQ(at(pages, u"LD"_s), std::make_pair(1, 5500.0));

    // 30 doses: the last dose row ends the page's room; no page holds the
    // heading alone, the statistics follow on page 2.
    pages = layoutPrintedTables(input(30), kLetter, width100);
    EXPECT_EQ(find(pages, u"Observed"_s).size(), 1u);
    EXPECT_EQ(at(pages, u"Slope"_s), std::make_pair(1, 1700.0));
}

TEST(PrintTablesLayout, FurtherColumnGroupsEachStartOnANewPage)
{
    // B = 4300 - 1500 = 2800 holds two cells of 1400.
    TablesPrintInput in = input(3);
    const auto pages = layoutPrintedTables(in, QSizeF(4300, 15840), width100);
    // Page 1: group {0, 1} with the statistics and LD tables; then the
    // groups {2, 3}, {4, 5} and {6}, one page each.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(at(pages, u"d1"_s), std::make_pair(0, 2500.0));
    EXPECT_EQ(at(pages, u"LD"_s).first, 0);
    EXPECT_EQ(at(pages, u"Log"_s), std::make_pair(1, 1700.0));
    EXPECT_DOUBLE_EQ(find(pages, u"Log"_s)[0].text.x, 750 + 700 - 400); // "(Dose*1)" is the wider line
    EXPECT_EQ(at(pages, u"Linear"_s).first, -1);                        // printed twice: groups 3 and 4
    const auto linear = find(pages, u"Linear"_s);
    ASSERT_EQ(linear.size(), 2u);
    EXPECT_EQ(linear[0].page, 2);
    EXPECT_EQ(linear[1].page, 3);
    EXPECT_EQ(find(pages, u"p"_s).back().page, 3);
    EXPECT_DOUBLE_EQ(find(pages, u"p"_s).back().text.y, 3300);
    for (std::size_t i = 0; i + 1 < pages.size(); ++i)
        EXPECT_FALSE(pages[i].rule) << i;
    EXPECT_TRUE(pages.back().rule);
}

} // namespace
