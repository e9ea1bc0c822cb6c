#include "keyfilter.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace zem {

namespace {
constexpr QChar ctrl(char letter) { return QChar(letter - 'A' + 1); }
} // namespace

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
    // The platform's other keys for the same edits (Shift+Insert pastes)
    // type what their Ctrl letter types.
    static const struct {
        QKeySequence::StandardKey edit;
        char letter;
    } edits[] = {{QKeySequence::Paste, 'V'}, {QKeySequence::Cut, 'X'},  {QKeySequence::Copy, 'C'},
                 {QKeySequence::Undo, 'Z'},  {QKeySequence::Redo, 'Y'}, {QKeySequence::SelectAll, 'A'}};
    for (const auto& e : edits)
        if (event->matches(e.edit))
            return ctrl(e.letter);
    const QString text = event->text();
    if (text.isEmpty())
        return QChar();
    const QChar c = text.at(0);
    if (c == QChar(0x7f) || c == QChar(0x1b) || c == QLatin1Char('\t'))
        return QChar();
    return c;
}

bool numberKeyDropped(QChar typed, QStringView allowed)
{
    if (typed.isNull())
        return false;
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9'))
        return false;
    return !allowed.contains(typed);
}

} // namespace zem
