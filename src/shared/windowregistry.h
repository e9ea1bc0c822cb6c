#pragma once
// Windows are created on first use and looked up by their role name
// ("main", "probit", "OutPut", "FileOptions", "Abbot", "predicform", ...).
// The application registers how each is made; whoever needs a window asks
// for it here, so windows of different parts of the program need not know
// one another's classes.

#include <QString>
#include <QWidget>
#include <functional>

namespace zem {

using WindowFactory = std::function<QWidget*()>;

void registerWindowFactory(const QString& name, WindowFactory factory);
// The window of that name, created (hidden) if it does not exist yet and a
// factory is known; nullptr otherwise.
QWidget* window(const QString& name);
// The window if it exists, without creating it.
QWidget* existingWindow(const QString& name);
// Forgets the window of that name (it is being destroyed); the next
// window(name) makes a fresh one.
void forgetWindow(const QString& name);
// Forgets every window and factory (tests).
void resetWindowRegistry();

// The program's own modality: a tool window keeps its opener disabled while
// it is open and enables it again when it closes, however it is closed:
// when its own code hides or closes it, or it is destroyed. A minimise or a
// restore of either window leaves the lock as it is. The tool window stays
// above the opener's shown window (keepAboveOwner), and the opener's window
// waits on it (platform/waiting.h): a click or a key in it, or its
// activation (the window manager's task switcher), activates the tool
// window in its place, restored when it was minimised. A locked window
// takes nothing from its frame either: a close request (close box, Alt+F4,
// window menu) ends nothing, and it keeps its state and place (a maximise,
// an un-maximise or a full screen is undone); the tool window takes the
// activation instead. A window locked twice stays locked until both tool
// windows have closed. When the last lock on a window ends, the control that
// had the keyboard in it before the first began has it again: call this
// while the opener is still enabled, it greys the opener itself. It does
// not place the tool window (openToolWindow does).
void ownerLock(QWidget* tool, QWidget* opener);

// Where a tool window opens: centred over the window of its opener or on
// the screen, the first time (a window the user has moved since stays where
// he put it) or at each opening.
enum class OpenAt { OverOpener, OverOpenerEachTime, ScreenCentre, ScreenCentreEachTime };

// The one way a tool window opens over its opener: the opener is greyed
// (ownerLock; none without an opener), the tool window placed as `at` says
// when it was not open, shown above the opener's window and activated.
void openToolWindow(QWidget* tool, QWidget* opener, OpenAt at = OpenAt::OverOpener);

// The window the user must answer before `w`: the open tool window that
// holds the lock on `w`'s window (and on, when that one is locked in turn);
// `w`'s own window when it is not locked; nullptr for nullptr.
QWidget* lockHolder(QWidget* w);

} // namespace zem
