#include "keyfilter.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace zem {

namespace {
constexpr QChar ctrl(char letter) { return QChar(letter - 'A' + 1); }

// The filter of one number box: its further characters, which judge its
// typed keys, and the check of each change of its text by the characters
// the change brings in. The box's own record of edits tells the user's
// insertions (typed, pasted, dropped, composed: the box is modified) from
// the program's writes (which start the record afresh), and only the
// former are judged; the characters already there (a program's "1E+20")
// are never held against an edit.
class NumberBoxFilter final : public QValidator {
public:
    NumberBoxFilter(QLineEdit* box, QStringView allowed)
        : QValidator(box)
        , m_box(box)
        , m_allowed(allowed.toString())
        , m_before(box->text())
    {
        // The box's text as it stands once the change is done: a change
        // that another handler of the same change makes in turn is not
        // undone by the first change's late news.
        connect(box, &QLineEdit::textChanged, this, [this] { m_before = m_box->text(); });
    }

    bool drops(QChar typed) const { return numberKeyDropped(typed, m_allowed); }

    State validate(QString& input, int&) const override
    {
        if (!m_box->isModified())
            return Acceptable;
        qsizetype same = 0;
        const qsizetype shorter = std::min(input.size(), m_before.size());
        while (same < shorter && input.at(same) == m_before.at(same))
            ++same;
        qsizetype sameEnd = 0;
        while (sameEnd < shorter - same
               && input.at(input.size() - 1 - sameEnd) == m_before.at(m_before.size() - 1 - sameEnd))
            ++sameEnd;
        const QStringView added = QStringView(input).mid(same, input.size() - same - sameEnd);
        for (const QChar c : added)
            if (c.category() == QChar::Other_Control || drops(c))
                return Invalid; // the edit is undone
        return Acceptable;
    }

private:
    QLineEdit* m_box;
    QString m_allowed;
    QString m_before; // the text before the change being judged
};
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

void installNumberKeyFilter(QLineEdit* box, QStringView allowed)
{
    Q_ASSERT(box && !box->validator());
    if (box && !box->validator())
        box->setValidator(new NumberBoxFilter(box, allowed));
}

bool numberKeyDropped(const QLineEdit* box, QChar typed)
{
    const auto* filter = box ? dynamic_cast<const NumberBoxFilter*>(box->validator()) : nullptr;
    Q_ASSERT(filter);
    return filter ? filter->drops(typed) : numberKeyDropped(typed, QStringView());
}

} // namespace zem
