// The results window: command channel, result tables and LD table on a line
// set up by hand, fit marks of a reused window, the two calculators, layout
// and the way back to the main window.
//
// The line is MeanProbit 5, MeanLogDose 1, Slope 2, Sxx 10, SumNW 100, h 1,
// t 1.96 (g = 0.09604). Its LD values and limits were computed
// independently in Python (see tests/results/ldtable_test.cpp for the
// formulas): LD25 4.5999 [2.965, 6.0508], LD50 10 [7.8872, 12.6787], LD75
// 21.7395 [16.5267, 33.7267], LD90 43.7321 [29.2562, 89.4426], LD95 66.4431
// [40.7025, 162.1956], LD99 145.5962 [74.9653, 499.5679]; the 1 % dose is
// 0.68683.

#include "platform/grid.h"
#include "platform/twips.h"
#include "results/outputwindow.h"
#include "results/resultslayout.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QtMath>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Writes the shared fitted line that the results window reads. A negative g (the default) is
// derived from the slope as t²/(slope²·Sxx): with slope 2 that is 3.8416/40 = 0.09604, and slope
// -2 gives the same value because the slope is squared. A g of 0 or more, such as 0.4 or 0.6, is
// stored as given, so a test can set the withheld-limits case without changing the slope.
void setLine(double slope = 2, double g = -1)
{
    FittedLine& l = shared().fittedLine;
    l.MeanProbit = 5;
    l.MeanLogDose = 1;
    l.Slope = slope;
    l.Sxx = 10;
    l.SumNW = 100;
    l.HeterogeneityFactor = 1;
    l.TValue = 1.96;
    l.GValue = g >= 0 ? g : 1.96 * 1.96 / (slope * slope * 10);
    l.DoseScaleFactor = 1;
}

// Objects queued with deleteLater are destroyed only when DeferredDelete events are delivered.
// Sending them here lets the tests check that a closed window is really gone through a QPointer or
// existingWindow, and lets TearDown leave no window alive for the next test.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A stand-in for the main window: its Save button and its MainCommand "17",
// which answers as the save-changes prompt would.
class StandInMain : public QWidget {
public:
    enum class Answer { Cancel, No };
    // The Save button starts disabled, which the tests treat as having no unsaved changes.
    // ClosingWithUnsavedChangesGoesThroughTheMainWindow enables it, and only then does closing the
    // results window send "17".
    StandInMain()
    {
        setObjectName(u"main"_s);
        save = new QPushButton(u"Save"_s, this);
        save->setObjectName(u"CommandSave"_s);
        save->setEnabled(false);
    }
    QPushButton* save;
    Answer answer = Answer::Cancel;
    // Counts the "17" commands received, so a test can check that closing went through the main
    // window, or did not.
    int closeRequests = 0;
    bool visibleWhenAsked = false;
};

class OutPutWindowTest : public ::testing::Test {
protected:
    // Shared data, the registry and the MainCommand channel are reset first, so no line, window or
    // handler from an earlier test remains. The labels and the line are set before the window is
    // created. The end-program handler only counts calls, so a close that ends the program can be
    // checked without quitting the test run.
    void SetUp() override
    {
        resetShared();
        resetWindowRegistry();
        commandChannel(u"MainCommand"_s).clear();
        LineLabels& labels = shared().lineLabels;
        labels.FactorName = u"Dose"_s;
        labels.FactorUnit = u"mg"_s;
        labels.LineAbbreviation = u"LD"_s;
        setLine();
        ended = 0;
        OutPutWindow::setEndProgramHandler([this] { ++ended; });
        registerResultsWindow();
        registerWindowFactory(u"main"_s, [] { return new StandInMain(); });
        // The results window factory must be registered first. After a window is deleted, the same
        // call gives a new one, as the closing test shows with "again".
        w = qobject_cast<OutPutWindow*>(zem::window(u"OutPut"_s));
        ASSERT_NE(w, nullptr);
        main = static_cast<StandInMain*>(zem::window(u"main"_s));
        commandChannel(u"MainCommand"_s).on(u"17"_s, [this] {
            ++main->closeRequests;
            main->visibleWhenAsked = main->isVisible();
            if (main->answer == StandInMain::Answer::No)
                main->hide(); // the program ends
        });
    }

    // The handler and the channel entry both capture the fixture, so they are cleared before it is
    // destroyed. The registry is reset before the deferred deletes run, so the windows it held are
    // deleted within this test.
    void TearDown() override
    {
        OutPutWindow::setEndProgramHandler(nullptr);
        commandChannel(u"MainCommand"_s).clear();
        resetWindowRegistry();
        processDeferredDeletes();
    }

    // Uses EXPECT rather than ASSERT so the failure names the missing child and the test keeps
    // running.
    template <class T> T* child(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // The per-dose table as the fit leaves it for four doses.
    void fillPerDoseTable()
    {
        Grid* g = w->grid1();
        // Row 0 holds the headings, which the window writes, and rows 1 to 4 hold the four doses.
        // The log-dose column is log10 of the dose, for example 0.6990 for 5, and column 6 holds
        // the probit.
        g->setRows(5);
        const char* rows[4][7] = {{"1", "1", "0.0000", "20", "5", "4.906", "3.3000"},
                                  {"5", "5", "0.6990", "20", "30", "29.12", "4.4000"},
                                  {"10", "10", "1.0000", "20", "55", "50", "5.0000"},
                                  {"50", "50", "1.6990", "20", "95", "96.2", "6.4000"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c)
                g->setTextMatrix(r + 1, c, QString::fromLatin1(rows[r][c]));
    }

    // The other tests describe code 1 as SetUpResultTables and code 2 as sizing the columns to
    // their texts. Tests call this helper to reach the state a full fit leaves, sending the three
    // codes in this order.
    void sendFitCodes()
    {
        CommandChannel& c = commandChannel(u"OutPutCommand"_s);
        c.send(u"1"_s);
        c.send(u"2"_s);
        c.send(u"5"_s);
    }

    // Reads columns 0 to 4 of one LD-table row. In every row these tests expect, column 1 is
    // empty.
    QStringList ldRow(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << w->grid2()->textMatrix(row, c);
        return cells;
    }

    test::PromptsScope prompts;
    OutPutWindow* w = nullptr;
    StandInMain* main = nullptr;
    int ended = 0;
};

// Three dose rows plus the heading leave grid1 with 4 rows, which separates this result from
// fillPerDoseTable's 5. The bool beside each statistic is the mark flag. Passing g = 0.4 gives g
// no flag and no note, because 0.4 > 0.4 is false; GOfExactlyPointFour relies on this to show that
// the window marks that g by itself.
LineFitResult fitResult(double g, bool heterogeneous, bool withTabulatedR)
{
    LineFitResult r;
    r.caption = u"Results, New file"_s;
    r.line.GValue = g;
    r.doseTable.push_back({u"1"_s, u"1"_s, u"0.0000"_s, u"20"_s, u"5"_s, u"4.906"_s, u"3.3000"_s});
    r.doseTable.push_back({u"5"_s, u"5"_s, u"0.6990"_s, u"20"_s, u"30"_s, u"29.12"_s, u"4.4000"_s});
    r.doseTable.push_back({u"10"_s, u"10"_s, u"1.0000"_s, u"20"_s, u"55"_s, u"50"_s, u"5.0000"_s});
    r.statistics[0][1] = {u"2.0000"_s, false};
    r.statistics[0][2] = {u"+/-  0.3162"_s, false};
    r.statistics[1][1] = {u"9.1000"_s, heterogeneous};
    r.statistics[1][2] = {u"tabulated  3.841"_s, false};
    r.statistics[4][1] = {u"0.0960"_s, g > 0.4};
    if (withTabulatedR)
        r.statistics[5][2] = {u"tabulated  0.997"_s, false};
    if (g > 0.4)
        r.gNote = gNoteText();
    return r;
}

} // namespace

// With mean probit 5 at log dose 1, LD50 is 10^1 = 10. The other doses follow from log dose = 1 +
// (probit − 5)/2. Row 0 takes its texts from the labels set in SetUp, and row 1 repeats the unit.
TEST_F(OutPutWindowTest, FitCodesBuildTheTablesAndLdTable)
{
    fillPerDoseTable();
    sendFitCodes();
    EXPECT_EQ(w->commandBox()->text(), u"0"_s);

    EXPECT_EQ(ldRow(0), (QStringList{u"LD"_s, QString(), u"Dose"_s, u"Lower limit"_s, u"Upper limit"_s}));
    EXPECT_EQ(ldRow(1), (QStringList{QString(), QString(), u"mg"_s, u"mg"_s, u"mg"_s}));
    EXPECT_EQ(ldRow(2), (QStringList{u"25"_s, QString(), u"4.5999"_s, u"2.965"_s, u"6.0508"_s}));
    EXPECT_EQ(ldRow(3), (QStringList{u"50"_s, QString(), u"10"_s, u"7.8872"_s, u"12.6787"_s}));
    EXPECT_EQ(ldRow(4), (QStringList{u"75"_s, QString(), u"21.7395"_s, u"16.5267"_s, u"33.7267"_s}));
    EXPECT_EQ(ldRow(5), (QStringList{u"90"_s, QString(), u"43.7321"_s, u"29.2562"_s, u"89.4426"_s}));
    EXPECT_EQ(ldRow(6), (QStringList{u"95"_s, QString(), u"66.4431"_s, u"40.7025"_s, u"162.1956"_s}));
    EXPECT_EQ(ldRow(7), (QStringList{u"99"_s, QString(), u"145.5962"_s, u"74.9653"_s, u"499.5679"_s}));
    EXPECT_EQ(w->grid2()->rows(), 8);
    EXPECT_NEAR(w->grid2()->rowHeightTwips(2), 400, 15);

    // The 1 % probit is 5 − 2.3263 = 2.6737, which gives log dose 1 − 1.1632 = −0.1632 and a dose
    // of 0.68683. The 99 % dose is the mirror image, 10^2.1632 = 145.596. These two doses bound
    // the response calculator.
    EXPECT_NEAR(shared().responseDoseRange.DoseAt1Percent, 0.68683, 1e-5);
    EXPECT_NEAR(shared().responseDoseRange.DoseAt99Percent, 145.5962, 1e-4);

    // Headings of the per-dose table and the title arrays.
    EXPECT_EQ(w->grid1()->textMatrix(0, 1), u"Dose\n*  1"_s);
    EXPECT_EQ(w->grid1()->textMatrix(0, 4), u"Observed\nresponse %"_s);
    EXPECT_EQ(w->resultsColumnTitles().at(2), u"Log (Dose * 1)"_s);
    EXPECT_EQ(w->headingLine2().at(1), u"* 1"_s);
    EXPECT_EQ(w->grid1()->textMatrix(1, 0), u"1"_s); // the fit's rows are untouched

    // Statistics row titles: row 1 is the chi-square picture without text.
    const QStringList titles{u"Slope"_s, QString(), u"p"_s, u"h"_s, u"g"_s, u"r"_s, QString()};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(w->grid22()->textMatrix(r, 0), titles.at(r)) << r;
    // Checked with ASSERT because the next line dereferences the item.
    ASSERT_NE(w->grid22()->item(1, 0), nullptr);
    EXPECT_FALSE(w->grid22()->item(1, 0)->data(Qt::DecorationRole).isNull());

    auto* calc = child<QTabWidget>("SSTab2");
    EXPECT_EQ(calc->tabText(0), u"Calculate any LD value"_s);
    EXPECT_EQ(calc->tabText(1), u"Calculate Response of any Dose"_s);
    EXPECT_EQ(calc->currentIndex(), 0);
    EXPECT_EQ(child<QLabel>("Label4")->text(), u"The LD"_s);
}

// No fit codes have been sent, so the LD table stays empty for every text except one that reads as
// the number 1. The leading space in " 1" still reads as 1; that run fills the table and resets
// the box to "0".
TEST_F(OutPutWindowTest, CommandBoxReadsItsTextAsANumber)
{
    QLineEdit* box = w->commandBox();
    for (const QString& text : {u"6"_s, u"2.5"_s, u"0"_s, u"x"_s}) {
        box->setText(text);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(w->grid2()->textMatrix(2, 2), QString()) << text.toStdString();
    }
    box->setText(u" 1"_s); // the number 1: SetUpResultTables runs
    EXPECT_EQ(box->text(), u"0"_s);
    EXPECT_EQ(w->grid2()->textMatrix(3, 2), u"10"_s);
}

TEST_F(OutPutWindowTest, AutomaticColumnWidths)
{
    fillPerDoseTable();
    for (int r = 1; r < 5; ++r)
        w->grid1()->setTextMatrix(r, 6, QString());
    sendFitCodes();
    // One pixel in twips at the screen's DPI (15 at 96 dpi), used as the tolerance because widths
    // are set in whole pixels.
    const double pixel = 1440.0 / logicalDpi();
    // Grid1's probit column holds only its heading; a column of empty cells
    // gets 325 twips, in Grid2 300 (columns 0 and 1) or 600.
    w->grid1()->setTextMatrix(0, 6, QString());
    // Called after the heading of column 6 is emptied. The expectations that follow show that it
    // sizes the columns again.
    w->Image1_Click();
    EXPECT_NEAR(w->grid1()->colWidthTwips(6), 325, pixel);
    EXPECT_NEAR(w->grid2()->colWidthTwips(1), 300, pixel);
    EXPECT_GT(w->grid2()->colWidthTwips(4), 600);
    EXPECT_GT(w->grid1()->colWidthTwips(4), w->grid1()->colWidthTwips(3));
    // The LD table is cut to its heading rows and six LD rows, and column 3 is emptied, so the
    // width that AutoSizeLDTableColumns chooses must be the 600-twip floor for empty columns.
    w->grid2()->setRows(8);
    for (int r = 0; r < 8; ++r)
        w->grid2()->setTextMatrix(r, 3, QString());
    w->AutoSizeLDTableColumns();
    EXPECT_NEAR(w->grid2()->colWidthTwips(3), 600, pixel);
}

// The first line is heterogeneous and has g 0.6, so the chi-square and g cells turn red and the g
// note appears in text8 and in the grid's tooltip.
TEST_F(OutPutWindowTest, ReusedWindowStartsEachLineWithoutOldMarks)
{
    setLine(2, 0.6);
    w->fillFromFit(fitResult(0.6, true, true));
    EXPECT_EQ(w->windowTitle(), u"Results, New file"_s);
    EXPECT_EQ(w->grid22()->cellForeColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(w->grid22()->cellForeColor(4, 1), QColor(255, 0, 0));
    EXPECT_EQ(w->text8()->toPlainText(), gNoteText());
    EXPECT_EQ(w->grid2()->toolTip(), gNoteText());
    EXPECT_EQ(w->grid22()->textMatrix(5, 2), u"tabulated  0.997"_s);

    // The next line of a comparison run: homogeneous, small g, df above 30.
    setLine();
    // Filling the same window again must remove every mark of the previous line. The rows() of 4
    // shows that the old dose rows were replaced, and the LD50 lower limit 7.8872 returns because
    // g is small.
    w->fillFromFit(fitResult(0.09604, false, false));
    EXPECT_FALSE(w->grid22()->cellForeColor(1, 1).isValid());
    EXPECT_FALSE(w->grid22()->cellForeColor(4, 1).isValid());
    EXPECT_EQ(w->text8()->toPlainText(), QString());
    EXPECT_EQ(w->grid2()->toolTip(), QString());
    EXPECT_EQ(w->grid22()->textMatrix(5, 2), QString());
    EXPECT_EQ(w->grid1()->rows(), 4);
    EXPECT_EQ(w->grid2()->textMatrix(3, 3), u"7.8872"_s);
}

TEST_F(OutPutWindowTest, GOfExactlyPointFourWithholdsLimitsWithMarkAndNote)
{
    setLine(2, 0.4);
    w->fillFromFit(fitResult(0.4, false, true));
    EXPECT_EQ(w->grid22()->cellForeColor(4, 1), QColor(255, 0, 0));
    EXPECT_EQ(w->text8()->toPlainText(), gNoteText());
    EXPECT_EQ(w->grid2()->toolTip(), gNoteText());
    // The LD doses are still written in rows 2 to 7, but both limit columns are empty.
    for (int r = 2; r <= 7; ++r) {
        EXPECT_FALSE(w->grid2()->textMatrix(r, 2).isEmpty()) << r;
        EXPECT_EQ(w->grid2()->textMatrix(r, 3), QString()) << r;
        EXPECT_EQ(w->grid2()->textMatrix(r, 4), QString()) << r;
    }

    // Rows added by the calculators get no limits either.
    child<QLineEdit>("Text3")->setText(u"90"_s);
    w->Command3_Click();
    EXPECT_EQ(child<QLabel>("Label19")->text(), QString());
    EXPECT_TRUE(child<QLabel>("Label14")->isHidden());
    w->Command4_Click();
    EXPECT_EQ(ldRow(8), (QStringList{u"90"_s, QString(), u"43.7321"_s, QString(), QString()}));
    child<QLineEdit>("Text2")->setText(u"10"_s);
    w->Command1_Click();
    w->Command2_Click();
    // The response calculator turns 10 into probit 5, so the row reads 50.00 with dose 10 and no
    // limits.
    EXPECT_EQ(ldRow(9), (QStringList{u"50.00"_s, QString(), u"10"_s, QString(), QString()}));
}

TEST_F(OutPutWindowTest, SetUpResultTablesKeepsTheGMarksWithTheLimits)
{
    // Grids written straight by a fit, over a window that an earlier line
    // with withheld limits left marked, and with a note of the new line.
    w->markLimitsWithheld();
    w->text8()->setPlainText(gNoteText() + u"\n"_s + notConvergedNoteText());
    commandChannel(u"OutPutCommand"_s).send(u"1"_s);
    EXPECT_FALSE(w->grid22()->cellForeColor(4, 1).isValid());
    EXPECT_EQ(w->grid2()->toolTip(), QString());
    EXPECT_EQ(w->text8()->toPlainText(), notConvergedNoteText());

    // g of exactly 0.4 written by a fit that marks only g above 0.4.
    setLine(2, 0.4);
    commandChannel(u"OutPutCommand"_s).send(u"1"_s);
    EXPECT_EQ(w->grid22()->cellForeColor(4, 1), QColor(255, 0, 0));
    EXPECT_EQ(w->grid2()->toolTip(), gNoteText());
    // The g note is placed before the note already in the box.
    EXPECT_EQ(w->text8()->toPlainText(), gNoteText() + u"\n"_s + notConvergedNoteText());
    commandChannel(u"OutPutCommand"_s).send(u"1"_s); // the note is not repeated
    EXPECT_EQ(w->text8()->toPlainText(), gNoteText() + u"\n"_s + notConvergedNoteText());
}

TEST_F(OutPutWindowTest, DoseCalculatorAndItsRow)
{
    sendFitCodes();
    auto* text3 = child<QLineEdit>("Text3");
    auto* is = child<QPushButton>("Command3");
    auto* add = child<QPushButton>("Command4");
    // With an empty input, neither "is" nor "Add to list >>" is usable.
    EXPECT_FALSE(is->isEnabled());
    EXPECT_FALSE(add->isEnabled());

    // The calculator accepts percentages from 0.1 to 99.9, both ends included. Each value just
    // outside that range gets the out-of-scale prompt, an empty result and a disabled add button.
    for (const char* refused : {"0.0999", "99.91", "100"}) {
        prompts->clear();
        text3->setText(QString::fromLatin1(refused));
        ASSERT_TRUE(is->isEnabled());
        w->Command3_Click();
        EXPECT_EQ(prompts->messages(), QStringList{u"This value is out of scale"_s}) << refused;
        EXPECT_EQ(child<QLabel>("Label6")->text(), QString());
        EXPECT_FALSE(add->isEnabled());
    }
    for (const char* accepted : {"0.1", "99.9"}) {
        prompts->clear();
        text3->setText(QString::fromLatin1(accepted));
        w->Command3_Click();
        EXPECT_TRUE(prompts->messages().isEmpty()) << accepted;
        EXPECT_TRUE(add->isEnabled()) << accepted;
    }

    text3->setText(u"90"_s);
    // Editing the input clears the previous result, so a row can be added only for the value that
    // was just computed.
    EXPECT_FALSE(add->isEnabled()); // a change resets the result
    w->Command3_Click();
    EXPECT_EQ(child<QLabel>("Label5")->text(), u"43.7321"_s);
    EXPECT_EQ(child<QLabel>("Label6")->text(), u"43.7321 mg"_s);
    EXPECT_EQ(child<QLabel>("Label19")->text(), u"29.2562"_s);
    EXPECT_EQ(child<QLabel>("Label20")->text(), u"89.4426"_s);
    EXPECT_FALSE(child<QLabel>("Label14")->isHidden());
    // "is" is disabled again after it has computed, until the input changes.
    EXPECT_FALSE(is->isEnabled());
    ASSERT_TRUE(add->isEnabled());
    w->Command4_Click();
    EXPECT_EQ(ldRow(8), (QStringList{u"90"_s, QString(), u"43.7321"_s, u"29.2562"_s, u"89.4426"_s}));
    EXPECT_FALSE(add->isEnabled());

    // A change of the input empties the result and the limits.
    text3->setText(u"9"_s);
    EXPECT_EQ(child<QLabel>("Label19")->text(), QString());
    EXPECT_TRUE(child<QLabel>("Label14")->isHidden());
    EXPECT_TRUE(is->isEnabled());
    text3->setText(u"0"_s);
    EXPECT_FALSE(is->isEnabled());
}

TEST_F(OutPutWindowTest, ResponseCalculatorChecksTheDoseRange)
{
    sendFitCodes();
    auto* text2 = child<QLineEdit>("Text2");
    auto* add = child<QPushButton>("Command2");

    text2->setText(u"10"_s);
    w->Command1_Click();
    // A dose of 10 is log dose 1, which gives probit 5 and 50 %.
    EXPECT_EQ(child<QLabel>("Label2")->text(), u"50"_s);
    EXPECT_EQ(child<QLabel>("Label3")->text(), u"50.000 %"_s);
    ASSERT_TRUE(add->isEnabled());
    w->Command2_Click();
    EXPECT_EQ(ldRow(8), (QStringList{u"50.00"_s, QString(), u"10"_s, u"7.8872"_s, u"12.6787"_s}));
    EXPECT_FALSE(add->isEnabled());

    struct Case {
        const char* dose;
        bool accepted;
    };
    // The allowed doses run from the 1 % dose to the 99 % dose at four decimals, as tested: 0.6868
    // and 145.5962 are accepted, while 0.6867 and 145.5963 are refused.
    for (const Case c : {Case{"145.5962", true}, Case{"0.6868", true}, Case{"145.5963", false},
                         Case{"0.6867", false}, Case{"1000", false}}) {
        prompts->clear();
        text2->setText(QString::fromLatin1(c.dose));
        w->Command1_Click();
        EXPECT_EQ(prompts->messages().isEmpty(), c.accepted) << c.dose;
        EXPECT_EQ(child<QLabel>("Label2")->text().isEmpty(), !c.accepted) << c.dose;
        if (!c.accepted) {
            EXPECT_EQ(prompts->lastMessage(), u"This value is out of scale"_s);
        }
    }

    // A falling line: the 99 % dose is the lower bound.
    setLine(-2);
    sendFitCodes();
    for (const Case c : {Case{"0.6868", true}, Case{"145.5962", true}, Case{"10", true}, Case{"0.6867", false},
                         Case{"145.5963", false}}) {
        prompts->clear();
        text2->setText(QString::fromLatin1(c.dose));
        w->Command1_Click();
        EXPECT_EQ(prompts->messages().isEmpty(), c.accepted) << c.dose;
        EXPECT_EQ(add->isEnabled(), c.accepted) << c.dose;
    }
}

TEST_F(OutPutWindowTest, InputBoxesFilterKeysAndCheckWhenLeft)
{
    sendFitCodes();
    main->hide();
    w->show();
    QApplication::setActiveWindow(w);
    auto* text3 = child<QLineEdit>("Text3");
    auto* text2 = child<QLineEdit>("Text2");
    text3->setFocus();
    // Letters and the minus sign are dropped as they are typed, so only the digits 9 and 0 remain.
    QTest::keyClicks(text3, u"9a0-e"_s);
    EXPECT_EQ(text3->text(), u"90"_s);
    // Ctrl shortcuts are dropped as well: nothing is pasted, cut or undone.
    QGuiApplication::clipboard()->setText(u"12"_s);
    // Each shortcut is tried with the whole text selected, so any paste, cut or undo would change
    // the text and fail the check.
    for (const Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_Z}) {
        for (QLineEdit* box : {text3, text2}) {
            box->setText(u"90"_s);
            box->selectAll();
            QTest::keyClick(box, key, Qt::ControlModifier);
            EXPECT_EQ(box->text(), u"90"_s) << box->objectName().toStdString() << " " << key;
        }
    }
    text3->setFocus();
    // Enter runs the "is" button.
    QTest::keyClick(text3, Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("Label5")->text(), u"43.7321"_s);

    // Enter in an empty box does nothing.
    text3->clear();
    prompts->clear();
    QTest::keyClick(text3, Qt::Key_Return);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(child<QLabel>("Label5")->text(), QString());

    // Leaving normalises the number or reports a text that is none.
    text3->setFocus();
    text3->setText(u"050."_s);
    // Changing the calculator tab moves the focus to Text2. Text3 loses the focus, which
    // normalises "050." to "50".
    child<QTabWidget>("SSTab2")->setCurrentIndex(1); // focus goes to Text2
    QApplication::processEvents();
    EXPECT_EQ(text3->text(), u"50"_s);
    EXPECT_TRUE(text2->hasFocus());
    text2->setText(u"."_s);
    prompts->clear();
    // Text2 loses the focus holding only ".", so the prompt is shown and the text is left as it is
    // for the user to correct.
    text3->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(prompts->messages(), QStringList{u"invaled value!"_s});
    EXPECT_EQ(text2->text(), u"."_s);
}

// Typed as a user does: value, Enter ("is"), Space on the focused "Add to
// list >>". The focus then goes back to the box the value came from, so the
// next Enter stays in the calculator instead of leaving the window with the
// rows just added.
TEST_F(OutPutWindowTest, AddingReturnsTheFocusToTheInputBox)
{
    // The main window is hidden and the results window activated so that key and mouse events
    // reach its widgets.
    sendFitCodes();
    main->hide();
    w->show();
    QApplication::setActiveWindow(w);
    auto* calculators = child<QTabWidget>("SSTab2");
    struct Case {
        int tab;
        const char* box;
        const char* add;
        const char* value;
    };
    int rows = w->grid2()->rows();
    for (const Case c : {Case{0, "Text3", "Command4", "90"}, Case{1, "Text2", "Command2", "10"}}) {
        calculators->setCurrentIndex(c.tab);
        auto* box = child<QLineEdit>(c.box);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box) << c.box;
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.value));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter computed the result and moved the focus to the add button. The test stops here if
        // it did not, because Space would otherwise land on another widget.
        ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(c.add)) << c.add;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(w->grid2()->rows(), ++rows) << c.add;
        EXPECT_FALSE(child<QPushButton>(c.add)->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), box) << c.box;

        // Enter once more: the result stands, nothing runs, and the window
        // stays with its rows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->grid2()->rows(), rows);
        EXPECT_EQ(main->closeRequests, 0);
        EXPECT_EQ(QApplication::focusWidget(), box) << c.box;
    }
}

TEST_F(OutPutWindowTest, BackButtonHandsTheGeometryToTheMainWindow)
{
    main->hide();
    w->resize(900, 640);
    w->move(37, 48);
    w->show();
    const QSize size = w->size();
    const QPoint pos = w->pos();
    QPointer<OutPutWindow> guard(w);
    child<QToolButton>("Command11")->click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), size);
    EXPECT_EQ(main->pos(), pos);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(main->closeRequests, 0);
    // Clicking back only schedules the window for deletion. Once the deletes have run, the guard
    // is null, the registry holds no OutPut window, and the OutPutCommand channel has no receiver,
    // so send returns false.
    processDeferredDeletes();
    EXPECT_TRUE(guard.isNull()); // a fresh window at the next Calculate
    EXPECT_EQ(existingWindow(u"OutPut"_s), nullptr);
    EXPECT_FALSE(commandChannel(u"OutPutCommand"_s).send(u"1"_s));
}

// The maximised state is handed over as well as the size, so the main window opens maximised.
TEST_F(OutPutWindowTest, MaximisedWindowLeavesTheMainWindowMaximised)
{
    main->hide();
    w->showMaximized();
    w->Command11_Click();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
}

TEST_F(OutPutWindowTest, ForwardHandOverTakesTheMainWindowsPlace)
{
    main->resize(1000, 700);
    main->move(20, 30);
    main->show();
    w->showInPlaceOfMainWindow();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(1000, 700));
    EXPECT_EQ(w->pos(), QPoint(20, 30));
}

TEST_F(OutPutWindowTest, ClosingWithoutUnsavedChangesEndsTheProgram)
{
    main->hide();
    w->show();
    // Save is disabled, so closing ends the program straight away: the end handler runs once and
    // no "17" is sent.
    w->close();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(main->closeRequests, 0);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(OutPutWindowTest, ClosingWithUnsavedChangesGoesThroughTheMainWindow)
{
    main->save->setEnabled(true);
    main->hide();
    w->resize(950, 650);
    w->show();
    const QSize size = w->size();

    // Cancel: the main window stays, in the results window's place.
    main->answer = StandInMain::Answer::Cancel;
    // With unsaved changes the main window is shown in the results window's size before "17" asks
    // its question. With Cancel it stays shown, the program does not end, and the results window
    // is still deleted.
    w->close();
    EXPECT_EQ(main->closeRequests, 1);
    EXPECT_TRUE(main->visibleWhenAsked);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), size);
    EXPECT_EQ(ended, 0);
    processDeferredDeletes();
    EXPECT_EQ(existingWindow(u"OutPut"_s), nullptr);

    // No: the main window ends the program itself.
    auto* again = qobject_cast<OutPutWindow*>(zem::window(u"OutPut"_s));
    ASSERT_NE(again, nullptr);
    main->hide();
    main->resize(700, 600);
    main->answer = StandInMain::Answer::No;
    again->show();
    again->close();
    EXPECT_EQ(main->closeRequests, 2);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->size(), QSize(700, 600));
}

TEST_F(OutPutWindowTest, LayoutFollowsTheWindowSizeAndMinimum)
{
    // Positions on the pages count from the tab control's corner.
    auto* tab1 = child<QTabWidget>("Tab1");
    // Compares a control's position relative to the Tab1 corner and its size with the twips
    // rectangle that arrangeResultsLayout computed.
    const auto expectPlaced = [tab1](QWidget* control, const TwipsRect& r) {
        EXPECT_EQ(control->mapTo(tab1, QPoint(0, 0)), twipsPoint(r.left, r.top)) << control->objectName().toStdString();
        EXPECT_EQ(control->size(), twipsRect(r.left, r.top, r.width, r.height).size())
            << control->objectName().toStdString();
    };
    w->show();
    // 9000 by 6000 twips is below the minimum form size, so the frame is held at least at 11700 by
    // 8400 twips (less one pixel for rounding) and the layout equals the one computed for the
    // minimum.
    w->resize(twipsSize(9000, 6000));
    const AppSettings& s = shared().appSettings;
    const ResultsLayout min = arrangeResultsLayout(0, 0, s.MinFormWidth, s.MinFormHeight);
    EXPECT_GE(w->frameGeometry().width(), twipsToPixels(11700) - 1);
    EXPECT_GE(w->frameGeometry().height(), twipsToPixels(8400) - 1);
    EXPECT_EQ(tab1->geometry(), twipsRect(min.Tab1.left, min.Tab1.top, min.Tab1.width, min.Tab1.height));
    expectPlaced(w->grid2(), min.Grid2);
    expectPlaced(w->grid22(), min.Grid22);

    w->resize(twipsSize(16000, 10000));
    // The layout is recomputed from the frame size actually obtained, because the window system
    // may not grant exactly what was asked.
    const ResultsLayout big = arrangeResultsLayout(pixelsToTwips(w->frameGeometry().width()),
                                                   pixelsToTwips(w->frameGeometry().height()), s.MinFormWidth,
                                                   s.MinFormHeight);
    expectPlaced(w->grid1(), big.Grid1);
    expectPlaced(child<QWidget>("SSTab2"), big.SSTab2);
    expectPlaced(w->text8(), big.Text8);
    // Switches Tab1 to its second page so the figure controls are laid out and visible.
    tab1->setCurrentIndex(1);
    expectPlaced(child<QWidget>("PictureFig"), big.PictureFig);
    expectPlaced(child<QWidget>("Frame6"), big.Frame6);
    EXPECT_EQ(child<QWidget>("Picture1")->geometry(),
              twipsRect(big.Picture1.left, big.Picture1.top, big.Picture1.width, big.Picture1.height));
    EXPECT_EQ(child<QWidget>("Text7")->geometry(),
              twipsRect(big.Text7.left, big.Text7.top, big.Text7.width, big.Text7.height));
    // The figure pane lies wholly on its page.
    const QWidget* page = child<QWidget>("GraphPage");
    EXPECT_TRUE(page->rect().contains(child<QWidget>("PictureFig")->geometry()));

    // A minimised window keeps its layout.
    const QRect before = w->grid1()->geometry();
    // While minimised, a resize must not move the controls, or the restored window would come back
    // with the minimised layout.
    w->showMinimized();
    w->resize(twipsSize(12000, 9000));
    EXPECT_EQ(w->grid1()->geometry(), before);
}

TEST_F(OutPutWindowTest, CopyButtonFollowsTheSelectedTab)
{
    // The copy button's tooltip follows the current Tab1 page: tables on page 0, the graphic on
    // page 1.
    auto* copy = child<QToolButton>("Command10");
    EXPECT_EQ(copy->toolTip(), u"Copy tables"_s);
    child<QTabWidget>("Tab1")->setCurrentIndex(1);
    EXPECT_EQ(copy->toolTip(), u"Copy graphic"_s);
    child<QTabWidget>("Tab1")->setCurrentIndex(0);
    EXPECT_EQ(copy->toolTip(), u"Copy tables"_s);
}

TEST_F(OutPutWindowTest, ActivationSetsTheLabelCaptions)
{
    w->show();
    // The axis caption and the unit label are built from the labels set in SetUp, a unit "mg"
    // giving "Dose  (mg)".
    EXPECT_EQ(child<QLineEdit>("Text7")->text(), u"Dose  (mg)"_s);
    EXPECT_EQ(child<QLabel>("Label9")->text(), u"mg"_s);
}

namespace {

// Both notes of a line whose limits are withheld are drawn whole, the last
// line of the g note included.
TEST_F(OutPutWindowTest, NotesFitTheirBox)
{
    // A g of 0.5 withholds the limits, so the box holds both notes, the longest text it has to
    // show.
    setLine(2, 0.5);
    // As the fit leaves it: headings, then the columns sized to their texts.
    commandChannel(u"OutPutCommand"_s).send(u"1"_s);
    commandChannel(u"OutPutCommand"_s).send(u"2"_s);
    w->text8()->setPlainText(gNoteText() + u"\n"_s + notConvergedNoteText());
    w->show();
    QCoreApplication::processEvents();
    QPlainTextEdit* notes = w->text8();
    // The text is laid out inside the document margin, so the room measured is the viewport minus
    // that margin on each side, and the word-wrapped text must fit within its height.
    const int margin = qCeil(notes->document()->documentMargin());
    const QRect room = notes->viewport()->rect().adjusted(margin, margin, -margin, -margin);
    const QRect need = QFontMetrics(notes->font()).boundingRect(room, Qt::TextWordWrap, notes->toPlainText());
    EXPECT_LE(need.height(), room.height());
}

// A picture of the tables tab of a line whose limits are withheld, with both
// notes, for a look by eye: runs only when ZEM_SHOT_DIR names a folder.
TEST_F(OutPutWindowTest, Screenshot)
{
    // The picture is written only when the variable names a folder; otherwise the test is skipped
    // and nothing is saved.
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    setLine(2, 0.5);
    fillPerDoseTable();
    // As the fit leaves it: headings, then the columns sized to their texts.
    commandChannel(u"OutPutCommand"_s).send(u"1"_s);
    commandChannel(u"OutPutCommand"_s).send(u"2"_s);
    w->text8()->setPlainText(gNoteText() + u"\n"_s + notConvergedNoteText());
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(shots + u"/output_tables.png"_s);
}

} // namespace
