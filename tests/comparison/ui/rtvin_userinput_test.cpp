// The relative toxicity window as a user drives it: a click on a line's
// number (the line list's fixed column) selects that line for Remove and
// Rename, as a click on its name does; the option boxes' key filters drop
// Ctrl shortcuts such as a paste.

#include "comparison/rtvinwindow.h"
#include "comparison/rtvoutwindow.h"
#include "platform/grid.h"
#include "results/outputwindow.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/userinput.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class RtvinInUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        RtvinWindow::setEndProgramHandler([] {});
        RtvoutWindow::setEndProgramHandler([] {});
        OutPutWindow::setEndProgramHandler([] {});
        registerResultsWindow();
        registerComparisonWindows();
        w = qobject_cast<RtvinWindow*>(window(u"rtvin"_s));
        ASSERT_TRUE(w);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Three lines, added through the add button's open dialogs.
        for (const QString& f : {u"/d/first.zem"_s, u"/d/second.zem"_s, u"/d/third.zem"_s})
            prompts->push(Reply::file(f));
        prompts->push(Reply::cancel());
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        ASSERT_EQ(names(), (QStringList{u"first"_s, u"second"_s, u"third"_s}));
        ASSERT_EQ(list()->currentRow(), 3);
    }
    void TearDown() override
    {
        RtvinWindow::setEndProgramHandler(nullptr);
        RtvoutWindow::setEndProgramHandler(nullptr);
        OutPutWindow::setEndProgramHandler(nullptr);
        resetWindowRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Grid* list() const { return w->findChild<Grid*>(u"Grid1"_s); }
    QToolButton* button(const char* name) const { return w->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QStringList names() const
    {
        QStringList out;
        for (int r = 1; r < list()->rows(); ++r)
            out << list()->textMatrix(r, 1);
        return out;
    }

    PromptsScope prompts;
    RtvinWindow* w = nullptr;
};

} // namespace

// With the third line current, a click on line 1's number makes line 1 the
// selected line, shown selected on its name: Remove removes line 1.
TEST_F(RtvinInUse, RemoveActsOnTheLineWhoseNumberWasClicked)
{
    Grid* g = list();
    mouseOnCell(*g, 1, 0, Mouse::Click);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 1);
    ASSERT_EQ(g->selectedItems().size(), 1);
    EXPECT_EQ(g->selectedItems().front(), g->item(1, 1)); // the selected line is seen
    EXPECT_EQ(button("Command6")->toolTip(), u"Remove first"_s);
    QTest::mouseClick(button("Command6"), Qt::LeftButton);
    EXPECT_EQ(names(), (QStringList{u"second"_s, u"third"_s}));
}

// A click on line 2's number, then Rename: line 2 gets the new name.
TEST_F(RtvinInUse, RenameActsOnTheLineWhoseNumberWasClicked)
{
    Grid* g = list();
    mouseOnCell(*g, 2, 0, Mouse::Click);
    EXPECT_EQ(button("Command9")->toolTip(), u"Rename second"_s);
    prompts->push(Reply::text(u"renamed"_s));
    QTest::mouseClick(button("Command9"), Qt::LeftButton);
    EXPECT_EQ(names(), (QStringList{u"first"_s, u"renamed"_s, u"third"_s}));
}

// Ctrl+V in an option box pastes nothing, whichever text the keyboard gives
// the key: the box's filter lets only the listed keys through. The
// abbreviation box, which takes any text, shows that the paste would have
// arrived.
TEST_F(RtvinInUse, CtrlVPastesNothingIntoTheOptionBoxes)
{
    QApplication::clipboard()->setText(u"-7abc"_s);
    const auto pasteInto = [](QLineEdit* box, CtrlText how) {
        QTest::mouseClick(box, Qt::LeftButton);
        // An editable combo box holds the focus for its text box.
        EXPECT_EQ(QApplication::focusWidget(), box->focusProxy() ? box->focusProxy() : box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        pressCtrlV(how);
    };
    for (const CtrlText how : {CtrlText::ControlCharacter, CtrlText::Letter}) {
        SCOPED_TRACE(describe(how).toStdString());
        QLineEdit* abbreviation = w->findChild<QComboBox*>(u"Combo1"_s)->lineEdit();
        const QString typed = abbreviation->text();
        pasteInto(abbreviation, how);
        ASSERT_EQ(abbreviation->text(), typed + u"-7abc"_s);

        for (const char* name : {"Text1", "Text4", "Text3", "Text2"}) {
            SCOPED_TRACE(name);
            auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_TRUE(box);
            const QString before = box->text();
            pasteInto(box, how);
            EXPECT_EQ(box->text(), before);
        }
    }
}
