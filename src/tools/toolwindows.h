#pragma once
// Opening the field tools from the main window. Each tool window keeps its
// opener disabled while it is open and enables it again when it closes,
// however it is closed. A closed tool window is destroyed; the next opening
// starts afresh.

class QWidget;

namespace zem {

// Registers the window factories "Abbot" (Reduction %) and "predicform"
// (Extrapolation & Interpolation).
void registerToolWindows();

// The main window's "Reduction %" button.
void showReductionWindow(QWidget* opener);
// The main window's "Fit line" button: the Extrapolation & Interpolation window.
void showExtrapolationWindow(QWidget* opener);

} // namespace zem
