/*
 * Tests the probit converter window as the launcher opens it: showProbitConverter on a shown
 * opener widget, then a lookup of the "probit" entry in the window registry. The tests check the
 * layout in twips, key filtering, live results, focus handling, the falling-arrow timers and the
 * locking of the opener. Each test starts from a reset registry with the statistics windows
 * registered again. Afterwards the fixture closes the window and delivers deferred deletes, so the
 * next test builds a fresh window. The window is held in a QPointer, so it reads as null once
 * deleted.
 */
#include "platform/twips.h"
#include "shared/windowregistry.h"
#include "statistics/probitwindow.h"
#include "statistics/statisticswindows.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/textfit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

class ProbitWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        registerStatisticsWindows();
        opener = std::make_unique<QWidget>();
        opener->setWindowTitle(u"opener"_s);
        opener->resize(300, 200);
        opener->show();
    }
    void TearDown() override
    {
        if (window)
            window->close();
        // Delivers the deleteLater of the closed window before the registry is reset, so no window
        // outlives its test (see OpenerLockedWhileOpenAndWindowGoneAfterClose).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetWindowRegistry();
        // The opener goes last, after the window that disabled it is gone.
        opener.reset();
    }

    // Opens the converter as the main window's launcher does.
    ProbitWindow* open()
    {
        showProbitConverter(opener.get());
        // existingWindow only looks a window up; once the window is closed and deleted it returns
        // null (checked below), unlike zem::window, which builds a hidden one.
        window = qobject_cast<ProbitWindow*>(existingWindow(u"probit"_s));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; callers ASSERT on the returned pointer instead.
        EXPECT_TRUE(window);
        if (window) {
            window->activateWindow();
            // Focus checks in the tests rely on the window being active, so the test waits for
            // that here.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }

    // findChild searches all descendants, so a name finds a widget on either tab page; it gives
    // null if no such child exists.
    QLabel* label(const char* name) { return window->findChild<QLabel*>(QString::fromLatin1(name)); }
    QLineEdit* box(const char* name) { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); }

    std::unique_ptr<QWidget> opener;
    QPointer<ProbitWindow> window;
};

} // namespace

TEST_F(ProbitWindowTest, LayoutTextsAndFonts)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), u"Probit"_s);
    // Sizes are given in twips and converted by twipsSize; equal minimum and maximum sizes mean
    // the window cannot be resized.
    EXPECT_EQ(window->size(), twipsSize(4740, 3795));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

    QTabWidget* tab = window->Tab1;
    ASSERT_EQ(tab->count(), 2);
    EXPECT_EQ(tab->tabText(0), u"Probits"_s);
    EXPECT_EQ(tab->tabText(1), u"Working probits and Weighting coefficient"_s);
    EXPECT_EQ(tab->geometry(), twipsRect(75, 75, 4590, 3615));

    const struct {
        const char* name;
        const char* text;
        double left, top;
    } labels[] = {
        {"Label9", "Convert", 375, 675},         {"Label3", " Responded %", 375, 1050},
        {"Label5", "to probit", 375, 1350},      {"Label10", "Convert", 2625, 675},
        {"Label4", "Probit", 2625, 1050},        {"Label6", "to responded%", 2625, 1350},
        {"Label7", "Expected probit \"Y\"", 300, 600}, {"Label8", "Responded %", 2775, 600},
        {"Label11", "Working probit is", 600, 1875},  {"Label14", "Weighting coefficient", 600, 2625},
    };
    for (const auto& l : labels) {
        QLabel* w = label(l.name);
        ASSERT_TRUE(w) << l.name;
        EXPECT_EQ(w->text(), QString::fromLatin1(l.text)) << l.name;
        EXPECT_TRUE(w->alignment() & Qt::AlignHCenter) << l.name;
        // Positions count from the tab control's corner, tab strip included.
        tab->setCurrentWidget(w->parentWidget());
        EXPECT_EQ(w->mapTo(tab, QPoint(0, 0)), twipsPoint(l.left, l.top)) << l.name;
    }
    for (const char* name : {"Label7", "Label8", "Label11", "Label14"}) {
        EXPECT_EQ(label(name)->font().family(), u"Liberation Serif"_s) << name;
        // 9.75 points for the four captions written in Liberation Serif.
        EXPECT_DOUBLE_EQ(label(name)->font().pointSizeF(), 9.75) << name;
    }

    const struct {
        const char* name;
        double left, top, width, height;
        const char* toolTip;
    } boxes[] = {
        {"Text1", 450, 1950, 1365, 390, "Write responced %"},
        {"Text2", 2700, 1950, 1365, 390, "Write probit"},
        {"Text3", 450, 900, 1440, 390, ""},
        {"Text4", 2625, 900, 1440, 390, ""},
    };
    for (const auto& b : boxes) {
        QLineEdit* w = box(b.name);
        ASSERT_TRUE(w) << b.name;
        tab->setCurrentWidget(w->parentWidget());
        EXPECT_EQ(QRect(w->mapTo(tab, QPoint(0, 0)), w->size()), twipsRect(b.left, b.top, b.width, b.height))
            << b.name;
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(b.toolTip)) << b.name;
        EXPECT_TRUE(w->text().isEmpty()) << b.name;
    }
    // Only the two boxes of the first tab are limited to 7 characters; SevenCharacterBoxes shows
    // longer typed or set text being cut.
    EXPECT_EQ(box("Text1")->maxLength(), 7);
    EXPECT_EQ(box("Text2")->maxLength(), 7);
    EXPECT_EQ(label("Label1")->toolTip(), u"Probit"_s);
    EXPECT_EQ(label("Label2")->toolTip(), u"Responced %"_s);
    for (const char* name : {"Label1", "Label2", "Label12", "Label13"})
        EXPECT_NE(label(name)->frameShape(), QFrame::NoFrame) << name;

    auto* timer1 = window->findChild<QTimer*>(u"Timer1"_s);
    ASSERT_TRUE(timer1);
    // A 1 ms tick that stays idle until typing starts the arrow falling (ArrowFallsAndParks).
    EXPECT_EQ(timer1->interval(), 1);
    EXPECT_FALSE(timer1->isActive());
    // The arrow rests at top -500 twips inside Picture1, above its parent's area, until a result
    // sets it falling.
    EXPECT_EQ(window->Picture3->geometry(), twipsRect(450, -500, 480, 480));
    EXPECT_EQ(window->Picture3->parentWidget(), window->Picture1);
    EXPECT_EQ(window->Picture4->parentWidget(), window->Picture2);
}

TEST_F(ProbitWindowTest, TypingShowsResultsAtOnce)
{
    ASSERT_TRUE(open());
    const struct {
        const char* box;
        const char* typed;
        const char* result;
        const char* text;
    } cases[] = {
        {"Text1", "50", "Label1", "5"},
        {"Text1", "12.345", "Label1", "3.841767"},
        {"Text1", "0.05", "Label1", "out of scale"}, // shown: no engine answers
        {"Text1", "99.95", "Label1", "out of scale"},
        {"Text2", "4.5", "Label2", "30.8561"},
        {"Text2", "1.9", "Label2", "out of scale"},
        {"Text2", "7,5", "Label2", "99.3779"},
    };
    for (const auto& c : cases) {
        box(c.box)->clear();
        // Each keystroke recomputes, so the label is checked only after the whole text is typed.
        QTest::keyClicks(box(c.box), QString::fromLatin1(c.typed));
        EXPECT_EQ(label(c.result)->text(), QString::fromLatin1(c.text)) << c.box << " " << c.typed;
    }
    // Emptying a box empties its result.
    box("Text2")->clear();
    EXPECT_TRUE(label("Label2")->text().isEmpty());
}

TEST_F(ProbitWindowTest, KeyFilters)
{
    ASSERT_TRUE(open());
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) {
        QLineEdit* w = box(name);
        w->setText(u"2"_s);
        // Letters, minus, space, exponent and plus signs are all dropped; only digits, point,
        // comma and editing keys get through.
        QTest::keyClicks(w, u"a- E+x"_s);
        EXPECT_EQ(w->text(), u"2"_s) << name;
        // Pasting is refused as well.
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w->text(), u"2"_s) << name;
        QTest::keyClicks(w, u"3"_s);
        EXPECT_EQ(w->text(), u"23"_s) << name;
        QTest::keyClick(w, Qt::Key_Backspace);
        EXPECT_EQ(w->text(), u"2"_s) << name;
        if (name != QByteArrayView("Text4")) { // that box rewrites "2." at once
            QTest::keyClicks(w, u".5,"_s);
            EXPECT_EQ(w->text(), u"2.5,"_s) << name;
        }

        // Enter goes through in the boxes of the first tab only.
        QSignalSpy enter(w, &QLineEdit::returnPressed);
        const QString before = w->text();
        QTest::keyClick(w, Qt::Key_Return);
        // Only Text1 and Text2 emit returnPressed; in every box Enter leaves the text as it was.
        EXPECT_EQ(enter.count(), (name == QByteArrayView("Text1") || name == QByteArrayView("Text2")) ? 1 : 0)
            << name;
        EXPECT_EQ(w->text(), before) << name;
    }
}

TEST_F(ProbitWindowTest, PercentageBoxRewritesItself)
{
    ASSERT_TRUE(open());
    QLineEdit* y = box("Text3");
    QLineEdit* p = box("Text4");
    // With the percentage box empty, Y = 5 gives 3.7467 and 0.63662, the same as a typed 0 gives
    // further down, so an empty box counts as 0.
    QTest::keyClicks(y, u"5"_s);
    EXPECT_EQ(label("Label12")->text(), u"3.7467"_s);
    EXPECT_EQ(label("Label13")->text(), u"0.63662"_s);

    // Text4 drops a trailing point at once, so "5." reads "5" and the working probit becomes
    // 3.87203.
    QTest::keyClicks(p, u"5."_s); // "5." becomes "5"
    EXPECT_EQ(p->text(), u"5"_s);
    EXPECT_EQ(label("Label12")->text(), u"3.87203"_s);
    QTest::keyClicks(p, u"0"_s);
    EXPECT_EQ(p->text(), u"50"_s);
    EXPECT_EQ(label("Label12")->text(), u"5"_s);

    // Clearing the box leaves the results as they were.
    p->clear();
    EXPECT_EQ(label("Label12")->text(), u"5"_s);
    EXPECT_EQ(label("Label13")->text(), u"0.63662"_s);

    // A typed 0 empties the box again and counts as 0.
    QTest::keyClicks(p, u"0"_s);
    EXPECT_TRUE(p->text().isEmpty());
    EXPECT_EQ(label("Label12")->text(), u"3.7467"_s);

    // Written by a caller: above 100 becomes "100", the maximum working probit.
    p->setText(u"150"_s);
    EXPECT_EQ(p->text(), u"100"_s);
    EXPECT_EQ(label("Label12")->text(), u"6.2533"_s);

    // A changed Y recomputes with the percentage the box holds.
    y->setText(u"4.25"_s);
    p->setText(u"37.5"_s);
    EXPECT_EQ(label("Label12")->text(), u"4.7446"_s);
    EXPECT_EQ(label("Label13")->text(), u"0.517095"_s);
    // With 37.5% still in the box, Y = 8.9 gives no result, and both labels are emptied.
    y->setText(u"8.9"_s);
    EXPECT_TRUE(label("Label12")->text().isEmpty());
    EXPECT_TRUE(label("Label13")->text().isEmpty());
}

TEST_F(ProbitWindowTest, SevenCharacterBoxes)
{
    ASSERT_TRUE(open());
    // Typing stops at 7 characters; the result is computed from "12.3456", and the hidden window's
    // setText("12.345678") below gives the same 3.84179616.
    QTest::keyClicks(box("Text1"), u"12.345678"_s);
    EXPECT_EQ(box("Text1")->text(), u"12.3456"_s);
    EXPECT_EQ(label("Label1")->text(), u"3.84179616"_s);
    box("Text2")->setText(u"4.56789123"_s); // a caller's longer text is cut
    EXPECT_EQ(box("Text2")->text(), u"4.56789"_s);
}

TEST_F(ProbitWindowTest, LeavingABoxNormalisesOrRefusesIt)
{
    // Captures the window's prompts so their messages and titles can be read back through
    // messages() and shown().
    test::PromptsScope prompts;
    ASSERT_TRUE(open());
    QLineEdit* text1 = box("Text1");
    QLineEdit* text2 = box("Text2");
    text1->setFocus();
    // Leaving the box normalises it: "050" becomes "50" and the result is 5, with no message.
    QTest::keyClicks(text1, u"050"_s);
    text2->setFocus();
    EXPECT_EQ(text1->text(), u"50"_s);
    EXPECT_EQ(label("Label1")->text(), u"5"_s);
    EXPECT_TRUE(prompts->messages().isEmpty());

    // On leaving, a comma is rewritten as a point: "5,5" becomes "5.5".
    QTest::keyClicks(text2, u"5,5"_s);
    text1->setFocus();
    EXPECT_EQ(text2->text(), u"5.5"_s);

    // A text that is no number: the message, and the focus comes back.
    text1->clear();
    QTest::keyClicks(text1, u"."_s);
    text2->setFocus();
    // Pending events are processed before the message and the focus are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->messages(), QStringList{u"invaled value!"_s});
    EXPECT_EQ(prompts->shown().back().title, u"Zem Line"_s);
    EXPECT_EQ(QApplication::focusWidget(), text1);
    EXPECT_EQ(text1->text(), u"."_s);

    // Also when the focus leaves for the other tab.
    prompts->clear();
    // The tab switch is refused: the index returns to 0 and focus goes back to the bad box.
    window->Tab1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts->messages(), QStringList{u"invaled value!"_s});
    EXPECT_EQ(window->Tab1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), text1);

    // Losing the focus to another application checks nothing.
    prompts->clear();
    // Deactivating the window takes focus away without a check, so no message appears and "."
    // stays.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(text1->text(), u"."_s);
}

TEST_F(ProbitWindowTest, TabSwitchMovesTheFocus)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(QApplication::focusWidget(), box("Text1"));
    QTabBar* bar = window->Tab1->tabBar();
    // Clicking a tab puts the focus in the first box of that page: Text3 on the second, Text1 on
    // the first.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(window->Tab1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), box("Text3"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(QApplication::focusWidget(), box("Text1"));
}

TEST_F(ProbitWindowTest, ComingBackFromAnotherWindowFocusesTheFirstBox)
{
    ASSERT_TRUE(open());
    // Text2 held the focus, yet after another window was active, returning focuses Text1.
    box("Text2")->setFocus();
    QWidget help;
    help.show();
    help.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), box("Text1"));
}

TEST_F(ProbitWindowTest, ArrowFallsAndParks)
{
    ASSERT_TRUE(open());
    for (int which : {0, 1}) {
        QTimer* timer = which == 0 ? window->Timer1 : window->Timer2;
        QLabel* arrow = which == 0 ? window->Picture3 : window->Picture4;
        QList<double> tops;
        // Connected after the window's own handler, so Qt calls it after the arrow has moved; each
        // tick records the new top. The expected list is 200-twip steps from -300 to 500, then the
        // park at -500, when the timer stops.
        QObject::connect(timer, &QTimer::timeout, window, [&] { tops.append(window->arrowTopTwips(which)); });
        QTest::keyClicks(box(which == 0 ? "Text1" : "Text2"), u"5"_s);
        EXPECT_TRUE(timer->isActive());
        // Six ticks at a 1 ms interval; 2 s leaves ample room on a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 2000));
        EXPECT_EQ(tops, (QList<double>{-300, -100, 100, 300, 500, -500}));
        EXPECT_EQ(arrow->geometry(), twipsRect(450, -500, 480, 480));
    }
}

TEST_F(ProbitWindowTest, OpenerLockedWhileOpenAndWindowGoneAfterClose)
{
    ASSERT_TRUE(open());
    // The opener is disabled while the converter is open and enabled again on close.
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_TRUE(window->isVisible());
    box("Text1")->setText(u"50"_s);
    window->close();
    EXPECT_TRUE(opener->isEnabled());
    // Closing schedules deletion; once it is delivered, the QPointer is null and the registry has
    // no "probit" entry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(existingWindow(u"probit"_s), nullptr);

    // The next use builds a fresh window.
    ASSERT_TRUE(open());
    EXPECT_TRUE(box("Text1")->text().isEmpty());
    EXPECT_TRUE(label("Label1")->text().isEmpty());
    EXPECT_FALSE(opener->isEnabled());
}

TEST_F(ProbitWindowTest, HiddenCalculatorAndReopeningEmptiesEverything)
{
    // zem::window builds the registered window without showing it.
    window = qobject_cast<ProbitWindow*>(zem::window(u"probit"_s));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    // While hidden, percentages outside the tables give the engine's 1 and 9.
    box("Text1")->setText(u"0.05"_s);
    EXPECT_EQ(label("Label1")->text(), u"1"_s);
    box("Text1")->setText(u"99.95"_s);
    EXPECT_EQ(label("Label1")->text(), u"9"_s);
    box("Text1")->setText(u"12.345678"_s);
    EXPECT_EQ(label("Label1")->text(), u"3.84179616"_s);
    box("Text2")->setText(u"6"_s);
    EXPECT_EQ(label("Label2")->text(), u"84.1312"_s);
    box("Text3")->setText(u"1.1"_s);
    box("Text4")->setText(u"10"_s);
    EXPECT_EQ(label("Label12")->text(), u"504.24192"_s);
    EXPECT_EQ(label("Label13")->text(), u"0.00082"_s);

    // Opening the converter afterwards shows every box and result empty.
    ASSERT_EQ(open(), window.data());
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"})
        EXPECT_TRUE(box(name)->text().isEmpty()) << name;
    for (const char* name : {"Label1", "Label2", "Label12", "Label13"})
        EXPECT_TRUE(label(name)->text().isEmpty()) << name;
    // Shown, the same percentage is out of scale.
    box("Text1")->setText(u"0.05"_s);
    EXPECT_EQ(label("Label1")->text(), u"out of scale"_s);
}

// Pictures of both tabs for a look by eye: runs only when ZEM_SHOT_DIR names
// a folder.
TEST_F(ProbitWindowTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    // The test is skipped unless ZEM_SHOT_DIR is set.
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    ASSERT_TRUE(open());
    for (int t = 0; t < 2; ++t) {
        window->Tab1->setCurrentIndex(t);
        QCoreApplication::processEvents();
        // Renders the window to a pixmap and saves it as probit_tab0.png and probit_tab1.png.
        window->grab().save(shots + u"/probit_tab%1.png"_s.arg(t));
    }
}

// The captions of both tabs are drawn whole in their own rectangles.
TEST_F(ProbitWindowTest, CaptionsFitTheirLabels)
{
    ASSERT_TRUE(open());
    for (const char* name : {"Label9", "Label3", "Label5", "Label10", "Label4", "Label6", "Label7", "Label8",
                             "Label11", "Label14"}) {
        ASSERT_TRUE(label(name)) << name;
        // An empty string from textOverflow means the caption is drawn whole within the label.
        EXPECT_EQ(test::textOverflow(label(name)), QString()) << name;
    }
}
