#pragma once
// The pictures of the tool windows, drawn by the program itself.

#include <QIcon>
#include <QPixmap>

namespace zem::tools {

QPixmap copyTablePicture();  // two sheets of a table, one over the other
QPixmap eraseAllPicture();   // an eraser over a ruled sheet
QPixmap linkPointerPicture(); // 32 x 32 pointing hand, the links' mouse pointer
QPoint linkPointerHotSpot();  // the tip of the pointing finger
QIcon reductionWindowIcon();
QIcon extrapolationWindowIcon();

} // namespace zem::tools
