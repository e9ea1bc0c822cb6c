#pragma once
// The constant tables of the probit method and the three calculators built
// on them, text in and text out, exactly as the converter window shows them.
// (Implemented in probittables.cpp.)

#include <QString>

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

struct WorkingProbitResult {
    QString workingProbit;       // empty when there is no table row
    QString weightingCoefficient;
};

// Working probit and weighting coefficient for an expected probit Y and an
// observed response percentage (an empty percentage counts as 0).
WorkingProbitResult WorkingProbitAndWeight(const QString& expectedProbitText, const QString& percentText);

} // namespace zem
