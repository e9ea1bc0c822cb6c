// The results window's two calculators as a user types into them: a number
// typed in any form (trailing zeros, a leading zero, a lone leading or
// trailing decimal point, a comma) is answered on Enter, its answer stays
// when the box is left and its text tidied, the keyboard waits on
// "Add to list >>", and a click there adds the row of that number. Texts
// that are no number, or numbers outside the line, get their messages.
//
// The line: doses 1, 2, 4, 8, 16, 32 with 50 individuals each and 8.5, 20.4,
// 38.2, 61.7, 80.3, 93.1 % response, alpha 0.10. The expected answers and
// rows were computed by tests/tools/probitfit_reference.py --typed, a
// separate implementation of the fit and the calculators; its LD values of
// this line are those checked in tests/statistics/linefit_test.cpp (there
// with the limits of alpha 0.05). The line's doses at 1 % and 99 % are
// 0.3241 and 95.1116.

#include "platform/grid.h"
#include "results/outputwindow.h"
#include "resultswindow_support.h"
#include "support/scriptedprompts.h"
#include "support/userinput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

const test::DosePercents kLine{{"1", "8.500"},  {"2", "20.400"}, {"4", "38.200"},
                               {"8", "61.700"}, {"16", "80.300"}, {"32", "93.100"}};

const QString kOutOfScale = u"This value is out of scale"_s;
const QString kInvalid = u"invaled value!"_s;

class CalculatorTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::startResultsWindowTest();
        w = test::fittedResultsWindow(kLine);
        ASSERT_NE(w, nullptr);
        w->resize(900, 650);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        prompts->clear();
    }

    void TearDown() override { test::endResultsWindowTest(); }

    template <class T> T* child(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    // The calculator's tab chosen with the mouse, a click into its box, its
    // whole text selected by End, Shift+Home (a box that already has the
    // focus keeps its cursor when clicked) and the keys typed over it.
    void typeInto(int tab, QLineEdit* box, const QString& keys)
    {
        QTabBar* tabs = child<QTabWidget>("SSTab2")->tabBar();
        test::clickWhereDrawn(*tabs, tabs->tabRect(tab).center());
        test::clickWhereDrawn(*box);
        QApplication::processEvents();
        ASSERT_EQ(focused(), box);
        selectAllByKeys();
        QTest::keyClicks(focused(), keys);
        ASSERT_EQ(box->text(), keys);
    }

    void selectAllByKeys()
    {
        QTest::keyClick(focused(), Qt::Key_End);
        QTest::keyClick(focused(), Qt::Key_Home, Qt::ShiftModifier);
    }

    void pressKey(Qt::Key key)
    {
        QTest::keyClick(focused(), key);
        QApplication::processEvents();
    }

    QStringList lastRow() const
    {
        const Grid* g = w->grid2();
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c)
            cells << g->textMatrix(g->rows() - 1, c);
        return cells;
    }

    test::PromptsScope prompts;
    OutPutWindow* w = nullptr;
};

// The two calculators: the tab that holds each, its box, the label that
// shows its answer and its "Add to list >>" button.
struct Calculator {
    int tab;
    const char* box;
    const char* answer;
    const char* add;
};
const Calculator kResponse{1, "Text2", "Label3", "Command2"};
const Calculator kDose{0, "Text3", "Label6", "Command4"};

} // namespace

// Every form of a number inside the line keeps its answer through Enter and
// the tidying of the box, and adds the row of that number. The last case of
// each calculator is the number as the program writes it, for comparison.
TEST_F(CalculatorTypingTest, ANumberTypedInAnyFormIsAnsweredAndAdded)
{
    const QStringList dose1_5{u"14.20"_s, QString(), u"1.5"_s, u"1.091"_s, u"1.9163"_s};
    const QStringList dose2{u"20.16"_s, QString(), u"2"_s, u"1.5213"_s, u"2.4827"_s};
    const QStringList ld50{u"50"_s, QString(), u"5.5519"_s, u"4.673"_s, u"6.5929"_s};
    const QStringList ld90{u"90"_s, QString(), u"26.5557"_s, u"20.2458"_s, u"37.9891"_s};
    const struct {
        Calculator calculator;
        const char* typed;
        const char* tidied; // the box's text once left
        const char* shown;  // the answer as the calculator shows it
        QStringList row;    // the row "Add to list >>" adds
    } cases[] = {
        {kResponse, "1.50", "1.5", "14.198 %", dose1_5},
        {kResponse, "1,5", "1.5", "14.198 %", dose1_5},
        {kResponse, "01.5000", "1.5", "14.198 %", dose1_5},
        {kResponse, "05", "5", "46.584 %", {u"46.58"_s, QString(), u"5"_s, u"4.1918"_s, u"5.9265"_s}},
        {kResponse, ".5", "0.5", "2.477 %", {u"2.48"_s, QString(), u"0.5"_s, u"0.3"_s, u"0.7284"_s}},
        {kResponse, "2.", "2", "20.158 %", dose2},
        {kResponse, "10.000000000000000", "10", "68.502 %",
         {u"68.50"_s, QString(), u"10"_s, u"8.3364"_s, u"12.3897"_s}},
        {kResponse, "2", "2", "20.158 %", dose2},
        {kDose, "50.0", "50", "5.5519 mg", ld50},
        {kDose, "050", "50", "5.5519 mg", ld50},
        {kDose, "50,", "50", "5.5519 mg", ld50},
        {kDose, "90.", "90", "26.5557 mg", ld90},
        {kDose, "90,00", "90", "26.5557 mg", ld90},
        {kDose, "025.", "25", "2.4362 mg", {u"25"_s, QString(), u"2.4362"_s, u"1.9057"_s, u"2.9731"_s}},
        {kDose, "5.50", "5.5", "0.7869 mg", {u"5.5"_s, QString(), u"0.7869"_s, u"0.5125"_s, u"1.083"_s}},
        {kDose, "90", "90", "26.5557 mg", ld90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.calculator.box) + " " + c.typed);
        auto* box = child<QLineEdit>(c.calculator.box);
        auto* answer = child<QLabel>(c.calculator.answer);
        auto* add = child<QPushButton>(c.calculator.add);
        const int rows = w->grid2()->rows();
        typeInto(c.calculator.tab, box, QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
        // The keyboard waits on "Add to list >>"; the box, left, is tidied
        // and its answer stands.
        EXPECT_EQ(focused(), add);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.tidied));
        EXPECT_EQ(answer->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(answer->isVisible());
        ASSERT_TRUE(add->isEnabled());
        test::clickWhereDrawn(*add);
        ASSERT_EQ(w->grid2()->rows(), rows + 1);
        EXPECT_EQ(lastRow(), c.row);
        EXPECT_FALSE(add->isEnabled());
        EXPECT_EQ(focused(), box);
    }
}

// What is not answered: numbers beyond the line or the percentage scale get
// "This value is out of scale" on Enter and keep the keyboard in the box;
// a text that is no number is not computed by Enter and, when the box is
// left by Tab, gets "invaled value!" and the keyboard back in the box.
TEST_F(CalculatorTypingTest, RefusedNumbersAndTextsThatAreNone)
{
    const struct {
        Calculator calculator;
        const char* typed;
        QString message; // on Enter, or when the box is left by Tab
        bool leftByTab;
    } cases[] = {
        {kResponse, "1000000000000000", kOutOfScale, false},
        {kResponse, "0.0000001", kOutOfScale, false},
        {kResponse, "95.1117", kOutOfScale, false},
        {kResponse, ".", kInvalid, true},
        {kResponse, "1.5.", kInvalid, true},
        {kResponse, ",,", kInvalid, true},
        {kDose, "99.90001", kOutOfScale, false},
        {kDose, "0.09", kOutOfScale, false},
        {kDose, "050.0.", kInvalid, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.calculator.box) + " " + c.typed);
        auto* box = child<QLineEdit>(c.calculator.box);
        auto* add = child<QPushButton>(c.calculator.add);
        const int rows = w->grid2()->rows();
        prompts->clear();
        typeInto(c.calculator.tab, box, QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        if (c.leftByTab) {
            EXPECT_TRUE(prompts->messages().isEmpty()) << "Enter on a text that is no number";
            pressKey(Qt::Key_Tab);
        }
        EXPECT_EQ(prompts->messages(), QStringList{c.message});
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == box; }));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        EXPECT_FALSE(add->isEnabled());
        // Nothing is answered: the response reads "%" alone, the dose is
        // empty.
        const QString nothing = c.calculator.tab == 1 ? u"%"_s : QString();
        EXPECT_EQ(child<QLabel>(c.calculator.answer)->text(), nothing);
        EXPECT_EQ(w->grid2()->rows(), rows);
        if (c.leftByTab) {
            // Mended, so that the box can be left.
            selectAllByKeys();
            pressKey(Qt::Key_Backspace);
            ASSERT_EQ(box->text(), QString());
        }
    }
}

// An answer belongs to the number, not to the way it is written: writing
// the same number otherwise keeps it, another number clears it.
TEST_F(CalculatorTypingTest, TheAnswerStaysWhileTheBoxHoldsItsNumber)
{
    auto* box = child<QLineEdit>("Text2");
    auto* answer = child<QLabel>("Label3");
    auto* is = child<QPushButton>("Command1");
    auto* add = child<QPushButton>("Command2");
    typeInto(1, box, u"5"_s);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(answer->text(), u"46.584 %"_s);

    // Back into the box, the cursor at its end: "5" becomes "5.00".
    test::clickWhereDrawn(*box);
    QApplication::processEvents();
    pressKey(Qt::Key_End);
    QTest::keyClicks(focused(), u".00"_s);
    EXPECT_EQ(box->text(), u"5.00"_s);
    EXPECT_EQ(answer->text(), u"46.584 %"_s);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(is->isEnabled());

    // "5.001" is another number.
    QTest::keyClicks(focused(), u"1"_s);
    EXPECT_EQ(answer->text(), u"%"_s);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(is->isEnabled());
}
