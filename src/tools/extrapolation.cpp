/*
 * Builds straight lines of probit against log10 dose and predicts from them, using the probit
 * tables for the percentage-to-probit conversions. Box texts are parsed with readNumber. Each step
 * returns nullopt, or leaves the Line or Prediction Invalid, as soon as a value is missing or not
 * finite, so callers check only the status.
 */
#include "extrapolation.h"

#include "platform/numbertext.h"
#include "statistics/formatting.h"
#include "statistics/probittables.h"

#include <cmath>

namespace zem::extrapolation {

namespace {

// Bounds on the line's probit that responseForDose accepts; outside them it reports OutOfScale.
constexpr double lowestProbit = 2.67;
constexpr double highestProbit = 7.33;

std::optional<double> finite(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> logDose(double dose)
{
    // Written as !(dose > 0) so a NaN dose is rejected as well as 0 and negatives.
    if (!(dose > 0))
        return std::nullopt;
    return finite(std::log(dose) / std::log(10.0));
}

std::optional<double> probitOfPercent(double percent)
{
    // A percentage that plainText cannot render gives no probit rather than a table lookup.
    const QString percentText = plainText(percent);
    if (percentText.isEmpty())
        return std::nullopt;
    return readNumber(PercentToProbit(percentText, true));
}

QString figureText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return formatByMagnitudeResults(value);
}

Line twoPointLine(const QString& dose1, const QString& percent1, const QString& dose2, const QString& percent2)
{
    Line line;
    const auto d1 = readNumber(dose1);
    const auto d2 = readNumber(dose2);
    if (!d1 || !d2)
        return line;
    const double difference = *d1 - *d2;
    // Checked before taking logarithms, so equal doses report IllegalSlope even when they are not
    // positive.
    if (difference > -1e-300 && difference < 1e-300) {
        line.status = Status::IllegalSlope;
        return line;
    }
    const auto x1 = logDose(*d1);
    const auto x2 = logDose(*d2);
    const auto p1 = readNumber(percent1);
    const auto p2 = readNumber(percent2);
    if (!x1 || !x2 || !p1 || !p2)
        return line;
    const auto y1 = probitOfPercent(*p1);
    const auto y2 = probitOfPercent(*p2);
    if (!y1 || !y2)
        return line;
    // If the doses are 10 and 100 and the tables give probits 5 and 6, then x is 1 and 2, b =
    // (5−6)/(1−2) = 1 and a = 5 − 1·1 = 4.
    const auto b = finite((*y1 - *y2) / (*x1 - *x2));
    if (!b)
        return line;
    const auto a = finite(*y1 - *b * *x1);
    if (!a)
        return line;
    line.status = Status::Ok;
    line.slope = *b;
    line.intercept = *a;
    return line;
}

Line onePointLine(const QString& dose, const QString& percent, const QString& slope)
{
    Line line;
    const auto d = readNumber(dose);
    const auto p = readNumber(percent);
    const auto b = readNumber(slope);
    if (!d || !p || !b)
        return line;
    const auto x = logDose(*d);
    const auto y = probitOfPercent(*p);
    if (!x || !y)
        return line;
    // The typed slope is used as given; a slope of 0 gives a flat line at the point's probit.
    const auto a = finite(*y - *b * *x);
    if (!a)
        return line;
    line.status = Status::Ok;
    line.slope = *b;
    line.intercept = *a;
    return line;
}

QString illegalSlopeMessage()
{
    return QStringLiteral("Your data Revealed an illegal slope\n"
                          "it has an infinite or almost infinite value\n"
                          "so your data can't be calculated");
}

QString outOfScaleMessage() { return QStringLiteral("This point is out of scale"); }

Prediction responseForDose(const QString& dose, double intercept, double slope)
{
    Prediction prediction;
    const auto d = readNumber(dose);
    if (!d)
        return prediction;
    const auto x = logDose(*d);
    if (!x)
        return prediction;
    const auto y = finite(intercept + slope * *x);
    if (!y)
        return prediction;
    // y is already finite here, so this test only enforces the 2.67..7.33 range.
    if (!(*y >= lowestProbit && *y <= highestProbit)) {
        prediction.status = Status::OutOfScale;
        return prediction;
    }
    prediction.text = ProbitToPercent(plainText(*y));
    prediction.status = Status::Ok;
    return prediction;
}

Prediction doseForResponse(const QString& percent, double intercept, double slope)
{
    Prediction prediction;
    const auto p = readNumber(percent);
    if (!p)
        return prediction;
    // Range is checked before the probit lookup, so 0.5 % reports OutOfScale, not Invalid.
    if (*p < 1 || *p > 99) {
        prediction.status = Status::OutOfScale;
        return prediction;
    }
    const auto y = probitOfPercent(*p);
    if (!y)
        return prediction;
    // A zero slope divides to infinity or NaN and makes the prediction Invalid. With intercept 4,
    // slope 1 and probit 5, x = 1 and the dose is 10.
    const auto x = finite((*y - intercept) / slope);
    if (!x)
        return prediction;
    const auto dose = finite(std::pow(10.0, *x));
    if (!dose)
        return prediction;
    prediction.text = figureText(*dose);
    prediction.status = Status::Ok;
    return prediction;
}

bool pointResponseOutOfRange(const QString& percent)
{
    const auto p = readNumber(percent);
    // A text that is no number yields false.
    return p && (*p < 1 || *p > 99);
}

} // namespace zem::extrapolation
