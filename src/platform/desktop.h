#pragma once
// What holds for every window of the program, set once when it starts: the
// program's fonts, the keyboard rules of its command buttons and the focus
// they show; and what holds for every dialog: it stays above the window
// that opened it, Escape cancels it and Enter presses its default button.

#include <QFont>

class QAbstractButton;
class QApplication;
class QWidget;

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
// as well as by Space, in every window. A button, check box or option
// button that has the focus always shows it, however the focus came there.
void applyDesktopConventions(QApplication& app);

// The shown window a dialog asked for by `opener` belongs to: the opener's
// own window while it is shown, otherwise the program's active window, or
// else any shown window of the program. nullptr when none is shown.
QWidget* visibleOwner(QWidget* opener);

// Makes the top-level window `dialog` a transient of the shown window that
// `opener` stands in (see visibleOwner), so the window manager keeps it
// above that window. (Window managers keep only windows of a dialog type
// above their owner: owned windows are made with Qt::Dialog.) A dialog that
// is about to be shown and has no place of its own yet (it was never moved)
// opens centred over that window (centreOverOwner, platform/placement.h).
// Call it before each showing.
void keepAboveOwner(QWidget* dialog, QWidget* opener);

// Gives the activation, and with it the keyboard, to the window `window` is
// in (when it is shown and not minimised), after a window of the program
// closed or a greyed window was activated. The window manager makes its own
// choice when it sees a window go (often the greyed window under a dialog),
// which may come after the program's request: the activation is asked again
// once it has settled, unless the user has gone on to another usable window
// of the program by then.
void returnActivationTo(QWidget* window);

// The keys of a dialog: Enter presses `defaultButton` (drawn as the
// default) unless the focused control uses Enter itself (a focused button,
// a box with its own Enter); Escape presses `cancelButton`. Either may be
// nullptr.
void installDialogKeys(QWidget* dialog, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

} // namespace zem
