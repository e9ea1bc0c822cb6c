#pragma once
// What holds for every window of the program, set once when it starts: the
// program's fonts, the keyboard rules of its command buttons and the focus
// they show; and what holds for every dialog: it stays above the window
// that opened it, Escape cancels it and Enter presses its default button.

#include <QFont>

class QAbstractButton;
class QApplication;
class QObject;
class QWidget;
class QWindow;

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
// Every window remembers where its keyboard was (platform/keyboard.h), the
// activation goes back to a usable window (platform/activation.h), and
// a window that waits on another passes what reaches it to that one
// (platform/waiting.h).
void applyDesktopConventions(QApplication& app);

// The shown window a dialog asked for by `opener` belongs to: the opener's
// own window while it is shown, otherwise the program's active window, or
// else any shown window of the program. nullptr when none is shown.
QWidget* visibleOwner(QWidget* opener);

// Makes the top-level window `dialog` a transient of the shown window that
// `opener` stands in (see visibleOwner), so the window manager keeps it
// above that window. (Window managers keep only windows of a dialog type
// above their owner: owned windows are made with Qt::Dialog.) Call it
// before each showing.
void keepAboveOwner(QWidget* dialog, QWidget* opener);

// The program's top-level window whose native window is `handle`, if any.
QWidget* programWindowOf(const QWindow* handle);

// The program's window that the top-level window `window` is kept above
// (see keepAboveOwner), if any.
QWidget* keptAbove(const QWidget* window);

// The keys of a dialog: Enter presses `defaultButton` (drawn as the
// default) unless the focused control uses Enter itself (a focused button,
// a box with its own Enter); Escape presses `cancelButton`. Either may be
// nullptr.
void installDialogKeys(QWidget* dialog, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

} // namespace zem
