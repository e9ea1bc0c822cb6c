/*
 * Turns the results window's three tables into printed pages. tablesPrintInput copies the cell
 * texts, the column widths in twips, the heading lines and the size of the Picture6 pixmap.
 * layoutPrintedTables places every text in twips on a list of pages, measuring with a function it
 * is given, so the layout needs no printer. printPages draws those pages on a PrintJob and lets a
 * callback add to each page, which PrintTables uses for the picture and the closing rule, in the
 * orientation chosen in the print dialog.
 */
#include "results/printtables.h"

#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/twips.h"
#include "results/outputwindow.h"
#include "results/printdialog.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPen>
#include <algorithm>

namespace zem {

using namespace tableprint;

// Columns are packed greedily, each counting its width plus kCellPadding. With widths 1000, 1000,
// 1000, padding 100 and a printable width of 2500, the sum after column 1 is 2200, and adding
// column 2 would reach 3300, so the groups are {0,1} and {2}.
std::vector<std::vector<int>> formColumnGroups(const QList<double>& columnWidths, double printableWidth)
{
    std::vector<std::vector<int>> groups;
    std::vector<int> group;
    double sum = 0;
    const int n = static_cast<int>(columnWidths.size());
    for (int i = 0; i < n; ++i) {
        group.push_back(i);
        sum += columnWidths[i] + kCellPadding;
        // The test looks at the next column, so a column wider than the printable width still gets
        // a group of its own, and no group is pushed empty.
        if (i + 1 < n && sum + columnWidths[i + 1] + kCellPadding > printableWidth) {
            groups.push_back(group);
            group.clear();
            sum = 0;
        }
    }
    // An empty width list gives no groups.
    if (!group.empty())
        groups.push_back(group);
    return groups;
}

namespace {

QString cellText(const TableTexts& t, int row, int col)
{
    // A cell outside the stored rows, or outside its row's stored columns, prints as empty text,
    // which put() then skips.
    if (row < 0 || row >= t.cells.size() || col < 0 || col >= t.cells[row].size())
        return QString();
    return t.cells[row][col];
}

double widthAt(const QList<double>& widths, int col)
{
    // A column with no width contributes nothing but its padding.
    return col >= 0 && col < widths.size() ? widths[col] : 0;
}

class Layout {
public:
    // Positions are twips from the page's top left. Only the page height is kept here; the width
    // arrives in run() as the printable width.
    Layout(const TablesPrintInput& in, const QSizeF& page, const std::function<double(const QString&)>& textWidth)
        : m_in(in)
        , m_ph(page.height())
        , m_textWidth(textWidth)
    {
        // The first page exists from the start, so m_pages.back() always has a page to write on.
        m_pages.emplace_back();
    }

    std::vector<PrintedPage> run(double printableWidth)
    {
        // Only the per-dose table is split into column groups. The first group prints before the
        // other two tables, and each later group prints after them from a new page.
        const auto groups = formColumnGroups(m_in.perDoseWidths, printableWidth);
        const int doseRows = static_cast<int>(m_in.perDose.cells.size());

        // Group 1, with the statistics and LD tables after it.
        if (!groups.empty()) {
            const std::vector<int>& g = groups.front();
            for (int r = 0; r < doseRows; ++r) {
                perDoseRow(g, r);
                // Row 0 is the heading and takes kHeadingLines, every other row kLine. The page
                // test comes after a row is written: once less than 1500 twips remain and dose
                // rows follow, the next row goes to a new page under a repeated heading.
                m_y += r == 0 ? kHeadingLines : kLine;
                // A heading is repeated only when dose rows follow it.
                if (m_y > m_ph - 1500 && r + 1 < doseRows) {
                    newPage();
                    perDoseRow(g, 0);
                    m_y += kHeadingLines;
                }
            }
        }

        m_y += kTableGap;
        // A gap precedes the statistics table, which starts on a new page instead when 3500 twips
        // or less remain.
        if (m_y > m_ph - 3500)
            newPage();
        const int statRows = static_cast<int>(m_in.statistics.cells.size());
        for (int r = 0; r < statRows; ++r) {
            // A statistics row moves to a new page when 1400 twips or less remain. This table has
            // no heading to repeat.
            if (m_y > m_ph - 1400)
                newPage();
            double offset = 0;
            for (int c = 0; c < m_in.statistics.cols; ++c) {
                const double w = widthAt(m_in.statisticsWidths, c) + kCellPadding;
                const QString text = cellText(m_in.statistics, r, c);
                // Each text is centred in its column: the column's left edge, plus half its width
                // and padding, less half the measured text.
                const double x = kLeft + offset + w / 2 - m_textWidth(text) / 2;
                // The cell at row 1, column 0 is not printed as text. The spot 20 twips left of
                // where its text would start marks where the picture goes on this page.
                if (r == 1 && c == 0) {
                    PrintedPage& p = m_pages.back();
                    p.hasPicture = true;
                    p.pictureX = x - 20;
                    p.pictureY = m_y;
                } else {
                    put(x, m_y, text);
                }
                offset += w;
            }
            m_y += kLine;
        }

        m_y += kTableGap;
        // The LD table begins on a new page when 3000 twips or less remain after its gap.
        if (m_y > m_ph - 3000)
            newPage();
        const int ldRows = static_cast<int>(m_in.ldTable.cells.size());
        for (int r = 0; r < ldRows; ++r) {
            // The LD table can break only from row 2 on. The page that ends gets a rule, and rows
            // 0 and 1 are repeated as the heading of the new page. Unlike the per-dose table, this
            // test runs before the row is written.
            if (m_y > m_ph - 1500 && r >= 2) {
                m_pages.back().rule = true;
                newPage();
                ldRow(0);
                m_y += kLine;
                ldRow(1);
                m_y += kLine;
            }
            ldRow(r);
            m_y += kLine;
        }

        for (std::size_t gi = 1; gi < groups.size(); ++gi) {
            const std::vector<int>& g = groups[gi];
            newPage();
            for (int r = 0; r < doseRows; ++r) {
                // Later groups break before a row rather than after it, and only past the heading
                // row.
                if (m_y > m_ph - 1500 && r > 0) {
                    newPage();
                    perDoseRow(g, 0);
                    m_y += kHeadingLines;
                }
                perDoseRow(g, r);
                m_y += r == 0 ? kHeadingLines : kLine;
            }
        }

        // The last page always closes with a rule, as does every page the LD table breaks off.
        m_pages.back().rule = true;
        return std::move(m_pages);
    }

private:
    void newPage()
    {
        m_pages.emplace_back();
        m_y = kTop;
    }

    void put(double x, double y, const QString& text)
    {
        // Empty texts add nothing to a page.
        if (!text.isEmpty())
            m_pages.back().texts.push_back({x, y, text});
    }

    // The wider line of a text that may hold line feeds.
    double measured(const QString& text) const
    {
        double w = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            w = std::max(w, m_textWidth(line));
        return w;
    }

    void perDoseRow(const std::vector<int>& group, int r)
    {
        double offset = 0;
        for (int c : group) {
            const double w = widthAt(m_in.perDoseWidths, c) + kCellPadding;
            const QString text = cellText(m_in.perDose, r, c);
            // Heading positions are centred on the widest line of the grid's own row 0 cell. The
            // text written there is that column's two heading lines, the second one kLine lower.
            const double x = kLeft + offset + w / 2 - measured(text) / 2;
            if (r == 0) {
                put(x, m_y, m_in.headingLine1.value(c));
                put(x, m_y + kLine, m_in.headingLine2.value(c));
            } else {
                put(x, m_y, text);
            }
            offset += w;
        }
    }

    void ldRow(int r)
    {
        double offset = 0;
        // Column 1 of the LD table is left out. The offsets add up only the four printed columns,
        // so those columns sit side by side.
        for (int c : {0, 2, 3, 4}) {
            const double w = widthAt(m_in.ldWidths, c) + kCellPadding;
            const QString text = cellText(m_in.ldTable, r, c);
            put(kLeft + offset + w / 2 - m_textWidth(text) / 2, m_y, text);
            offset += w;
        }
    }

    const TablesPrintInput& m_in;
    double m_ph;
    std::function<double(const QString&)> m_textWidth;
    std::vector<PrintedPage> m_pages;
    double m_y = kTop;
};

QList<double> columnWidths(const Grid& grid)
{
    QList<double> widths;
    // One width per grid column, in twips.
    for (int c = 0; c < grid.cols(); ++c)
        widths.append(grid.colWidthTwips(c));
    return widths;
}

} // namespace

std::vector<PrintedPage> layoutPrintedTables(const TablesPrintInput& input, const QSizeF& pageTwips,
                                             const std::function<double(const QString&)>& textWidth)
{
    Layout layout(input, pageTwips, textWidth);
    // The printable width is the page width less kSideMargins.
    return layout.run(pageTwips.width() - kSideMargins);
}

void printPages(PrintJob& job, const std::vector<PrintedPage>& pages,
                const std::function<void(QPainter&, const PrintedPage&)>& extra)
{
    QPainter& p = job.painter();
    const double s = job.dotsPerTwip();
    const QFontMetricsF metrics(p.font(), p.device());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Every page after the first begins with newPage().
        if (i > 0)
            job.newPage();
        const PrintedPage& pg = pages[i];
        for (const PrintedText& t : pg.texts) {
            // Twips are scaled to device dots. The box is one line height wider than the text and
            // two lines tall, and TextDontClip keeps anything from being cut at its edge.
            const QRectF box(t.x * s, t.y * s, metrics.horizontalAdvance(t.text) + metrics.height(),
                             metrics.height() * 2);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
        }
        // The callback draws after the page's texts, with the same painter.
        if (extra)
            extra(p, pg);
    }
}

TablesPrintInput tablesPrintInput(const OutPutWindow& window)
{
    TablesPrintInput in;
    in.perDose = tableTexts(*window.grid1());
    in.perDoseWidths = columnWidths(*window.grid1());
    in.headingLine1 = window.headingLine1();
    in.headingLine2 = window.headingLine2();
    in.statistics = tableTexts(*window.grid22());
    in.statisticsWidths = columnWidths(*window.grid22());
    in.ldTable = tableTexts(*window.grid2());
    in.ldWidths = columnWidths(*window.grid2());
    if (auto* picture = window.findChild<QLabel*>(QStringLiteral("Picture6"))) {
        const QPixmap pm = picture->pixmap();
        // The pixmap's size is turned from pixels to twips so it is placed in the same units as
        // the texts.
        in.chiPictureSize = QSizeF(pixelsToTwips(pm.width()), pixelsToTwips(pm.height()));
    }
    return in;
}

void PrintTables(OutPutWindow& window)
{
    const TablesPrintInput input = tablesPrintInput(window);
    QPixmap chi;
    if (auto* picture = window.findChild<QLabel*>(QStringLiteral("Picture6")))
        chi = picture->pixmap();

    // The page is landscape unless print1's tables frame has Portrait selected; with no dialog
    // made yet it is portrait. When no job starts, nothing is printed.
    auto job = PrintJob::start(&window, !tablesPrintPortrait(), QStringLiteral("Zem Line results"));
    if (!job)
        return;
    QPainter& p = job->painter();
    const double s = job->dotsPerTwip();
    QFont font = p.font();
    font.setPointSizeF(kFontPoints);
    p.setFont(font);
    QPen pen(Qt::black);
    pen.setWidthF(kPenDots);
    // A cosmetic pen stays kPenDots wide in device dots, whatever the scaling.
    pen.setCosmetic(true);
    p.setPen(pen);
    const QFontMetricsF metrics(p.font(), p.device());
    // Widths are measured on the printer with the print font, then divided by dots per twip so the
    // layout works in twips. At 600 dots per inch (1440 twips), a 500-dot advance is 1200 twips.
    const auto textWidth = [&](const QString& text) { return metrics.horizontalAdvance(text) / s; };

    const QSizeF page = job->pageSizeTwips();
    const auto pages = layoutPrintedTables(input, page, textWidth);
    // The rule runs from the left margin across the printable width, at height kRuleY.
    const double ruleRight = kLeft + page.width() - kSideMargins;
    printPages(*job, pages, [&](QPainter& painter, const PrintedPage& pg) {
        // The picture is drawn at the spot the layout kept, scaled to its size in twips. A null
        // pixmap is not drawn.
        if (pg.hasPicture && !chi.isNull())
            painter.drawPixmap(QRectF(pg.pictureX * s, pg.pictureY * s, input.chiPictureSize.width() * s,
                                      input.chiPictureSize.height() * s),
                               chi, QRectF(chi.rect()));
        if (pg.rule)
            painter.drawLine(QPointF(kLeft * s, kRuleY * s), QPointF(ruleRight * s, kRuleY * s));
    });
    job->finish();
}

} // namespace zem
