#pragma once
// Where the keyboard goes when a window of the program is usable again.
//
// Every window of the program remembers the control that last had the
// keyboard in it. When the program greys a window (a tool window's lock, a
// calculation), hides it while another window stands in its place (the
// results window in the main window's place), or leaves it for a prompt,
// that control has the keyboard again once the window is usable again, and
// not the first control of the Tab order, which is Qt's own choice for a
// window that has lost its focused control.
//
// The activation is asked for only of a usable window: shown, not
// minimised, enabled, with no modal dialog and no newer window of the
// program standing over it. It is asked once, when the handler running now
// has finished (so a window that its handler hides is never asked), and
// again only in answer to the window manager's own choice, when that falls
// on a window of the program that cannot take the keyboard. It is never
// taken back from another program the user went to. A window the program
// hides never keeps the keyboard: it goes to the window that is shown in
// its stead.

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

// Gives the activation, and with it the keyboard, back to the window of
// `window` once the handler running now has finished: to the window shown
// in its stead when it has been hidden by then (the window it belongs to),
// or to the window it waits on (platform/waiting.h); to none when a modal
// dialog or a newer window of the program stands over it, or it is
// minimised. Its remembered control has the keyboard in it.
//
// AfterClose: the program has closed (hidden) a window that had the
// activation, and the window underneath is to take it. The window manager
// gives it to a window of its own choice as the closed window goes, another
// program's too: that choice, made just before the return, is overruled.
// Otherwise the activation is never taken from another program.
enum class Return { AfterHandler, AfterClose };
void returnActivationTo(QWidget* window, Return why = Return::AfterHandler);

// The return owed as the program hides `closing`, which has the
// activation: AfterClose, unless the user had gone to another program
// before the program closed it (it was busy when the close was asked):
// AfterHandler then, which leaves that program the activation. Asked at
// once, before the window manager has seen the window go; for a close
// asked from the window's frame, as the request came.
Return returnAfterClosing(QWidget* closing);

// While it lives, the program gives no window the activation, nor back: a
// window shown or hidden meanwhile leaves it where it is (with another
// program, say).
class ActivationLeftAlone {
public:
    ActivationLeftAlone();
    ~ActivationLeftAlone();
    ActivationLeftAlone(const ActivationLeftAlone&) = delete;
    ActivationLeftAlone& operator=(const ActivationLeftAlone&) = delete;
};

} // namespace zem
