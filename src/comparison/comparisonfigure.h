#pragma once
// The comparison figure away from the screen: replayed on the printer and
// on the off-screen canvas from what the graph tab shows (the axis labels,
// the plot coordinates of the lines, the legend's names, the colours and
// styles and the display options), at a scale of its own. The axes are drawn
// by the same routine as the results window's figure.

#include "comparison/comparisongraph.h"
#include "results/figurereplay.h"

#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

class QPainter;

namespace zem {

struct ComparisonFigureInput : FigureAxesInput {
    QString caption;                          // Text2
    std::vector<CoordinateRow> coordinates;   // Grid4: row 0 heights, row k line k's x positions
    std::vector<ComparedLine> lines;          // Grid1 rows 1..N with each line's colour and style
    bool allBlack = false;                    // "All black"
    bool ldMarks = false;                     // Check1
    bool ldValues = false;                    // Check2
    QPixmap leftTitle;                        // Pictprcent
    QSizeF leftTitleSize;                     // its Width, Height (twips)
    QPixmap rightTitle;                       // Pictprob
    QSizeF rightTitleSize;
};

// Where a replay puts the elements beyond the axes.
struct ComparisonSurface {
    FigureSurface axes;        // scale, origin, axis fonts and offsets
    QFont captionFont;
    QFont numberFont;          // line numbers and LD values
    QFont legendFont;
    double toNumberLeft = 0;   // the number at a line's To end: x + this
    double ldValueTop = 230;   // LD value top: B - this
    double sampleLeft = 850;   // legend sample: L + W' + this
    double sampleTop = 130;    //   at T + this + 300 k
    double legendTextLeft = 1700; // legend text: L + W' + this, at T + 300 k
    double imageScale = 1;     // axis-title pictures: their size times this
    double leftImageLeft = -850;  // L + this
    double rightImageLeft = 450;  // L + W' + this
    // The whole drawing scaled by this about `shrinkOrigin` (1: as it is).
    double shrink = 1;
    QPointF shrinkOrigin;
};

// What the print scale is worked out from (twips).
struct PrintScaleInput {
    double legendWidth = 0;  // Grid3.Width
    double plotWidth = 0;    // Picture1
    double plotHeight = 0;
    double stripHeight = 0;  // Picture2.Height
    double captionHeight = 0; // Text2.Height
};

// The whole-number scale of the printed figure: the smaller of
// (Pw - 2000) / (legend + plot width + 400) and (Ph - 1000) / (strip + plot +
// caption heights), each rounded half to even. A scale that rounds to 0 is
// held at 1; the printer's surface then fits the figure to the page.
int comparisonPrintScale(const PrintScaleInput& in, double pageWidth, double pageHeight);

// The least room left between what a printed figure covers and the page's
// edges (twips): a quarter inch, where a printer may not reach.
constexpr double kFigurePageMargin = 360;

// The box a replay on `surface` covers (twips): the frame, the axis labels
// and titles, the caption and the legend, each text by its font's box.
QRectF comparisonFigureBounds(const ComparisonFigureInput& in, const ComparisonSurface& surface);

// The printer's surface: scale as above, top 800, plot and legend centred
// across the page; 8 points for the axis labels, 11 for the caption and the
// legend, 9 for the numbers and LD values. What is printed stays inside the
// page's margins: where the figure at that scale would cross them, it is
// moved inside them, and where it is too large for them, the scale becomes
// the largest whole number at which it fits, or below 1 the largest scale
// at which it fits. A legend or labels too large for the page at any scale
// shrink with the figure as a whole (`shrink`).
ComparisonSurface comparisonPrinterSurface(const PrintScaleInput& scaleInput, const ComparisonFigureInput& in,
                                           double pageWidth, double pageHeight);
// The canvas's surface: scale 1.5, the plot at (1000, 200), 12 points for
// every text.
ComparisonSurface comparisonCanvasSurface();

// Draws the figure: the axes, the caption, every line with its numbers at
// both ends and, as the options say, its LD mark and value; the legend
// (sample and text per line); the two axis-title pictures. Line numbers are
// drawn whatever the window's "Line numbers" option.
void ComparisonFigureReplay(QPainter& painter, const ComparisonFigureInput& in, const ComparisonSurface& surface);

} // namespace zem
