#pragma once
// The plot coordinates of the single-line graph and the checks of its
// options, free of any window so they can be tested directly.
//
// A point is (x, v) in twips: x from the plot's left edge, v the height
// above its bottom edge; it is drawn at (x, plotHeight - v). The x of a
// scaled log dose L is (L - axisLogOrigin + decadeShift) * twipsPerDecade,
// the v of a probit p is (p - 2.67) / 4.66 * plotHeight.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace zem {

struct FittedLine;

// One dose row of the per-dose table: column 2 (log10 of the scaled dose),
// column 4 (corrected response %), column 6 (expected probit).
struct GraphDoseRow {
    QString logDose;
    QString correctedPercent;
    QString expectedProbit;
};

// Where the axes leave the figure.
struct PlotFrame {
    double plotHeight = 0;
    double twipsPerDecade = 0;
    double axisLogOrigin = 0;
    double decadeShift = 0;
};

// A plot point; a coordinate that cannot be computed (a cell that holds no
// number) is missing and its grid cell stays empty.
struct PlotPoint {
    std::optional<double> x;
    std::optional<double> v;
    bool valid() const { return x && v; }
};

// The log dose (scaled, log10) at which the line reaches probit y, with y
// left in WorkValue; none for a line without slope.
std::optional<double> LogDoseAt(double probit, const FittedLine& line);

// The "Actual range" line: one point per dose row at its expected probit,
// x without the shift.
std::vector<PlotPoint> actualRangeLine(const std::vector<GraphDoseRow>& rows, const PlotFrame& f);

// The "Adjust range" line: its ends at the first and the second percentage
// (box texts). None when either text is no number or the line has no slope.
std::optional<std::vector<PlotPoint>> adjustRangeLine(const QString& text4, const QString& text5,
                                                      const FittedLine& line, const PlotFrame& f);

// The observed points: the probit of each corrected response %.
std::vector<PlotPoint> observedPoints(const std::vector<GraphDoseRow>& rows, const PlotFrame& f);

// A drop line: horizontal from the left edge to the line at the
// percentage's probit, then down to the bottom edge at px.
struct DropLine {
    double px = 0;
    double v = 0;
    QString doseText;    // the dose in the user's units, formatted by magnitude
    QString percentText; // the entry as the list shows it
};
std::optional<DropLine> dropLineFor(const QString& percentText, const FittedLine& line, const PlotFrame& f);

// The line-range check of "Adjust range".
// Incomplete: a box is empty (the choice has no effect); FirstNoNumber and
// SecondNoNumber: a box holds no number (no message, the focus goes back).
enum class LineRangeCheck {
    Incomplete,
    FirstNoNumber,
    SecondNoNumber,
    FirstOutOfScale,
    SecondOutOfScale,
    FirstGreater,
    Accepted
};
LineRangeCheck checkLineRange(const QString& text4, const QString& text5);
// The message of a refusal (empty for Incomplete and Accepted).
QString lineRangeMessage(LineRangeCheck check);

// The drop-line percentage check: a number from 1 to 99.
bool dropLinePercentInScale(const QString& text);
// Where a new entry goes in a list kept in text order (after equal texts).
int sortedInsertIndex(const QStringList& entries, const QString& text);

// The percentage boxes' further characters for the number boxes' key filter
// (platform/keyfilter.h): with the digits, Backspace, Enter, "," and "."
// pass.
inline constexpr QStringView percentBoxKeys = u"\b\r\n,.";

// The text a percentage box is left with: a number becomes its plain text
// ("20." becomes "20"); an empty text stays empty; no number: none.
std::optional<QString> normalizedPercentText(const QString& text);

} // namespace zem
