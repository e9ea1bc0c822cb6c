#pragma once
// The numeric entry box of the tool windows: selects its whole text when it
// gets the focus, hands arrow and Enter keys to its window before they act,
// filters typed characters with the number boxes' key filter (which also
// keeps out any pasted, dropped or composed text its keys would refuse),
// and reports when the focus leaves it for another control of the program
// (not when a popup opens or the program loses focus).

#include <QLineEdit>
#include <functional>

namespace zem::tools {

class EntryBox : public QLineEdit {
    Q_OBJECT
public:
    // A box that takes the digits and the further characters `keys`
    // (Backspace is "\b", Enter "\r").
    EntryBox(QStringView keys, QWidget* parent);

    // Where a selection starts, or the caret when nothing is selected.
    int selStart() const;
    bool caretAtStart() const { return selStart() == 0; }
    bool caretAtEnd() const { return selStart() == text().size(); }

    // Key down, before the key acts: return true when the key was used.
    std::function<bool(QKeyEvent*)> onKeyDown;
    // A typed character (zem::typedCharacter: Backspace is 8, Enter 13, a
    // Ctrl shortcut its control character) and whether the box's key filter
    // refuses it: return true to let it act on the text; Enter never
    // reaches the text. Without a handler, what the filter lets through
    // acts.
    std::function<bool(QChar typed, bool refused)> onKeyPress;
    // The focus has moved to another control of the program.
    std::function<void()> onLeft;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Moves the focus to a control the way a key does (the control then selects
// its text as usual).
void moveFocus(QWidget* target);

} // namespace zem::tools
