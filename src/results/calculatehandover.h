#pragma once
// Joins Calculate in the main window to the results window: the main
// window's fits (the Calculate button and the comparison run's silent fit)
// write their line into the results window "OutPut" through the writer
// installed here. The program calls it once at start-up, after
// registerResultsWindow().

namespace zem {

void connectCalculateToResultsWindow();

} // namespace zem
