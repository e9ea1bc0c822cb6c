// A window that waits on another (greyed by a tool window, or the owner of
// an open prompt) passes the user's clicks, keys and activations to the
// window to answer; a window that closes with the activation leaves it to
// the window underneath; a window shown again while the user is in another
// program leaves that program the activation. Driven with the display's own
// mouse and keyboard, with real prompts.

#include "program_support.h"
#include "realprompts_support.h"
#include "windowmanager_support.h"

#include "comparison/rtvoutwindow.h"
#include "linedata/mainwindow.h"
#include "shared/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class DesktopUseWaiting : public ProgramTest {
protected:
    // A point of `w`'s window that a dialog centred over it leaves free.
    static QPoint besideTheMiddle(QWidget* w) { return {8, w->height() - 8}; }
};

} // namespace

// A tool window minimised from its frame stays minimised, and comes back
// at the first click or key on the greyed window it leaves behind, with the
// keyboard where it was. (One window manager activates the greyed window as the tool window
// goes, and a click on a window already active tells Qt nothing; another
// minimises the greyed window with it: the user brings it back first.)
TEST_F(DesktopUseWaiting, AMinimisedToolWindowComesBackAtTheFirstClickOrKeyOnItsOwner)
{
    // A key needs a window manager to give the greyed window the keyboard.
    const std::vector<bool> byKey = underWindowManager() ? std::vector<bool>{false, true} : std::vector<bool>{false};
    for (const bool key : byKey) {
        SCOPED_TRACE(key ? "a key" : "a click");
        clickOnTheScreen(mainButton("CommandProbit"));
        QPointer<QWidget> probit = shownWithKeyboard(u"probit"_s);
        ASSERT_NE(probit, nullptr) << keyboardState();
        auto* box = child<QLineEdit>(probit, "Text1");
        ASSERT_EQ(QApplication::focusWidget(), box) << keyboardState();

        minimiseFromFrame(probit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return probit->isMinimized(); }, 10000));
        // It stays minimised while the window manager settles the
        // activation on what is left (one activates the greyed window,
        // which must not hand the activation straight back to it; another
        // minimises the greyed window too), also on a busy machine.
        EXPECT_FALSE(QTest::qWaitFor([&] { return !probit || !probit->isMinimized(); }, 3000))
            << "the minimised window came back by itself (" << keyboardState() << ")";
        if (main->isMinimized()) {
            chooseOnTheTaskBar(main);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isMinimized() && main->windowHandle()->isExposed(); },
                                        10000));
        }
        if (key)
            pressOnTheKeyboard(u"F12"_s);
        else
            clickOnTheScreen(main, besideTheMiddle(main));
        EXPECT_TRUE(QTest::qWaitFor([&] { return probit && !probit->isMinimized() && hasKeyboard(probit); }, 10000))
            << keyboardState();
        ASSERT_TRUE(probit);
        EXPECT_EQ(QApplication::focusWidget(), box) << keyboardState();
        typeOnTheKeyboard(u"45"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == u"45"_s; }, 5000))
            << "the box reads \"" << box->text().toStdString() << "\" (" << keyboardState() << ")";

        closeFromFrame(probit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (!probit || !probit->isVisible()) && main->isEnabled(); }, 10000));
        activate(main);
    }
}

namespace {

class DesktopUseWaitingOnAPrompt;

// A prompt over a window, and the key that answers it.
struct PromptCase {
    const char* name;
    // Opens the window the prompt is asked from.
    std::function<QWidget*(DesktopUseWaitingOnAPrompt&)> window;
    // Asks the prompt, as the user does.
    std::function<void(QWidget*)> ask;
    const char* answer;
};

// A failing case named in the test's output by its name.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class DesktopUseWaitingOnAPrompt : public DesktopUseWaiting, public ::testing::WithParamInterface<PromptCase> {
public:
    QWidget* mainWindow() { return main; }

    // The tool window opened by the main window's button.
    QWidget* toolWindow(const char* button, const QString& name)
    {
        clickOnTheScreen(mainButton(button));
        return shownWithKeyboard(name);
    }

    // The relative toxicity window, back from the comparison it ran.
    QWidget* relativeToxicity()
    {
        RtvoutWindow* rtvout = runComparison();
        if (!rtvout || !shownWithKeyboard(u"Rtvout"_s))
            return nullptr;
        clickOnTheScreen(child<QToolButton>(rtvout, "Command11"));
        return shownWithKeyboard(u"rtvin"_s);
    }

    // Customize line, opened from the graph of a comparison.
    QWidget* customizeLine()
    {
        RtvoutWindow* rtvout = runComparison();
        if (!rtvout)
            return nullptr;
        clickTab(child<QTabWidget>(rtvout, "Tab1"), 1);
        return opened(child<QToolButton>(rtvout, "ComLineColor"), "FormCustomLine");
    }
};

// The button of that name in `w`, clicked where it is drawn.
void clickButton(QWidget* w, const char* name)
{
    clickOnTheScreen(w->findChild<QAbstractButton*>(QString::fromLatin1(name)));
}

// Extrapolation & Interpolation refuses a letter with "only numbers".
QWidget* extrapolation(DesktopUseWaitingOnAPrompt& t) { return t.toolWindow("Command1", u"predicform"_s); }
void typeALetter(QWidget* extrapolation)
{
    clickOnTheScreen(extrapolation->findChild<QLineEdit*>(u"Text1"_s));
    typeOnTheKeyboard(u"x"_s);
}

} // namespace

// A click on the window behind an open prompt gives the prompt the
// activation and the keys again: the key that follows answers it.
TEST_P(DesktopUseWaitingOnAPrompt, AClickOnTheWindowBehindLeavesThePromptTheKeys)
{
    const PromptCase& c = GetParam();
    QPointer<QWidget> behind = c.window(*this);
    ASSERT_NE(behind, nullptr) << keyboardState();
    RealPrompts real;
    QString seen;
    bool tookTheKeys = false;
    bool answered = false;
    RealPrompts::actOnNextPrompt(
        [&](QDialog* prompt) {
            clickOnTheScreen(behind, besideTheMiddle(behind));
            // The click has reached the window manager and the program.
            QTest::qWait(300);
            tookTheKeys = QTest::qWaitFor([&] { return hasKeyboard(prompt) && activeForTheWindowManager(prompt); },
                                          5000);
            pressOnTheKeyboard(QString::fromLatin1(c.answer));
            answered = QTest::qWaitFor([&] { return !prompt->isVisible(); }, 5000);
        },
        &seen);
    c.ask(behind);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 30000)) << "no prompt came";
    EXPECT_TRUE(tookTheKeys) << seen.toStdString() << " (" << keyboardState() << ")";
    EXPECT_TRUE(answered) << seen.toStdString() << ": " << c.answer << " did not answer it";
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, DesktopUseWaitingOnAPrompt,
    ::testing::Values(
        PromptCase{"MessageBoxAnsweredByEnter", extrapolation, typeALetter, "Return"},
        PromptCase{"MessageBoxAnsweredByEscape", extrapolation, typeALetter, "Escape"},
        PromptCase{"OpenFileDialogOverTheMainWindow", [](DesktopUseWaitingOnAPrompt& t) { return t.mainWindow(); },
                   [](QWidget* main) { clickButton(main, "CommandOpen"); }, "Escape"},
        PromptCase{"InputBoxOverTheRelativeToxicityWindow",
                   [](DesktopUseWaitingOnAPrompt& t) { return t.relativeToxicity(); },
                   [](QWidget* rtvin) { clickButton(rtvin, "Command9"); }, "Escape"},
        PromptCase{"ColourDialogOverCustomizeLine", [](DesktopUseWaitingOnAPrompt& t) { return t.customizeLine(); },
                   [](QWidget* custom) { clickButton(custom, "Command1"); }, "Escape"}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

namespace {

// The program is slower than the window manager as a window goes: once the
// tool window has been hidden it handles nothing more until the window
// manager has made its own choice, another program's window (the one the
// user visited before), or 600 ms have passed.
class SlowerThanTheWindowManager final : public QObject {
public:
    SlowerThanTheWindowManager(QWidget* tool, const OutsideWindow& outside)
        : m_outside(outside)
    {
        tool->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !m_waited) {
            m_waited = true;
            QElapsedTimer waited;
            waited.start();
            while (!m_outside.active() && waited.elapsed() < 600)
                QTest::qSleep(20);
        }
        return false;
    }

private:
    const OutsideWindow& m_outside;
    bool m_waited = false;
};

} // namespace

// A tool window closed while it has the activation leaves it to the window
// underneath, even when the window manager's own choice as it goes falls on
// another program the user visited before, and comes before the program
// has handled the close: the keys typed next go to the main window's box
// that had them. Closed from its frame (Probit) and by its own Cancel (the
// information sheet).
TEST_F(DesktopUseWaiting, AToolWindowClosedWithTheActivationLeavesItToTheWindowUnderneath)
{
    if (!underWindowManager())
        GTEST_SKIP() << "another program's window needs a display";
    OutsideWindow outside;
    ASSERT_FALSE(outside.id().isEmpty()) << "xmessage did not show its window";
    openSavedLine(u"Saved line.zem"_s);
    auto* dose = child<QLineEdit>(main, "TextDose");
    struct Tool {
        const char* button;
        const char* name;
        bool byCancel;
    };
    for (const Tool& tool : {Tool{"CommandProbit", "probit", false}, Tool{"CommandInf_form", "Inf_form", true}}) {
        SCOPED_TRACE(tool.name);
        activate(main);
        clickOnTheScreen(dose);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dose; }, 5000)) << keyboardState();
        const QString before = dose->text();
        clickOnTheScreen(mainButton(tool.button));
        QPointer<QWidget> opened = shownWithKeyboard(QString::fromLatin1(tool.name));
        ASSERT_NE(opened, nullptr) << keyboardState();
        ASSERT_TRUE(outside.click());
        activate(opened);
        const SlowerThanTheWindowManager slower(opened, outside);
        if (tool.byCancel)
            clickOnTheScreen(child<QPushButton>(opened, "Command2"));
        else
            closeFromFrame(opened);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (!opened || !opened->isVisible()) && main->isEnabled(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(main) && activeForTheWindowManager(main); }, 5000))
            << keyboardState();
        EXPECT_FALSE(outside.active());
        typeOnTheKeyboard(u"12"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dose->text() == before + u"12"_s; }, 5000))
            << "the dose box reads \"" << dose->text().toStdString() << "\" (" << keyboardState() << ")";
        dose->clear();
    }
}

// The user clicks the back arrow, or a dialog's Cancel, while the program
// is busy, and goes on to another program before the program has answered:
// the window shown again, or left, takes no activation from that program.
TEST_F(DesktopUseWaiting, AWindowShownAgainWhileAnotherProgramIsActiveLeavesItTheActivation)
{
    if (!underWindowManager())
        GTEST_SKIP() << "another program's window needs a display";
    OutsideWindow outside;
    ASSERT_FALSE(outside.id().isEmpty()) << "xmessage did not show its window";
    openSavedLine(u"Saved line.zem"_s);

    // The program handles nothing between the user's click and the other
    // program's activation (the helpers run the desktop's tools and wait
    // without handling events).
    auto busyWhile = [&](QWidget* button) {
        clickOnTheScreen(button);
        ASSERT_TRUE(outside.activate());
    };

    clickOnTheScreen(child<QPushButton>(main, "CommandCalc"));
    QPointer<QWidget> results = shownWithKeyboard(u"OutPut"_s);
    ASSERT_NE(results, nullptr) << keyboardState();
    busyWhile(child<QToolButton>(results, "Command11"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isVisible() && main->windowHandle()->isExposed(); }, 10000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return !outside.active(); }, 2000)) << keyboardState();

    activate(main);
    QPointer<QWidget> sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    ASSERT_NE(sheet, nullptr);
    busyWhile(child<QPushButton>(sheet, "Command2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (!sheet || !sheet->isVisible()) && main->isEnabled(); }, 10000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return !outside.active(); }, 2000)) << keyboardState();
}
