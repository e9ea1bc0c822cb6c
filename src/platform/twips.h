#pragma once
// Window layouts are given in twips (1440 to the logical inch); this is the
// one place where they become pixels.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zem {

// Logical dots per inch used for the conversion: the primary screen's when a
// GUI application runs, otherwise 96. Tests may fix it.
double logicalDpi();
void setLogicalDpiForTesting(double dpi); // 0 returns to the screen's value

int twipsToPixels(double twips);
double pixelsToTwips(double pixels);
QRect twipsRect(double left, double top, double width, double height);
QSize twipsSize(double width, double height);
QPoint twipsPoint(double left, double top);

} // namespace zem
