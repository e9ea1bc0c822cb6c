#pragma once
// The frames the window manager draws around the program's windows.

#include <QString>

class QWidget;

namespace zem {

// A dialog with a fixed border: no minimise or maximise button is asked
// for (a dialog window with the fixed-size hint and neither button hint).
bool isFixedDialog(const QWidget* window);

// Asks the window manager, before the window is mapped, for a frame without
// minimise and maximise buttons. Most window managers already leave them
// off a fixed dialog as its Motif hints ask; Openbox draws them on every
// dialog and leaves them off toolbar-type windows only, so there the window
// is declared a toolbar first and a dialog second, and is activated once
// shown (Openbox does not give such a window the focus by itself).
// Nothing happens on other platforms or window managers.
void frameWithoutSizeButtons(QWidget* window);

// A width in pixels at which a window's frame shows `title` whole beside its
// icon and buttons (the window manager's title font is taken as a bold one,
// a quarter larger than the program's).
int widthForTitle(const QString& title);

} // namespace zem
