#pragma once
// A window that waits: the user must answer another window first, a tool
// window that greys it or a prompt (message box, input box, file or colour
// dialog) it asked. One rule holds for both, whatever the window manager:
// the waiting window passes everything that reaches it to the window to
// answer.
//
// - A click, a key or the activation (a click on its frame, the task
//   switcher) reaching the waiting window gives the activation, and with it
//   the keyboard, to the window to answer: restored when it is minimised
//   (see below), raised, with the keyboard in the control that had it.
// - A close request from its frame (close box, Alt+F4, window menu) ends
//   nothing; the window to answer takes the activation instead.
// - It keeps its state and its place: a maximise, an un-maximise or a full
//   screen asked from its frame is undone, and the window to answer takes
//   the activation. A minimise passes (the window manager minimises it
//   with the windows that stand over it).
// - An activation that the window manager gives it by itself just after
//   the window to answer was minimised (as one does, to a window that then
//   stands alone) leaves that window minimised: the user's next click or
//   key on the waiting window brings it back.

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace zem {

// Starts the rule for every window of the program (once, at start-up).
void startWaitingWindows();

// The window of `waiting` waits on the window `answerFirst` returns (none,
// or a hidden window: nothing to answer now) for as long as the returned
// object lives. A window that waits on several answers to the newest whose
// window is shown.
std::unique_ptr<QObject> waitOn(QWidget* waiting, std::function<QWidget*()> answerFirst);

// The window the user must answer before the window of `w`, followed on
// through windows that wait in turn (a tool window that waits on a prompt):
// `w`'s own window when it waits on none; nullptr for nullptr.
QWidget* answerWindow(QWidget* w);

} // namespace zem
