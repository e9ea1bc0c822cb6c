#pragma once
// The fit and the dose calculator as they computed with number texts, for
// the tests that hold the program's numeric fit against them.

#include "statistics/linecalculators.h"
#include "statistics/linefit.h"
#include "statistics/probittables.h"

#include <QString>
#include <optional>

namespace zem::reference {

QString plainText(double value);
double roundTo15(double value);
std::optional<double> readNumber(const QString& text);
QString formatPattern(double value, const QString& pattern);

QString PercentToProbit(const QString& percentText, bool engineMode = true);
QString ProbitToPercent(const QString& probitText);
QString RewriteWorkingPercentText(const QString& percentText);
WorkingProbitResult ComputeWorkingProbit(const QString& expectedProbitText, const QString& percentText);

LineFitResult fitLine(const std::vector<FitDoseRow>& rows, const LineFitOptions& options,
                      const FittedLine& start = FittedLine());
FiducialPair fiducialLimits(const FittedLine& line, double m);
DoseEstimate doseForResponse(const FittedLine& line, double percent);

} // namespace zem::reference
