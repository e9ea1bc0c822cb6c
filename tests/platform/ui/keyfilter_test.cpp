// The one key filter of the boxes that take typed numbers: typed characters
// outside a box's set are dropped, Ctrl shortcuts among them however the
// keyboard delivers them, and keys that move the focus or the caret are
// never touched.

#include "platform/keyfilter.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <functional>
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
    QLineEdit box;
    zem::installNumberKeyFilter(&box, u"\b\r.");
    for (const Key& k : keys) {
        const QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, k.text);
        EXPECT_EQ(zem::numberKeyDropped(&box, &event), k.dropped) << k.name;
    }
    // Each box its own set: Enter is dropped where the box does not take
    // it, and a character of the set passes.
    QLineEdit counts, dose;
    zem::installNumberKeyFilter(&counts, u"\b");
    zem::installNumberKeyFilter(&dose, u"\b\r,.Ee-");
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    EXPECT_TRUE(zem::numberKeyDropped(&counts, &enter));
    const QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, u"E"_s);
    EXPECT_FALSE(zem::numberKeyDropped(&dose, &e));
    EXPECT_TRUE(zem::numberKeyDropped(&box, &e));
}

} // namespace

// The filter keeps out of its box what its keys would refuse by the routes
// that are no keys: a text committed by an input method or dropped on the
// box is taken whole or refused whole, once the blanks, tabs and line
// breaks around it are dropped (a number copied from a spreadsheet cell
// comes with a line break); what the program wrote stands.
TEST(NumberKeyFilter, KeepsOutWhatTheKeysWouldRefuseHoweverItComes)
{
    QLineEdit box;
    zem::installNumberKeyFilter(&box, u"\b\r.");
    box.setText(u"1E+20"_s); // the program's own text, with characters no key types
    box.show();
    box.setFocus();
    box.end(false);
    struct Route {
        const char* name;
        std::function<void(const QString&)> bring;
    };
    const Route routes[] = {
        {"input method",
         [&box](const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(&box, &commit);
         }},
        {"drop",
         [&box](const QString& text) {
             QMimeData data;
             data.setText(text);
             const QPoint at(box.width() - 2, box.height() / 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&box, &enter);
             QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&box, &move);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&box, &drop);
         }},
    };
    // Each text brought in at the end of the box's text, and what it adds
    // there (nothing when it is refused).
    const struct {
        QString brought;
        QString adds;
    } texts[] = {
        {u"5a"_s, {}},
        {u"-"_s, {}},
        {u"1\t2"_s, {}},
        {u"2 5"_s, {}},
        {u"1\r\n2\r\n"_s, {}},
        {u" -1\n"_s, {}},
        {u"5."_s, u"5."_s},
        {u"7\n"_s, u"7"_s},
        {u"7\r\n"_s, u"7"_s},
        {u" 2.5"_s, u"2.5"_s},
        {u"2.5 "_s, u"2.5"_s},
        {u"\t8\t"_s, u"8"_s},
        {u" \r\n"_s, {}},
    };
    for (const Route& r : routes) {
        for (const auto& t : texts) {
            box.end(false);
            const QString before = box.text();
            r.bring(t.brought);
            EXPECT_EQ(box.text(), before + t.adds) << r.name << " \"" << t.brought.toStdString() << "\"";
        }
    }
}

// A text that replaces the box's selection is judged whole, even where it
// begins as the selection did, and a text of blanks alone leaves the
// selection as it was. A box that holds only so many characters cuts the
// text to its room first: where it is then full, a number with a line break
// after it (a copied cell) is taken, and blanks that may have taken the
// room of its last digit, or stood before more characters, refuse it.
TEST(NumberKeyFilter, JudgesATextThatReplacesTheSelectionOrFillsTheBoxWhole)
{
    const struct {
        const char* what;
        QString before; // selected whole when the text comes
        int length;     // the characters the box holds
        QString brought;
        QString after;
    } cases[] = {
        {"over a selection", u"2"_s, 32767, u"2 5"_s, u"2"_s},
        {"over a selection", u"2"_s, 32767, u"\t25\r\n"_s, u"25"_s},
        {"over a selection", u"2"_s, 32767, u" \r\n"_s, u"2"_s},
        {"in two characters", {}, 2, u"7\r\n"_s, u"7"_s},
        {"in two characters", {}, 2, u"7\n"_s, u"7"_s},
        {"in two characters", {}, 2, u"12\r\n"_s, u"12"_s},
        {"in two characters", u"5"_s, 2, u"12 "_s, u"12"_s},
        {"in two characters", {}, 2, u" 12"_s, {}},
        {"in two characters", {}, 2, u" 7"_s, {}},
        {"in two characters", {}, 2, u"7 0"_s, {}},
        {"in two characters", {}, 2, u"7\t0"_s, {}},
        {"in seven characters", {}, 7, u"\t2.5\r\n"_s, u"2.5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " \"" + c.brought.toStdString() + "\"");
        QLineEdit box;
        zem::installNumberKeyFilter(&box, u"\b\r.");
        box.setMaxLength(c.length);
        box.setText(c.before);
        box.show();
        box.setFocus();
        box.selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(c.brought);
        QApplication::sendEvent(&box, &commit);
        EXPECT_EQ(box.text(), c.after);
    }
}
