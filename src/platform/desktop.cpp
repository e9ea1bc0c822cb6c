#include "desktop.h"

#include "activation.h"
#include "keyboard.h"
#include "waiting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <QWindow>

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

// The desktop style draws a button's focus only once the keyboard has moved
// the focus in its window; a button that the program gives the focus (after
// Enter in a box, say) would hold it unseen. Here the focus of a button, a
// check box or an option button is always drawn.
class FocusShownStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (!withFocusShown(option, [&](const QStyleOption* shown) {
                QProxyStyle::drawPrimitive(element, shown, painter, widget);
            }))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (!withFocusShown(option, [&](const QStyleOption* shown) {
                QProxyStyle::drawControl(element, shown, painter, widget);
            }))
            QProxyStyle::drawControl(element, option, painter, widget);
        // Some desktop styles show a focused push button only by the outline
        // they give the default button too, so the default button would look
        // the same with the keyboard as without it: a focused push button
        // also has its focus rectangle.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element == CE_PushButton && button && (button->state & State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*button);
            focus.state |= State_KeyboardFocusChange;
            focus.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
            QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (!withFocusShown(option, [&](const QStyleOption* shown) {
                QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(shown), painter,
                                                widget);
            }))
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    template <typename Option, typename Draw>
    static bool redrawAs(const QStyleOption* option, const Draw& draw)
    {
        const auto* typed = qstyleoption_cast<const Option*>(option);
        if (!typed)
            return false;
        Option shown(*typed);
        shown.state |= State_KeyboardFocusChange;
        draw(&shown);
        return true;
    }
    // Draws with the focus shown when the option is a focused button's (or
    // its focus rectangle); false when it is not, and nothing was drawn.
    template <typename Draw>
    static bool withFocusShown(const QStyleOption* option, const Draw& draw)
    {
        if (!option || !(option->state & State_HasFocus) || (option->state & State_KeyboardFocusChange))
            return false;
        return redrawAs<QStyleOptionButton>(option, draw) || redrawAs<QStyleOptionToolButton>(option, draw)
            || redrawAs<QStyleOptionFocusRect>(option, draw);
    }
};

bool isEnterKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & ~Qt::KeypadModifier);
}

// Enter and Escape that no control of the dialog took for itself.
class DialogKeys final : public QObject {
public:
    DialogKeys(QWidget* dialog, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
        : QObject(dialog)
        , m_default(defaultButton)
        , m_cancel(cancelButton)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QAbstractButton* button = nullptr;
        if (isEnterKey(key))
            button = m_default;
        else if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            button = m_cancel;
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_default;
    QPointer<QAbstractButton> m_cancel;
};

bool isProgramWindow(const QWidget* w)
{
    return w && w->isWindow() && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup
        && w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen
        && w->windowType() != Qt::Desktop;
}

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
    if (!dynamic_cast<FocusShownStyle*>(QApplication::style()))
        QApplication::setStyle(new FocusShownStyle(QApplication::style()->name()));
    static ButtonKeys* keys = nullptr;
    if (!keys) {
        keys = new ButtonKeys(&app);
        app.installEventFilter(keys);
    }
    startKeyboardMemory();
    startActivationRules();
    startWaitingWindows();
}

QWidget* visibleOwner(QWidget* opener)
{
    if (opener && isProgramWindow(opener->window()))
        return opener->window();
    if (QWidget* active = QApplication::activeWindow(); isProgramWindow(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isProgramWindow(w) && w->isEnabled())
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isProgramWindow(w))
            return w;
    return nullptr;
}

QWidget* programWindowOf(const QWindow* handle)
{
    if (!handle)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == handle)
            return w;
    return nullptr;
}

QWidget* keptAbove(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle ? programWindowOf(handle->transientParent()) : nullptr;
}

void keepAboveOwner(QWidget* dialog, QWidget* opener)
{
    if (!dialog || !dialog->isWindow())
        return;
    QWidget* owner = visibleOwner(opener);
    if (!owner || owner == dialog)
        return;
    owner->winId();
    dialog->winId();
    if (dialog->windowHandle() && owner->windowHandle())
        dialog->windowHandle()->setTransientParent(owner->windowHandle());
}

void installDialogKeys(QWidget* dialog, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
{
    if (!dialog)
        return;
    if (auto* push = qobject_cast<QPushButton*>(defaultButton))
        push->setDefault(true);
    dialog->installEventFilter(new DialogKeys(dialog, defaultButton, cancelButton));
}

} // namespace zem
