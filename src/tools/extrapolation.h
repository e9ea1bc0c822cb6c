#pragma once
// The straight log dose-probit lines of the Extrapolation & Interpolation
// window: the line through two points, the line through one point with a
// given slope, and the predictions on them. The probits come from the probit
// tables (hidden-window mode); no window is needed here.
//
// Every function takes the boxes' texts as they stand. A text that is no
// number, a dose that has no logarithm (0 or below) and any result that is
// not a finite number make the computation Invalid: the caller then leaves
// its state as it was.

#include <QString>
#include <optional>

namespace zem::extrapolation {

// log10 of a dose, taken as ln(d) / ln(10); nullopt for a dose without a
// finite logarithm.
std::optional<double> logDose(double dose);

// Probit of a response percentage through the probit tables (below 0.1 %
// gives 1, above 99.9 % gives 9); nullopt when the tables give no number.
std::optional<double> probitOfPercent(double percent);

// The window's own figure text: the results window's magnitude rule
// ("0.000", "0.0000", "0.000000" or "00000E+0"); 0 shows "0".
QString figureText(double value);

enum class Status { Ok, IllegalSlope, OutOfScale, Invalid };

struct Line {
    Status status = Status::Invalid;
    double slope = 0;     // probits per decade of dose
    double intercept = 0; // probit at dose 1
};

// The line through (dose1, percent1) and (dose2, percent2). Equal doses
// (a difference within 1e-300) give IllegalSlope.
Line twoPointLine(const QString& dose1, const QString& percent1, const QString& dose2, const QString& percent2);

// The line through (dose, percent) with the slope typed.
Line onePointLine(const QString& dose, const QString& percent, const QString& slope);

// The message for equal doses.
QString illegalSlopeMessage();
// The message for a prediction outside the line's scale.
QString outOfScaleMessage();

struct Prediction {
    Status status = Status::Invalid;
    QString text; // the response % or the dose, as the window shows it
};

// Response % at a dose: the line's probit must lie within 2.67..7.33, the
// percentage is the probit tables' text (at most 7 characters).
Prediction responseForDose(const QString& dose, double intercept, double slope);
// Dose at a response %: the response must lie within 1..99; the dose is
// shown by figureText.
Prediction doseForResponse(const QString& percent, double intercept, double slope);

// The 1..99 check of a point's response when its box is left: true when the
// text is a number outside 1..99 (empty text and no number pass here; the
// number check of the box deals with them).
bool pointResponseOutOfRange(const QString& percent);

} // namespace zem::extrapolation
