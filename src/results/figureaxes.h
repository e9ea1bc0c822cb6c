#pragma once
// The axes of the probit-against-log-dose figure: the log-dose axis laid out
// in whole decades of dose under the plot, the percentage scale on the left
// and the probit scale on the right. Nothing is drawn here: the layout is a
// set of captioned positions (twips) for the label controls around the plot,
// which the window places and the figure replays read back.
//
// Positions: ticks (Label7) from the plot's left edge and top; decade values
// (Label8) and end values (Label10, Label11) in the strip under the plot,
// which starts 700 twips left of the plot; percent labels (Label12) in the
// strip left of the plot, which starts 75 twips above it; probit labels
// (Label13) in the strip right of the plot, which has the plot's top.

#include <QSizeF>
#include <QString>
#include <array>
#include <functional>

namespace zem {

// Probit 2.67 on the bottom edge of the plot, 7.33 on its top edge.
constexpr double kProbitAxisLow = 2.67;
constexpr double kProbitAxisSpan = 4.66;

// Height above the bottom edge of a probit on a plot of height h.
double probitHeight(double probit, double plotHeight);

// The number of decades chosen by the slope's size: above 0.95 gives 3,
// above 0.5 gives 5, above 0.3 gives 7, above 0.2 gives 9, above 0.15
// gives 11, anything else 15.
int CyclesFromSlope(double absSlope);

struct AxisLabel {
    QString caption;
    double left = 0; // twips, in the label's container
    double top = 0;
};

// The design size of a tick mark.
constexpr double kTickWidth = 20;
constexpr double kTickHeight = 80;
// Parking places of unused ticks and decade values.
constexpr double kTickParkedLeft = -30;
constexpr double kDecadeValueParkedLeft = -900;
// The strip under the plot begins this far left of the plot.
constexpr double kValueStripOffset = 700;
// Design top of the decade and end values in their strip.
constexpr double kDecadeValueTop = 45;

struct AxisInput {
    double plotWidth = 0;
    double plotHeight = 0;
    double picture3Height = 0; // the percent strip
    // The fitted line.
    double slope = 0;
    double meanLogDose = 0;
    double meanProbit = 0;
    double doseScaleFactor = 1;
    // Log10 of the smallest scaled dose as the per-dose table shows it.
    QString firstLogDoseText;
    // Line range options.
    bool adjustRange = false;
    QString text4; // first percentage
    QString text5; // second percentage
    // Number of decades.
    bool autoCycles = true;
    QString comboCyclesText;
};

struct FigureAxes {
    double plotWidth = 0;
    double plotHeight = 0;
    double decadeShift = 0;
    double axisOrigin = 1;
    int cycles = 3;
    double twipsPerDecade = 0;
    // The text the cycles combo shows after the layout (the automatic value
    // while "Auto" is checked).
    QString comboCyclesText;
    std::array<AxisLabel, 14> label7;  // ticks; in use exactly when left > 0
    std::array<AxisLabel, 14> label8;  // decade values under the ticks
    AxisLabel label10;                 // left end value
    AxisLabel label11;                 // right end value
    std::array<AxisLabel, 11> label12; // percent labels "1%", "10".."90", "99%"
    std::array<AxisLabel, 9> label13;  // probit labels 3 .. 7

    bool tickInUse(int i) const { return label7[i].left > 0; }
};

// Size in twips of a self-sizing label showing a caption.
using LabelSizer = std::function<QSizeF(const QString& caption)>;

// How the decade labels of the two figures differ.
struct DecadeLabelRules {
    // Where the decade values that are not in use are parked.
    double decadeValueParkedLeft = kDecadeValueParkedLeft;
    // The comparison shows the right end value for every number of decades;
    // the results window leaves it empty for an odd number of 9 or more.
    bool rightEndAlways = false;
};

// The decade labels once `axisOrigin`, `cycles`, the plot size and the left
// end value's caption are set: captions every decade value, sets the width
// of a decade, parks every tick and value, places the interior ones,
// captions the right end value, blanks every second decade value above 9
// decades and places the two end values.
void placeDecadeLabels(FigureAxes& axes, const DecadeLabelRules& rules, const LabelSizer& sizer);

// The text the formatting service gives a value by its magnitude (the wide
// variant), through the shared registers.
QString formatWide(double value);

// Lays out the log-dose axis and then the probit axis labels. A percentage
// box that cannot be read, or a line whose left end cannot be computed
// (slope 0), leaves the axis unshifted.
FigureAxes LayoutLogDoseAxis(const AxisInput& in, const LabelSizer& sizer);

// Captions and places the percent and probit labels of an axis layout.
void LayoutProbitAxisLabels(FigureAxes& axes, double picture3Height, const LabelSizer& sizer);

// The log value subtracted from a scaled log dose before the shift: log10
// of the left end value as its caption shows it, plus the shift, when the
// scale factor is 1; otherwise 0.
double axisLogOrigin(const QString& label10Caption, double decadeShift, double doseScaleFactor);

} // namespace zem
