#pragma once
// Registers the windows of the line data part of the program with the window
// registry: "main" (the main window) and the dialogs of the current line.

namespace zem {

void registerLineDataWindows();

} // namespace zem
