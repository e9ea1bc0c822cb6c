// A window greyed by a tool window under a window manager: it takes nothing
// from its frame (a close request, Alt+F4, a maximise ends nothing and the
// tool window takes the activation), and when the lock ends the keyboard is
// back in the control that had it, in every window that opens tool windows.

#include "program_support.h"
#include "windowmanager_support.h"

#include "comparison/rtvoutwindow.h"
#include "linedata/mainwindow.h"
#include "platform/grid.h"
#include "results/outputwindow.h"
#include "shared/records.h"
#include "support/userinput.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class DesktopUseLock : public ProgramTest {
protected:
    // A saved line opened and a dose typed into its entry row: a changed
    // line, whose closing would ask to save it.
    void openChangedLine()
    {
        openSavedLine(u"Line to open.zem"_s);
        QLineEdit* name = child<QLineEdit>(main, "TextName");
        click(name);
        key(Qt::Key_End);
        type(name, u" 2"_s);
        ASSERT_TRUE(shared().DataChanged);
        prompts->clear();
    }

    // The results window of a typed line.
    OutPutWindow* results()
    {
        openChangedLine();
        return qobject_cast<OutPutWindow*>(opened(child<QPushButton>(main, "CommandCalc"), "OutPut"));
    }

    // The Graph tab of the relative results window, its legend's first row
    // clicked.
    RtvoutWindow* comparisonGraph()
    {
        RtvoutWindow* rtvout = runComparison();
        if (!rtvout)
            return nullptr;
        clickTab(child<QTabWidget>(rtvout, "Tab1"), 1);
        clickCell(child<Grid>(rtvout, "Grid3"), 1, 0);
        return rtvout;
    }

    static void clickCell(Grid* grid, int row, int col)
    {
        ASSERT_NE(grid, nullptr);
        QPoint at;
        click(widgetOnCell(*grid, row, col, &at), at);
    }
};

} // namespace

// A close request from the frame of a greyed window (its close box, the
// window menu) or a maximise from it ends nothing: no question comes, the
// program goes on, what was typed in the dialog stays there and the dialog
// takes the activation, as for a click on the greyed window. Nor does
// Alt+F4 pressed just as the window manager activates the greyed window.
namespace {

enum class Greyed { Main, Results, RelativeResults };
struct FrameCase {
    const char* name;
    Greyed greyed;
    const char* button; // the button of the greyed window that opens the dialog
    const char* dialog;
    const char* box; // a box of the dialog typed into, if any
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class DesktopUseLockFrame : public DesktopUseLock, public ::testing::WithParamInterface<FrameCase> {
protected:
    QWidget* greyedWindow(Greyed g)
    {
        switch (g) {
        case Greyed::Main: openChangedLine(); return main;
        case Greyed::Results: return results();
        case Greyed::RelativeResults: return comparisonGraph();
        }
        return nullptr;
    }
};

} // namespace

TEST_P(DesktopUseLockFrame, AGreyedWindowTakesNoCloseOrMaximiseFromItsFrame)
{
    const FrameCase& c = GetParam();
    QPointer<QWidget> greyed = greyedWindow(c.greyed);
    ASSERT_NE(greyed, nullptr);
    prompts->clear();
    const QRect place = greyed->geometry();
    QPointer<QWidget> dialog = opened(child<QToolButton>(greyed, c.button), c.dialog);
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(greyed->isEnabled());
    QLineEdit* box = c.box ? child<QLineEdit>(dialog, c.box) : nullptr;
    if (box) {
        click(box);
        key(Qt::Key_End);
        type(box, u"7"_s);
    }
    const QString typed = box ? box->text() : QString();
    auto* requests = new FrameRequests(greyed);

    closeFromFrame(greyed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests->closes > 0; }, 5000));
    maximiseFromFrame(greyed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests->stateChanges > 0; }, 5000));
    // The maximise undone and the dialog active.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return greyed && !greyed->isMaximized() && dialog && hasKeyboard(dialog); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return greyed && greyed->geometry() == place; }, 5000))
        << "greyed window at " << greyed->geometry().width() << "x" << greyed->geometry().height();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(prompts->shown().empty()) << prompts->lastMessage().toStdString();
    ASSERT_TRUE(greyed && dialog);
    EXPECT_TRUE(greyed->isVisible());
    EXPECT_FALSE(greyed->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    if (box) {
        EXPECT_EQ(box->text(), typed);
    }

    // Alt+F4 either reaches the greyed window first, which ignores it, or
    // the dialog, which it closes as its Cancel does.
    activateAndPressAltF4(greyed);
    if (underWindowManager())
        (void)QTest::qWaitFor([&] { return requests->closes > 1 || !dialog || !dialog->isVisible(); }, 5000);
    settle();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(prompts->shown().empty()) << prompts->lastMessage().toStdString();
    ASSERT_TRUE(greyed);
    EXPECT_TRUE(greyed->isVisible());
    EXPECT_EQ(greyed->isEnabled(), !dialog || !dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DesktopUseLockFrame,
    ::testing::Values(FrameCase{"ReductionPercent", Greyed::Main, "CommandControl", "Abbot", nullptr},
                      FrameCase{"InformationSheet", Greyed::Main, "CommandInf_form", "Inf_form", "Text2"},
                      FrameCase{"ChangeOptions", Greyed::Main, "CommandChgangeOptions", "ChangeOptions", "Text5"},
                      FrameCase{"ResultsPrint", Greyed::Results, "Command9", "print1", "Text1"},
                      FrameCase{"CustomizeLine", Greyed::RelativeResults, "ComLineColor", "FormCustomLine", nullptr}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// When a lock ends the keyboard is where it was before the tool window
// opened: in the dose box, a grid, a calculator box; whether the tool
// window closed by a key or by its frame. What is typed next goes there.
TEST_F(DesktopUseLock, TheKeyboardComesBackToTheControlThatHadIt)
{
    openChangedLine();
    const QString name = child<QLineEdit>(main, "TextName")->text();
    auto closeTool = [](const QPointer<QWidget>& tool, bool byFrame) {
        ASSERT_NE(tool, nullptr);
        const std::string name = nameOf(tool);
        if (byFrame)
            closeFromFrame(tool);
        else
            key(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&tool] { return !tool || !tool->isVisible(); }, 5000)) << name;
    };

    struct Case {
        const char* control; // a box or a grid of the main window
        const char* button;
        const char* tool;
        bool byFrame;
    };
    const Case cases[] = {
        {"TextDose", "CommandProbit", "probit", true},
        {"TextDose", "CommandInf_form", "Inf_form", false},
        {"Text1input", "CommandChgangeOptions", "ChangeOptions", false},
        {"Grid1", "CommandControl", "Abbot", true},
        {"Grid2", "Command1", "predicform", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.tool);
        QWidget* control = child<QWidget>(main, c.control);
        ASSERT_NE(control, nullptr);
        if (auto* grid = qobject_cast<Grid*>(control))
            clickCell(grid, 1, 1);
        else
            click(control);
        ASSERT_EQ(QApplication::focusWidget(), control);
        QPointer<QWidget> tool = opened(mainButton(c.button), c.tool);
        ASSERT_NE(tool, nullptr);
        closeTool(tool, c.byFrame);
        ASSERT_TRUE(main->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main); }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), control) << nameOf(QApplication::focusWidget());
    }
    // Typed after the last tool window: the dose, not the treatment name.
    click(child<QLineEdit>(main, "TextDose"));
    QPointer<QWidget> sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    closeTool(sheet, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main); }, 5000));
    type(child<QLineEdit>(main, "TextDose"), u"32"_s);
    EXPECT_EQ(child<QLineEdit>(main, "TextDose")->text(), u"32"_s);
    EXPECT_EQ(child<QLineEdit>(main, "TextName")->text(), name);

    // The results window's calculator box, after its print dialog.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    auto* out = qobject_cast<OutPutWindow*>(opened(child<QPushButton>(main, "CommandCalc"), "OutPut"));
    ASSERT_NE(out, nullptr);
    auto* calculator = child<QLineEdit>(out, "Text3");
    click(calculator);
    QPointer<QWidget> print = opened(child<QToolButton>(out, "Command9"), "print1");
    closeTool(print, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(out); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), calculator) << nameOf(QApplication::focusWidget());
    type(calculator, u"90"_s);
    EXPECT_EQ(calculator->text(), u"90"_s);
}

// The relative results window's legend has the keyboard again after
// Customize line, closed by its frame.
TEST_F(DesktopUseLock, TheLegendHasTheKeyboardAgainAfterCustomizeLine)
{
    RtvoutWindow* rtvout = comparisonGraph();
    ASSERT_NE(rtvout, nullptr);
    auto* legend = child<Grid>(rtvout, "Grid3");
    ASSERT_EQ(QApplication::focusWidget(), legend);
    QPointer<QWidget> custom = opened(child<QToolButton>(rtvout, "ComLineColor"), "FormCustomLine");
    ASSERT_NE(custom, nullptr);
    closeFromFrame(custom);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !custom || !custom->isVisible(); }, 5000));
    EXPECT_TRUE(rtvout->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(rtvout); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), legend) << nameOf(QApplication::focusWidget());
    key(Qt::Key_Down);
    EXPECT_EQ(legend->currentRow(), 2);
}
