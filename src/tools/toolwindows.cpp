#include "toolwindows.h"

#include "shared/windowregistry.h"
#include "tools/abbotwindow.h"
#include "tools/predicwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zem {

namespace {

void centreOnScreen(QWidget* w)
{
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = w->frameGeometry();
    frame.moveCenter(area.center());
    w->move(frame.topLeft());
}

void showTool(const QString& name, QWidget* opener)
{
    static bool registered = false;
    if (!registered) {
        registerToolWindows();
        registered = true;
    }
    QWidget* tool = window(name);
    if (!tool)
        return;
    if (!tool->isVisible()) {
        ownerLock(tool, opener);
        centreOnScreen(tool);
    }
    tool->show();
    tool->raise();
    tool->activateWindow();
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
