/*
 * Drives a live PredicWindow that has eleven numbered entry boxes in two independent frames. Boxes
 * 1–4 hold two dose/response points that define a line; its slope and intercept are displayed, and
 * boxes 5 (dose) and 6 (response) predict one from the other. Boxes 7–9 hold one dose/response
 * point and a slope; boxes 11 (dose) and 10 (response) predict likewise. Enter in a prediction
 * box, or command 2, 3 or 5, runs the prediction, and typing into one prediction box empties its
 * partner. Prediction boxes are enabled only while their frame's line is complete, and the prompts
 * record the validation messages.
 */
#include "tools/predicwindow.h"

#include "platform/numbertext.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "tools/entrybox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace zem;
using namespace zem::tools;

namespace {

// Prompt raised for every key the filter refuses.
const QString onlyNumbers = QStringLiteral("only numbers");
// Prompt for a prediction outside the range the window accepts.
const QString outOfScale = QStringLiteral("This point is out of scale");

class PredicWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // New window per test so boxes, enabled states and displays start empty.
        w = std::make_unique<PredicWindow>();
        // The unique_ptr owns the window, so Qt must not also delete it on close.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    EntryBox* box(int n) const { return w->box(n); }
    QPushButton* command(int n) const { return w->command(n); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Focusing each box in turn means the previously focused box is left, which triggers its
    // normalisation and checks just as a user tabbing would.
    void type(int n, const char* text)
    {
        box(n)->setFocus(Qt::TabFocusReason);
        box(n)->selectAll(); // as on getting the focus, also when it had it already
        QTest::keyClicks(box(n), QString::fromLatin1(text));
    }
    void enter(int n) { QTest::keyClick(box(n), Qt::Key_Return); }
    // The 16 % / 84 % line through doses 1 and 10, typed box by box.
    void typeSixteenEightyFour()
    {
        type(1, "1");
        type(2, "16");
        type(3, "10");
        type(4, "84");
    }

    test::PromptsScope prompts;
    std::unique_ptr<PredicWindow> w;
};

} // namespace

TEST_F(PredicWindowTest, OpensInTheDesignState)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Extrapolation & Interpolation"));
    EXPECT_EQ(focused(), box(1));
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(box(n)->text().isEmpty()) << n;
    for (int n : {5, 6, 10, 11})
        EXPECT_FALSE(box(n)->isEnabled()) << n;
    for (int n : {2, 3, 5, 6})
        EXPECT_FALSE(command(n)->isEnabled()) << n;
    EXPECT_TRUE(w->slopeDisplay()->text().isEmpty());
    EXPECT_TRUE(command(1)->isHidden());
    EXPECT_TRUE(command(4)->isHidden());
    EXPECT_TRUE(w->twoPointIntercept()->isHidden());
    EXPECT_TRUE(w->onePointIntercept()->isHidden());
}

TEST_F(PredicWindowTest, TwoPointLineAndItsPredictions)
{
    typeSixteenEightyFour();
    // Rising line: slope shown with three decimals.
    EXPECT_EQ(w->slopeDisplay()->text(), QStringLiteral("1.989"));
    EXPECT_NEAR(w->twoPointSlope(), 1.989, 1e-12);
    // Intercept is compared against plainText of the expected value rather than a literal, so it
    // follows that formatter.
    EXPECT_EQ(w->twoPointIntercept()->text(), plainText(4.0055));
    EXPECT_TRUE(box(5)->isEnabled());
    EXPECT_TRUE(box(6)->isEnabled());
    // Command 3 (response → dose) stays disabled until box 6 has text.
    EXPECT_FALSE(command(3)->isEnabled());

    type(6, "84");
    EXPECT_TRUE(command(3)->isEnabled());
    enter(6);
    // Predicting from response 84 returns the second point's dose, 10, formatted with three
    // decimals.
    EXPECT_EQ(box(5)->text(), QStringLiteral("10.000"));
    EXPECT_EQ(box(6)->text(), QStringLiteral("84")); // the source stays

    type(6, "50"); // typing empties the dose box
    EXPECT_TRUE(box(5)->text().isEmpty());
    // Command 2 (dose → response) is disabled once box 5 is emptied.
    EXPECT_FALSE(command(2)->isEnabled());
    command(3)->click();
    // 3.162 is 10^0.5, midway between doses 1 and 10 on a log10 scale, just as 50 is midway
    // between 16 and 84.
    EXPECT_EQ(box(5)->text(), QStringLiteral("3.162"));

    type(5, "1"); // and the reverse
    EXPECT_TRUE(box(6)->text().isEmpty());
    enter(5);
    // Dose → response gives the response text without decimals.
    EXPECT_EQ(box(6)->text(), QStringLiteral("16"));
    EXPECT_TRUE(prompts->messages().isEmpty());

    // Any change of a line box empties both prediction boxes.
    box(4)->setText(QStringLiteral("85"));
    EXPECT_TRUE(box(5)->text().isEmpty());
    EXPECT_TRUE(box(6)->text().isEmpty());
    box(4)->clear();
    // Clearing a line box disables the prediction boxes and blanks the slope.
    EXPECT_FALSE(box(5)->isEnabled());
    EXPECT_TRUE(w->slopeDisplay()->text().isEmpty());
}

TEST_F(PredicWindowTest, FallingLineShowsTheExponentPattern)
{
    type(1, "1");
    type(2, "84");
    type(3, "10");
    type(4, "16");
    // A falling line's slope is shown in this exponent form rather than "-1.989".
    EXPECT_EQ(w->slopeDisplay()->text(), QStringLiteral("-19890E-4"));
}

TEST_F(PredicWindowTest, EqualDosesLeaveTheLineThroughTheFirstKeystroke)
{
    // Box 1 is set to dose 10 first, so box 3 reaching 10 makes both doses equal.
    type(1, "10");
    type(2, "16");
    type(4, "84");
    box(3)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box(3), Qt::Key_1);
    const QString slope = w->slopeDisplay()->text();
    const QString intercept = w->twoPointIntercept()->text();
    EXPECT_FALSE(slope.isEmpty());
    // After "1" the doses are 10 and 1, so the line is valid and nothing is prompted.
    EXPECT_TRUE(prompts->messages().isEmpty());
    QTest::keyClick(box(3), Qt::Key_0);
    // After "10" the doses are equal, so the slope is refused with this message.
    EXPECT_EQ(prompts->messages(), QStringList{QStringLiteral("Your data Revealed an illegal slope\nit has an "
                                                              "infinite or almost infinite value\nso your data "
                                                              "can't be calculated")});
    // Display and intercept keep the line computed from dose 1, and the prediction boxes stay
    // enabled but emptied.
    EXPECT_EQ(w->slopeDisplay()->text(), slope);
    EXPECT_EQ(w->twoPointIntercept()->text(), intercept);
    EXPECT_TRUE(box(5)->isEnabled());
    EXPECT_TRUE(box(6)->isEnabled());
    EXPECT_TRUE(box(5)->text().isEmpty());
}

TEST_F(PredicWindowTest, OutOfScalePredictions)
{
    typeSixteenEightyFour();
    // Response 0.9 is out of scale; the focus stays in the box and no dose appears.
    type(6, "0.9");
    enter(6);
    EXPECT_EQ(prompts->lastMessage(), outOfScale);
    EXPECT_EQ(focused(), box(6));
    EXPECT_TRUE(box(5)->text().isEmpty());
    prompts->clear();
    // Response 99 is still accepted.
    type(6, "99");
    enter(6);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_FALSE(box(5)->text().isEmpty());

    type(5, "100000"); // far above the 99 % dose
    enter(5);
    EXPECT_EQ(prompts->lastMessage(), outOfScale);
    EXPECT_EQ(focused(), box(5));
    EXPECT_TRUE(box(6)->text().isEmpty());
}

TEST_F(PredicWindowTest, OnePointLineAndItsPredictions)
{
    type(7, "10");
    type(8, "50");
    // Box 11 stays disabled until the slope is also present.
    EXPECT_FALSE(box(11)->isEnabled());
    type(9, "2");
    // Intercept shown without decimals for this point and slope.
    EXPECT_EQ(w->onePointIntercept()->text(), QStringLiteral("3"));
    EXPECT_TRUE(box(10)->isEnabled());
    EXPECT_TRUE(box(11)->isEnabled());
    type(11, "10");
    enter(11);
    // The point's own dose predicts its own response, 50.
    EXPECT_EQ(box(10)->text(), QStringLiteral("50"));
    type(10, "50");
    EXPECT_TRUE(box(11)->text().isEmpty());
    command(5)->click();
    // Command 5 runs response → dose in the one-point frame.
    EXPECT_EQ(box(11)->text(), QStringLiteral("10.000"));

    // The two frames never touch each other.
    typeSixteenEightyFour();
    // Filling the two-point frame leaves the one-point results alone, and clearing box 7 affects
    // only its own frame.
    EXPECT_EQ(box(11)->text(), QStringLiteral("10.000"));
    EXPECT_TRUE(box(10)->isEnabled());
    box(7)->clear();
    EXPECT_FALSE(box(10)->isEnabled());
    EXPECT_TRUE(box(5)->isEnabled());
}

TEST_F(PredicWindowTest, KeyFilterSaysOnlyNumbers)
{
    // Unlike AbbotWindow, a refused key here raises a prompt.
    type(1, "1a");
    EXPECT_EQ(box(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(prompts->messages(), QStringList{onlyNumbers});
    QTest::keyClick(box(1), Qt::Key_Minus);
    QTest::keyClick(box(1), Qt::Key_Comma);
    QTest::keyClick(box(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(1)->text(), QStringLiteral("1"));
    // 'a', minus, comma and Ctrl+V each prompted once, so four prompts.
    EXPECT_EQ(prompts->messages().size(), 4);
    QTest::keyClicks(box(1), QStringLiteral(".5"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("1.5"));
}

TEST_F(PredicWindowTest, EnterInAnEmptyPredictionBoxEmptiesTheOppositeBox)
{
    typeSixteenEightyFour();
    type(6, "84");
    enter(6);
    ASSERT_FALSE(box(5)->text().isEmpty());
    box(6)->clear();
    box(6)->setFocus(Qt::TabFocusReason);
    enter(6);
    // Enter in an empty prediction box clears the other box and prompts nothing.
    EXPECT_TRUE(box(5)->text().isEmpty());
    EXPECT_TRUE(prompts->messages().isEmpty());
}

TEST_F(PredicWindowTest, LeavingBoxesNormalisesAndChecksThePointResponses)
{
    type(1, "05");
    type(2, ".5");
    // Box 1 was left when box 2 got the focus, so "05" became "5".
    EXPECT_EQ(box(1)->text(), QStringLiteral("5"));
    box(3)->setFocus(Qt::TabFocusReason);
    // Normalisation (".5" → "0.5") happens before the response check refuses the value.
    EXPECT_EQ(box(2)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(prompts->lastMessage(), QStringLiteral("1st point give an invaled value\nZem line can't calculate it"));
    // The refused box takes the focus back.
    EXPECT_EQ(focused(), box(2));

    prompts->clear();
    box(2)->setText(QStringLiteral("1"));
    type(4, "99.5");
    box(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(prompts->lastMessage(), QStringLiteral("2nd point give an invaled value\nZem line can't calculate it"));
    EXPECT_EQ(focused(), box(4));
    // A refused response keeps its text.
    EXPECT_EQ(box(4)->text(), QStringLiteral("99.5"));

    box(4)->setText(QStringLiteral("50"));
    prompts->clear();
    type(8, "0.9");
    box(9)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(prompts->lastMessage(), QStringLiteral("1st point give an invaled value\nZem line can't calculate it"));
    // The one-point frame applies the same response check to box 8.
    EXPECT_EQ(focused(), box(8));
}

TEST_F(PredicWindowTest, ArrowKeysAndEnterMoveBetweenTheLineBoxes)
{
    struct Move {
        int from;
        Qt::Key key;
        int to;
    };
    // Boxes 1–4 act as two rows of two: Up/Down jump by two, Left/Right and Enter step by one. In
    // the one-point frame, Up from 9 goes to 7 and Down from 7 or 8 goes to 9.
    const Move moves[] = {
        {1, Qt::Key_Return, 2}, {2, Qt::Key_Return, 3}, {3, Qt::Key_Return, 4}, {4, Qt::Key_Up, 2},
        {2, Qt::Key_Left, 1},   {1, Qt::Key_Down, 3},   {3, Qt::Key_Up, 1},     {1, Qt::Key_Right, 2},
        {2, Qt::Key_Down, 4},   {4, Qt::Key_Left, 3},   {3, Qt::Key_Right, 4},  {7, Qt::Key_Return, 8},
        {8, Qt::Key_Return, 9}, {9, Qt::Key_Up, 7},     {7, Qt::Key_Down, 9},   {8, Qt::Key_Left, 7},
        {7, Qt::Key_Right, 8},  {8, Qt::Key_Down, 9},
    };
    for (const Move& m : moves) {
        box(m.from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box(m.from), m.key);
        EXPECT_EQ(focused(), box(m.to)) << m.from << " -> " << m.to;
    }
    // Left in Text4 moves even with the caret inside the text; in Text2 only
    // with the selection starting at 0.
    box(4)->setText(QStringLiteral("50"));
    box(4)->setFocus(Qt::TabFocusReason);
    box(4)->setCursorPosition(1);
    QTest::keyClick(box(4), Qt::Key_Left);
    EXPECT_EQ(focused(), box(3));
    box(2)->setText(QStringLiteral("50"));
    box(2)->setFocus(Qt::TabFocusReason);
    box(2)->setCursorPosition(1);
    QTest::keyClick(box(2), Qt::Key_Left);
    EXPECT_EQ(focused(), box(2));
    // Moving between boxes with valid or empty content raises no prompt.
    EXPECT_TRUE(prompts->messages().isEmpty());
}

TEST_F(PredicWindowTest, UnguardedInputsNeverShowInfinityOrCrash)
{
    typeSixteenEightyFour();
    const QString intercept = w->twoPointIntercept()->text();
    // Texts that passed the filter or were pasted, and a dose of 0.
    for (const char* text : {".", "1.2.3", "abc", "0"}) {
        SCOPED_TRACE(text);
        box(1)->setText(QString::fromLatin1(text));
        // An unusable dose blanks only the slope display; prediction boxes and intercept keep
        // their state.
        EXPECT_TRUE(w->slopeDisplay()->text().isEmpty());
        EXPECT_TRUE(box(5)->isEnabled()); // the prediction boxes keep their state
        EXPECT_EQ(w->twoPointIntercept()->text(), intercept);
    }
    EXPECT_TRUE(prompts->messages().isEmpty());
    box(1)->setFocus(Qt::TabFocusReason);
    box(1)->setText(QStringLiteral("1.2.3"));
    box(2)->setFocus(Qt::TabFocusReason);
    // Leaving the box with the same text does prompt and pulls the focus back.
    EXPECT_EQ(prompts->lastMessage(), QStringLiteral("invaled value!"));
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(box(1)->text(), QStringLiteral("1.2.3"));

    // A flat line: the slope shows 0, and a dose cannot be predicted on it.
    prompts->clear();
    box(1)->setText(QStringLiteral("1"));
    box(2)->setText(QStringLiteral("50"));
    box(4)->setText(QStringLiteral("50"));
    // Equal responses give a flat line with slope "0".
    EXPECT_EQ(w->slopeDisplay()->text(), QStringLiteral("0"));
    box(6)->setText(QStringLiteral("84"));
    command(3)->click();
    // A response cannot be inverted on a flat line, so no dose is written.
    EXPECT_TRUE(box(5)->text().isEmpty());
    box(6)->clear();
    box(5)->setText(QStringLiteral("0")); // a dose of 0 to predict from
    command(2)->click();
    // Dose 0 gives no response either.
    EXPECT_TRUE(box(6)->text().isEmpty());

    // One point with slope 0, and a predicted dose too small for a double.
    type(7, "1");
    type(8, "50");
    type(9, "0");
    box(10)->setText(QStringLiteral("84"));
    command(5)->click();
    // Slope 0 in the one-point frame likewise gives no dose.
    EXPECT_TRUE(box(11)->text().isEmpty());
    box(9)->setText(QStringLiteral("0.001"));
    box(10)->setText(QStringLiteral("16"));
    command(5)->click();
    EXPECT_EQ(box(11)->text(), QStringLiteral("0"));
    EXPECT_TRUE(prompts->messages().isEmpty());
    // No box may ever show an infinity or NaN text.
    for (int n = 1; n <= 11; ++n) {
        EXPECT_FALSE(box(n)->text().contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << n;
        EXPECT_FALSE(box(n)->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << n;
    }
}
