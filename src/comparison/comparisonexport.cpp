/*
 * Writes the comparison table out as tab-separated text and as texts placed in twips on printed
 * pages. Both drop the table's last column. The layout splits the rest into column groups by page
 * width, runs every row of each group down pages that break at the bottom margin, and places the
 * caption and note after the first group.
 */
#include "comparison/comparisonexport.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

QString ComparisonText(const TableTexts& table, const QString& caption, const QString& note)
{
    QString text;
    const int printed = table.cols - 1;
    for (const QStringList& row : table.cells) {
        for (int c = 0; c < printed; ++c) {
            if (c > 0)
                text += u'\t';
            // row.value(c) gives an empty cell for a row shorter than the table.
            text += row.value(c);
        }
        text += u'\n';
    }
    text += u'\n' + caption + u'\n' + note;
    return text;
}

std::vector<PrintedPage> layoutComparisonTable(const ComparisonPrintInput& in, const QSizeF& pageTwips,
                                               const std::function<double(const QString&)>& textWidth)
{
    using namespace comparisonprint;
    const int printed = in.table.cols - 1;
    QList<double> widths;
    for (int c = 0; c < printed; ++c)
        widths.append(in.widths.value(c));
    const auto groups = formColumnGroups(widths, pageTwips.width() - kSideMargins);
    const int rows = static_cast<int>(in.table.cells.size());
    const double bottom = pageTwips.height() - kBottomMargin;

    // Starts with one page; another is added on each overflow and before each group after the
    // first.
    std::vector<PrintedPage> pages(1);
    double y = kTop;
    const auto put = [&pages](double x, double top, const QString& text) {
        if (!text.isEmpty())
            pages.back().texts.push_back({x, top, text});
    };
    const auto printRow = [&](const std::vector<int>& group, int r) {
        double x = 0;
        for (int c : group) {
            const double w = widths.value(c) + kCellPadding;
            const QString text = in.table.cells.value(r).value(c);
            // Centred in its box; halves go to the even number.
            put(kLeft + x + std::nearbyint(w / 2 - textWidth(text) / 2), y, text);
            x += w;
        }
    };

    for (std::size_t g = 0; g < groups.size(); ++g) {
        y = kTop;
        for (int r = 0; r < rows; ++r) {
            // The check comes before a row is printed. On a page 16838 twips high, bottom is 15338
            // and rows sit at 1700 + 400k, so rows 0 to 34 fit and row 35 opens a page after the
            // two repeated rows.
            if (y > bottom) {
                pages.emplace_back();
                y = kTop;
                for (int repeated = 0; repeated < 2 && repeated < rows; ++repeated) {
                    printRow(groups[g], repeated);
                    y += kRow;
                }
            }
            printRow(groups[g], r);
            y += kRow;
        }
        // The caption and note go below the last row of the first group, on whichever page that
        // group ended; put drops empty texts.
        if (g == 0) {
            put(kLeft, y + kCaptionGap, in.caption);
            put(kLeft, y + kNoteGap, in.note);
        }
        if (g + 1 < groups.size())
            pages.emplace_back();
    }
    return pages;
}

} // namespace zem
