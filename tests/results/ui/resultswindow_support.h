#pragma once
// Set-up shared by the results window's tests: a fresh program state and a
// results window filled from a fitted line.

#include "results/outputwindow.h"
#include "statistics/linefit.h"

#include <utility>
#include <vector>

namespace zem::test {

using DosePercents = std::vector<std::pair<const char*, const char*>>;

// The five-dose line most results tests use (50 individuals a dose).
const DosePercents& standardLine();

// Fresh shared records and window registry, the labels "Dose" / "mg" / "LD",
// an end of program that does nothing, and the results window registered.
void startResultsWindowTest();
// No print folder, the real end of program, every window gone.
void endResultsWindowTest();

// Fits doses with their response % (50 individuals each; a falling line is
// accepted) and fills the results window with the line, without showing it.
// nullptr when the line could not be fitted.
OutPutWindow* fittedResultsWindow(const DosePercents& doses, LineFitResult* fitOut = nullptr);

} // namespace zem::test
