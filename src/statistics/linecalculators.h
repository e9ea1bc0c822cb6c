#pragma once
// Calculators on the fitted line: the dose at a response percentage with
// its fiducial limits, the fiducial limits at a log dose, and the response
// percentage at a dose.
//
// The line is probit Y = MeanProbit + Slope * (x - MeanLogDose), x the
// log10 of the dose times DoseScaleFactor. Doses and limits come back in
// the user's unit with at most four decimals (pattern "0.0000"); a limit of
// 0 means "not computed". Limits are computed only while g < 0.4, with
// Fieller's theorem; under heterogeneity h scales the whole variance
// (s = sqrt(h * ((m - x̄)² / Sxx + (1 - g) / S))). When either limit's
// antilog overflows, both limits are 0.
//
// The plain forms take a FittedLine; the register forms (DoseForResponse,
// FiducialLimits, ResponseForDose) work on shared().fittedLine and
// shared().calcRegisters as the results window and the LD table use them.

#include "shared/records.h"

#include <QString>
#include <optional>

class QWidget;

namespace zem {

struct FiducialPair {
    double lower = 0;
    double upper = 0;          // lower <= upper whatever the sign of the slope
    bool computed = false;     // false: both 0
};

struct DoseEstimate {
    double dose = 0;           // user's unit, four decimals; 0 when 10^m overflows
    double logDose = 0;        // m, the scaled log dose (LimitsLogDose)
    double lower = 0;
    double upper = 0;
    bool limitsComputed = false;
    bool defined = true;       // false for a line with slope 0 (no answer)
};

struct ResponseEstimate {
    bool outOfScale = false;   // the probit lies outside the table, or the dose is 0 or less
    QString percentText;       // ProbitToPercent's answer ("out of scale" when out of scale)
    double percent = 0;        // the percentage (valid when !outOfScale)
    bool doseValid = false;    // the dose is above 0, so the probit has a value
    double probit = 0;         // Y (valid when doseValid)
};

// The message that ResponseForDose shows for a response out of scale.
QString outOfScaleMessageText(); // "This value is out of scale"

// Dose at a response percentage (the percentage goes through
// PercentToProbit in engine mode: below 0.1 counts as probit 1, above 99.9
// as 9), with limits while g < 0.4.
DoseEstimate doseForResponse(const FittedLine& line, double percent);
// The fiducial limits at the scaled log dose m as scaled log doses, before
// the antilog (lower <= upper whatever the sign of the slope); nothing for
// g of 1 or more or a line without spread or weight.
struct LogLimits {
    double lower = 0;
    double upper = 0;
};
std::optional<LogLimits> fiducialLogLimits(const FittedLine& line, double m);
// Fiducial limits of the dose at the scaled log dose m. Callers use it while
// g < 0.4; for g of 1 or more, or a line without spread or weight, nothing
// is computed.
FiducialPair fiducialLimits(const FittedLine& line, double m);
// Response percentage at a dose (user's unit).
ResponseEstimate responseForDose(const FittedLine& line, double dose);

// Register forms.
// In: WorkValue = a response %. Out: WorkValue = the dose, LimitsLogDose = m,
// LowerLimit / UpperLimit (0 when not computed).
void DoseForResponse();
// In: LimitsLogDose. Out: LowerLimit, UpperLimit (both 0 when an antilog
// overflows or the limits cannot be computed).
void FiducialLimits();
// In: WorkValue = a dose. Out: WorkValue = the response % ; when out of
// scale WorkValue keeps the expected probit (the dose itself for a dose of
// 0 or less) and the message "This value is out of scale" is shown through
// zem::prompts() (OK, the program's title); the results window then empties
// its response label and puts the focus into its dose box.
ResponseEstimate ResponseForDose(QWidget* messageParent = nullptr);

} // namespace zem
