#include "calculatorinput.h"

#include "platform/numbertext.h"
#include "results/resulttables.h"
#include "shared/records.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zem {

bool percentInScale(double percent) { return percent >= 0.1 && percent <= 99.9; }

DoseBounds acceptedDoseBounds(const ResponseDoseRange& range, double slope)
{
    double low = range.DoseAt1Percent;
    double high = range.DoseAt99Percent;
    if (slope <= 0)
        std::swap(low, high);
    // A bound held as 0 (its dose beyond the range of a double, or too small
    // for one) leaves its side open, so a very flat line still answers for
    // the doses within its other bound.
    const bool lowOpen = !(low > 0) || !std::isfinite(low);
    const bool highOpen = !(high > 0) || !std::isfinite(high);
    return {lowOpen ? 0 : std::min(low, shownDoseValue(low)),
            highOpen ? std::numeric_limits<double>::infinity() : std::max(high, shownDoseValue(high))};
}

bool doseInRange(double dose, const ResponseDoseRange& range, double slope)
{
    const DoseBounds b = acceptedDoseBounds(range, slope);
    return dose > 0 && dose >= b.low && dose <= b.high;
}

std::optional<double> inputNumber(const QString& text)
{
    const auto v = readNumber(text);
    if (!v)
        return std::nullopt;
    return roundTo15(*v);
}

bool sameInputNumber(const QString& a, const QString& b)
{
    const auto x = inputNumber(a);
    const auto y = inputNumber(b);
    return x && y && *x == *y;
}

bool computeEnabledFor(const QString& text)
{
    if (text.isEmpty())
        return false;
    const auto v = readNumber(text);
    return v && *v != 0;
}

bool normalisedInput(const QString& text, QString* normalised)
{
    if (text.isEmpty()) {
        *normalised = text;
        return true;
    }
    const auto v = readNumber(text);
    if (!v)
        return false;
    *normalised = plainText(*v);
    return true;
}

} // namespace zem
