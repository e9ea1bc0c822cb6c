// The one key filter of the boxes that take typed numbers: typed characters
// outside a box's set are dropped, Ctrl shortcuts among them however the
// keyboard delivers them, and keys that move the focus or the caret are
// never touched.

#include "platform/keyfilter.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool dropped; // by a box that takes the digits, Backspace, Enter and "."
};

TEST(NumberKeyFilter, DropsWhatABoxDoesNotTakeAndNeverTheNavigationKeys)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Key keys[] = {
        {"7", Qt::Key_7, none, u"7"_s, false},
        {".", Qt::Key_Period, none, u"."_s, false},
        {"Backspace", Qt::Key_Backspace, none, u"\b"_s, false},
        {"Enter", Qt::Key_Return, none, u"\r"_s, false},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, false},
        {"a", Qt::Key_A, none, u"a"_s, true},
        {",", Qt::Key_Comma, none, u","_s, true},
        {"-", Qt::Key_Minus, none, u"-"_s, true},
        {"Ctrl+V as ^V", Qt::Key_V, ctrl, QString(QChar(0x16)), true},
        {"Ctrl+V as v", Qt::Key_V, ctrl, u"v"_s, true},
        {"Ctrl+A as ^A", Qt::Key_A, ctrl, QString(QChar(0x01)), true},
        {"Ctrl+C as c", Qt::Key_C, ctrl, u"c"_s, true},
        {"Ctrl+X as ^X", Qt::Key_X, ctrl, QString(QChar(0x18)), true},
        {"Ctrl+Z as z", Qt::Key_Z, ctrl, u"z"_s, true},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, QString(), true},
        {"Tab", Qt::Key_Tab, none, u"\t"_s, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, u"\t"_s, false},
        {"Escape", Qt::Key_Escape, none, QString(QChar(0x1b)), false},
        {"Delete", Qt::Key_Delete, none, QString(QChar(0x7f)), false},
        {"Left", Qt::Key_Left, none, QString(), false},
        {"Right", Qt::Key_Right, none, QString(), false},
        {"Home", Qt::Key_Home, none, QString(), false},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, QString(), false},
    };
    for (const Key& k : keys) {
        const QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, k.text);
        EXPECT_EQ(zem::numberKeyDropped(&event, u"\b\r."), k.dropped) << k.name;
    }
    // A box's own set: Enter is dropped where the box does not take it, and
    // a character of the set passes.
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    EXPECT_TRUE(zem::numberKeyDropped(&enter, u"\b"));
    const QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, u"E"_s);
    EXPECT_FALSE(zem::numberKeyDropped(&e, u"\b\r,.Ee-"));
    EXPECT_TRUE(zem::numberKeyDropped(&e, u"\b\r."));
}

} // namespace
