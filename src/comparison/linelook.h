#pragma once
// How a compared line is drawn: its pen, and its colour and style as the
// comparison's graph record keeps them (LineColors and LineStyles, line k
// at entry k - 1).

#include <QColor>
#include <QPen>

namespace zem {

// A one-dot (cosmetic) pen of a colour and a line style (0 to 4).
QPen linePen(const QColor& color, int lineStyle);

// The stored colour and style of line k (k = 1..N); a line without an entry
// is black and solid.
QColor storedLineColor(int k);
int storedLineStyle(int k);
void storeLineLook(int k, const QColor& color, int style);

} // namespace zem
