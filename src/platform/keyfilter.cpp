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
        , m_editStart(editStart(box))
    {
        // The box's text and caret as they stand once a change is done: a
        // change that another handler of the same change makes in turn is
        // not undone by the first change's late news. A move of the caret
        // or the selection counts while the text stays: the box may report
        // the caret of an edit before it judges the edit.
        connect(box, &QLineEdit::textChanged, this, [this] {
            m_before = m_box->text();
            m_editStart = editStart(m_box);
        });
        const auto moved = [this] {
            if (m_box->text() == m_before)
                m_editStart = editStart(m_box);
        };
        connect(box, &QLineEdit::cursorPositionChanged, this, moved);
        connect(box, &QLineEdit::selectionChanged, this, moved);
    }

    bool drops(QChar typed) const { return numberKeyDropped(typed, m_allowed); }

    State validate(QString& input, int& pos) const override
    {
        if (!m_box->isModified())
            return Acceptable;
        // What the edit brought in: the text between the part before the
        // place it began (the caret, or the start of the selection it
        // replaced) and the part after the caret, where an insertion ends,
        // both as they were.
        const qsizetype caret = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype shorter = std::min(input.size(), m_before.size());
        qsizetype sameEnd = 0;
        while (sameEnd < std::min(shorter, input.size() - caret)
               && input.at(input.size() - 1 - sameEnd) == m_before.at(m_before.size() - 1 - sameEnd))
            ++sameEnd;
        qsizetype same = 0;
        while (same < std::min(shorter - sameEnd, m_editStart) && input.at(same) == m_before.at(same))
            ++same;
        const QStringView added = QStringView(input).mid(same, input.size() - same - sameEnd);
        // Blanks, tabs and line breaks around it are dropped before it is
        // judged: a number copied from a spreadsheet cell comes as "2.5\r\n".
        qsizetype first = 0;
        while (first < added.size() && added.at(first).isSpace())
            ++first;
        qsizetype end = added.size();
        while (end > first && added.at(end - 1).isSpace())
            --end;
        const QStringView kept = added.mid(first, end - first);
        for (const QChar c : kept)
            if (c.category() == QChar::Other_Control || drops(c))
                return Invalid; // the edit is undone
        if (kept.size() == added.size())
            return Acceptable;
        // Nothing but blanks: nothing a key would type, so nothing changes.
        if (kept.isEmpty())
            return Invalid;
        // A box that holds only so many characters cuts an insertion to its
        // room before it is judged, and where the edit fills the box, what
        // followed is unknown: blanks before the number may have taken the
        // room of its last digits, and a blank or a tab after it may have
        // stood before more characters. Only line breaks after it (a copied
        // cell ends with one) are dropped there.
        if (m_box->maxLength() <= input.size()) {
            if (first > 0)
                return Invalid;
            for (const QChar c : added.mid(end))
                if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                    return Invalid;
        }
        // The box takes the text as given back here, as a text set anew
        // (its record of edits starts afresh, so the paste has no undo).
        input = input.left(same) + kept + input.right(sameEnd);
        pos = static_cast<int>(same + kept.size());
        return Acceptable;
    }

private:
    static qsizetype editStart(const QLineEdit* box)
    {
        return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    }

    QLineEdit* m_box;
    QString m_allowed;
    QString m_before;      // the text before the change being judged
    qsizetype m_editStart; // where the change began: the caret, or the start of the selection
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
