/*
 * Wraps the calculator routines, which exchange values through the shared calculator registers.
 * Each function writes its input into a register, calls the routine, and copies the result and the
 * limits back into a plain answer struct. Limits count as computed when either limit register is
 * nonzero. The text helpers turn those numbers into LD table cell texts. setResponseDoseRange
 * stores the 1 % and 99 % doses that bound the response calculator.
 */
#include "ldcalc.h"

#include "results/resulttables.h"
#include "shared/records.h"
#include "statistics/formatting.h"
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
    // A dose the routine left infinite or NaN is reported as 0, which the text helpers then show
    // as an empty cell.
    a.dose = std::isfinite(r.WorkValue) ? r.WorkValue : 0;
    // Limits count as computed only if the routine left a nonzero value in either register.
    a.limitsComputed = limitsInRegisters(r);
    a.lower = r.LowerLimit;
    a.upper = r.UpperLimit;
    return a;
}

DoseAnswer limitsAtLogDose(double m)
{
    DoseAnswer a;
    // The dose is found before any check, so it is returned even when the limits are not. Example:
    // m = 2 with DoseScaleFactor 10 gives 10^2 / 10 = 10.
    a.dose = std::pow(10.0, m) / shared().fittedLine.DoseScaleFactor;
    // When g withholds limits, or m is infinite or NaN (as log10 of a zero or negative dose
    // gives), the answer keeps limitsComputed false and both limits 0.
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
    // An out-of-scale response returns inScale false and percent 0; the message has already been
    // shown by ResponseForDose.
    if (e.outOfScale)
        return a;
    a.inScale = true;
    a.percent = shared().calcRegisters.WorkValue;
    return a;
}

QString ldCellText(double value)
{
    const std::optional<double> shown = shownDose(value);
    return shown ? resultDoseText(*shown) : QString();
}

LdRowTexts ldRowTexts(const DoseAnswer& answer)
{
    LdRowTexts t;
    t.dose = ldCellText(answer.dose);
    if (answer.limitsComputed) {
        t.lower = ldCellText(answer.lower);
        t.upper = ldCellText(answer.upper);
    }
    return t;
}

void setResponseDoseRange()
{
    ResponseDoseRange& range = shared().responseDoseRange;
    // The exact doses at 1 % and 99 %, not rounded to four decimals, so the
    // range never collapses or shifts with the rounding; the range check
    // also accepts each bound as the LD table shows it.
    auto exactDose = [](double percent) {
        const DoseAnswer a = doseAtPercent(percent);
        const double exact =
            std::pow(10.0, shared().calcRegisters.LimitsLogDose) / shared().fittedLine.DoseScaleFactor;
        // DoseForResponse has left the log dose in LimitsLogDose, so the unrounded dose is rebuilt
        // from it. It is used only when the rounded answer is nonzero and the rebuilt value is
        // finite; otherwise the rounded dose is kept.
        return a.dose != 0 && std::isfinite(exact) ? exact : a.dose;
    };
    range.DoseAt99Percent = exactDose(99);
    range.DoseAt1Percent = exactDose(1);
}

} // namespace zem
