#include "ldcalc.h"

#include "results/resulttables.h"
#include "shared/records.h"
#include "statistics/linecalculators.h"

#include <algorithm>
#include <cmath>

namespace zem {

namespace {

// The calculators give doses and limits at four decimals, which leaves
// nothing of a value below 0.0001. Such a value is taken again from the
// same calculator on the line with its scale factor divided by 10^k, which
// moves the decimals k places to the left, and brought back.
int extraDecimalsFor(double m, double doseScaleFactor)
{
    const double log10Dose = m - std::log10(doseScaleFactor);
    if (!std::isfinite(log10Dose))
        return 0;
    return std::max(0, static_cast<int>(std::ceil(-log10Dose))) + 12;
}

FittedLine shiftedLine(int k)
{
    FittedLine l = shared().fittedLine;
    l.DoseScaleFactor /= std::pow(10.0, k);
    return l;
}

// A four-decimal value that may stand for less than 0.0001 (0.0001 itself
// may be a rounded 0.00005).
bool mayBeBelowFourDecimals(double rounded) { return std::fabs(rounded) <= 0.0001; }

// The value to show: the four-decimal one, or the exact one below 0.0001.
double keepDigits(double rounded, double exactShifted, int k)
{
    const double exact = exactShifted / std::pow(10.0, k);
    if (std::isfinite(exact) && exact != 0 && std::fabs(exact) < 0.0001)
        return exact;
    return rounded;
}

} // namespace

DoseAnswer doseAtPercent(double percent)
{
    DoseAnswer a;
    CalcRegisters& r = shared().calcRegisters;
    r.WorkValue = percent;
    DoseForResponse();
    const DoseEstimate e = doseForResponse(shared().fittedLine, percent);
    if (!e.defined)
        return a;
    a.dose = r.WorkValue;
    a.limitsComputed = e.limitsComputed;
    a.lower = r.LowerLimit;
    a.upper = r.UpperLimit;
    const bool small = mayBeBelowFourDecimals(a.dose) ||
                       (a.limitsComputed && (mayBeBelowFourDecimals(a.lower) || mayBeBelowFourDecimals(a.upper)));
    if (small) {
        const int k = extraDecimalsFor(r.LimitsLogDose, shared().fittedLine.DoseScaleFactor);
        const DoseEstimate exact = doseForResponse(shiftedLine(k), percent);
        // A dose of 0 from an overflow stays 0: the shifted line overflows too.
        a.dose = keepDigits(a.dose, exact.dose, k);
        if (a.limitsComputed && exact.limitsComputed) {
            a.lower = keepDigits(a.lower, exact.lower, k);
            a.upper = keepDigits(a.upper, exact.upper, k);
        }
    }
    return a;
}

DoseAnswer limitsAtLogDose(double m)
{
    DoseAnswer a;
    const FittedLine& line = shared().fittedLine;
    a.dose = std::pow(10.0, m) / line.DoseScaleFactor;
    if (limitsWithheld(line.GValue) || !std::isfinite(m))
        return a;
    CalcRegisters& r = shared().calcRegisters;
    r.LimitsLogDose = m;
    FiducialLimits();
    const FiducialPair p = fiducialLimits(line, m);
    a.limitsComputed = p.computed;
    a.lower = r.LowerLimit;
    a.upper = r.UpperLimit;
    if (a.limitsComputed && (mayBeBelowFourDecimals(a.lower) || mayBeBelowFourDecimals(a.upper))) {
        const int k = extraDecimalsFor(m, line.DoseScaleFactor);
        const FiducialPair exact = fiducialLimits(shiftedLine(k), m);
        if (exact.computed) {
            a.lower = keepDigits(a.lower, exact.lower, k);
            a.upper = keepDigits(a.upper, exact.upper, k);
        }
    }
    return a;
}

ResponseAnswer responseAtDose(double dose, QWidget* messageParent)
{
    ResponseAnswer a;
    shared().calcRegisters.WorkValue = dose;
    const ResponseEstimate e = ResponseForDose(messageParent);
    if (e.outOfScale)
        return a;
    a.inScale = true;
    a.percent = shared().calcRegisters.WorkValue;
    return a;
}

LdRowTexts ldRowTexts(const DoseAnswer& answer)
{
    LdRowTexts t;
    t.dose = resultDoseText(answer.dose);
    if (answer.limitsComputed) {
        t.lower = resultDoseText(answer.lower);
        t.upper = resultDoseText(answer.upper);
    }
    return t;
}

void setResponseDoseRange()
{
    ResponseDoseRange& range = shared().responseDoseRange;
    // The exact doses at 1 % and 99 % (a dose too small for four decimals
    // keeps its value, so the range never collapses to 0).
    auto exactDose = [](double percent) {
        const DoseAnswer a = doseAtPercent(percent);
        const double exact = std::pow(10.0, shared().calcRegisters.LimitsLogDose) /
                             shared().fittedLine.DoseScaleFactor;
        return a.dose != 0 && std::isfinite(exact) ? exact : a.dose;
    };
    range.DoseAt99Percent = exactDose(99);
    range.DoseAt1Percent = exactDose(1);
}

} // namespace zem
