#pragma once
// The frames the window manager draws around the program's windows.

#include <QString>

class QWidget;

namespace zem {

// A dialog with a fixed border: a dialog window with the fixed-size hint
// and neither a minimise nor a maximise button hint. These are Qt's
// standard flags; how the window manager frames such a window (which
// buttons it draws) is its own policy.
bool isFixedDialog(const QWidget* window);

// A width in pixels at which a window's frame shows `title` whole beside its
// icon and buttons (the window manager's title font is taken as a bold one,
// a quarter larger than the program's).
int widthForTitle(const QString& title);

} // namespace zem
