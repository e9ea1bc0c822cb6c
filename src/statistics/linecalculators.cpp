/*
 * Answers three questions about a fitted probit line: the dose at a response percentage, the
 * fiducial limits around a log dose, and the response at a dose. Each plain function reads only
 * the FittedLine it is given. doseForResponse calls fiducialLimits, which builds on
 * fiducialLogLimits and converts its results through antilogInUnit and toFourDecimals. The
 * register forms work on shared().calcRegisters, and DoseForResponse leaves m in LimitsLogDose for
 * a later FiducialLimits call.
 */
#include "linecalculators.h"

#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "statistics/probittables.h"

#include <cmath>
#include <optional>
#include <utility>

namespace zem {

namespace {

// A value in the user's unit as the program shows it: four decimals. A
// value below 0.01 keeps its significant digits instead (it is shown with
// three of them), so that lines of small doses keep their digits.
double toFourDecimals(double v)
{
    // Rounding to four decimals would turn 0.00005 into 0, so a small non-zero value skips that
    // rounding. A value that is not finite becomes 0.
    if (v != 0 && std::fabs(v) < 0.01)
        return roundTo15(v);
    return std::isfinite(v) ? fixedPatternValue(v, 4) : 0;
}

// 10^v divided by the scale factor, or nullopt when the antilog is beyond
// the range of a double.
std::optional<double> antilogInUnit(double v, double factor)
{
    // An antilog that underflows gives 0, which is finite and is returned. Only an overflow, here
    // or after dividing by the factor, gives nullopt.
    const double p = std::pow(10.0, v);
    if (!std::isfinite(p))
        return std::nullopt;
    const double d = p / factor;
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

QString outOfScaleMessageText()
{
    return QStringLiteral("This value is out of scale");
}

std::optional<LogLimits> fiducialLogLimits(const FittedLine& line, double m)
{
    const double b = line.Slope;
    const double g = line.GValue;
    const double h = line.HeterogeneityFactor;
    // The negated comparisons also fail for NaN, so a line whose g, Sxx, SumNW or scale factor is
    // undefined gets no limits.
    if (!(b != 0) || !(g < 1) || !(line.Sxx > 0) || !(line.SumNW > 0) || !(line.DoseScaleFactor > 0))
        return std::nullopt;
    const double d = m - line.MeanLogDose;
    const double variance = h * (d * d / line.Sxx + (1 - g) / line.SumNW);
    if (!(variance >= 0))
        return std::nullopt;
    const double s = std::sqrt(variance);
    // Take t 1.96, h 1, g 0, slope 2, Sxx 1, SumNW 10 and m at the mean. The variance is 0.1, s is
    // about 0.316 and w about 0.31, so the limits are m ± 0.31.
    const double w = (line.TValue / ((1 - g) * b)) * s;
    const double c = (g / (1 - g)) * d + m;
    LogLimits out{c - w, c + w};
    // With a negative slope w is negative, so c - w lies above c + w; the swap keeps lower <=
    // upper.
    if (b < 0)
        std::swap(out.upper, out.lower);
    return out;
}

FiducialPair fiducialLimits(const FittedLine& line, double m)
{
    FiducialPair out;
    const std::optional<LogLimits> logLimits = fiducialLogLimits(line, m);
    if (!logLimits)
        return out;
    const std::optional<double> up = antilogInUnit(logLimits->upper, line.DoseScaleFactor);
    const std::optional<double> lo = antilogInUnit(logLimits->lower, line.DoseScaleFactor);
    if (!up || !lo)
        return out;
    out.upper = toFourDecimals(*up);
    out.lower = toFourDecimals(*lo);
    out.computed = true;
    return out;
}

DoseEstimate doseForResponse(const FittedLine& line, double percent)
{
    DoseEstimate out;
    // The percentage goes through the converter's 7-character box.
    const std::optional<double> shown = cutPlainTextValue(percent, kProbitBoxMaxLength);
    const std::optional<double> y = shown ? probitOfPercentValue(*shown, true) : std::nullopt;
    const double b = line.Slope;
    if (!y || !(b != 0) || !std::isfinite(b)) {
        out.defined = false;
        return out;
    }
    // Solves the line for x, which gives MeanLogDose + (y - MeanProbit) / Slope. With MeanProbit
    // 5, Slope 2 and MeanLogDose 1, a probit of 6 gives m = 1.5.
    const double m = ((*y - line.MeanProbit) + b * line.MeanLogDose) / b;
    out.logDose = m;
    const std::optional<double> dose = antilogInUnit(m, line.DoseScaleFactor);
    // logDose is already set and defined stays true, so the caller sees m together with a dose of
    // 0.
    if (!dose)
        return out; // dose 0, no limits
    out.dose = toFourDecimals(*dose);
    if (line.GValue < 0.4) {
        const FiducialPair limits = fiducialLimits(line, m);
        out.lower = limits.lower;
        out.upper = limits.upper;
        out.limitsComputed = limits.computed;
    }
    return out;
}

ResponseEstimate responseForDose(const FittedLine& line, double dose)
{
    ResponseEstimate out;
    const double scaled = dose * line.DoseScaleFactor;
    if (!(scaled > 0) || !std::isfinite(scaled)) {
        out.outOfScale = true;
        out.percentText = QStringLiteral("out of scale");
        return out;
    }
    // A scaled dose of 100 gives x = 2; with Slope 2, MeanProbit 5 and MeanLogDose 1 that is
    // probit 7.
    const double x = std::log(scaled) / std::log(10.0);
    const double y = (line.Slope * x + line.MeanProbit) - line.MeanLogDose * line.Slope;
    out.doseValid = true;
    out.probit = y;
    out.percentText = ProbitToPercentOf(y);
    const std::optional<double> percent = readNumber(out.percentText);
    // The dose was valid here, so doseValid and probit stay set even though the answer is out of
    // scale.
    if (!percent) {
        out.outOfScale = true;
        out.percentText = QStringLiteral("out of scale");
        return out;
    }
    out.percent = *percent;
    return out;
}

void DoseForResponse()
{
    SharedState& state = shared();
    CalcRegisters& r = state.calcRegisters;
    const DoseEstimate e = doseForResponse(state.fittedLine, r.WorkValue);
    r.LimitsLogDose = e.logDose;
    r.WorkValue = e.dose;
    r.LowerLimit = e.lower;
    r.UpperLimit = e.upper;
}

void FiducialLimits()
{
    SharedState& state = shared();
    CalcRegisters& r = state.calcRegisters;
    const FiducialPair limits = fiducialLimits(state.fittedLine, r.LimitsLogDose);
    r.LowerLimit = limits.lower;
    r.UpperLimit = limits.upper;
}

ResponseEstimate ResponseForDose(QWidget* messageParent)
{
    SharedState& state = shared();
    CalcRegisters& r = state.calcRegisters;
    const ResponseEstimate e = responseForDose(state.fittedLine, r.WorkValue);
    if (e.outOfScale) {
        // When the dose is invalid there is no probit, so WorkValue keeps the dose that was put
        // in.
        if (e.doseValid)
            r.WorkValue = e.probit;
        prompts().message(messageParent, outOfScaleMessageText(), Buttons::Ok);
    } else {
        r.WorkValue = e.percent;
    }
    return e;
}

} // namespace zem
