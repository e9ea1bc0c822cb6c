// The graph tab of the results window on a fitted line: the axes and the
// coordinate grids after a redraw, and the option frames (line range,
// observed points, drop lines, number of decades).
//
// The line: doses 2.5, 5, 10, 20, 40 with 50 individuals each and 10, 24,
// 48, 72, 90 % response, fitted by the program's own fit. The doses start
// above 1 (scale factor 1, axis origin 1) and the slope is above 0.95, so
// the axis shows 3 decades: values 1, 10, 100 and 1000. The grid values are
// checked against the per-dose table with the plot formulas
// x = (log dose - origin + shift) * W / Cycles and
// v = (probit - 2.67) / 4.66 * H.

#include "platform/grid.h"
#include "platform/numbertext.h"
#include "results/graphpage.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/formatting.h"
#include "statistics/linefit.h"
#include "statistics/probittables.h"
#include "resultswindow_support.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

double num(const QString& text) { return readNumber(text).value_or(std::nan("")); }

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::startResultsWindowTest();
        fitAndShow(test::standardLine());
    }

    // Fits doses with their response % (50 individuals each) and shows the
    // graph tab of the results window for the line.
    void fitAndShow(const test::DosePercents& data)
    {
        w = test::fittedResultsWindow(data);
        ASSERT_NE(w, nullptr);
        w->resize(1000, 700);
        w->show();
        child<QTabWidget>("Tab1")->setCurrentIndex(1);
        QApplication::processEvents();
        g = w->graphPage();
        ASSERT_NE(g, nullptr);
    }

    void TearDown() override { test::endResultsWindowTest(); }

    template <class T> T* child(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Grid* grid(const char* name) const { return child<Grid>(name); }
    PlotPicture* plot() const { return child<PlotPicture>("Picture1"); }

    int count(PlotPrimitive::Kind kind) const
    {
        int n = 0;
        for (const PlotPrimitive& p : plot()->primitives())
            n += p.kind == kind;
        return n;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const PlotPrimitive& p : plot()->primitives())
            if (p.kind == PlotPrimitive::Text)
                t << p.text;
        return t;
    }
    QStringList listEntries() const
    {
        QStringList t;
        auto* list = child<QListWidget>("List1");
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    double v(double probit) const { return (probit - 2.67) / 4.66 * g->PlotHeight(); }
    double logDoseAt(double y) const
    {
        const FittedLine& l = shared().fittedLine;
        return (y - l.MeanProbit + l.MeanLogDose * l.Slope) / l.Slope;
    }
    double probit(double percent) const { return num(PercentToProbit(plainText(percent))); }

    test::PromptsScope prompts;
    OutPutWindow* w = nullptr;
    GraphPage* g = nullptr;
};

TEST_F(GraphTest, RedrawLaysOutTheAxesAndTheActualRangeLine)
{
    EXPECT_GT(shared().fittedLine.Slope, 0.95);
    EXPECT_EQ(g->axes().cycles, 3);
    EXPECT_EQ(child<QComboBox>("ComboCycles")->currentText(), u"3"_s);
    EXPECT_FALSE(child<QComboBox>("ComboCycles")->isEnabled());
    EXPECT_EQ(child<QLabel>("Label10")->text(), u"1"_s);
    EXPECT_EQ(child<QLabel>("Label8_0")->text(), u"10"_s);
    EXPECT_EQ(child<QLabel>("Label8_1")->text(), u"100"_s);
    EXPECT_EQ(child<QLabel>("Label11")->text(), u"1000"_s);
    EXPECT_TRUE(child<QLabel>("Label7_1")->isVisible());
    EXPECT_FALSE(child<QLabel>("Label7_2")->isVisible());
    EXPECT_EQ(child<QLabel>("Label13_0")->text(), u"3"_s);
    EXPECT_EQ(child<QLabel>("Label12_5")->text(), u"50"_s);
    EXPECT_DOUBLE_EQ(g->AxisLogOrigin(), 0);
    EXPECT_DOUBLE_EQ(g->DecadeShift(), 0);
    EXPECT_NEAR(g->TwipsPerDecade(), g->PlotWidth() / 3, 1e-9);

    // Activation captions of the frames.
    EXPECT_EQ(child<QCheckBox>("Check3")->text(), u"LD value"_s);
    EXPECT_EQ(child<QLabel>("Label15")->text(), u"From LD"_s);
    EXPECT_EQ(child<QLabel>("Label16")->text(), u"to LD"_s);
    EXPECT_EQ(child<QLabel>("Label17")->text(), u"LD"_s);

    // Grid3: one row per dose, x of the log dose and v of the expected probit.
    Grid* g1 = w->grid1();
    Grid* g3 = grid("Grid3");
    ASSERT_EQ(g1->rows(), 6);
    ASSERT_EQ(g3->rows(), 6);
    for (int r = 1; r < 6; ++r) {
        EXPECT_NEAR(num(g3->textMatrix(r, 0)), num(g1->textMatrix(r, 2)) * g->TwipsPerDecade(), 1e-6) << r;
        EXPECT_NEAR(num(g3->textMatrix(r, 1)), v(num(g1->textMatrix(r, 6))), 1e-6) << r;
    }
    // Four segments from the first dose to the last, nothing else.
    EXPECT_EQ(count(PlotPrimitive::Line), 4);
    EXPECT_EQ(plot()->primitives().size(), 4u);
}

TEST_F(GraphTest, FallingLineTakesItsLeftEndFromTheSecondPercentage)
{
    // Doses 2 to 16 with falling response: slope below 0.
    fitAndShow({{"2", "90"}, {"4", "70"}, {"8", "40"}, {"16", "15"}});
    ASSERT_LT(shared().fittedLine.Slope, 0);
    child<QLineEdit>("Text4")->setText(u"20"_s);
    child<QLineEdit>("Text5")->setText(u"99"_s);
    QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);
    ASSERT_TRUE(child<QRadioButton>("Option2")->isChecked());
    // The 99 % end is the low-dose end: it sets the shift.
    const double shift = 0 - std::floor(logDoseAt(probit(99)));
    EXPECT_DOUBLE_EQ(g->DecadeShift(), shift);
    Grid* g4 = grid("Grid4");
    // Row 1 (20 %) lies right of row 2 (99 %).
    EXPECT_GT(num(g4->textMatrix(1, 0)), num(g4->textMatrix(2, 0)));
    EXPECT_NEAR(num(g4->textMatrix(2, 0)), (logDoseAt(probit(99)) + shift) * g->TwipsPerDecade(), 1e-6);
}

TEST_F(GraphTest, ScaledDosesPlotFromTheScaledLogAxis)
{
    // A first dose of 0.05: scaled by 100, the axis starts at 0.01.
    fitAndShow({{"0.05", "10"}, {"0.1", "30"}, {"0.2", "55"}, {"0.4", "80"}});
    ASSERT_EQ(shared().fittedLine.DoseScaleFactor, 100);
    EXPECT_EQ(child<QLabel>("Label10")->text(), u"0.01"_s);
    EXPECT_EQ(child<QLabel>("Label8_0")->text(), u"0.10"_s);
    EXPECT_DOUBLE_EQ(g->AxisLogOrigin(), 0);
    Grid* g3 = grid("Grid3");
    EXPECT_NEAR(num(g3->textMatrix(1, 0)), num(w->grid1()->textMatrix(1, 2)) * g->TwipsPerDecade(), 1e-6);
    // The drop line's value is in the user's units.
    child<QLineEdit>("Text6")->setText(u"50"_s);
    QTest::mouseClick(child<QPushButton>("Command7"), Qt::LeftButton);
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_EQ(texts().first(), formatByMagnitudeResults(std::pow(10.0, logDoseAt(5)) / 100));
}

TEST_F(GraphTest, ActualPointsFillGrid5AndStayThere)
{
    auto* check2 = child<QCheckBox>("Check2");
    QTest::mouseClick(check2, Qt::LeftButton);
    EXPECT_EQ(count(PlotPrimitive::Point), 5);
    Grid* g1 = w->grid1();
    Grid* g5 = grid("Grid5");
    ASSERT_EQ(g5->rows(), 6);
    for (int r = 1; r < 6; ++r) {
        EXPECT_NEAR(num(g5->textMatrix(r, 0)), num(g1->textMatrix(r, 2)) * g->TwipsPerDecade(), 1e-6) << r;
        EXPECT_NEAR(num(g5->textMatrix(r, 1)), v(probit(num(g1->textMatrix(r, 4)))), 1e-6) << r;
    }
    const QString kept = g5->textMatrix(3, 1);
    QTest::mouseClick(check2, Qt::LeftButton);
    EXPECT_EQ(count(PlotPrimitive::Point), 0);
    EXPECT_EQ(g5->textMatrix(3, 1), kept);
}

TEST_F(GraphTest, AdjustRangeDrawsBetweenTwoPercentagesAndChecksThem)
{
    auto* option1 = child<QRadioButton>("Option1");
    auto* option2 = child<QRadioButton>("Option2");
    auto* text4 = child<QLineEdit>("Text4");
    auto* text5 = child<QLineEdit>("Text5");
    auto* command6 = child<QPushButton>("Command6");

    // 1 to 99: the 1 % dose lies below the first dose's decade.
    text4->setText(u"1"_s);
    text5->setText(u"99"_s);
    QTest::mouseClick(option2, Qt::LeftButton);
    EXPECT_TRUE(option2->isChecked());
    EXPECT_TRUE(prompts->messages().isEmpty());
    const double xl = logDoseAt(probit(1));
    const double shift = 0 - std::floor(xl);
    EXPECT_GE(shift, 1);
    EXPECT_DOUBLE_EQ(g->DecadeShift(), shift);
    EXPECT_EQ(child<QLabel>("Label10")->text(), formatByMagnitudeWide(std::pow(10.0, -shift)));
    EXPECT_NEAR(g->AxisLogOrigin(), 0, 1e-12);
    Grid* g4 = grid("Grid4");
    EXPECT_NEAR(num(g4->textMatrix(1, 0)), (xl + shift) * g->TwipsPerDecade(), 1e-6);
    EXPECT_NEAR(num(g4->textMatrix(1, 1)), v(probit(1)), 1e-6);
    EXPECT_NEAR(num(g4->textMatrix(2, 0)), (logDoseAt(probit(99)) + shift) * g->TwipsPerDecade(), 1e-6);
    EXPECT_EQ(count(PlotPrimitive::Line), 1);
    EXPECT_FALSE(command6->isEnabled());

    // Editing a box enables OK; 50 and 50 is accepted (a single point).
    text4->setText(u"50"_s);
    EXPECT_TRUE(command6->isEnabled());
    text5->setText(u"50"_s);
    QTest::mouseClick(command6, Qt::LeftButton);
    EXPECT_TRUE(option2->isChecked());
    EXPECT_EQ(g4->textMatrix(1, 0), g4->textMatrix(2, 0));
    EXPECT_FALSE(command6->isEnabled());

    // Refusals: back to "Actual range", the line from the first dose drawn.
    struct Case {
        const char* a;
        const char* b;
        const char* message;
    };
    for (const Case& c : {Case{"0", "80", "1st point is out of scale"}, Case{"20", "0", "2nd point is out of scale"},
                          Case{"70", "30", "1st point is greater than 2nd point!"}}) {
        prompts->clear();
        text4->setText(QString::fromLatin1(c.a));
        text5->setText(QString::fromLatin1(c.b));
        QTest::mouseClick(option2, Qt::LeftButton);
        EXPECT_EQ(prompts->messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(option1->isChecked()) << c.message;
        EXPECT_FALSE(command6->isEnabled());
        EXPECT_DOUBLE_EQ(g->DecadeShift(), 0);
        EXPECT_EQ(count(PlotPrimitive::Line), 4);
    }

    // An empty box: choosing "Adjust range" has no further effect.
    prompts->clear();
    text4->clear();
    text5->setText(u"80"_s);
    QTest::mouseClick(option2, Qt::LeftButton);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(count(PlotPrimitive::Line), 4);
}

TEST_F(GraphTest, DropLinesAreAddedAndDeleted)
{
    auto* text6 = child<QLineEdit>("Text6");
    auto* add = child<QPushButton>("Command7");
    auto* del = child<QPushButton>("Command8");
    auto* list = child<QListWidget>("List1");
    EXPECT_EQ(text6->text(), u"50"_s);
    EXPECT_FALSE(del->isEnabled());

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(listEntries(), QStringList{u"50"_s});
    EXPECT_TRUE(text6->text().isEmpty());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    // Horizontal to the line at probit 5, then down to the bottom edge.
    EXPECT_EQ(count(PlotPrimitive::Line), 6);
    const PlotPrimitive& horizontal = plot()->primitives()[4];
    const PlotPrimitive& vertical = plot()->primitives()[5];
    const double px = logDoseAt(5) * g->TwipsPerDecade();
    EXPECT_NEAR(horizontal.a.x(), 0, 1e-9);
    EXPECT_NEAR(horizontal.a.y(), g->PlotHeight() - v(5), 1e-6);
    EXPECT_NEAR(horizontal.b.x(), px, 1e-6);
    EXPECT_NEAR(vertical.b.y(), g->PlotHeight(), 1e-9);
    EXPECT_EQ(texts(), (QStringList{formatByMagnitudeResults(std::pow(10.0, logDoseAt(5))), u"50"_s}));

    // Out of scale: a message, the list unchanged.
    text6->setText(u"100"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(prompts->messages(), QStringList{u"This value is out of scale"_s});
    EXPECT_EQ(listEntries(), QStringList{u"50"_s});

    // Text order; Enter in the box adds too.
    text6->setText(u"10"_s);
    QTest::keyClick(text6, Qt::Key_Return);
    text6->setText(u"5"_s);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(listEntries(), (QStringList{u"10"_s, u"5"_s, u"50"_s}));

    // The value labels off: lines only.
    QTest::mouseClick(child<QCheckBox>("Check3"), Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(count(PlotPrimitive::Line), 4 + 6);

    // Deleting one of three redraws two and selects the last entry.
    list->setCurrentRow(1);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(listEntries(), (QStringList{u"10"_s, u"50"_s}));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(count(PlotPrimitive::Line), 4 + 4);
    list->setCurrentRow(0);
    QTest::mouseClick(del, Qt::LeftButton);
    list->setCurrentRow(0);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_TRUE(listEntries().isEmpty());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(count(PlotPrimitive::Line), 4);
}

TEST_F(GraphTest, ChosenNumberOfDecades)
{
    auto* autoBox = child<QCheckBox>("CheckAutoCycles");
    auto* combo = child<QComboBox>("ComboCycles");
    autoBox->click();
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(g->axes().cycles, 3); // no redraw yet
    combo->setCurrentIndex(combo->findText(u"10"_s));
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(g->axes().cycles, 10);
    EXPECT_NEAR(g->TwipsPerDecade(), g->PlotWidth() / 10, 1e-9);
    EXPECT_EQ(child<QLabel>("Label8_0")->text(), QString());
    EXPECT_EQ(child<QLabel>("Label8_1")->text(), u"100"_s);
    EXPECT_EQ(child<QLabel>("Label11")->text(), u"1E+10"_s);
    // Back to automatic: 3 again, the combo disabled and showing it.
    autoBox->click();
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(g->axes().cycles, 3);
    EXPECT_EQ(combo->currentText(), u"3"_s);
}

TEST_F(GraphTest, PercentBoxesFilterKeysAndTidyTheirText)
{
    auto* text6 = child<QLineEdit>("Text6");
    text6->clear();
    text6->setFocus();
    QTest::keyClicks(text6, u"2a-5."_s);
    EXPECT_EQ(text6->text(), u"25."_s);
    // Ctrl+V pastes nothing into any of the three boxes.
    QGuiApplication::clipboard()->setText(u"7"_s);
    for (const char* name : {"Text4", "Text5", "Text6"}) {
        auto* b = child<QLineEdit>(name);
        const QString before = b->text();
        b->setCursorPosition(b->text().size());
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(b->text(), before) << name;
    }
    text6->setFocus();
    child<QLineEdit>("Text4")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(text6->text(), u"25"_s);

    // A box without a number keeps the focus.
    text6->setFocus();
    text6->setText(u"1..2"_s);
    child<QLineEdit>("Text4")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(text6->hasFocus());
    EXPECT_EQ(text6->text(), u"1..2"_s);

    // Enter in a range box applies the range while "Adjust range" is chosen.
    auto* text4 = child<QLineEdit>("Text4");
    child<QRadioButton>("Option2")->setChecked(true);
    text4->setText(u"30"_s);
    EXPECT_TRUE(child<QPushButton>("Command6")->isEnabled());
    QTest::keyClick(text4, Qt::Key_Return);
    EXPECT_FALSE(child<QPushButton>("Command6")->isEnabled());
    EXPECT_NEAR(num(grid("Grid4")->textMatrix(1, 1)), v(probit(30)), 1e-6);

    // The axis caption shows a border only while it has the focus.
    auto* text7 = child<QLineEdit>("Text7");
    EXPECT_EQ(text7->text(), u"Dose  (mg)"_s);
    EXPECT_FALSE(text7->hasFrame());
    text7->setFocus();
    EXPECT_TRUE(text7->hasFrame());
    text4->setFocus();
    EXPECT_FALSE(text7->hasFrame());
}

} // namespace

namespace {

// A picture of the graph tab for looking at by eye: set ZEM_GRAPH_SHOT to a
// PNG path (best under a real display server).
TEST_F(GraphTest, PictureForInspection)
{
    const QString path = qEnvironmentVariable("ZEM_GRAPH_SHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "ZEM_GRAPH_SHOT not set";
    w->resize(1250, 800);
    QApplication::processEvents();
    QTest::mouseClick(child<QCheckBox>("Check2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command7"), Qt::LeftButton);
    child<QLineEdit>("Text6")->setText(u"90"_s);
    QTest::mouseClick(child<QPushButton>("Command7"), Qt::LeftButton);
    if (qEnvironmentVariable("ZEM_GRAPH_VARIANT") == u"wide"_s) {
        QTest::mouseClick(child<QCheckBox>("CheckAutoCycles"), Qt::LeftButton);
        auto* combo = child<QComboBox>("ComboCycles");
        combo->setCurrentIndex(combo->findText(u"10"_s));
        emit combo->activated(combo->currentIndex());
        child<QLineEdit>("Text4")->setText(u"1"_s);
        child<QLineEdit>("Text5")->setText(u"99"_s);
        QTest::mouseClick(child<QRadioButton>("Option2"), Qt::LeftButton);
    }
    QApplication::processEvents();
    QTest::qWait(300);
    EXPECT_TRUE(w->grab().save(path));
    if (qEnvironmentVariableIsSet("ZEM_GRAPH_WAIT"))
        QTest::qWait(qEnvironmentVariableIntValue("ZEM_GRAPH_WAIT"));
}

} // namespace
