#pragma once
// The main window, the results window, the relative toxicity window and the
// relative results window take one another's place. The window that takes
// over gets the place of the one it replaces: maximised when that one was,
// otherwise its width, height, left and top.

#include <QSize>

class QWidget;

namespace zem {

// Gives `to` the geometry of `from` (maximised state, or width, height, left
// and top, in this order). Neither window is shown or hidden here. A window
// given a maximised place keeps a place of its own to return to when the
// user restores it: the other window's normal place (the two stand in one
// another's place), else the one it had. `from` may be hidden already: the
// state it was hidden in counts (one window manager takes the maximised
// state from a hidden window).
void HandOverGeometry(const QWidget& from, QWidget& to);

// Hands the geometry of `from` to `to`, then shows `to` instead of `from`
// (showInstead).
void showInPlaceOf(QWidget& from, QWidget& to);

// Hides `from` and shows `to`, which has the keyboard in the control that
// had it when `to` was left (hidden, or greyed before): a window shown
// again takes up where the user left it. A window shown for the first time
// has the control its own set-up gave the focus to. While another program
// has the activation (the user went there while the program was busy),
// `to` is shown without taking it.
void showInstead(QWidget& from, QWidget& to);

// Starts keeping the normal place of a window that takes others' places
// (HandOverGeometry does it for the windows it hands over to): the place it
// returns to from maximised. A window manager may tell of a maximise by the
// new geometry before the new state, so the place is known only from the
// window's own moves and resizes in the normal state.
void keepNormalPlace(QWidget& window);

// These windows lay themselves out from their outer size, frame included.
// A window manager frames a window only some time after it is first shown;
// until then the window reads as having no frame. The frame of a window is
// the one it has, or, while it has none yet, the one of the window that
// handed it its geometry (one window manager frames them alike), so a window
// shown in another's place is laid out at once as it will stand. A window
// that is not maximised has at least the thickest frame it has had (a
// maximised one may have a thinner frame, which a restored window may still
// report for a moment).
QSize windowFrame(const QWidget& window);
// The outer size: the client area with the frame.
QSize outerSize(const QWidget& window);
// Sets the least size of the window's client area: the least outer size
// less the thickest frame the window has had. A maximised window may have a
// thinner frame; its least size must never keep the window manager from
// restoring it to its earlier size.
void setLeastOuterSize(QWidget& window, const QSize& leastOuter);

// A window watches its frame so that it can lay itself out again, with the
// right least size, once the window manager has framed it (the move of the
// client area that follows tells of it) or when the frame changes (a
// maximised window may have a thinner one).
class FrameWatch {
public:
    enum Change { None, Came, Changed };
    // Run from the window's show, move, resize and change events: whether
    // the window's frame came (the first frame seen) or differs from the one
    // seen last. A frame not known yet (a shown window without one) is none.
    Change check(const QWidget& window);
    QSize frame() const { return m_frame; }

private:
    QSize m_frame{0, 0};
};

} // namespace zem
