#pragma once
// The comparison graph, free of any window: the axes of the common dose
// scale, the plot coordinates of every compared line, and what is drawn on
// the plot and in the legend for a given set of options.
//
// Plot positions are twips: x from the plot's left edge, v the height above
// its bottom edge (drawn at y = H - v).

#include "results/figureaxes.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zem {

// What the axes of the comparison are laid out from.
struct ComparisonAxisInput {
    double plotWidth = 0;
    double plotHeight = 0;
    double picture3Height = 0; // the percent strip
    double graphLogMin = 0;    // smallest common-scale log dose of the lines' ends
    double graphLogMax = 0;    // largest one, raised to a whole number
    double doseScaleFactor = 1; // the common scale factor F (a power of ten)
    bool autoCycles = true;
    QString comboCyclesText; // the chosen number while "Auto" is unchecked
};

// The decades needed for the range: the decades from the reference value R
// (the log of the left end before the shift) to the largest log dose, plus
// the shift, rounded half to even; at least 2. Above 15 it is held at 15 and
// `tooWide` is set.
int CyclesFromRange(double graphLogMax, double reference, double decadeShift, bool* tooWide = nullptr);

// The axes of the common dose scale. The left end value is the plain text
// of the origin; the right end value is always shown; unused decade values
// are parked further left than in the results window. `tooWide` is set when
// the automatic number of decades had to be held at 15.
FigureAxes LayoutComparisonAxes(const ComparisonAxisInput& in, const LabelSizer& sizer, bool* tooWide = nullptr);

// The message on too wide a range, shown once while the program runs.
QString scaleTooWideMessage();
// Whether it has been shown (program-wide, also across comparisons).
bool scaleWarningShown();
void setScaleWarningShown(bool shown);

// Grid2's cells read for the plot: row 0 holds the probits of the From, the
// To and the sorted percentage (columns 5, 6, 9); row k the common-scale log
// doses of line k at them.
using CoordinateRow = std::array<QString, 3>;

// The plot-coordinate grid (Grid4) for Grid2's rows: row 0 the heights of
// the three probits, row k the x of line k's From, To and LD points. A cell
// that holds no number gives an empty cell.
std::vector<CoordinateRow> ComputeLineCoordinates(const std::vector<CoordinateRow>& grid2, double plotHeight,
                                                  double twipsPerDecade, double axisLogOrigin, double decadeShift);

// One compared line as the graph draws it.
struct ComparedLine {
    QString name;   // Grid1 column 1
    QString ldText; // Grid1 column 2
    QColor color;   // LineColors(k)
    int style = 0;  // LineStyles(k)
};

struct GraphOptions {
    bool allBlack = false;    // "All black"
    bool lineNumbers = true;  // "Line numbers"
    bool ldMarks = false;     // Check1 ("LD50")
    bool ldValues = false;    // Check2 ("LD50 values")
};

// One element drawn on the plot, in plot twips with y from the top edge.
struct GraphStroke {
    enum Kind { Line, Text };
    Kind kind = Line;
    QPointF a;
    QPointF b;
    QString text; // top-left corner at a
    QColor color;
    int style = 0;
};

// The text a line number is printed as: a positive number keeps a blank in
// its sign position.
QString lineNumberText(int k);

// What DrawGraphLines draws on a plot of height `plotHeight` from the
// coordinate grid: each line in its colour (the base colour with "All
// black") and style, its number at both ends, and with the LD marks the
// solid horizontal mark in the base colour, the drop line in the line's
// style and colour, and the LD value.
std::vector<GraphStroke> DrawGraphLines(const std::vector<CoordinateRow>& grid4,
                                        const std::vector<ComparedLine>& lines, const GraphOptions& options,
                                        double plotHeight, const QColor& baseColor);

// The legend text of line k: its number, "- " and its name.
QString legendText(int k, const QString& name);

} // namespace zem
