#pragma once
// The comparison table leaving the relative results window: as tab-separated
// text (saved or copied) and as printed pages in column groups. Nothing is
// computed here; cells, the caption line and the note go out as they stand.

#include "results/printtables.h"
#include "results/resultstext.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

namespace zem {

// The comparison table as text: every row of the table's columns except the
// last (the hidden sort key), TAB between cells and LF after each row; then
// LF, the caption line, LF and the note, with no line end after the note.
QString ComparisonText(const TableTexts& table, const QString& caption, const QString& note);

namespace comparisonprint {
inline constexpr double kLeft = 750;         // left edge of the first cell box
inline constexpr double kCellPadding = 400;  // cell box = column width + 400
inline constexpr double kSideMargins = 1500; // grouping limit = page width - 1500
inline constexpr double kTop = 1700;         // first row on every page
inline constexpr double kRow = 400;          // row pitch
inline constexpr double kBottomMargin = 1500; // new page below page height - 1500
inline constexpr double kCaptionGap = 500;   // caption line under the last row
inline constexpr double kNoteGap = 900;      // note under the last row
inline constexpr double kFontPoints = 11;
} // namespace comparisonprint

struct ComparisonPrintInput {
    TableTexts table;      // every column, the sort key last
    QList<double> widths;  // column widths in twips, the sort key's too
    QString caption;       // Label1
    QString note;          // Text3
};

// Lays the table out on pages of `pageTwips`: the printed columns (all but
// the sort key) in groups that fit the page width less 1500, each group from
// a new page and with every row; a continuation page repeats the header row
// and the first line; the caption line and the note follow the first group.
// `textWidth` gives the printed width of a text in twips.
std::vector<PrintedPage> layoutComparisonTable(const ComparisonPrintInput& input, const QSizeF& pageTwips,
                                               const std::function<double(const QString&)>& textWidth);

} // namespace zem
