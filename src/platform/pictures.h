#pragma once
// Pictures drawn by the program that several windows share.

#include <QPixmap>

namespace zem {

// A green arrow pointing left (the "back" buttons), size × size pixels on a
// transparent ground; the outline is `outlineWidth` pixels wide.
QPixmap backArrowPixmap(int size, double outlineWidth);

} // namespace zem
