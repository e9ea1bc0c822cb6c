#pragma once
// Calculate: the current line from the calculation sheet to the results
// window. The main window's Calculate button (MainWindow::CommandCalc_Click)
// fits the line with prompts and puts the results window in its place; the
// comparison run's MainCommand "6" (MainWindow::CalculateLineSilently) fits
// it without any dialog and leaves the results window hidden.
//
// The line data part of the program does not know the results window's
// class: the results part installs a writer (setResultsWindowWriter) that
// fills that window from a fit and has it build its own tables. The main
// window reaches the window itself through the registry ("OutPut").

#include "statistics/linefit.h"

#include <functional>
#include <vector>

namespace zem {

class Grid;

// The dose rows of the calculation sheet as the fit reads them: rows 2 on
// in the common-control layout (row 1 is the control group), rows 1 on in
// the per-treatment layout. The corrected percentage is the last column; a
// row is rejected when that cell's text is red.
std::vector<FitDoseRow> fitRowsOfCalcSheet(const Grid& calcSheet, bool perTreatment);

// Fills the results window "OutPut" (created hidden when needed) from a
// successful fit: caption, per-dose table, statistics table, note box and
// the LD table's tool tip, after clearing what an earlier line left; then
// runs its OutPutCommand 1, 2 and 5. It never shows the window.
using ResultsWindowWriter = std::function<void(const LineFitResult&)>;
void setResultsWindowWriter(ResultsWindowWriter writer);
const ResultsWindowWriter& resultsWindowWriter();

} // namespace zem
