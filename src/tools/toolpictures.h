#pragma once
// The pictures of the tool windows, drawn by the program itself.

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace zem::tools {

QPixmap copyTablePicture();  // two sheets of a table, one over the other
QPixmap eraseAllPicture();   // an eraser over a ruled sheet
QPixmap linkPointerPicture(); // 32 x 32 pointing hand, the links' mouse pointer
QPoint linkPointerHotSpot();  // the tip of the pointing finger
QIcon reductionWindowIcon();
// The fonts the tool windows are laid out for: a small sans serif for
// labels and boxes, a Times-like serif for captions and formulas.
QFont classicSansFont(double points = 8.25);
QFont classicSerifFont(double points, bool bold = false);
QIcon extrapolationWindowIcon();

} // namespace zem::tools
