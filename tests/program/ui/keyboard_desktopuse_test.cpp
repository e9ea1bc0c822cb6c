// Where the keyboard is after the program's windows have changed places, as
// a user finds it with the display's own keyboard and mouse: a window shown
// again takes up where the user left it, a question that closes its dialog
// leaves the keys to the window underneath, and the activation is never
// taken back late, from a dialog opened since or from another program. A
// window waiting on another keeps its state.

#include "program_support.h"
#include "realprompts_support.h"
#include "windowmanager_support.h"

#include "comparison/rtvoutwindow.h"
#include "linedata/mainwindow.h"
#include "results/outputwindow.h"
#include "platform/printer.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

class DesktopUseKeyboard : public ProgramTest {
protected:
    // A click where `box` is drawn, the caret taken to its end when asked,
    // and `typed` on the display's keyboard: the box then reads `expected`.
    static void expectTypedInto(QLineEdit* box, const QString& typed, const QString& expected, bool toTheEnd = false)
    {
        ASSERT_NE(box, nullptr);
        clickOnTheScreen(box);
        if (toTheEnd)
            pressOnTheKeyboard(u"End"_s);
        typeOnTheKeyboard(typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == expected; }, 5000))
            << "the box reads \"" << box->text().toStdString() << "\" (" << keyboardState() << ")";
    }

    // Waits until the window of `w` has the keyboard, for Qt and for the
    // window system.
    static bool waitForKeyboard(QWidget* w, int ms = 10000)
    {
        return QTest::qWaitFor([w] { return w && hasKeyboard(w); }, ms);
    }
};

} // namespace

// Back from the results window, the main window has the keyboard in the
// control the user left it in (Calculate, clicked last), not in the first
// box of its Tab order (the treatment name): typed keys do not rename the
// line, and Enter presses Calculate again.
TEST_F(DesktopUseKeyboard, TheMainWindowShownAgainHasTheKeyboardWhereTheUserLeftIt)
{
    openSavedLine(u"Saved line.zem"_s);
    auto* dose = child<QLineEdit>(main, "TextDose");
    auto* calculate = child<QPushButton>(main, "CommandCalc");
    auto* name = child<QLineEdit>(main, "TextName");
    const QString savedName = name->text();
    clickOnTheScreen(dose);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dose; }, 5000)) << keyboardState();
    clickOnTheScreen(calculate);
    QPointer<QWidget> results = shownWithKeyboard(u"OutPut"_s);
    ASSERT_NE(results, nullptr) << keyboardState();

    clickOnTheScreen(child<QToolButton>(results, "Command11"));
    ASSERT_TRUE(waitForKeyboard(main)) << keyboardState();
    EXPECT_EQ(QApplication::focusWidget(), calculate) << keyboardState();
    typeOnTheKeyboard(u"32"_s);
    pressOnTheKeyboard(u"Return"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (results = shownWindow(u"OutPut"_s)) != nullptr; }, 10000))
        << "Enter did not press Calculate (" << keyboardState() << ")";
    EXPECT_EQ(name->text(), savedName);
    EXPECT_FALSE(child<QToolButton>(main, "CommandSave")->isEnabled());
    EXPECT_EQ(dose->text(), QString());
}

// Back from the relative results window, the relative toxicity window has
// the keyboard on the button that ran the comparison: Enter runs it again.
TEST_F(DesktopUseKeyboard, TheRelativeToxicityWindowShownAgainHasTheKeyboardWhereTheUserLeftIt)
{
    RtvoutWindow* rtvout = runComparison();
    ASSERT_NE(rtvout, nullptr);
    QWidget* rtvin = existingWindow(u"rtvin"_s);
    ASSERT_NE(rtvin, nullptr);
    auto* run = child<QPushButton>(rtvin, "Command4");
    ASSERT_TRUE(waitForKeyboard(rtvout)) << keyboardState();
    QPointer<QWidget> firstOut = rtvout;
    clickOnTheScreen(child<QToolButton>(rtvout, "Command11"));
    ASSERT_TRUE(waitForKeyboard(rtvin)) << keyboardState();
    EXPECT_EQ(QApplication::focusWidget(), run) << keyboardState();
    pressOnTheKeyboard(u"Return"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget* out = shownWindow(u"Rtvout"_s);
            return out && out != firstOut;
        },
        20000))
        << "Enter did not run the comparison again (" << keyboardState() << ")";
}

// A question whose answer closes the dialog it was asked from (New Line's
// "You didn't set the Dose unit", answered Yes) leaves the keyboard to the
// main window: a click in the dose box and the typed dose go there.
TEST_F(DesktopUseKeyboard, AfterAQuestionThatClosesItsDialogTheWindowUnderneathTakesTheKeys)
{
    RealPrompts real;
    clickOnTheScreen(mainButton("CommandNew"));
    QPointer<QWidget> options = shownWithKeyboard(u"FileOptions"_s);
    ASSERT_NE(options, nullptr) << keyboardState();
    QString seen;
    RealPrompts::answerNextPromptOnTheKeyboard(u"Return"_s, &seen);
    pressOnTheKeyboard(u"Return"_s); // OK, with no unit
    ASSERT_TRUE(QTest::qWaitFor([&] { return !options->isVisible(); }, 20000)) << keyboardState();
    EXPECT_TRUE(seen.contains(u"You didn't set the Dose unit"_s)) << seen.toStdString();
    ASSERT_TRUE(waitForKeyboard(main)) << keyboardState();

    expectTypedInto(child<QLineEdit>(main, "TextDose"), u"257"_s, u"257"_s);
}

// Printed without a printer: the name of the PDF file typed into the real
// save dialog and Enter pressed, the print dialog closes and the results
// window takes the keys: a click in its calculator box and the typed number
// go there.
TEST_F(DesktopUseKeyboard, AfterPrintingToAPdfFileTheResultsWindowTakesTheKeys)
{
    openSavedLine(u"Saved line.zem"_s);
    QPointer<QWidget> out = opened(child<QPushButton>(main, "CommandCalc"), "OutPut");
    ASSERT_NE(out, nullptr);
    setNoPrinterForTesting(true);
    const std::unique_ptr<void, void (*)(void*)> printerBack(this, [](void*) { setNoPrinterForTesting(false); });
    RealPrompts real;
    clickOnTheScreen(child<QToolButton>(out, "Command9"));
    QPointer<QWidget> print = shownWithKeyboard(u"print1"_s);
    ASSERT_NE(print, nullptr) << keyboardState();
    const QString pdf = dir.filePath(u"results.pdf"_s);
    QString seen;
    RealPrompts::answerNextPromptOnTheKeyboard(u"Return"_s, &seen, pdf);
    clickOnTheScreen(child<QPushButton>(print, "Command1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !print->isVisible(); }, 30000)) << keyboardState();
    EXPECT_EQ(seen, u"Print to PDF file"_s);
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(waitForKeyboard(out)) << keyboardState();

    QLineEdit* box = nullptr;
    for (const char* name : {"Text3", "Text2"})
        if (auto* b = out->findChild<QLineEdit*>(QString::fromLatin1(name)); b && b->isVisible())
            box = b;
    expectTypedInto(box, u"50"_s, u"50"_s);
}

// A tool window opened just after another closed keeps the keyboard: no
// late request gives it to the window underneath while the user types.
TEST_F(DesktopUseKeyboard, ADialogOpenedJustAfterAnotherClosedKeepsTheKeys)
{
    openSavedLine(u"Saved line.zem"_s);
    QPointer<QWidget> sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    ASSERT_NE(sheet, nullptr);
    pressOnTheKeyboard(u"Escape"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (!sheet || !sheet->isVisible()) && main->isEnabled(); }, 10000));
    clickOnTheScreen(mainButton("CommandChgangeOptions"));
    QPointer<QWidget> options = shownWithKeyboard(u"ChangeOptions"_s);
    ASSERT_NE(options, nullptr) << keyboardState();
    auto* unit = child<QLineEdit>(options, "Text5");
    expectTypedInto(unit, u"ugugug"_s, unit->text() + u"ugugug"_s, true);
    EXPECT_TRUE(hasKeyboard(options)) << keyboardState();
}

// The user goes to another program as soon as a dialog has closed and the
// program has handled the close: the program does not take the activation
// back.
TEST_F(DesktopUseKeyboard, AnotherProgramTakingTheActivationKeepsIt)
{
    if (!underWindowManager())
        GTEST_SKIP() << "another program's window needs a display";
    OutsideWindow outside;
    ASSERT_FALSE(outside.id().isEmpty()) << "xmessage did not show its window";
    activate(main);
    openSavedLine(u"Saved line.zem"_s);
    QPointer<QWidget> sheet = opened(mainButton("CommandInf_form"), "Inf_form");
    ASSERT_NE(sheet, nullptr);
    pressOnTheKeyboard(u"Escape"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 10000));
    settle();
    ASSERT_TRUE(outside.activate());
    EXPECT_FALSE(QTest::qWaitFor([&] { return !outside.active(); }, 2000)) << keyboardState();
    EXPECT_TRUE(!sheet || !sheet->isVisible());
}

// A window that waits on a tool window or on a message box keeps its state
// and place whatever its frame asks (a maximise, an un-maximise, a full
// screen), and the window the user must answer takes the activation.
TEST_F(DesktopUseKeyboard, AWaitingWindowKeepsItsState)
{
    openSavedLine(u"Saved line.zem"_s);
    auto expectKept = [](QWidget* waiting, QWidget* answer, Qt::WindowStates state, const std::string& what) {
        for (const FrameState asked : {FrameState::Normal, FrameState::FullScreen, FrameState::Maximised}) {
            auto* requests = new FrameRequests(waiting);
            stateFromFrame(waiting, asked);
            // Some requests change nothing for the window manager (a
            // maximise of a maximised window): only those that do are
            // awaited.
            (void)QTest::qWaitFor([&] { return requests->stateChanges > 0; }, 2000);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return (waiting->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == state
                        && hasKeyboard(answer);
                },
                10000))
                << what << " after frame request " << static_cast<int>(asked) << ": state "
                << static_cast<int>(waiting->windowState()) << " (" << keyboardState() << ")";
            delete requests;
        }
    };

    // Maximised, greyed by the probit converter.
    stateFromFrame(main, FrameState::Maximised);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized(); }, 10000));
    activate(main);
    QPointer<QWidget> probit = opened(mainButton("CommandProbit"), "probit");
    ASSERT_NE(probit, nullptr);
    ASSERT_FALSE(main->isEnabled());
    expectKept(main, probit, Qt::WindowMaximized, "the main window greyed by Probit");
    probit->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isEnabled(); }, 5000));

    // Normal, waiting on a question: the save-changes question of New.
    stateFromFrame(main, FrameState::Normal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isMaximized(); }, 10000));
    activate(main);
    QLineEdit* name = child<QLineEdit>(main, "TextName");
    click(name);
    key(Qt::Key_End);
    type(name, u" 2"_s);
    ASSERT_TRUE(shared().DataChanged);
    RealPrompts real;
    QString seen;
    bool asked = false;
    auto* poll = new QTimer(main);
    QObject::connect(poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal() && hasKeyboard(w)) {
                poll->stop();
                asked = true;
                expectKept(main, w, {}, "the main window waiting on a question");
                RealPrompts::answerNextPrompt(Qt::Key_Escape, &seen);
            }
    });
    poll->start(50);
    click(mainButton("CommandNew"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 30000));
    delete poll;
    EXPECT_TRUE(asked);
    EXPECT_EQ(shownWindow(u"FileOptions"_s), nullptr);
}
