/*
 * Derives the comparison graph's common dose axis, turns Grid2's values into plot twips, and lists
 * the strokes to draw. LayoutComparisonAxes finds a decade shift and an origin from the lines' log
 * range, then takes the decade count from CyclesFromRange or the combo text before placing the
 * labels. ComputeLineCoordinates converts Grid2 text into Grid4 text using that origin and shift,
 * and DrawGraphLines reads Grid4 back into GraphStrokes. A program-wide flag records whether the
 * too-wide warning was shown.
 */
#include "comparison/comparisongraph.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

bool& warningShown()
{
    // A function-local static, so the flag is shared by every comparison and set up on first use.
    static bool shown = false;
    return shown;
}

// A range beyond this many decades is not stepped through (no real line
// set comes near it; it keeps the stepping finite).
constexpr int kMaxShiftSteps = 400;

} // namespace

// Example: max 3, reference -1 and shift 1 give 5; an exact 2.5 rounds to 2. A non-finite range
// becomes 16, so it is held at 15 with tooWide set.
int CyclesFromRange(double graphLogMax, double reference, double decadeShift, bool* tooWide)
{
    if (tooWide)
        *tooWide = false;
    const double exact = graphLogMax - reference + decadeShift;
    // Halves go to the even number (the default rounding mode).
    const double rounded = std::isfinite(exact) ? std::nearbyint(exact) : 16;
    if (rounded < 2)
        return 2;
    if (rounded > 15) {
        if (tooWide)
            *tooWide = true;
        return 15;
    }
    return static_cast<int>(rounded);
}

FigureAxes LayoutComparisonAxes(const ComparisonAxisInput& in, const LabelSizer& sizer, bool* tooWide)
{
    if (tooWide)
        *tooWide = false;
    FigureAxes a;
    a.plotWidth = in.plotWidth;
    a.plotHeight = in.plotHeight;
    // A factor of 1 or below, or NaN, is treated as 1.
    const double f = in.doseScaleFactor > 1 ? in.doseScaleFactor : 1;

    // The shift brings the smallest log dose into the first decade: up from
    // below 0 to above 0 and at most 1; with a scale factor above 1, down
    // from above 1 to 0 or more and below 1.
    double m = std::isfinite(in.graphLogMin) ? in.graphLogMin : 0;
    double shift = 0;
    int steps = 0;
    // Example: m = -2.3 steps to -1.3, -0.3 and 0.7, giving a shift of 3. m = -1 steps to 0 and
    // then 1, since 0 is not above 0. The step cap ends the loop even if m is still not positive.
    if (m < 0) {
        do {
            m += 1;
            shift += 1;
        } while (!(m > 0) && ++steps < kMaxShiftSteps);
    } else if (f > 1 && m > 1) {
        // Example with a factor above 1: m = 3.2 steps to 2.2, 1.2 and 0.2, giving a shift of -3.
        do {
            m -= 1;
            shift -= 1;
        } while (!(m < 1) && ++steps < kMaxShiftSteps);
    }
    a.decadeShift = shift;

    // The origin and the reference value of the decade count.
    double reference = 0;
    if (f > 1) {
        reference = 1 / f;
        // Example: f = 100 gives a reference of 0.01; with shift -3 the origin is 0.01 / 0.001 =
        // 10.
        a.axisOrigin = reference / std::pow(10.0, shift);
    } else {
        // Example: m = 0.7 after a shift of 3 gives reference floor(0.7) - 3 = -3 and origin
        // 0.001.
        reference = std::floor(m) - shift;
        a.axisOrigin = std::pow(10.0, reference);
    }
    a.label10.caption = plainText(a.axisOrigin);

    // The number of decades.
    if (in.autoCycles) {
        a.cycles = CyclesFromRange(in.graphLogMax, reference, shift, tooWide);
        a.comboCyclesText = QString::number(a.cycles);
    } else {
        // Unreadable text counts as 2. The clamped value is written back, so the combo shows the
        // count actually used.
        const int chosen = static_cast<int>(readNumber(in.comboCyclesText).value_or(2));
        a.cycles = std::clamp(chosen, 2, 15);
        a.comboCyclesText = QString::number(a.cycles);
    }

    // Runs once the origin, cycles and sizes are filled in, since the label placement receives the
    // whole axes value.
    DecadeLabelRules rules;
    rules.decadeValueParkedLeft = -2000;
    rules.rightEndAlways = true;
    placeDecadeLabels(a, rules, sizer);
    LayoutProbitAxisLabels(a, in.picture3Height, sizer);
    return a;
}

QString scaleTooWideMessage()
{
    return u"You have too wide scale range, it couldn't be drawn in one figure.\n"
           u"So your figure may not appear completely."_s;
}

bool scaleWarningShown() { return warningShown(); }
void setScaleWarningShown(bool shown) { warningShown() = shown; }

// Keeps Grid2's row count. Cells without a number stay empty, so the drawing code skips them.
std::vector<CoordinateRow> ComputeLineCoordinates(const std::vector<CoordinateRow>& grid2, double plotHeight,
                                                  double twipsPerDecade, double axisLogOrigin, double decadeShift)
{
    std::vector<CoordinateRow> grid4(grid2.size());
    for (std::size_t r = 0; r < grid2.size(); ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            const std::optional<double> value = readNumber(grid2[r][c]);
            if (!value)
                continue;
            const double twips = r == 0 ? probitHeight(*value, plotHeight)
                                        : (*value - axisLogOrigin + decadeShift) * twipsPerDecade;
            grid4[r][c] = plainText(twips);
        }
    }
    return grid4;
}

// Example: 3 becomes " 3", while -2 stays "-2".
QString lineNumberText(int k) { return k >= 0 ? u" "_s + QString::number(k) : QString::number(k); }

QString legendText(int k, const QString& name) { return QString::number(k) + u"- "_s + name; }

std::vector<GraphStroke> DrawGraphLines(const std::vector<CoordinateRow>& grid4,
                                        const std::vector<ComparedLine>& lines, const GraphOptions& options,
                                        double plotHeight, const QColor& baseColor)
{
    std::vector<GraphStroke> out;
    // With no rows there are no heights, so nothing is drawn.
    if (grid4.empty())
        return out;
    const double h = plotHeight;
    const auto number = [](const QString& text) { return readNumber(text); };
    const auto yF = number(grid4[0][0]);
    const auto yT = number(grid4[0][1]);
    const auto yL = number(grid4[0][2]);
    const auto line = [&out](QPointF a, QPointF b, const QColor& color, int style) {
        out.push_back({GraphStroke::Line, a, b, QString(), color, style});
    };
    const auto text = [&out](QPointF a, const QString& t, const QColor& color) {
        out.push_back({GraphStroke::Text, a, a, t, color, 0});
    };

    // Line k reads Grid4 row k and lines[k - 1]; rows beyond the line list, or lines beyond the
    // grid, are skipped.
    for (std::size_t k = 1; k < grid4.size() && k <= lines.size(); ++k) {
        const ComparedLine& l = lines[k - 1];
        const QColor color = options.allBlack || !l.color.isValid() ? baseColor : l.color;
        const auto xF = number(grid4[k][0]);
        const auto xT = number(grid4[k][1]);
        const auto xL = number(grid4[k][2]);
        if (xF && xT && yF && yT) {
            line(QPointF(*xF, h - *yF), QPointF(*xT, h - *yT), color, l.style);
            if (options.lineNumbers) {
                const QString n = lineNumberText(static_cast<int>(k));
                text(QPointF(*xF, h - *yF - 100), n, color);
                // The From number sits 100 twips above its end; the To number sits 50 twips left
                // of its end at the same height.
                text(QPointF(*xT - 50, h - *yT), n, color);
            }
        }
        if (options.ldMarks && xL && yL) {
            // The horizontal LD mark is drawn solid (style 0) in the base colour. The drop line in
            // the line's own style reaches the plot's bottom edge at y = h.
            line(QPointF(0, h - *yL), QPointF(*xL, h - *yL), baseColor, 0);
            line(QPointF(*xL, h - *yL), QPointF(*xL, h), color, l.style);
            if (options.ldValues)
                text(QPointF(*xL + 30, h - 230), l.ldText, color);
        }
    }
    return out;
}

} // namespace zem
