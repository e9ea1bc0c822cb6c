#pragma once
// The constant tables of the probit method and the three calculators built
// on them, text in and text out, exactly as the converter window shows them.
// (Implemented in probittables.cpp.)

#include <QString>
#include <array>
#include <optional>

namespace zem {

// Probit of a response percentage. The text is cut to its first 7
// characters before it is read. With engineMode (the converter window is
// not shown) percentages below 0.1 give "1" and above 99.9 give "9";
// otherwise they give "out of scale". An empty text gives an empty result.
QString PercentToProbit(const QString& percentText, bool engineMode = true);

// Response percentage of a probit (text cut to 7 characters; the result is
// the first 7 characters of its plain text). "out of scale" outside
// 1.9096..8.0902; an empty text gives an empty result.
QString ProbitToPercent(const QString& probitText);

// ProbitToPercent(plainText(probit)): the probit as its box would show it.
QString ProbitToPercentOf(double probit);

struct WorkingProbitResult {
    QString workingProbit;       // empty when there is no table row
    QString weightingCoefficient;
};

// Working probit and weighting coefficient for an expected probit Y and an
// observed response percentage (an empty percentage counts as 0).
WorkingProbitResult WorkingProbitAndWeight(const QString& expectedProbitText, const QString& percentText);

// --- The same on numbers, for the fit ------------------------------------

// The number PercentToProbit's answer reads as, for a percentage already
// read from its (cut) text; nullopt for "out of scale" and for no answer.
std::optional<double> probitOfPercentValue(double percent, bool engineMode = true);

// The numbers ComputeWorkingProbit's two texts read as (an empty text as 0),
// for Y and the percentage already read from their texts.
struct WorkingProbitValues {
    double workingProbit = 0;
    double weightingCoefficient = 0;
};
WorkingProbitValues workingProbitValues(double expectedProbit, double percent);

// --- Pieces of the calculators, for the converter window and the tests ---

// The percentage and probit boxes hold at most this many characters; a
// longer text is read as its first 7 characters.
inline constexpr int kProbitBoxMaxLength = 7;

// How the converter's response-percentage box rewrites itself on every
// change: 0 empties it, 0 < p <= 100 becomes the plain text of p ("050" ->
// "50", "7." -> "7"), above 100 becomes "100". An empty text, a text that is
// no number and a negative number are returned unchanged.
QString RewriteWorkingPercentText(const QString& percentText);

// Working probit and weight from the texts as they stand (no rewriting of
// the percentage; an empty percentage counts as 0). An empty or unreadable
// Y, a percentage that is no number, or a Y outside 1.1 <= Y < 8.9 gives two
// empty results; a result whose text would be "0" is empty.
WorkingProbitResult ComputeWorkingProbit(const QString& expectedProbitText, const QString& percentText);

// The tables themselves. An unfilled entry is 0.
// Percentage i/10 for i = 1..10 (entry 0 unfilled).
const std::array<double, 11>& probitTableLow();
// Percentage i for i = 1..99 (entry 0 unused).
const std::array<double, 100>& probitTableMid();
// Percentage 99 + i/10 for i = 0..9 (entry 10 unfilled).
const std::array<double, 11>& probitTableHigh();

struct WorkingProbitRow {
    double expectedProbit = 0;   // Y
    double minimumWorkingProbit = 0;
    double range = 0;            // maximum working probit - minimum
    double weightingCoefficient = 0;
};
// Rows 1..79 hold Y = 1.1 .. 8.9; row 0 is unused and row 80 is empty.
const std::array<WorkingProbitRow, 81>& workingProbitTable();

} // namespace zem
