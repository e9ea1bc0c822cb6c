/*
 * Records, for each top-level window, the widget that last gained focus there, fed by the
 * application's focusChanged signal, and picks the control to refocus from that record and the
 * window's own focus widget. startKeyboardMemory creates the single record once a QApplication
 * exists; until then only the focus widget counts.
 */
#include "keyboard.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace zem {

namespace {

// The control that last had the keyboard in each window of the program.
class KeyboardMemory final : public QObject {
public:
    explicit KeyboardMemory(QApplication& app)
        : QObject(&app)
    {
        connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { note(now); });
    }

    static KeyboardMemory*& instance()
    {
        static KeyboardMemory* memory = nullptr;
        return memory;
    }

    QWidget* last(const QWidget* window) const { return m_last.value(window); }

private:
    void note(QWidget* now)
    {
        if (!now)
            return;
        QWidget* top = now->window();
        // One destroyed connection per window, made the first time it is seen, removes its entry
        // when the window goes.
        if (!m_last.contains(top))
            connect(top, &QObject::destroyed, this, [this, top] { m_last.remove(top); });
        m_last.insert(top, now);
    }

    QHash<const QWidget*, QPointer<QWidget>> m_last;
};

bool canHaveKeyboard(const QWidget* control, const QWidget* top)
{
    return control && control->window() == top && control->focusPolicy() != Qt::NoFocus
        && control->isVisibleTo(top) && control->isEnabledTo(top);
}

} // namespace

void startKeyboardMemory()
{
    if (!KeyboardMemory::instance() && qApp)
        KeyboardMemory::instance() = new KeyboardMemory(*qApp);
}

QWidget* keyboardControl(QWidget* window)
{
    if (!window)
        return nullptr;
    QWidget* top = window->window();
    // The window's current focus widget wins; the remembered one is only a fallback.
    if (QWidget* focused = top->focusWidget(); canHaveKeyboard(focused, top))
        return focused;
    const KeyboardMemory* memory = KeyboardMemory::instance();
    QWidget* last = memory ? memory->last(top) : nullptr;
    return canHaveKeyboard(last, top) ? last : nullptr;
}

void restoreKeyboard(QWidget* window)
{
    QWidget* control = keyboardControl(window);
    // A window whose focus widget differs is given this control; an active window already pointing
    // at it, without the application's focus, gets it back.
    if (control && control != control->window()->focusWidget())
        control->setFocus(Qt::OtherFocusReason);
    else if (control && control->window()->isActiveWindow() && QApplication::focusWidget() != control)
        control->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zem
