#pragma once
// The main window, the results window, the relative toxicity window and the
// relative results window take one another's place. The window that takes
// over gets the place of the one it replaces: maximised when that one was,
// otherwise its width, height, left and top.

class QWidget;

namespace zem {

// Gives `to` the geometry of `from` (maximised state, or width, height, left
// and top, in this order). Neither window is shown or hidden here.
void HandOverGeometry(const QWidget& from, QWidget& to);

// Hides `from`, hands its geometry to `to` and shows `to` in its place.
void ShowInPlaceOf(QWidget& from, QWidget& to);

} // namespace zem
