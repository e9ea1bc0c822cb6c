#pragma once
// Where the activation goes when a window of the program is usable again.
//
// The activation is asked for only of a usable window: shown, not
// minimised, enabled, with no modal dialog and no newer window of the
// program standing over it. It is asked once, when the handler running now
// has finished (so a window that its handler hides is never asked), and
// again only in answer to the window manager's own choice, when that falls
// on a window of the program that cannot take the keyboard. It is never
// taken back from another program the user went to. A window the program
// hides never keeps the keyboard: it goes to the window that is shown in
// its stead. The window activated has the keyboard in the control that had
// it there (platform/keyboard.h).

class QWidget;

namespace zem {

// Starts the rules for every window of the program (once, at start-up).
void startActivationRules();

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
