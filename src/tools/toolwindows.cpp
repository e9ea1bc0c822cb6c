/*
 * Registers the factories of the two tool windows under their names, and opens either window by
 * name, centred on the screen, with the calling window as its opener.
 */
#include "toolwindows.h"

#include "shared/windowregistry.h"
#include "tools/abbotwindow.h"
#include "tools/predicwindow.h"


#include <QWidget>

namespace zem {

namespace {

void showTool(const QString& name, QWidget* opener)
{
    // Registration runs once, on the first opening, so both factories are in place before any
    // look-up by name.
    static bool registered = false;
    if (!registered) {
        registerToolWindows();
        registered = true;
    }
    QWidget* tool = window(name);
    // A name that yields no window ends the call without opening anything.
    if (!tool)
        return;
    if (tool->isVisible())
        opener = nullptr; // open already: its lock stands
    openToolWindow(tool, opener, OpenAt::ScreenCentreEachTime);
}

} // namespace

void registerToolWindows()
{
    registerWindowFactory(QStringLiteral("Abbot"), [] { return new tools::AbbotWindow(); });
    registerWindowFactory(QStringLiteral("predicform"), [] { return new tools::PredicWindow(); });
}

void showReductionWindow(QWidget* opener) { showTool(QStringLiteral("Abbot"), opener); }

void showExtrapolationWindow(QWidget* opener) { showTool(QStringLiteral("predicform"), opener); }

} // namespace zem
