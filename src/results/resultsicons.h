#pragma once
// The pictures of the results window, drawn by the program itself: the
// toolbar icons, the column-width button, the chi-square symbol and the two
// rotated axis titles.

#include <QIcon>
#include <QPixmap>

namespace zem {

QIcon backIcon();
QIcon printIcon();
QIcon copyTablesIcon();
QIcon copyGraphIcon();
QIcon saveIcon();
QIcon helpIcon();
QPixmap autoSizeColumnsPixmap(int size);
QPixmap chiSquarePixmap(int height);
// A title written bottom to top on a transparent picture of the given size.
QPixmap verticalTitlePixmap(const QString& title, int width, int height, int pointSize);

} // namespace zem
