#pragma once
// The colours and line styles of the comparison's lines: the 16-colour
// palette, the five line styles, and the colour and style each row of the
// comparison gets by default. Everything that draws a comparison line takes
// its colour and pen style from here.

#include <QColor>
#include <Qt>

namespace zem {

// Palette entry i (0..15): black, blue, green, cyan, red, magenta, olive,
// light grey, grey, light blue, light green, light cyan, light red, light
// magenta, light yellow, white. An index outside 0..15 gives black.
QColor PaletteColor(int i);

// Line style s (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot) as a pen
// style; any other value is solid.
Qt::PenStyle lineStylePen(int style);
constexpr int kLineStyleCount = 5;

// The default colour and style of the line in row k (k from 1): colours run
// through palette entries 8, 9, ..., 13, 0, 1, ..., 7 and start again;
// styles through 0..4.
QColor defaultLineColor(int k);
int defaultLineStyle(int k);

} // namespace zem
