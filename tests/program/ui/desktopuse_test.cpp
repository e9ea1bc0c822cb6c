// The whole program driven as a desktop user drives it, by mouse clicks on
// the buttons and keys to the focused control: every dialog and owned window
// belongs to the shown window that opened it (so a window manager keeps it
// above) and opens centred over it, Escape and Enter in the dialogs, Tab
// through every box that filters keys, toolbar buttons that never hold the
// focus for the next Enter or Space, a tool window's lock on its opener
// through minimise and restore, and the keyboard kept by the window the
// user must answer.
//
// Under a window manager a window is activated some time after the program
// asks for it: the tests wait for the activation before they click or type.

#include "program_support.h"
#include "realprompts_support.h"
#include "windowmanager_support.h"

#include "comparison/rtvoutwindow.h"
#include "linedata/fileoptions.h"
#include "linedata/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/windowframe.h"
#include "results/outputwindow.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class DesktopUseTest : public ProgramTest {
protected:
    // New, a unit typed in, OK: a line of the data type "Responded and Non
    // responded" in mg.
    void newLine()
    {
        QWidget* options = opened(mainButton("CommandNew"), "FileOptions");
        ASSERT_NE(options, nullptr);
        QLineEdit* unit = child<QComboBox>(options, "ComboUnit1")->lineEdit();
        click(unit);
        type(unit, u"mg"_s);
        click(child<QPushButton>(options, "Command1"));
        ASSERT_EQ(shownWindow(u"FileOptions"_s), nullptr);
        ASSERT_TRUE(main->isEnabled());
        activate(main);
        prompts->clear();
    }

    // Three doses typed as a user types them: dose, Enter, values, Enter
    // (Enter moves on to the next box, and from the last back to the dose).
    void typeThreeDoses()
    {
        const QList<QLineEdit*> boxes{child<QLineEdit>(main, "TextDose"), child<QLineEdit>(main, "Text1input"),
                                      child<QLineEdit>(main, "Text2input")};
        click(boxes.first());
        for (const char* entry : {"1\n2\n18\n", "10\n10\n10\n", "100\n18\n2\n"}) {
            const QStringList parts = QString::fromLatin1(entry).split(u'\n', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                type(boxes.at(i), parts.at(i));
                key(Qt::Key_Return);
            }
        }
        ASSERT_EQ(child<Grid>(main, "Grid1")->rows(), 5);
    }

    // Calculate, clicked: the results window in the main window's place.
    OutPutWindow* calculate()
    {
        auto* out = qobject_cast<OutPutWindow*>(opened(child<QPushButton>(main, "CommandCalc"), "OutPut"));
        EXPECT_NE(out, nullptr);
        return out;
    }

    // A line set up, typed in and calculated: the results window.
    OutPutWindow* calculatedLine()
    {
        newLine();
        typeThreeDoses();
        return calculate();
    }

    // The back button of a window that stands in another's place, clicked:
    // that other window shown and active again.
    void back(QWidget* from, QWidget* to)
    {
        ASSERT_NE(from, nullptr);
        click(child<QToolButton>(from, "Command11"));
        ASSERT_NE(to, nullptr);
        ASSERT_TRUE(to->isVisible()) << to->objectName().toStdString();
        activate(to);
    }
};

// The window manager keeps a window above another only when it is a dialog
// (a transient) of that very window.
void expectKeptAbove(QWidget* dialog, QWidget* opener, const std::string& name)
{
    ASSERT_NE(dialog, nullptr) << name;
    ASSERT_TRUE(dialog->isVisible()) << name;
    ASSERT_NE(dialog->windowHandle(), nullptr) << name;
    ASSERT_NE(opener->windowHandle(), nullptr) << name;
    EXPECT_TRUE(opener->isVisible()) << name;
    EXPECT_EQ(dialog->windowHandle()->transientParent(), opener->windowHandle()) << name;
    EXPECT_EQ(dialog->windowType(), Qt::Dialog) << name;
}

// A dialog with a fixed border asks with Qt's standard flags for a title, a
// close button and no minimise or maximise button, at a size that cannot
// change; nothing retyped its native window.
void expectFixedDialogFrame(QWidget* dialog, const std::string& name)
{
    ASSERT_NE(dialog, nullptr) << name;
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_EQ(dialog->windowType(), Qt::Dialog) << name;
    EXPECT_TRUE(flags & Qt::WindowTitleHint) << name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << name;
    EXPECT_TRUE(isFixedDialog(dialog)) << name;
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << name;
    ASSERT_NE(dialog->windowHandle(), nullptr) << name;
    EXPECT_EQ(dialog->windowHandle()->flags(), flags) << name;
}

} // namespace

TEST_F(DesktopUseTest, MainWindowsDialogsStayAboveIt)
{
    newLine();
    struct Case {
        const char* button;
        const char* window;
    };
    const Case cases[] = {
        {"CommandChgangeOptions", "ChangeOptions"}, {"CommandInf_form", "Inf_form"},
        {"CommandProbit", "probit"},                {"CommandControl", "Abbot"},
        {"Command1", "predicform"},                 {"CommandNew", "FileOptions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        click(mainButton(c.button));
        QPointer<QWidget> tool = shownWindow(QString::fromLatin1(c.window));
        expectKeptAbove(tool, main, c.window);
        EXPECT_FALSE(main->isEnabled());
        if (tool)
            tool->close();
        settle();
        if (tool && tool->isVisible()) // the New Line dialog closes by Cancel only
            click(child<QPushButton>(tool, "Command2"));
        EXPECT_TRUE(main->isEnabled());
        activate(main);
    }
}

TEST_F(DesktopUseTest, ResultsAndComparisonDialogsStayAboveTheirWindows)
{
    OutPutWindow* out = calculatedLine();
    ASSERT_NE(out, nullptr);
    expectKeptAbove(opened(child<QToolButton>(out, "Command9"), "print1"), out, "print1");
    expectFixedDialogFrame(shownWindow(u"print1"_s), "print1");
    key(Qt::Key_Escape);
    EXPECT_EQ(shownWindow(u"print1"_s), nullptr);
    EXPECT_TRUE(out->isEnabled());
    back(out, main);

    RtvoutWindow* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    expectKeptAbove(opened(child<QToolButton>(rtvout, "Command9"), "print2"), rtvout, "print2");
    expectFixedDialogFrame(shownWindow(u"print2"_s), "print2");
    key(Qt::Key_Escape);
    EXPECT_EQ(shownWindow(u"print2"_s), nullptr);
    EXPECT_TRUE(rtvout->isEnabled());
    clickTab(child<QTabWidget>(rtvout, "Tab1"), 1);
    expectKeptAbove(opened(child<QToolButton>(rtvout, "ComLineColor"), "FormCustomLine"), rtvout, "FormCustomLine");
    expectFixedDialogFrame(shownWindow(u"FormCustomLine"_s), "FormCustomLine");
}

// Escape cancels each dialog that has a Cancel button, and Enter presses the
// button a dialog draws as its default, wherever the focus is in it.
TEST_F(DesktopUseTest, EscapeCancelsAndEnterPressesTheDefaultButton)
{
    newLine();
    const QString unit = shared().lineLabels.FactorUnit;

    // Escape, one dialog after the other: closed or hidden, nothing applied,
    // the opener usable again.
    struct Case {
        const char* button;
        const char* window;
        const char* typeInto; // a box edited before Escape
    };
    for (const Case c : {Case{"CommandChgangeOptions", "ChangeOptions", "Text5"},
                         Case{"CommandInf_form", "Inf_form", "Text2"}, Case{"CommandNew", "FileOptions", nullptr}}) {
        SCOPED_TRACE(c.window);
        click(mainButton(c.button));
        QPointer<QWidget> dialog = shownWindow(QString::fromLatin1(c.window));
        ASSERT_NE(dialog, nullptr);
        activate(dialog);
        if (c.typeInto) {
            QLineEdit* box = child<QLineEdit>(dialog, c.typeInto);
            click(box);
            type(box, u"x"_s);
        }
        key(Qt::Key_Escape);
        EXPECT_TRUE(!dialog || !dialog->isVisible());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(shared().lineLabels.FactorUnit, unit);
        EXPECT_EQ(shared().infoSheet.TreatedTarget, QString());
        EXPECT_FALSE(shared().DataChanged);
        activate(main);
    }

    // Enter in Change options' unit box presses OK.
    QWidget* change = opened(mainButton("CommandChgangeOptions"), "ChangeOptions");
    ASSERT_NE(change, nullptr);
    QLineEdit* unitBox = child<QLineEdit>(change, "Text5");
    click(unitBox);
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type(unitBox, u"ug"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(shownWindow(u"ChangeOptions"_s), nullptr);
    EXPECT_EQ(shared().lineLabels.FactorUnit, u"ug"_s);
    EXPECT_TRUE(shared().DataChanged);
    activate(main);

    // The print dialog and the Customize line dialog.
    typeThreeDoses();
    OutPutWindow* out = calculate();
    ASSERT_NE(out, nullptr);
    QWidget* print = opened(child<QToolButton>(out, "Command9"), "print1");
    ASSERT_NE(print, nullptr);
    click(child<QLineEdit>(print, "Text1"));
    key(Qt::Key_Escape);
    EXPECT_EQ(shownWindow(u"print1"_s), nullptr);
    EXPECT_TRUE(out->isEnabled());
    activate(out);
    back(out, main);

    RtvoutWindow* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    clickTab(child<QTabWidget>(rtvout, "Tab1"), 1);
    const QVector<int> stylesBefore = shared().comparisonGraphData.LineStyles;
    for (const Qt::Key k : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(k == Qt::Key_Escape ? "Escape" : "Enter");
        QWidget* custom = opened(child<QToolButton>(rtvout, "ComLineColor"), "FormCustomLine");
        ASSERT_NE(custom, nullptr);
        key(Qt::Key_Down); // the style list has the focus: the next style
        key(k);
        EXPECT_EQ(shownWindow(u"FormCustomLine"_s), nullptr);
        EXPECT_TRUE(rtvout->isEnabled());
        if (k == Qt::Key_Escape)
            EXPECT_EQ(shared().comparisonGraphData.LineStyles, stylesBefore);
        else
            EXPECT_NE(shared().comparisonGraphData.LineStyles, stylesBefore);
        activate(rtvout);
    }
    ASSERT_NE(opened(child<QToolButton>(rtvout, "Command9"), "print2"), nullptr);
    key(Qt::Key_Escape);
    EXPECT_EQ(shownWindow(u"print2"_s), nullptr);
    EXPECT_TRUE(rtvout->isEnabled());
}

// Escape in the Excel options dialog of an import abandons the import.
TEST_F(DesktopUseTest, EscapeCancelsTheExcelOptions)
{
    QWidget* options = opened(mainButton("CommandImport"), "FileOptions");
    ASSERT_NE(options, nullptr);
    prompts->pushAnswer(Answer::Yes); // no unit: go on
    prompts->push(Reply::file(QStringLiteral(ZEM_TEST_DATA_DIR "/workbooks/sample.xlsx"), 1));
    key(Qt::Key_Return); // OK has the focus
    QWidget* excel = shownWindow(u"FormExcelOptions"_s);
    ASSERT_NE(excel, nullptr);
    activate(excel);
    key(Qt::Key_Escape);
    EXPECT_EQ(shownWindow(u"FormExcelOptions"_s), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->excelImportRunning());
    EXPECT_EQ(child<Grid>(main, "Grid1")->rows(), 2);
}

// Tab and Shift+Tab leave every box whose keys are filtered: a filter takes
// typed characters, never the keys that move the focus.
TEST_F(DesktopUseTest, TabAndShiftTabLeaveEveryFilteredBox)
{
    newLine();
    auto tabsAway = [](QWidget* box, const std::string& name) {
        click(box);
        ASSERT_EQ(QApplication::focusWidget(), box) << name;
        key(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), box) << name << " Tab";
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), box) << name << " Shift+Tab back";
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), box) << name << " Shift+Tab";
    };
    for (const char* name : {"TextDose", "Text1input", "Text2input", "TextName"})
        tabsAway(child<QLineEdit>(main, name), name);

    QWidget* info = opened(mainButton("CommandInf_form"), "Inf_form");
    ASSERT_NE(info, nullptr);
    for (const char* name : {"Text5", "Text1", "Text3"})
        tabsAway(child<QLineEdit>(info, name), name);
    // Digits still pass the days-ago box and letters do not.
    QLineEdit* daysAgo = child<QLineEdit>(info, "Text5");
    click(daysAgo);
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    type(daysAgo, u"7x"_s);
    EXPECT_EQ(child<QLineEdit>(info, "Text5")->text(), u"7"_s);
    key(Qt::Key_Escape);
    activate(main);

    QWidget* probit = opened(mainButton("CommandProbit"), "probit");
    ASSERT_NE(probit, nullptr);
    tabsAway(child<QLineEdit>(probit, "Text1"), "probit Text1");
    probit->close();
    settle();
    activate(main);

    typeThreeDoses();
    OutPutWindow* out = calculate();
    ASSERT_NE(out, nullptr);
    tabsAway(child<QLineEdit>(out, "Text3"), "results Text3");
    clickTab(child<QTabWidget>(out, "SSTab2"), 1);
    tabsAway(child<QLineEdit>(out, "Text2"), "results Text2");
    QWidget* print = opened(child<QToolButton>(out, "Command9"), "print1");
    ASSERT_NE(print, nullptr);
    for (const char* name : {"Text1", "Text2"})
        tabsAway(child<QLineEdit>(print, name), std::string("print ") + name);
}

// --- Toolbar buttons never keep the focus -------------------------------------

TEST_F(DesktopUseTest, EnterAfterAnImportAsksNothing)
{
    QWidget* options = opened(mainButton("CommandImport"), "FileOptions");
    ASSERT_NE(options, nullptr);
    // "Total and Responded", in mg.
    click(child<QComboBox>(options, "ComboDataType"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(child<QComboBox>(options, "ComboDataType")->currentIndex(), 1);
    QLineEdit* unit = child<QComboBox>(options, "ComboUnit1")->lineEdit();
    click(unit);
    type(unit, u"mg"_s);
    prompts->push(Reply::file(QStringLiteral(ZEM_TEST_DATA_DIR "/workbooks/sample.xlsx"), 1));
    click(child<QPushButton>(options, "Command1"));

    QWidget* excel = shownWindow(u"FormExcelOptions"_s);
    ASSERT_NE(excel, nullptr);
    activate(excel);
    click(child<QCheckBox>(excel, "Check1")); // the first row holds headers
    click(child<QPushButton>(excel, "Command1"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000));
    ASSERT_EQ(child<Grid>(main, "Grid1")->rows(), 4); // two rows came in
    activate(main);
    prompts->clear();

    EXPECT_EQ(qobject_cast<QToolButton*>(QApplication::focusWidget()), nullptr);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_TRUE(prompts->shown().empty()) << prompts->lastMessage().toStdString();
    EXPECT_EQ(shownWindow(u"FileOptions"_s), nullptr);
    EXPECT_TRUE(main->isEnabled());
}

// Back from the results window the keyboard is on Calculate, clicked last:
// Space and Enter press it again, and open nothing else (no New Line, no
// question).
TEST_F(DesktopUseTest, SpaceAfterBackFromTheResultsPressesCalculateOnly)
{
    OutPutWindow* out = calculatedLine();
    ASSERT_NE(out, nullptr);
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
        back(out, main);
        prompts->clear();
        EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(main, "CommandCalc")) << keyboardState();
        key(k);
        EXPECT_EQ(shownWindow(u"FileOptions"_s), nullptr);
        EXPECT_TRUE(prompts->shown().empty());
        out = qobject_cast<OutPutWindow*>(shownWindow(u"OutPut"_s));
        ASSERT_NE(out, nullptr) << "Calculate was not pressed (" << keyboardState() << ")";
        activate(out);
    }
    EXPECT_EQ(child<Grid>(main, "Grid1")->rows(), 5);
}

// The Reduction % window used, then the comparison and back: the dose box
// takes no click while no line is set up, and Enter must not reach the
// Reduction % button clicked last.
TEST_F(DesktopUseTest, EnterInTheDoseBoxAfterBackFromTheComparisonOpensNothing)
{
    click(mainButton("CommandControl"));
    QWidget* abbot = shownWindow(u"Abbot"_s);
    ASSERT_NE(abbot, nullptr);
    abbot->close();
    settle();
    activate(main);

    RtvoutWindow* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    back(rtvout, existingWindow(u"rtvin"_s));
    back(existingWindow(u"rtvin"_s), main);
    prompts->clear();

    click(child<QLineEdit>(main, "TextDose"));
    key(Qt::Key_Return);
    for (const char* tool : {"Abbot", "predicform", "probit", "FileOptions"})
        EXPECT_EQ(shownWindow(QString::fromLatin1(tool)), nullptr) << tool;
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(main->isEnabled());
}

// A press on a toolbar button gives it no focus (the press slides off, so
// nothing runs).
TEST_F(DesktopUseTest, ToolbarButtonsTakeNoFocusFromThePointer)
{
    newLine();
    typeThreeDoses();
    auto pressOff = [](QWidget* window, const QStringList& names) {
        for (const QString& name : names) {
            auto* b = window->findChild<QToolButton*>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            if (!b->isEnabled())
                continue;
            QWidget* before = QApplication::focusWidget();
            QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            settle();
            EXPECT_NE(QApplication::focusWidget(), b) << name.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), before) << name.toStdString();
        }
    };
    click(child<QLineEdit>(main, "TextDose"));
    pressOff(main, {u"CommandNew"_s, u"CommandOpen"_s, u"CommandSave"_s, u"CommandImport"_s,
                    u"CommandChgangeOptions"_s, u"CommandInf_form"_s, u"CommandRelative"_s, u"CommandControl"_s,
                    u"CommandProbit"_s, u"Command1"_s, u"Command15"_s});
    OutPutWindow* out = calculate();
    ASSERT_NE(out, nullptr);
    click(child<QLineEdit>(out, "Text3"));
    pressOff(out, {u"Command11"_s, u"Command9"_s, u"Command10"_s, u"Command5"_s, u"Command15"_s});
    back(out, main);

    RtvoutWindow* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    pressOff(rtvout, {u"Command11"_s, u"Command9"_s, u"Command10"_s, u"Command5"_s, u"Command15"_s});
    QWidget* in = existingWindow(u"rtvin"_s);
    back(rtvout, in);
    pressOff(in, {u"Command11"_s, u"Command1"_s, u"Command6"_s, u"Command8"_s, u"Command9"_s, u"Command15"_s});
}

// A window with a fixed border asks, with Qt's standard flags, for a dialog
// frame with a title and a close button and neither a minimise nor a
// maximise button, at a size that cannot change; it is a transient of the
// window that opened it. The information sheet keeps the maximise button
// its layout is made for. (Which buttons a window manager then draws is its
// own policy.)
TEST_F(DesktopUseTest, FixedDialogsAskForNoSizeButtons)
{
    newLine();
    struct Case {
        const char* button;
        const char* window;
        bool fixed;
    };
    const Case cases[] = {
        {"CommandChgangeOptions", "ChangeOptions", true}, {"CommandProbit", "probit", true},
        {"CommandControl", "Abbot", true},                {"Command1", "predicform", true},
        {"CommandNew", "FileOptions", true},              {"CommandInf_form", "Inf_form", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* tool = opened(mainButton(c.button), c.window);
        ASSERT_NE(tool, nullptr);
        const Qt::WindowFlags flags = tool->windowFlags();
        if (c.fixed) {
            expectFixedDialogFrame(tool, c.window);
        } else {
            EXPECT_EQ(tool->windowType(), Qt::Dialog);
            const Qt::WindowFlags frame = Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;
            EXPECT_EQ(flags & frame, frame);
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(isFixedDialog(tool));
            // Its border is fixed all the same: the frame does not resize it.
            EXPECT_EQ(tool->minimumSize(), tool->maximumSize());
            ASSERT_NE(tool->windowHandle(), nullptr);
            EXPECT_EQ(tool->windowHandle()->minimumSize(), tool->windowHandle()->maximumSize());
            EXPECT_EQ(tool->windowHandle()->flags(), flags);
        }
        EXPECT_EQ(tool->windowHandle()->transientParent(), main->windowHandle());
        if (tool->objectName() == u"FileOptions"_s)
            click(child<QPushButton>(tool, "Command2"));
        else
            tool->close();
        settle();
        ASSERT_TRUE(main->isEnabled());
        activate(main);
    }
}

// The results window's Help opens the help page on the results window, the
// page the g note refers to.
TEST_F(DesktopUseTest, ResultsHelpOpensItsPage)
{
    setApplicationFolderForTesting(QStringLiteral(ZEM_TEST_DATA_DIR "/../../help"));
    OutPutWindow* out = calculatedLine();
    ASSERT_NE(out, nullptr);
    click(child<QToolButton>(out, "Command15"));
    EXPECT_TRUE(shared().appSettings.CurrentHelpPage.endsWith(u"/Houtput.htm"_s));
    QWidget* help = shownWindow(u"Help1"_s);
    ASSERT_NE(help, nullptr);
    auto* page = help->findChild<QTextBrowser*>(u"WB1"_s);
    ASSERT_NE(page, nullptr);
    const QString text = page->toPlainText();
    for (const char* part : {"The results window", "The g note", "The heterogeneity note", "Add to list >>"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    EXPECT_TRUE(out->isEnabled()); // the help window locks nothing
    EXPECT_TRUE(prompts->shown().empty());
}

// --- The owner lock under a window manager ----------------------------------

namespace {

// A window minimised and restored as the window manager does it: iconified
// (the window's own minimise button, or its owner's), then brought back.
void minimise(QWidget* w)
{
    const bool offscreen = QGuiApplication::platformName() == u"offscreen"_s;
    auto iconified = [w, offscreen] { return w->isMinimized() && (offscreen || !w->windowHandle()->isExposed()); };
    w->showMinimized();
    // A window manager busy bringing the window back drops the request: the
    // user presses the button again.
    for (int attempt = 0; attempt < 3 && !QTest::qWaitFor(iconified, 2000); ++attempt) {
        w->showNormal();
        (void)QTest::qWaitFor([w] { return w->windowHandle()->isExposed(); }, 2000);
        w->showMinimized();
    }
    EXPECT_TRUE(iconified()) << w->objectName().toStdString();
    settle();
}

void restore(QWidget* w)
{
    w->showNormal();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isMinimized() && w->windowHandle()->isExposed(); }, 5000))
        << w->objectName().toStdString();
    settle();
}

} // namespace

// A minimise and a restore of the greyed main window, or of the sheet that
// greys it, leave the lock as it is: the main window stays disabled while
// the sheet is open, so no other line can be opened under it and the
// sheet's OK stores into the line it was opened for.
TEST_F(DesktopUseTest, AMinimiseKeepsTheOwnerLock)
{
    newLine();
    QPointer<QWidget> sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    ASSERT_NE(sheet, nullptr);
    QLineEdit* name = child<QLineEdit>(sheet, "Text1");
    click(name);
    type(name, u"Deltamethrin"_s);
    ASSERT_FALSE(main->isEnabled());

    for (QWidget* minimised : {static_cast<QWidget*>(main), sheet.data()}) {
        SCOPED_TRACE(minimised->objectName().toStdString());
        minimise(minimised);
        EXPECT_FALSE(main->isEnabled());
        restore(minimised);
        // Whichever window came back, the sheet is there again and has the
        // keyboard.
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->isMinimized() && hasKeyboard(sheet); }, 5000));
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(main->isEnabled());
    }
    if (main->isMinimized())
        restore(main);

    // The Open button of the greyed window takes no click: no other file
    // comes under the open sheet.
    QTest::mouseClick(mainButton("CommandOpen"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(prompts->shown().empty());

    click(child<QPushButton>(sheet, "Command1")); // OK
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(shared().infoSheet.TreatmentName, u"Deltamethrin"_s);
    EXPECT_EQ(child<QLineEdit>(main, "TextName")->text(), u"Deltamethrin"_s);

    // A sheet closed while it is minimised (from the task bar) ends the
    // lock all the same.
    sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    ASSERT_NE(sheet, nullptr);
    minimise(sheet);
    sheet->close();
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(main->isEnabled());
    if (main->isMinimized())
        restore(main);
    activate(main);
}

// Activating a greyed window (a click on it, Alt+Tab to it) gives the
// keyboard to the dialog that greys it, where Escape and Enter answer.
TEST_F(DesktopUseTest, ActivatingAGreyedWindowActivatesItsDialog)
{
    // The user works in another program's window, then switches back to the
    // greyed window (Alt+Tab, or a click on it).
    QWidget elsewhere;
    elsewhere.setWindowTitle(u"Another program"_s);
    elsewhere.setGeometry(700, 600, 300, 200);
    auto switchBackTo = [&](QWidget* greyed) {
        elsewhere.show();
        activate(&elsewhere);
        greyed->activateWindow();
    };

    newLine();
    for (const char* button : {"CommandChgangeOptions", "CommandInf_form"}) {
        SCOPED_TRACE(button);
        QPointer<QWidget> dialog = opened(mainButton(button), button[7] == 'C' ? "ChangeOptions" : "Inf_form");
        ASSERT_NE(dialog, nullptr);
        switchBackTo(main);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(dialog); }, 5000));
        key(Qt::Key_Escape);
        EXPECT_FALSE(dialog && dialog->isVisible());
        EXPECT_TRUE(main->isEnabled());
        activate(main);
    }

    // The greyed results window does not count as come back to: the axis
    // title typed on its graph stays until the print dialog is closed.
    typeThreeDoses();
    OutPutWindow* out = calculate();
    ASSERT_NE(out, nullptr);
    clickTab(child<QTabWidget>(out, "Tab1"), 1);
    auto* title = child<QLineEdit>(out, "Text7");
    click(title);
    key(Qt::Key_End);
    type(title, u" typed"_s);
    QWidget* print = opened(child<QToolButton>(out, "Command9"), "print1");
    ASSERT_NE(print, nullptr);
    switchBackTo(out);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(print); }, 5000));
    EXPECT_TRUE(title->text().endsWith(u" typed"_s)) << title->text().toStdString();
    key(Qt::Key_Escape);
    EXPECT_FALSE(print->isVisible());
    EXPECT_TRUE(out->isEnabled());
}

// A prompt asked by a dialog gives the keyboard back to that dialog when it
// closes, not to the greyed window under it, and the window manager counts
// the dialog as the active window too (so Alt+F4 reaches the dialog): the
// message box of a refused key, the colour dialog of Customize line, and
// the help window.
TEST_F(DesktopUseTest, AClosedPromptGivesTheKeyboardBackToItsDialog)
{
    // Active, and still active once the window manager has made its own
    // choice after the prompt went.
    auto keptActive = [](QWidget* w) {
        if (!QTest::qWaitFor([w] { return activeForTheWindowManager(w); }, 5000))
            return false;
        (void)QTest::qWaitFor([w] { return !activeForTheWindowManager(w); }, 600);
        return activeForTheWindowManager(w);
    };

    RtvoutWindow* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    clickTab(child<QTabWidget>(rtvout, "Tab1"), 1);
    QPointer<QWidget> custom = opened(child<QToolButton>(rtvout, "ComLineColor"), "FormCustomLine");
    ASSERT_NE(custom, nullptr);
    QString seen;
    {
        RealPrompts real;
        RealPrompts::answerNextPrompt(Qt::Key_Escape, &seen);
        click(child<QPushButton>(custom, "Command1")); // Customize color
    }
    EXPECT_EQ(seen, u"Change line color"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(custom); }, 5000));
    EXPECT_TRUE(keptActive(custom));
    key(Qt::Key_Escape);
    EXPECT_FALSE(custom);
    EXPECT_TRUE(rtvout->isEnabled());
    back(rtvout, existingWindow(u"rtvin"_s));
    back(existingWindow(u"rtvin"_s), main);

    newLine();
    RealPrompts real;
    QPointer<QWidget> predic = opened(mainButton("Command1"), "predicform");
    ASSERT_NE(predic, nullptr);
    auto* box = child<QLineEdit>(predic, "Text1");
    click(box);
    RealPrompts::answerNextPrompt(Qt::Key_Return, &seen);
    type(box, u"x"_s);
    EXPECT_EQ(seen, u"only numbers"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(predic); }, 5000));
    EXPECT_TRUE(keptActive(predic));
    EXPECT_EQ(QApplication::focusWidget(), box);
    type(box, u"5"_s);
    EXPECT_EQ(box->text(), u"5"_s);
    predic->close();
    settle();
    activate(main);

    setApplicationFolderForTesting(QStringLiteral(ZEM_TEST_DATA_DIR "/../../help"));
    QWidget* options = opened(mainButton("CommandNew"), "FileOptions");
    ASSERT_NE(options, nullptr);
    QWidget* help = opened(child<QPushButton>(options, "Command4"), "Help1");
    ASSERT_NE(help, nullptr);
    help->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(options); }, 5000));
    key(Qt::Key_Escape);
    EXPECT_EQ(shownWindow(u"FileOptions"_s), nullptr);
    EXPECT_TRUE(main->isEnabled());
}

// Dialogs open centred over the window they belong to: those the window
// manager places (as transients of their owner) and those the program
// centres itself.
TEST_F(DesktopUseTest, DialogsOpenCentredOverTheirOwner)
{
    // Only a window manager places a window: offscreen the check is the
    // program's own centring.
    const bool placedByTheProgramOnly = QGuiApplication::platformName() == u"offscreen"_s;
    // A window's frame as the window system knows it (a widget's own frame
    // geometry can keep a frame the window manager had not finished).
    auto frameOf = [](const QWidget* w) {
        return w->windowHandle() ? w->geometry().marginsAdded(w->windowHandle()->frameMargins())
                                 : w->frameGeometry();
    };
    auto expectCentred = [&](QWidget* dialog, QWidget* owner, const std::string& name) {
        ASSERT_NE(dialog, nullptr) << name;
        auto offset = [&] { return frameOf(dialog).center() - frameOf(owner).center(); };
        // The frame comes with the window manager's first configure.
        (void)QTest::qWaitFor([&] { return offset().manhattanLength() <= 40; }, 3000);
        EXPECT_LE(std::abs(offset().x()), 20) << name << " frame " << frameOf(dialog).x() << ","
                                              << frameOf(dialog).y();
        EXPECT_LE(std::abs(offset().y()), 20) << name << " frame " << frameOf(dialog).x() << ","
                                              << frameOf(dialog).y();
    };

    newLine();
    if (!placedByTheProgramOnly) {
        for (const auto& [button, name] : {std::pair{"CommandChgangeOptions", "ChangeOptions"},
                                           std::pair{"CommandInf_form", "Inf_form"}}) {
            QWidget* dialog = opened(mainButton(button), name);
            expectCentred(dialog, main, name);
            if (dialog)
                dialog->close();
            settle();
            activate(main);
        }
    }
    typeThreeDoses();
    OutPutWindow* out = calculate();
    ASSERT_NE(out, nullptr);
    out->move(out->pos() + QPoint(60, 40));
    settle();
    expectCentred(opened(child<QToolButton>(out, "Command9"), "print1"), out, "print1");
    key(Qt::Key_Escape);
    back(out, main);

    if (!placedByTheProgramOnly) {
        prompts->pushAnswer(Answer::No); // the typed line is not saved
        QWidget* options = opened(mainButton("CommandImport"), "FileOptions");
        ASSERT_NE(options, nullptr);
        prompts->push(Reply::file(QStringLiteral(ZEM_TEST_DATA_DIR "/workbooks/sample.xlsx"), 1));
        click(child<QPushButton>(options, "Command1"));
        QWidget* excel = shownWindow(u"FormExcelOptions"_s);
        expectCentred(excel, main, "FormExcelOptions");
        if (excel)
            click(child<QPushButton>(excel, "Command2"));
    }
}
