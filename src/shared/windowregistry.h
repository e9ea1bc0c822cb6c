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
// it is open and enables it again when it closes, however it is closed. The
// tool window stays above the opener's shown window (keepAboveOwner).
void ownerLock(QWidget* tool, QWidget* opener);

} // namespace zem
