/*
 * Drives a live AbbotWindow through its public accessors and child widgets found by object name.
 * The window has a guide tab and four formula tabs, indexed 0 to 3 as Abbott, Henderson-Tilton,
 * Schneider-Orelli and Sun-Shepard. Each formula tab has a chain of entry boxes, OK, copy and
 * erase buttons, and a grid that starts with a header row and one empty row. Each test types or
 * sets box text, presses keys or buttons, then checks grid rows, focus and the prompts the window
 * raised. The fixture keeps the window active because most assertions depend on which widget holds
 * the focus.
 */
#include "tools/abbotwindow.h"

#include "platform/grid.h"
#include "platform/twips.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "tools/entrybox.h"
#include "tools/rulelines.h"
#include "tools/tabcontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace zem;
using namespace zem::tools;

namespace {

// Fresh window per test, so grid numbering and box texts never leak between tests.
class AbbotWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<AbbotWindow>();
        // The unique_ptr owns the window, so Qt must not delete it on close as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w.get());
        // Focus checks are meaningless unless the window is really active; a failed wait aborts
        // the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Looks a box up by objectName (Text1, Text9 and so on); returns null if no child has that
    // name.
    EntryBox* box(const char* name) const { return w->findChild<EntryBox*>(QString::fromLatin1(name)); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Reads the whole of row r of a tab's grid, one textMatrix cell per column.
    QStringList row(int tab, int r) const
    {
        QStringList cells;
        for (int c = 0; c < w->grid(tab)->cols(); ++c)
            cells << w->grid(tab)->textMatrix(r, c);
        return cells;
    }
    // Types into a box the way the user does: focus, then keys.
    void type(const char* name, const char* text)
    {
        EntryBox* b = box(name);
        // The tab focus reason runs the same focus-in handling a user's Tab key would.
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(b, QString::fromLatin1(text));
    }
    void enter(const char* name) { QTest::keyClick(box(name), Qt::Key_Return); }

    // Collects every prompt the window raises so tests can read its text and title and clear it
    // between steps.
    test::PromptsScope prompts;
    std::unique_ptr<AbbotWindow> w;
};

// Builds an expected grid row from Latin-1 literals.
QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

} // namespace

TEST_F(AbbotWindowTest, OpensOnTheGuideWithEmptyHeaderedGrids)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reduction %"));
    EXPECT_EQ(w->tabControl()->tab(), AbbotWindow::GuideTab);
    EXPECT_EQ(row(0, 0), strings({"", "n. t. after", "n. co. after", "corrected %"}));
    EXPECT_EQ(row(1, 0), strings({"", "n. t. before", "n. co. before", "n. t. after", "n. co. after", "corrected %"}));
    EXPECT_EQ(row(2, 0), strings({"", "M% in t.", "M% in co.", "corrected %"}));
    EXPECT_EQ(row(3, 0), strings({"", "M% in t", "Change% in co", "corrected %"}));
    // Two rows per grid: the header plus the empty entry row.
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(w->grid(tab)->rows(), 2);
    auto* check1 = w->findChild<QPushButton*>(QStringLiteral("Check1"));
    EXPECT_FALSE(check1->isChecked());
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("Frame4"))->height(), twipsToPixels(1000));
}

TEST_F(AbbotWindowTest, ComputesNumberedRowsAndKeepsTheTypedText)
{
    w->tabControl()->setTab(AbbotWindow::AbbottTab);
    // Selecting a formula tab puts the focus into that tab's first box.
    EXPECT_EQ(focused(), box("Text9"));
    type("Text9", "0");
    // Enter in a box that is not last only moves the focus on.
    enter("Text9");
    EXPECT_EQ(focused(), box("Text10"));
    QTest::keyClicks(box("Text10"), QStringLiteral("050"));
    // Enter in the last box computes. The row gets the next number and the texts as typed ("050"),
    // and a fresh empty row follows, so the grid grows from 2 to 3 rows.
    enter("Text10");
    EXPECT_EQ(row(0, 1), strings({"1", "0", "050", "100.00"}));
    EXPECT_EQ(w->grid(0)->rows(), 3);
    EXPECT_EQ(row(0, 2), strings({"", "", "", ""}));
    // The focus went back to the first box, and the box left was normalised.
    EXPECT_EQ(focused(), box("Text9"));
    // Leaving Text10 rewrote "050" as the plain number "50", while the grid kept the typed text.
    EXPECT_EQ(box("Text10")->text(), QStringLiteral("50"));

    box("Text9")->setText(QStringLiteral("60"));
    w->okButton(0)->click();
    // Numbering continues: (50 − 60)/50 × 100 = −20.00 in row 2.
    EXPECT_EQ(row(0, 2), strings({"2", "60", "50", "-20.00"}));
    EXPECT_TRUE(prompts->messages().isEmpty());
}

TEST_F(AbbotWindowTest, SunShepardListsGeneralNumberTexts)
{
    w->tabControl()->setTab(AbbotWindow::SunTab);
    EXPECT_EQ(focused(), box("Text12"));
    QTest::keyClicks(box("Text12"), QStringLiteral("40"));
    enter("Text12");
    QTest::keyClicks(box("Text13"), QStringLiteral("050"));
    enter("Text13");
    // Unlike Abbott, Sun-Shepard lists "50" for the typed "050".
    EXPECT_EQ(row(3, 1), strings({"1", "40", "50", "60.00"}));
}

TEST_F(AbbotWindowTest, RefusalsAndFailuresShowTheirMessagesAndMoveTheFocus)
{
    struct Case {
        int tab;
        QStringList texts;
        const char* message;
        const char* title;
        const char* focus;
    };
    // title is "invaled value!" for refusals and "Zem Line" for failures. focus names the box that
    // should receive the focus afterwards: the offending box for a refusal, the last box for a
    // failure.
    const Case cases[] = {
        {0, strings({"10", "0"}), "Population in control plot after treatment value must be greater than 0",
         "invaled value!", "Text10"},
        {0, strings({"-5", "10"}), "Population in treated plot after treatment value must be greater than 0",
         "invaled value!", "Text9"},
        {0, strings({"", "50"}), "invaled value!", "Zem Line", "Text10"},
        {1, strings({"0", "1", "1", "1"}), "Can't accept 0 value", "invaled value!", "Text4"},
        {1, strings({"1", "1", "1", "0"}), "Can't accept 0 value", "invaled value!", "Text7"},
        {2, strings({"101", "20"}), "treated value must be tween 0 and 100", "invaled value!", "Text1"},
        {2, strings({"50", "100"}), "control value must be tween 0 and 100", "invaled value!", "Text2"},
        {3, strings({"40", "100"}), " Change% in control plot value mustn't be = 100", "invaled value!", "Text13"},
        {3, strings({"40", "-100"}), "invaled value!", "Zem Line", "Text13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The same window serves all cases, so the previous case's prompt must go before the size
        // check.
        prompts->clear();
        w->tabControl()->setTab(c.tab);
        const QList<EntryBox*> boxes = w->boxes(c.tab);
        // setText skips the key filter and focus handling, so the texts reach the computation
        // exactly as written.
        for (int i = 0; i < boxes.size(); ++i)
            boxes.at(i)->setText(c.texts.at(i));
        w->okButton(c.tab)->click();
        ASSERT_EQ(prompts->shown().size(), 1u);
        EXPECT_EQ(prompts->shown().front().text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompts->shown().front().title, QString::fromLatin1(c.title));
        EXPECT_EQ(focused(), box(c.focus));
        // A refused or failed OK must append nothing, and the boxes must keep their text.
        EXPECT_EQ(w->grid(c.tab)->rows(), 2);
        for (int i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes.at(i)->text(), c.texts.at(i));
    }
}

TEST_F(AbbotWindowTest, KeyFilterAndLeavingABox)
{
    w->tabControl()->setTab(AbbotWindow::AbbottTab);
    // Letters are dropped; digits, comma, minus and dot get through, giving "1,5-.".
    type("Text9", "a1,5b-.");
    EXPECT_EQ(box("Text9")->text(), QStringLiteral("1,5-."));
    EXPECT_TRUE(prompts->messages().isEmpty()); // refused keys are dropped silently
    QTest::keyClick(box("Text9"), Qt::Key_V, Qt::ControlModifier); // no paste by key
    EXPECT_EQ(box("Text9")->text(), QStringLiteral("1,5-."));

    box("Text9")->setText(QStringLiteral("-"));
    box("Text10")->setFocus(Qt::TabFocusReason);
    // Leaving a box with an unparsable text prompts and pulls the focus back with the text
    // unchanged.
    EXPECT_EQ(prompts->lastMessage(), QStringLiteral("invaled value!"));
    EXPECT_EQ(focused(), box("Text9"));
    EXPECT_EQ(box("Text9")->text(), QStringLiteral("-"));

    box("Text9")->setText(QStringLiteral("2,50"));
    box("Text10")->setFocus(Qt::TabFocusReason);
    // A parsable text is normalised on leaving: the comma becomes a dot and the trailing zero
    // goes, "2,50" → "2.5".
    EXPECT_EQ(box("Text9")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(focused(), box("Text10"));
}

TEST_F(AbbotWindowTest, ArrowsAndEnterMoveAlongTheChain)
{
    // Henderson-Tilton chain is Text4 → Text5 → Text6 → Text7.
    w->tabControl()->setTab(AbbotWindow::HendersonTab);
    EXPECT_EQ(focused(), box("Text4"));
    QTest::keyClick(box("Text4"), Qt::Key_Left); // first box: nothing
    EXPECT_EQ(focused(), box("Text4"));
    // Right moves on only when the caret is at the end; in an empty box it always is.
    QTest::keyClick(box("Text4"), Qt::Key_Right); // empty box: the caret is at the end
    EXPECT_EQ(focused(), box("Text5"));
    QTest::keyClicks(box("Text5"), QStringLiteral("12"));
    // With "12" the caret is at 2; this Left takes it to 1.
    QTest::keyClick(box("Text5"), Qt::Key_Left); // caret inside: moves the caret only
    EXPECT_EQ(focused(), box("Text5"));
    // Caret from 1 to 0.
    QTest::keyClick(box("Text5"), Qt::Key_Left);
    // Only a Left pressed with the caret already at 0 moves to the previous box.
    QTest::keyClick(box("Text5"), Qt::Key_Left); // caret at 0
    EXPECT_EQ(focused(), box("Text4"));
    enter("Text4");
    enter("Text5");
    EXPECT_EQ(focused(), box("Text6"));
    QTest::keyClick(box("Text6"), Qt::Key_Right);
    EXPECT_EQ(focused(), box("Text7"));
    // Right in the last box goes to the OK button; unlike Enter, it never computes.
    QTest::keyClick(box("Text7"), Qt::Key_Right); // last box: to OK, no computation
    EXPECT_EQ(focused(), w->okButton(1));
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(w->grid(1)->rows(), 2);
}

TEST_F(AbbotWindowTest, CopyTableAndEraseAll)
{
    QApplication::clipboard()->setText(QStringLiteral("old"));
    w->copyButton(0)->click();
    // Copying an untouched tab gives the header and the empty row.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\tn. t. after\tn. co. after\tcorrected %\n\t\t\t\n"));
    w->copyButton(1)->click();
    // Henderson-Tilton's empty row has six cells, so five tabs.
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("\n\t\t\t\t\t\n")));

    w->tabControl()->setTab(AbbotWindow::AbbottTab);
    box("Text9")->setText(QStringLiteral("12"));
    box("Text10")->setText(QStringLiteral("50"));
    // (50 − 12)/50 × 100 = 76.00.
    w->okButton(0)->click();
    w->tabControl()->setTab(AbbotWindow::SchneiderTab);
    box("Text1")->setText(QStringLiteral("50"));
    box("Text2")->setText(QStringLiteral("20"));
    // (50 − 20)/(100 − 20) × 100 = 37.50, on tab 2.
    w->okButton(2)->click();
    // Copy button 0 copies tab 0's grid even while the Schneider tab is current.
    w->copyButton(0)->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("\tn. t. after\tn. co. after\tcorrected %\n1\t12\t50\t76.00\n\t\t\t\n"));
    EXPECT_FALSE(w->grid(0)->isHidden()); // shown again after the copy

    w->tabControl()->setTab(AbbotWindow::AbbottTab);
    // Erase resets only this tab: the grid goes back to header plus empty row, both boxes are
    // emptied, and the focus goes to the first box.
    w->eraseButton(0)->click();
    EXPECT_EQ(w->grid(0)->rows(), 2);
    EXPECT_EQ(row(0, 1), strings({"", "", "", ""}));
    EXPECT_TRUE(box("Text9")->text().isEmpty());
    EXPECT_TRUE(box("Text10")->text().isEmpty());
    EXPECT_EQ(focused(), box("Text9"));
    // The other tabs keep their rows and boxes.
    EXPECT_EQ(row(2, 1), strings({"1", "50", "20", "37.50"}));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("50"));
    // Numbering starts again.
    box("Text9")->setText(QStringLiteral("1"));
    box("Text10")->setText(QStringLiteral("2"));
    w->okButton(0)->click();
    EXPECT_EQ(w->grid(0)->textMatrix(1, 0), QStringLiteral("1"));
}

TEST_F(AbbotWindowTest, GuideLinksShowThePointerFromPressToClick)
{
    auto* link = w->findChild<QLabel*>(QStringLiteral("Label32"));
    ASSERT_TRUE(link);
    // While the button is held the label carries its own bitmap cursor; release drops it.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(link->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
    // The click, completed by the release, switches to the Sun-Shepard tab and focuses its first
    // box.
    EXPECT_EQ(w->tabControl()->tab(), AbbotWindow::SunTab);
    EXPECT_EQ(focused(), box("Text12"));

    // Choosing the Guide tab puts the focus into no entry box.
    w->tabControl()->setTab(AbbotWindow::GuideTab);
    EXPECT_FALSE(qobject_cast<EntryBox*>(focused()));
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label31")), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(w->tabControl()->tab(), AbbotWindow::HendersonTab);
    EXPECT_EQ(focused(), box("Text4"));
}

TEST_F(AbbotWindowTest, QuestionButtonOpensTheSecondSunShepardFormula)
{
    w->tabControl()->setTab(AbbotWindow::SunTab);
    auto* check1 = w->findChild<QPushButton*>(QStringLiteral("Check1"));
    auto* frame4 = w->findChild<QWidget*>(QStringLiteral("Frame4"));
    EXPECT_EQ(check1->toolTip(),
              QStringLiteral("Click hear to see how to calculate change % in control plot population."));
    // Each click toggles Frame4 between the two heights.
    check1->click();
    EXPECT_EQ(frame4->height(), twipsToPixels(2000));
    check1->click();
    EXPECT_EQ(frame4->height(), twipsToPixels(1000));
}

TEST_F(AbbotWindowTest, GuideTableIsRuledFromItsLeftEdgeToItsRightEdge)
{
    // Finds the RuleLines child on the guide page; exactly four lines are expected.
    QWidget* guide = w->tabControl()->page(AbbotWindow::GuideTab);
    const auto* rules = guide->findChild<RuleLines*>();
    ASSERT_TRUE(rules);
    const QList<QLineF> lines = rules->lines();
    ASSERT_EQ(lines.size(), 4);
    // The first three lines share the same start and end x, from 825 to 7575 twips.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines.at(i).x1(), twipsToPixels(825)) << i;
        EXPECT_EQ(lines.at(i).x2(), twipsToPixels(7575)) << i;
    }
    // The fourth line has equal start and end x, so it runs vertically at 3075 twips.
    EXPECT_EQ(lines.at(3).x1(), twipsToPixels(3075));
    EXPECT_EQ(lines.at(3).x2(), twipsToPixels(3075));
}
