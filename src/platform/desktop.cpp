#include "desktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace zem {

namespace {

QFont face(const QString& family, const QString& fallback, QFont::StyleHint hint, double points, bool bold)
{
    QFont f;
    f.setFamilies({family, fallback});
    f.setStyleHint(hint);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Enter on a focused command button presses it, as Space does. (Qt presses
// a push button on Enter only inside a dialog, and a tool button never.)
class ButtonKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

QFont programSansFont(double points, bool bold)
{
    return face(QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QFont::SansSerif, points, bold);
}

QFont programSerifFont(double points, bool bold)
{
    return face(QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QFont::Serif, points, bold);
}

void applyDesktopConventions(QApplication& app)
{
    QApplication::setFont(programSansFont(kDialogFontPoints));
    static ButtonKeys* keys = nullptr;
    if (!keys) {
        keys = new ButtonKeys(&app);
        app.installEventFilter(keys);
    }
}

} // namespace zem
