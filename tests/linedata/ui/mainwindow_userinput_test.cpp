// The main window as a user drives it, with a line laid out by the New Line
// dialog and entries typed in: a click or double-click on a row's dose or
// marker (the sheet's fixed columns) acts on that row; the entry boxes'
// key filters drop Ctrl shortcuts such as a paste.

#include "mainwindow_support.h"

#include "linedata/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "shared/windowregistry.h"
#include "support/userinput.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;
using zem::Answer;
using zem::Grid;
using zem::test::CtrlText;
using zem::test::describe;
using zem::test::Mouse;
using zem::test::pressCtrlV;
using zem::test::mouseOnCell;

namespace {

// The window active, as the window manager makes it. A window manager busy
// elsewhere can drop a request to activate a window: it is asked again, as
// the program asks when it shows a window.
bool activated(QWidget* w)
{
    QApplication::setActiveWindow(w);
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (QTest::qWaitForWindowActive(w, 2000))
            return true;
        w->windowHandle()->requestActivate();
    }
    return QTest::qWaitForWindowActive(w, 2000);
}

class LineInMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        zem::setApplicationFolderForTesting(dir.path());
        zem::test::startMainWindowTest();
        w = static_cast<zem::MainWindow*>(zem::window(u"main"_s));
        w->endProgram = [] {};
        prompts->clear();
        w->show();
        ASSERT_TRUE(activated(w));

        // A new line of the first data type (responded and non responded),
        // laid out by the New Line dialog's OK.
        QTest::mouseClick(child<QToolButton>(w, "CommandNew"), Qt::LeftButton);
        QWidget* dialog = zem::existingWindow(u"FileOptions"_s);
        ASSERT_TRUE(dialog && dialog->isVisible());
        prompts->pushAnswer(Answer::Yes); // go on without a dose unit
        QTest::mouseClick(child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        ASSERT_TRUE(w->isEnabled());
        ASSERT_EQ(sheet()->cols(), 7);

        // Four entries, typed: dose, Enter, responded, Enter, non responded,
        // Enter; each accepted entry leaves the focus in the dose box with
        // its text selected.
        QTest::mouseClick(child<QLineEdit>(w, "TextDose"), Qt::LeftButton);
        for (const auto& e : entries) {
            QTest::keyClicks(QApplication::focusWidget(), e[0]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), e[1]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), e[2]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        ASSERT_EQ(doses(), QStringList({u"1"_s, u"2"_s, u"4"_s, u"8"_s, QString()}));
        prompts->clear();
    }
    void TearDown() override { zem::resetWindowRegistry(); }

    template <class T> static T* child(QWidget* parent, const char* name)
    {
        T* c = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Grid* sheet() const { return child<Grid>(w, "Grid1"); }
    QStringList doses() const
    {
        QStringList d;
        for (int r = 1; r < sheet()->rows(); ++r)
            d << sheet()->textMatrix(r, 1);
        return d;
    }

    // The rows with a selected cell.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QTableWidgetItem* it : sheet()->selectedItems())
            if (!rows.contains(it->row()))
                rows << it->row();
        return rows;
    }

    // Dose, responded, non responded; the response percentages are 10, 25,
    // 45 and 75.
    const QString entries[4][3] = {{u"1"_s, u"2"_s, u"18"_s},
                                   {u"2"_s, u"5"_s, u"15"_s},
                                   {u"4"_s, u"9"_s, u"11"_s},
                                   {u"8"_s, u"15"_s, u"5"_s}};
    QTemporaryDir dir;
    zem::test::PromptsScope prompts;
    zem::MainWindow* w = nullptr;
};

} // namespace

struct Where {
    const char* what;
    int col;       // the fixed column clicked: 0 marker, 1 dose
    bool scrolled; // the sheet scrolled sideways first
};
void PrintTo(const Where& w, std::ostream* os) { *os << w.what; }

class SheetDoubleClick : public LineInMainWindow, public ::testing::WithParamInterface<Where> {};

// With row 3 current, a double-click on row 1's dose (or its marker) edits
// row 1: its values go into the entry boxes and the row leaves the sheet.
TEST_P(SheetDoubleClick, EditsTheRowClicked)
{
    Grid* g = sheet();
    if (GetParam().scrolled) {
        QScrollBar* bar = g->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              zem::test::scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
        ASSERT_GT(bar->value(), 0);
    }
    mouseOnCell(*g, 3, 5, Mouse::Click);
    ASSERT_EQ(g->currentRow(), 3);
    mouseOnCell(*g, 1, GetParam().col, Mouse::DoubleClick);
    EXPECT_EQ(child<QLineEdit>(w, "TextDose")->text(), u"1"_s);
    EXPECT_EQ(child<QLineEdit>(w, "Text1input")->text(), u"2"_s);
    EXPECT_EQ(child<QLineEdit>(w, "Text2input")->text(), u"18"_s);
    EXPECT_EQ(doses(), QStringList({u"2"_s, u"4"_s, u"8"_s, QString()}));
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(w, "Text1input"));
}

INSTANTIATE_TEST_SUITE_P(FixedColumns, SheetDoubleClick,
                         ::testing::Values(Where{"dose", 1, false}, Where{"marker", 0, false},
                                           Where{"dose, sheet scrolled", 1, true}));

// With row 3 current, a click on row 1's dose then Delete Row asks about
// row 1's response value and deletes row 1; Cancel keeps it.
TEST_F(LineInMainWindow, ClickOnARowsDoseThenDeleteDeletesThatRow)
{
    Grid* g = sheet();
    QToolButton* del = child<QToolButton>(w, "CommandDel");
    mouseOnCell(*g, 3, 4, Mouse::Click);
    ASSERT_EQ(g->currentRow(), 3);

    mouseOnCell(*g, 1, 1, Mouse::Click);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(selectedRows(), QList<int>({1})); // the row is shown selected
    prompts->pushAnswer(Answer::Cancel);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(prompts->lastMessage(), u"Do you want to delete the selected row with the response value 10.000?"_s);
    EXPECT_EQ(doses(), QStringList({u"1"_s, u"2"_s, u"4"_s, u"8"_s, QString()}));

    mouseOnCell(*g, 3, 4, Mouse::Click);
    mouseOnCell(*g, 1, 1, Mouse::Click);
    prompts->pushAnswer(Answer::Ok);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(prompts->lastMessage(), u"Do you want to delete the selected row with the response value 10.000?"_s);
    EXPECT_EQ(doses(), QStringList({u"2"_s, u"4"_s, u"8"_s, QString()}));

    // A click on the marker of the (new) row 2 picks that row too.
    mouseOnCell(*g, 2, 0, Mouse::Click);
    prompts->pushAnswer(Answer::Ok);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(prompts->lastMessage(), u"Do you want to delete the selected row with the response value 45.000?"_s);
    EXPECT_EQ(doses(), QStringList({u"2"_s, u"8"_s, QString()}));
}

// The current row is the row shown: after a click on a row's marker (the
// sheet's fixed first column) the arrow keys move the highlighted row, its
// marker and dose included, and Edit edits the row the user sees.
TEST_F(LineInMainWindow, TheArrowsAfterAClickOnAMarkerMoveTheRowShown)
{
    Grid* g = sheet();
    const auto rowsShown = [g] {
        QList<int> shown;
        for (int r = 1; r < g->rows(); ++r)
            if (zem::test::cellDrawnSelected(*g, r, 0) && zem::test::cellDrawnSelected(*g, r, 1)
                && zem::test::cellDrawnSelected(*g, r, 3))
                shown << r;
            else if (zem::test::cellDrawnSelected(*g, r, 0) || zem::test::cellDrawnSelected(*g, r, 1)
                     || zem::test::cellDrawnSelected(*g, r, 3))
                shown << -r; // a row only partly shown
        return shown;
    };
    mouseOnCell(*g, 2, 0, Mouse::Click);
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(rowsShown(), QList<int>({2}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(rowsShown(), QList<int>({3}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(rowsShown(), QList<int>({4}));
    QTest::mouseClick(child<QToolButton>(w, "CommandEdit"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "TextDose")->text(), u"8"_s);
    EXPECT_EQ(doses(), QStringList({u"1"_s, u"2"_s, u"4"_s, QString()}));
}

// Ctrl+V in an entry box pastes nothing, whichever text the keyboard gives
// the key: the box's filter lets only the listed keys through. The
// treatment name box, which filters nothing, shows that the paste would
// have arrived.
TEST_F(LineInMainWindow, CtrlVPastesNothingIntoTheEntryBoxes)
{
    QApplication::clipboard()->setText(u"-7abc"_s);
    for (const CtrlText how : {CtrlText::ControlCharacter, CtrlText::Letter}) {
        SCOPED_TRACE(describe(how).toStdString());
        QLineEdit* name = child<QLineEdit>(w, "TextName");
        QTest::mouseClick(name, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        pressCtrlV(how);
        ASSERT_EQ(name->text(), u"-7abc"_s);

        for (const char* box : {"TextDose", "Text1input", "Text2input"}) {
            SCOPED_TRACE(box);
            QLineEdit* e = child<QLineEdit>(w, box);
            QTest::mouseClick(e, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), e);
            const QString before = e->text();
            pressCtrlV(how);
            EXPECT_EQ(e->text(), before);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            QTest::keyClicks(QApplication::focusWidget(), u"5"_s); // a listed key still types
            EXPECT_EQ(e->text(), before + u"5"_s);
        }
    }
}

// The Information sheet's days-ago box takes the same filter: no paste
// however the keyboard delivers Ctrl+V (nor by Shift+Insert), while its
// digits still type and Tab and Shift+Tab still move the focus on.
TEST_F(LineInMainWindow, CtrlVPastesNothingIntoTheDaysAgoBox)
{
    QApplication::clipboard()->setText(u"12"_s);
    QTest::mouseClick(child<QToolButton>(w, "CommandInf_form"), Qt::LeftButton);
    QWidget* sheet = zem::existingWindow(u"Inf_form"_s);
    ASSERT_TRUE(sheet && sheet->isVisible());
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QLineEdit* days = child<QLineEdit>(sheet, "Text5");
    QTest::mouseClick(days, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), days);
    QTest::keyClick(days, Qt::Key_End);
    QTest::keyClick(days, Qt::Key_Backspace);
    ASSERT_EQ(days->text(), QString());
    for (const CtrlText how : {CtrlText::ControlCharacter, CtrlText::Letter}) {
        pressCtrlV(how);
        EXPECT_EQ(days->text(), QString()) << describe(how).toStdString();
    }
    QTest::keyClick(days, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(days->text(), QString()) << "Shift+Insert";
    QTest::keyClicks(days, u"3"_s);
    EXPECT_EQ(days->text(), u"3"_s);
    QTest::keyClick(days, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), days);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), days);
    sheet->close();
}

class DesktopUseNumberBoxes : public LineInMainWindow {};

// A middle click pastes the selection where the desktop has one (X11): the
// days-ago box takes it only when its keys would have typed it all, once
// the line break after a copied cell is dropped.
TEST_F(DesktopUseNumberBoxes, AMiddleClickPastesOnlyWhatTheKeysWouldType)
{
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform has no selection to paste";
    QTest::mouseClick(child<QToolButton>(w, "CommandInf_form"), Qt::LeftButton);
    QWidget* sheet = zem::existingWindow(u"Inf_form"_s);
    ASSERT_TRUE(sheet && sheet->isVisible());
    ASSERT_TRUE(activated(sheet));
    QLineEdit* days = child<QLineEdit>(sheet, "Text5");
    QTest::mouseClick(days, Qt::LeftButton);
    QTest::keyClick(days, Qt::Key_End);
    QTest::keyClick(days, Qt::Key_Backspace);
    ASSERT_EQ(days->text(), QString());
    struct Case {
        QString selection, after;
    };
    for (const Case& c : {Case{u"4x"_s, QString()}, Case{u"x"_s, QString()}, Case{u"7\r\n"_s, u"7"_s},
                          Case{u"45"_s, u"45"_s}}) {
        SCOPED_TRACE(c.selection.toStdString());
        QTest::keyClick(days, Qt::Key_End);
        QTest::keyClick(days, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(days, Qt::Key_Backspace);
        ASSERT_EQ(days->text(), QString());
        QApplication::clipboard()->setText(c.selection, QClipboard::Selection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::clipboard()->text(QClipboard::Selection) == c.selection; },
                                     20000));
        QTest::mouseClick(days, Qt::MiddleButton, Qt::NoModifier, days->rect().center());
        EXPECT_EQ(days->text(), c.after);
    }
    sheet->close();
}
