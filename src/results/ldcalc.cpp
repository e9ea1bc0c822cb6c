#include "ldcalc.h"

#include "results/resulttables.h"
#include "shared/records.h"
#include "statistics/linecalculators.h"

#include <cmath>

namespace zem {

namespace {
// The registers hold 0 for a limit that was not computed.
bool limitsInRegisters(const CalcRegisters& r) { return r.LowerLimit != 0 || r.UpperLimit != 0; }
}

DoseAnswer doseAtPercent(double percent)
{
    CalcRegisters& r = shared().calcRegisters;
    r.WorkValue = percent;
    DoseForResponse();
    DoseAnswer a;
    a.dose = std::isfinite(r.WorkValue) ? r.WorkValue : 0;
    a.limitsComputed = limitsInRegisters(r);
    a.lower = r.LowerLimit;
    a.upper = r.UpperLimit;
    return a;
}

DoseAnswer limitsAtLogDose(double m)
{
    DoseAnswer a;
    a.dose = std::pow(10.0, m) / shared().fittedLine.DoseScaleFactor;
    if (limitsWithheld(shared().fittedLine.GValue) || !std::isfinite(m))
        return a;
    CalcRegisters& r = shared().calcRegisters;
    r.LimitsLogDose = m;
    FiducialLimits();
    a.limitsComputed = limitsInRegisters(r);
    a.lower = r.LowerLimit;
    a.upper = r.UpperLimit;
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
    // The doses as DoseForResponse returns them (four decimals; below 0.0001
    // their significant digits), so the 99 % bound is the number the LD
    // table's row "99" shows and a dose just past a shown bound is refused.
    ResponseDoseRange& range = shared().responseDoseRange;
    range.DoseAt99Percent = doseAtPercent(99).dose;
    range.DoseAt1Percent = doseAtPercent(1).dose;
}

} // namespace zem
