#pragma once
// The one key filter of the boxes that take typed numbers. A box lets
// through the digits and its own further characters (Backspace is "\b",
// Enter "\r"); every other typed character is dropped without a message.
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

// True when a box whose further characters are `allowed` drops the typed
// character `typed`; a null character (a key that types nothing) is never
// dropped.
bool numberKeyDropped(QChar typed, QStringView allowed);
inline bool numberKeyDropped(const QKeyEvent* event, QStringView allowed)
{
    return numberKeyDropped(typedCharacter(event), allowed);
}

// Keeps out of a number box every text its keys would refuse, however the
// text comes: pasted from the box's context menu or by a middle click,
// dropped on it, or committed by an input method. A text inserted by the
// user is taken only when each of its characters is one the box's filter
// lets through with `allowed` (the digits and its printable further
// characters); any other is refused whole and the box keeps what it held.
// What the program itself writes into the box (a normalised number such as
// "1E+20") is never refused. The box must not have a validator of its own.
void keepRefusedTextOut(QLineEdit* box, QStringView allowed);

} // namespace zem
