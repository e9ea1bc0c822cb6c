#pragma once
// Where the keyboard goes when a window of the program is usable again.
//
// Every window of the program remembers the control that last had the
// keyboard in it. When the program greys a window (a tool window's lock, a
// calculation), hides it while another window stands in its place (the
// results window in the main window's place), or leaves it for a prompt,
// that control has the keyboard again once the window is usable again, and
// not the first control of the Tab order, which is Qt's own choice for a
// window that has lost its focused control. Which window is activated is
// platform/activation.h's.

class QWidget;

namespace zem {

// Starts remembering the keyboard of every window (once, at start-up).
void startKeyboardMemory();

// The control of `window`'s window that is to have the keyboard when the
// window is usable: the one the program has given the focus to since, else
// the one that last had the keyboard there; nullptr when neither is left
// (gone, hidden, disabled or moved to another window).
QWidget* keyboardControl(QWidget* window);

// Gives that control the focus in its window, whether or not the window is
// active now (it then has the keyboard as the window is activated).
void restoreKeyboard(QWidget* window);

} // namespace zem
