/*
 * Implements the numeric entry box. Focus-in selects all text. Focus-out calls onLeft only when
 * the focus moves within a visible window. Keys go to onKeyDown first, then through the key filter
 * and onKeyPress, before QLineEdit sees them.
 */
#include "entrybox.h"

#include "platform/keyfilter.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace zem::tools {

EntryBox::EntryBox(QStringView keys, QWidget* parent)
    : QLineEdit(parent)
{
    installNumberKeyFilter(this, keys);
}

int EntryBox::selStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void EntryBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

void EntryBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Window activation, popup and menu-bar focus changes do not count as leaving, so onLeft stays
    // silent.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    if (!window()->isVisible())
        return;
    if (onLeft)
        onLeft();
}

void EntryBox::keyPressEvent(QKeyEvent* event)
{
    if (onKeyDown && onKeyDown(event))
        return;
    const QChar c = typedCharacter(event);
    // Keys without a typed character, such as arrows or Delete, skip the filter and go straight to
    // QLineEdit.
    if (c.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool refused = numberKeyDropped(this, c);
    const bool keep = onKeyPress ? onKeyPress(c, refused) : !refused;
    // Enter is swallowed even when kept, so the base class never acts on it.
    if (!keep || c == QChar(13))
        return;
    QLineEdit::keyPressEvent(event);
}

void moveFocus(QWidget* target)
{
    if (target && target->isEnabled() && target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace zem::tools
