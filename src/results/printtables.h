#pragma once
// Printing the results window's three tables (OutPutCommand 3): the
// per-dose table cut into column groups that fit the page width, the line
// statistics with the chi-square symbol and the LD table, as one printed
// document per run. The pages are laid out first as plain data (positions in
// twips from the page's top-left corner), then drawn on the printer.

#include "results/resultstext.h"

#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zem {

class OutPutWindow;
class PrintJob;

namespace tableprint {
inline constexpr double kLeft = 750;          // X0, left edge of every table
inline constexpr double kSideMargins = 1500;  // printable width B = PW - 1500
inline constexpr double kTop = 1700;          // first line on every page
inline constexpr double kLine = 400;          // line pitch
inline constexpr double kHeadingLines = 800;  // the per-dose table's two-line heading
inline constexpr double kCellPadding = 400;   // cell width = column width + 400
inline constexpr double kRuleY = 2400;        // the rule under the first heading line
inline constexpr double kTableGap = 1000;     // gap after a table
inline constexpr double kFontPoints = 11;
inline constexpr double kPenDots = 3;
} // namespace tableprint

// What is printed: the three tables' texts and column widths (twips), the
// per-dose table's two heading lines and the chi-square picture's size.
struct TablesPrintInput {
    TableTexts perDose;
    QList<double> perDoseWidths;
    QStringList headingLine1;
    QStringList headingLine2;
    TableTexts statistics;
    QList<double> statisticsWidths;
    TableTexts ldTable;
    QList<double> ldWidths;
    QSizeF chiPictureSize; // twips
};

struct PrintedText {
    double x = 0;
    double y = 0; // top of the text
    QString text;
};

struct PrintedPage {
    std::vector<PrintedText> texts;
    // The chi-square picture, if it is on this page (top-left and size).
    bool hasPicture = false;
    double pictureX = 0;
    double pictureY = 0;
    bool rule = false; // the rule from (X0, 2400) to (X0 + B, 2400)
};

// The per-dose table's column groups: consecutive columns whose cell widths
// (column width + 400) fit side by side in `printableWidth`; a sum exactly
// equal to it still fits; a group holds at least one column.
std::vector<std::vector<int>> formColumnGroups(const QList<double>& columnWidths, double printableWidth);

// Lays the tables out on pages of `pageTwips`; `textWidth` gives the printed
// width of a text in twips.
std::vector<PrintedPage> layoutPrintedTables(const TablesPrintInput& input, const QSizeF& pageTwips,
                                             const std::function<double(const QString&)>& textWidth);

// Prints laid-out pages on a started document: every text of every page at
// its position in the painter's current font (texts keep their line feeds);
// `extra` draws whatever else a page carries. Pages after the first begin
// with a new page.
void printPages(PrintJob& job, const std::vector<PrintedPage>& pages,
                const std::function<void(QPainter&, const PrintedPage&)>& extra = {});

// The input as the results window's grids hold it now.
TablesPrintInput tablesPrintInput(const OutPutWindow& window);

// OutPutCommand 3: one complete printed document of the tables, in portrait
// when the print dialog's "Portrait" of its "Tables" frame is selected (the
// dialog's first state when it was never opened), in landscape otherwise.
// A PDF name dialog cancelled prints nothing.
void PrintTables(OutPutWindow& window);

} // namespace zem
