#pragma once
// What holds for every window of the program, set once when it starts: the
// program's fonts and the keyboard rules of its command buttons.

#include <QFont>

class QApplication;

namespace zem {

// The faces the twip layouts were drawn for, as metric-compatible fonts:
// Liberation Sans for the sans-serif texts, Liberation Serif for the serif
// ones (Debian's fonts-liberation2).
QFont programSansFont(double points, bool bold = false);
QFont programSerifFont(double points, bool bold = false);

// The program's default font: the small sans-serif dialog font, 8.25 points.
inline constexpr double kDialogFontPoints = 8.25;

// Sets the application's default font and installs the keyboard rule: a
// focused command button (push button or tool button) is pressed by Enter
// as well as by Space, in every window.
void applyDesktopConventions(QApplication& app);

} // namespace zem
