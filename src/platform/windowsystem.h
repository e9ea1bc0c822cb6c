#pragma once
// What the program asks of the window system and its window manager, and
// what it hears from them before Qt does. Under X these are X requests and
// events; without a window system that tells (offscreen) each says what
// its comment gives.

#include <functional>

class QWidget;
class QWindow;

namespace zem {

// Whether the window manager counts a window of another program as the
// active one (the root window's _NET_ACTIVE_WINDOW names a window that this
// program did not make: one it has just closed is its own). False without
// such a window manager, or while it counts no window as active.
bool anotherProgramIsActive();

// Whether the window system has given the keyboard to the window `w` is
// in; without a window system that tells, whether Qt counts that window as
// active.
bool windowSystemKeyboardIn(const QWidget* w);

// Asks the window manager to activate the window of `w`, as a task bar does
// at the user's request: no focus-stealing rule of the window manager's
// holds it back, so the program asks it only where the user's own action
// calls for it. A window the window manager does not manage yet (just
// shown) is activated by Qt's own request once it is mapped.
void activateForTheUser(QWidget* w);

// Shows the top-level window `w` without activating it: the window
// manager is told that the user did not ask for it (its user time is 0).
void showWithoutActivating(QWidget& w);

// What reaches a window from the user through the window system: the
// keyboard given to it (a click on it, the task switcher), a mouse press or
// a key in it, a close request from its frame. The program hears of them
// here also for a window held up by a modal dialog, whose input Qt drops
// without an event.
enum class Reach { Activation, Input, CloseRequest };
using ReachListener = std::function<void(QWindow* window, Reach reach)>;

// Starts telling `listener` of every such reach of a window of the program
// (once, at start-up; a later call replaces the listener). Tells nothing
// without a window system that tells.
void listenToTheWindowSystem(ReachListener listener);

} // namespace zem
