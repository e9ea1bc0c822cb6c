#pragma once
// The main window, the results window, the relative toxicity window and the
// relative results window take one another's place. The window that takes
// over gets the place of the one it replaces: maximised when that one was,
// otherwise its width, height, left and top.

#include <QSize>

class QWidget;

namespace zem {

// Gives `to` the geometry of `from` (maximised state, or width, height, left
// and top, in this order). Neither window is shown or hidden here.
void HandOverGeometry(const QWidget& from, QWidget& to);

// Hides `from`, hands its geometry to `to` and shows `to` in its place.
void ShowInPlaceOf(QWidget& from, QWidget& to);

// These windows lay themselves out from their outer size, frame included.
// A window manager frames a window only some time after it is first shown;
// until then the window reads as having no frame. The frame of a window is
// the one it has, or, while it has none yet, the one of the window that
// handed it its geometry (one window manager frames them alike), so a window
// shown in another's place is laid out at once as it will stand.
QSize WindowFrame(const QWidget& window);
// The outer size: the client area with the frame.
QSize OuterSize(const QWidget& window);
// Sets the least size of the window's client area: the least outer size
// less the thickest frame the window has had. A maximised window may have a
// thinner frame; its least size must never keep the window manager from
// restoring it to its earlier size.
void SetLeastOuterSize(QWidget& window, const QSize& leastOuter);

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
