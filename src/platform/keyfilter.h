#pragma once
// The one key filter of the boxes that take typed numbers. A box lets
// through the digits and its own further characters (Backspace is "\b",
// Enter "\r"); every other typed character is dropped (silently, unless
// the box answers a refused key with a message of its own), and no text
// with such a character gets into the box by any other way either.
// Ctrl shortcuts are typed characters too (Ctrl+V types ^V, whether the
// keyboard delivers the control character or the letter, and so do the
// platform's other paste, cut, copy, undo and select-all keys), so they are
// dropped and nothing reaches a box behind its filter's back. Keys that type
// nothing (Tab and Shift+Tab, the arrows, Home, End, Delete, Escape) are
// never the filter's business: they keep moving the focus and the caret.

#include <QChar>
#include <QStringView>

class QKeyEvent;
class QLineEdit;

namespace zem {

// The character a key types, as the filter sees it: printable characters,
// Backspace (8), Enter (13) and the control characters of Ctrl+letter
// shortcuts (Ctrl+A is 1 ... Ctrl+Z is 26); a null QChar for keys that type
// nothing.
QChar typedCharacter(const QKeyEvent* event);

// The rule of the filter: true when a box whose further characters are
// `allowed` drops the typed character `typed`; a null character (a key that
// types nothing) is never dropped. A box gets the rule through the filter
// it installs (below), never on its own.
bool numberKeyDropped(QChar typed, QStringView allowed);

// Gives `box` the number boxes' filter, with the digits and its further
// characters `allowed`. The filter has two halves that go together:
// - the box's key handling asks it which typed keys to drop
//   (numberKeyDropped(box, ...) below), and keeps its own answer to a
//   refused key (a message where the box gives one);
// - it keeps out of the box every text its keys would refuse, however the
//   text comes: pasted from the box's context menu or by a middle click,
//   dropped on it, or committed by an input method. Blanks, tabs and line
//   breaks around such a text are dropped first (a number copied from a
//   spreadsheet cell comes with a line break); the rest is taken only when
//   it is not empty and each of its characters is one the keys let through
//   (the digits and the printable characters of `allowed`), and otherwise
//   refused whole and silently: the box keeps what it held. A box that
//   holds only so many characters cuts a text to its room before the
//   filter sees it; where the cut text fills the box, only line breaks
//   after the number are dropped, and blanks before it (which may have
//   taken the room of its last digits) or after it (which may have stood
//   before more characters) refuse it.
// What the program itself writes into the box (a normalised number such as
// "1E+20") is never refused, nor held against the user's next key. The box
// must not have a validator of its own.
void installNumberKeyFilter(QLineEdit* box, QStringView allowed);

// True when the filter installed on `box` drops the typed character or the
// key. A box without the filter (a fault of the program) takes the digits
// only.
bool numberKeyDropped(const QLineEdit* box, QChar typed);
inline bool numberKeyDropped(const QLineEdit* box, const QKeyEvent* event)
{
    return numberKeyDropped(box, typedCharacter(event));
}

} // namespace zem
