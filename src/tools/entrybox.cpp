#include "entrybox.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace zem::tools {

EntryBox::EntryBox(QWidget* parent)
    : QLineEdit(parent)
{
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

QChar typedCharacter(const QKeyEvent* event)
{
    const int key = event->key();
    // Tab and Shift+Tab move the focus: no character, whatever text the
    // platform gives them.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return QChar();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QChar(13);
    if (key == Qt::Key_Backspace)
        return QChar(8);
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    const QString text = event->text();
    if (text.isEmpty())
        return QChar();
    const QChar c = text.at(0);
    if (c == QChar(0x7f) || c == QChar(0x1b) || c == QLatin1Char('\t'))
        return QChar();
    return c;
}

void EntryBox::keyPressEvent(QKeyEvent* event)
{
    if (onKeyDown && onKeyDown(event))
        return;
    const QChar c = typedCharacter(event);
    if (c.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool keep = onKeyPress ? onKeyPress(c) : true;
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
