#pragma once
// Where the activation goes when a window of the program is usable again.
//
// The activation is asked for only of a usable window: shown, not
// minimised, enabled, the window to answer when it waits on another
// (platform/waiting.h). It is asked once, when the handler running now has
// finished (so a window that its handler hides is never asked), with a
// pager's source indication: the return follows the user's own action. It
// is never taken from another program the user went to. A window the
// program hides never keeps the keyboard: it goes to the window that is
// shown in its stead. The window activated has the keyboard in the control
// that had it there (platform/keyboard.h).

class QWidget;

namespace zem {

// Starts the rules for every window of the program (once, at start-up).
void startActivationRules();

// Gives the activation, and with it the keyboard, back to the window of
// `window` once the handler running now has finished: to the window shown
// in its stead when it has been hidden by then (the window it belongs to),
// or to the window it waits on (platform/waiting.h); to none when that is
// minimised or greyed. Its remembered control has the keyboard in it.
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
// AfterHandler then, which leaves that program the activation. Where the
// activation was is read as the window was asked to close (from its frame
// or by the program's close()), before it went; for a window hidden
// without that, as it is hidden.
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
