/*
 * Drives the main window through child widgets found by object name and checks what a user would
 * see. Each test starts from an empty registry and fresh shared records, with an options widget
 * built here under "FileOptions" and the program-end hook counting calls. layOut lays out a line
 * as the New Line dialog's OK would, and typeEntry types keys into the entry boxes as a user
 * would. Some tests send codes through the "MainCommand" channel or its TextMsg box instead of
 * using the user interface. Scripted prompts record every message shown and supply the queued
 * answers.
 */
#include "mainwindow_support.h"

#include "linedata/mainwindow.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/formatting.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/textfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zem::Answer;
using zem::Grid;
using zem::MainWindow;

namespace {

// Stand-in for the New Line dialog: the main window reads the data type
// and the weighting box from it.
QWidget* makeOptionsStandIn()
{
    // Only the object names and starting states matter. The data type index is set later by
    // layOut. The weighting box starts checked. Index 2 selects "0.01", the value the options test
    // expects in the options window's Combo7, whose own list starts on "0.10".
    auto* w = new QWidget;
    auto* combo = new QComboBox(w);
    // layOut finds this combo by this exact name, so the name and the object name must match.
    combo->setObjectName(u"ComboDataType"_s);
    combo->addItems({u"Responded and Non responded"_s, u"Total and Responded"_s, u"Response percentage"_s});
    auto* weighting = new QCheckBox(w);
    weighting->setObjectName(u"Check2"_s);
    weighting->setChecked(true);
    auto* alpha = new QComboBox(w);
    alpha->setObjectName(u"Combo7"_s);
    alpha->addItems({u"0.10"_s, u"0.05"_s, u"0.01"_s});
    alpha->setCurrentIndex(2);
    return w;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zem::test::startMainWindowTest();
        // Registered after startMainWindowTest, because that call resets the registry and would
        // drop a factory registered earlier.
        zem::registerWindowFactory(u"FileOptions"_s, [] { return makeOptionsStandIn(); });
        // Builds the options widget before the main window is fetched. layOut later reaches the
        // same widget through this registry name.
        zem::window(u"FileOptions"_s);
        // The cast assumes that the factory registered under "main" builds a MainWindow.
        w = static_cast<MainWindow*>(zem::window(u"main"_s));
        // The program end is replaced by a counter, so the close tests can count ends and the test
        // process keeps running.
        w->endProgram = [this] { ++programEnds; };
        // Drops any prompt recorded during set-up, so each test's message checks see only its own
        // prompts.
        prompts->clear();
    }
    // Resets the registry again, so that windows and factories from this test cannot reach the
    // next one.
    void TearDown() override { zem::resetWindowRegistry(); }

    // A missing child is recorded as a failure naming the object, and null is returned. EXPECT is
    // used here because ASSERT_* cannot be used in a function that returns a value.
    template <class T> T* child(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Grid* grid1() const { return child<Grid>("Grid1"); }
    Grid* grid2() const { return child<Grid>("Grid2"); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QCheckBox* checkCo() const { return child<QCheckBox>("CheckCo"); }

    // Lays the sheets out as the New Line dialog's OK does.
    void layOut(int type, bool perTreatment = false)
    {
        // Clears the sheet first, so the headers, columns and layout fields below are written onto
        // the two-row starting sheet.
        w->ClearDataSheet();
        zem::window(u"FileOptions"_s)->findChild<QComboBox*>(u"ComboDataType"_s)->setCurrentIndex(type);
        zem::LineLabels& labels = zem::shared().lineLabels;
        labels.FactorName = u"Dose"_s;
        labels.FactorUnit = u"mg"_s;
        labels.LineAbbreviation = u"LD"_s;
        zem::DataSheetLayout& layout = zem::shared().dataSheetLayout;
        layout.ControlPerTreatmentMode = perTreatment;
        checkCo()->setVisible(perTreatment);
        // Type 2 (percentage) takes a single value, so the second box is hidden. typeEntry checks
        // this box to decide whether to type a second value.
        box("Text2input")->setVisible(type != 2);
        Grid* g = grid1();
        // Column 0 holds the C/T marker and column 1 the dose. The headers below start at column
        // 2. For type 0 the seventh column holds the sort key seen in the row checks.
        g->setCols(zem::dataSheetColumns(type));
        const QStringList heads[3] = {{u"Responded"_s, u"Non responded"_s, u"Total"_s, u"Response\n%"_s},
                                      {u"Total"_s, u"Responded"_s, u"Response\n%"_s},
                                      {u"Response\n%"_s}};
        for (int i = 0; i < heads[type].size(); ++i)
            g->setTextMatrix(0, i + 2, heads[type].at(i));
        g->setTextMatrix(0, 1, u"Dose\n(mg)"_s);
        // The totals array is filled before TotalColumn is written. For type 2 it therefore reads
        // back the current value, so a percentage layout leaves TotalColumn unchanged. Types 0 and
        // 1 put the total at column 4 or 2, matching the headers above.
        const int totals[3] = {4, 2, layout.TotalColumn};
        // Each value matches the "Response %" header's position: for type 0, four headers at
        // columns 2 to 5 give 5; for type 1, three headers give 4; for type 2, one header gives 2.
        const int responses[3] = {5, 4, 2};
        layout.TotalColumn = totals[type];
        layout.ResponseColumn = responses[type];
        // With a control per treatment, the calculation sheet gets one extra column.
        grid2()->setCols(perTreatment ? 5 : 4);
        child<QWidget>("Picture1")->setEnabled(true);
        // Row 1 is the empty input row of a freshly cleared sheet, and column 2 is its first value
        // cell.
        grid1()->setCurrentCell(1, 2);
        w->MarkNewFile();
        // ClearDataSheet leaves these three disabled, as the clear test shows. They are enabled
        // again here, as after the dialog's OK.
        for (const char* name : {"CommandInf_form", "CommandChgangeOptions", "TextName"})
            child<QWidget>(name)->setEnabled(true);
    }

    // Key clicks only reach a focused box in an active window. An ASSERT failure here ends this
    // helper only, and the calling test runs on.
    void showActive()
    {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Types an entry the way a user does: dose, Enter, values, Enter.
    void typeEntry(const QString& dose, const QString& v1, const QString& v2 = QString())
    {
        QLineEdit* d = box("TextDose");
        d->setFocus();
        // The dose from the previous entry stays in the box, so it is selected first and the new
        // dose replaces it instead of being appended.
        d->selectAll();
        QTest::keyClicks(d, dose);
        QTest::keyClick(d, Qt::Key_Return);
        QTest::keyClicks(box("Text1input"), v1);
        QTest::keyClick(box("Text1input"), Qt::Key_Return);
        // isHidden looks only at the explicit hide set by layOut. It therefore works even when the
        // window was never shown, as in the command code test.
        if (!box("Text2input")->isHidden()) {
            QTest::keyClicks(box("Text2input"), v2);
            QTest::keyClick(box("Text2input"), Qt::Key_Return);
        }
    }

    // Returns the texts of every column, including marker, dose and sort key, so whole rows can be
    // compared at once.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < grid1()->cols(); ++c)
            cells << grid1()->textMatrix(r, c);
        return cells;
    }

    // Records each message and question the window shows and hands out answers queued with
    // pushAnswer.
    zem::test::PromptsScope prompts;
    MainWindow* w = nullptr;
    // Counts calls of the main window's endProgram hook, which SetUp replaces.
    int programEnds = 0;
};

} // namespace

TEST_F(MainWindowTest, StartState)
{
    EXPECT_EQ(w->objectName(), u"main"_s);
    EXPECT_EQ(w->windowTitle(), u"Zem Line"_s);
    struct Button {
        const char* name;
        QString tip;
        int enabled; // -1: set by the comparison's availability
    };
    // Every entry gives 1 or 0, so every button's enabled state is checked here.
    const Button buttons[] = {
        {"CommandNew", u"New file"_s, true},
        {"CommandOpen", u"Open Zem Line file"_s, true},
        {"CommandSave", u"Save Zem Line file"_s, false},
        {"CommandImport", u"Import data from Text or Excel file"_s, true},
        {"CommandChgangeOptions", u"File option"_s, false},
        {"CommandInf_form", u"Notes sheet"_s, false},
        {"CommandRelative", u"Open Zem Line files"_s, true},
        {"CommandControl", u"Reduction %"_s, true},
        {"CommandProbit", u"Probit"_s, true},
        {"Command1", u"Fit line"_s, true},
        {"Command15", u"Help"_s, true},
        {"CommandAccept", u"Accept"_s, true},
        {"CommandEdit", u"Edit"_s, true},
        {"CommandDel", u"Delete Row"_s, true},
    };
    for (const Button& b : buttons) {
        auto* button = child<QToolButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), b.tip) << b.name;
        if (b.enabled >= 0) {
            // isEnabledTo(parent) looks only at the button's own enabled flag and ignores the
            // state of its parent and above. Buttons inside a disabled area are therefore still
            // checked for their own setting.
            EXPECT_EQ(button->isEnabledTo(button->parentWidget()), b.enabled == 1) << b.name;
        }
        EXPECT_FALSE(button->icon().isNull()) << b.name;
    }
    // The data area takes no input until a line is laid out.
    EXPECT_FALSE(child<QWidget>("Picture1")->isEnabled());
    EXPECT_FALSE(child<QWidget>("TextName")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("CommandCalc")->isEnabled());
    EXPECT_EQ(child<QPushButton>("CommandCalc")->text(), u"Calculate"_s);
    EXPECT_TRUE(checkCo()->isHidden());
    EXPECT_EQ(checkCo()->text(), u"C"_s);
    EXPECT_TRUE(child<QLineEdit>("TextMsg")->isHidden());
    // The empty sheet has a header row and an input row, plus the marker, dose and one value
    // column.
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_EQ(grid1()->cols(), 3);
    // The tolerance of 15 twips is one pixel at this test's 15 twips per pixel.
    EXPECT_NEAR(grid1()->colWidthTwips(0), 300, 15);
    EXPECT_NEAR(grid1()->colWidthTwips(1), 1000, 15);
    // The normal colour of a data cell, although the sheet starts disabled.
    EXPECT_EQ(w->DefaultCellBackColor, grid1()->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(zem::shared().appSettings.QuoteChar, u"\""_s);
}

TEST_F(MainWindowTest, LayoutAtMinimumAndSnapBack)
{
    w->show();
    // Shown at its minimum outer size; the controls stand where the table
    // puts them (one pixel is 15 twips here).
    EXPECT_NEAR(zem::pixelsToTwips(w->frameGeometry().width()), 11700, 15);
    EXPECT_NEAR(zem::pixelsToTwips(w->frameGeometry().height()), 8400, 15);
    // Returns x, y, width and height in twips, in that order, matching the Place table below.
    auto place = [this](const char* name) {
        const QRect g = child<QWidget>(name)->geometry();
        return std::array<double, 4>{zem::pixelsToTwips(g.x()), zem::pixelsToTwips(g.y()),
                                     zem::pixelsToTwips(g.width()), zem::pixelsToTwips(g.height())};
    };
    struct Place {
        const char* name;
        std::array<double, 4> twips;
    };
    const Place places[] = {
        {"Picture1", {225, 675, 11275, 7000}}, {"Grid1", {0, 450, 5725, 6500}},
        {"Grid2", {5925, 450, 5265, 5900}},    {"TextDose", {350, 50, 900, 350}},
        {"CommandDel", {5325, 0, 405, 430}},   {"TextName", {3900, 225, 2500, 315}},
    };
    // A tolerance of 16 allows just over one pixel of rounding on each value.
    for (const Place& p : places)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(place(p.name)[static_cast<std::size_t>(i)], p.twips[static_cast<std::size_t>(i)], 16)
                << p.name << " " << i;
    // Calculate spans the calculation sheet's width, under it.
    EXPECT_EQ(child<QWidget>("CommandCalc")->width(), grid2()->width());
    // 6400 is Grid2's top (450) plus its height (5900) plus 50, placing the button just below the
    // calculation sheet.
    EXPECT_NEAR(place("CommandCalc")[1], 6400, 16);

    // Too small in one dimension: that dimension snaps back, the other stays.
    const QSize frame = w->frameGeometry().size() - w->size();
    // 5000 is below the minimum height of 8400, so only the height snaps back while the width of
    // 14000 is kept.
    w->resize(zem::twipsSize(14000, 5000) - frame);
    EXPECT_NEAR(zem::pixelsToTwips(w->frameGeometry().height()), 8400, 15);
    EXPECT_NEAR(zem::pixelsToTwips(w->frameGeometry().width()), 14000, 15);
    // Larger: the grids share the width, the data area follows the height.
    w->resize(zem::twipsSize(14000, 10000) - frame);
    EXPECT_NEAR(place("Picture1")[3], 10000 - 1400, 15);
    EXPECT_NEAR(place("Grid1")[2], (14000 - 425) / 2.0 + 90, 16);
    EXPECT_NEAR(place("Grid2")[0], (14000 - 425) / 2.0 + 290, 16);
    // 10000 - 1400 - 1100 = 7500. At the minimum height the same formula gives 8400 - 2500 = 5900,
    // as in the table.
    EXPECT_NEAR(place("Grid2")[3], 10000 - 1400 - 1100, 16);
}

TEST_F(MainWindowTest, TypedEntriesGoInDoseOrderWithControlsShaded)
{
    layOut(0);
    showActive();
    // Type 0 takes responded then non responded. 3 of a total of 10 gives "30.000", and column 6
    // gets the sort key for dose 10 of a treated row.
    typeEntry(u"10"_s, u"3"_s, u"7"_s);
    ASSERT_EQ(grid1()->rows(), 3);
    EXPECT_EQ(row(1), QStringList({u"T"_s, u"10"_s, u"3"_s, u"7"_s, u"10"_s, u"30.000"_s,
                                   zem::doseSortKey(10, u"T"_s)}));
    EXPECT_TRUE(row(2).join(QString()).isEmpty()); // the input row
    EXPECT_TRUE(zem::shared().DataChanged);
    EXPECT_TRUE(child<QWidget>("CommandSave")->isEnabled());
    // The dose stays for the next replicate; the values are emptied.
    EXPECT_EQ(box("TextDose")->text(), u"10"_s);
    EXPECT_TRUE(box("Text1input")->text().isEmpty());
    EXPECT_TRUE(box("Text2input")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box("TextDose"));

    // Doses 0 and 2.5 go in after 10 but end up above it, because rows are kept in dose order.
    // Dose 0 is marked "C" as the control.
    typeEntry(u"0"_s, u"1"_s, u"19"_s);
    typeEntry(u"2.5"_s, u"2"_s, u"18"_s);
    ASSERT_EQ(grid1()->rows(), 5);
    EXPECT_EQ(row(1).first(2), QStringList({u"C"_s, u"0"_s}));
    EXPECT_EQ(row(2).at(1), u"2.5"_s);
    EXPECT_EQ(row(3).at(1), u"10"_s);
    // Every value column of the control row, 2 to 6, is shaded. The marker and dose columns are
    // not checked.
    for (int c = 2; c < 7; ++c)
        EXPECT_EQ(grid1()->cellBackColor(1, c), zem::controlCellColor()) << c;
    // The calculation sheet follows the data sheet.
    EXPECT_EQ(grid2()->textMatrix(1, 0), u"0"_s);
    EXPECT_EQ(grid2()->textMatrix(2, 0), u"2.5"_s);
    EXPECT_EQ(grid2()->textMatrix(3, 0), u"10"_s);
    // With a control and two treated doses, Calculate stays off. The fourth entry, a third treated
    // dose of 20, turns it on.
    EXPECT_FALSE(child<QWidget>("CommandCalc")->isEnabled());
    typeEntry(u"20"_s, u"15"_s, u"5"_s);
    EXPECT_TRUE(child<QWidget>("CommandCalc")->isEnabled());
}

TEST_F(MainWindowTest, ControlAndTreatedOfOneDoseEndControlFirst)
{
    // Type 1 with a control per treatment: the values are total then responded, and the C box is
    // shown.
    layOut(1, true);
    showActive();
    EXPECT_FALSE(checkCo()->isHidden());
    // Treated row: 8 of 20 gives 40.000.
    typeEntry(u"5"_s, u"20"_s, u"8"_s);
    checkCo()->setChecked(true);
    EXPECT_EQ(QApplication::focusWidget(), box("TextDose")); // the box's click handler
    // Control row of the same dose: 1 of 20 gives 5.000. It is placed at row 1, ahead of the
    // treated row at row 2 that was typed first.
    typeEntry(u"5"_s, u"20"_s, u"1"_s);
    ASSERT_EQ(grid1()->rows(), 4);
    EXPECT_EQ(row(1).first(5), QStringList({u"C"_s, u"5"_s, u"20"_s, u"1"_s, u"5.000"_s}));
    EXPECT_EQ(row(2).first(5), QStringList({u"T"_s, u"5"_s, u"20"_s, u"8"_s, u"40.000"_s}));

    // Dose 0 is refused with a control per treatment.
    typeEntry(u"0"_s, u"20"_s, u"1"_s);
    EXPECT_EQ(prompts->lastMessage(), u"Cant accept 0 value when you have control associated each treatment."_s);
    EXPECT_EQ(grid1()->rows(), 4);
    EXPECT_EQ(QApplication::focusWidget(), box("TextDose"));
}

TEST_F(MainWindowTest, RefusedEntryChangesNothingButTheFocus)
{
    layOut(1);
    showActive();
    // DataChanged is reset first, so that the check below shows that the refused entry did not set
    // it.
    zem::shared().DataChanged = false;
    // Type 1 takes total then responded: a total of 0 with 12 responded is refused.
    typeEntry(u"5"_s, u"0"_s, u"12"_s);
    EXPECT_EQ(prompts->lastMessage(), u"Illogic data, Responded can't be greater than total"_s);
    EXPECT_EQ(prompts->shown().back().title, u"Zem Line"_s);
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_FALSE(zem::shared().DataChanged);
    // Both values stay in their boxes, and the focus goes to the total box, so the user can
    // correct it.
    EXPECT_EQ(box("Text1input")->text(), u"0"_s);
    EXPECT_EQ(box("Text2input")->text(), u"12"_s);
    EXPECT_EQ(QApplication::focusWidget(), box("Text1input"));
}

TEST_F(MainWindowTest, KeyFiltersAndNormalisationOnLeaving)
{
    layOut(0);
    showActive();
    QLineEdit* dose = box("TextDose");
    QLineEdit* first = box("Text1input");
    first->setFocus();
    // The first value box keeps only digits and the point: the letter, the minus, the comma and
    // the e are all dropped, leaving "15.2".
    QTest::keyClicks(first, u"a-1,5e.2"_s);
    EXPECT_EQ(first->text(), u"15.2"_s);
    dose->setFocus();
    // The dose box also lets the minus, the comma and both cases of e through, and drops only the
    // x. The check happens when the box is left.
    QTest::keyClicks(dose, u"x-2,5Ee"_s);
    EXPECT_EQ(dose->text(), u"-2,5Ee"_s);

    struct Leave {
        QString typed;
        QString after;
    };
    // Normalisation on leaving: a negative dose is emptied, an exponent is written out (1e3
    // becomes 1000), a comma becomes a point, and the space and the trailing zero go (" 2.50"
    // becomes "2.5").
    const Leave leaves[] = {{u"-2"_s, QString()}, {u"1e3"_s, u"1000"_s}, {u"2,5"_s, u"2.5"_s}, {u" 2.50"_s, u"2.5"_s}};
    for (const Leave& l : leaves) {
        dose->setFocus();
        dose->setText(l.typed);
        first->setFocus();
        EXPECT_EQ(dose->text(), l.after) << l.typed.toStdString();
    }
    // None of the four cases above shows a message, not even the emptied negative dose.
    EXPECT_TRUE(prompts->messages().isEmpty());

    // Text that is no number: the message, the focus back, the text kept.
    dose->setFocus();
    // "1.2.3" passes the key filter but is no number, so leaving the box shows the message, puts
    // the focus back in the dose box, and keeps the text.
    dose->setText(u"1.2.3"_s);
    first->setFocus();
    EXPECT_EQ(prompts->lastMessage(), u"invaled value!"_s);
    EXPECT_EQ(QApplication::focusWidget(), dose);
    EXPECT_EQ(dose->text(), u"1.2.3"_s);

    // Accept refuses it too, without ending anything.
    prompts->clear();
    box("Text1input")->setText(u"1"_s);
    box("Text2input")->setText(u"1"_s);
    // Called directly, so the dose box still holds "1.2.3" from above. Accept refuses it with the
    // same message and appends no row.
    w->CommandAccept_Click();
    EXPECT_EQ(prompts->lastMessage(), u"invaled value!"_s);
    EXPECT_EQ(grid1()->rows(), 2);
}

TEST_F(MainWindowTest, ArrowsMoveTheFocusOnlyAtTheEdges)
{
    layOut(0);
    showActive();
    QLineEdit* dose = box("TextDose");
    QLineEdit* first = box("Text1input");
    QLineEdit* second = box("Text2input");
    dose->setFocus();
    QTest::keyClicks(dose, u"123"_s);
    // With the caret inside the text, Right only moves the caret. The focus moves on only when the
    // caret is already at the end.
    dose->setCursorPosition(1);
    QTest::keyClick(dose, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), dose);
    EXPECT_EQ(dose->cursorPosition(), 2);
    dose->setCursorPosition(3);
    QTest::keyClick(dose, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // The box got the focus with the caret at 0: Left goes back at once.
    QTest::keyClick(first, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), dose);
    // Coming back to the dose box by Left selects its text, so typing replaces it.
    EXPECT_TRUE(dose->hasSelectedText());
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Right); // empty box: the caret is at the end
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Right at the end of the last value box goes to the Accept button.
    QTest::keyClick(second, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("CommandAccept"));
}

TEST_F(MainWindowTest, PercentageInputAcceptsOnFirstEnter)
{
    // Type 2 takes only the response percentage, so one value and one Enter make a row.
    layOut(2);
    showActive();
    EXPECT_TRUE(box("Text2input")->isHidden());
    typeEntry(u"3"_s, u"55"_s);
    ASSERT_EQ(grid1()->rows(), 3);
    // The row has four columns: marker, dose, the percentage in three decimals, and the sort key.
    EXPECT_EQ(row(1), QStringList({u"T"_s, u"3"_s, u"55.000"_s, zem::doseSortKey(3, u"T"_s)}));
    // Right at the end of the only value box goes to Accept.
    box("Text1input")->setFocus();
    QTest::keyClick(box("Text1input"), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("CommandAccept"));
}

TEST_F(MainWindowTest, EditPutsTheRowBackInTheBoxes)
{
    // The first entry (dose 4) is typed with C checked and so becomes a control row. The second
    // entry (dose 8) is typed with C unchecked.
    layOut(0, true);
    showActive();
    checkCo()->setChecked(true);
    typeEntry(u"4"_s, u"2"_s, u"18"_s);
    checkCo()->setChecked(false);
    typeEntry(u"8"_s, u"9"_s, u"11"_s);
    zem::shared().DataChanged = false;

    // The input row: nothing happens.
    grid1()->setCurrentCell(grid1()->rows() - 1, 2);
    w->CommandEdit_Click();
    EXPECT_EQ(grid1()->rows(), 4);
    EXPECT_FALSE(zem::shared().DataChanged);

    // Edit works from the current row: any column of row 1 picks it.
    grid1()->setCurrentCell(1, 3);
    w->CommandEdit_Click();
    EXPECT_EQ(box("TextDose")->text(), u"4"_s);
    EXPECT_EQ(box("Text1input")->text(), u"2"_s);
    EXPECT_EQ(box("Text2input")->text(), u"18"_s);
    // The C box is checked again because the row edited was a control row. Accepting it then
    // brings it back as a control row.
    EXPECT_TRUE(checkCo()->isChecked());
    EXPECT_EQ(grid1()->rows(), 3);
    EXPECT_EQ(w->RowsChanged, 1);
    EXPECT_TRUE(zem::shared().DataChanged);
    EXPECT_EQ(QApplication::focusWidget(), box("Text1input"));

    // Accepted again: a shaded control row in its place.
    w->CommandAccept_Click();
    ASSERT_EQ(grid1()->rows(), 4);
    EXPECT_EQ(row(1).first(2), QStringList({u"C"_s, u"4"_s}));
    EXPECT_EQ(grid1()->cellBackColor(1, 2), zem::controlCellColor());
    // Once the edited row is accepted back, RowsChanged returns to 0.
    EXPECT_EQ(w->RowsChanged, 0);
}

TEST_F(MainWindowTest, EditOfAPercentageGivesItsGeneralText)
{
    layOut(2);
    showActive();
    typeEntry(u"3"_s, u"55"_s);
    grid1()->setCurrentCell(2, 1);
    // Emitting the signal acts like a double click without mouse positions. Row 2 is the input
    // row, so nothing happens.
    emit grid1()->cellDoubleClicked(2, 1); // the input row: nothing
    EXPECT_EQ(grid1()->rows(), 3);
    grid1()->setCurrentCell(1, 1);
    emit grid1()->cellDoubleClicked(1, 1); // a double click on the sheet
    // The box gets "55" and not the "55.000" shown on the sheet.
    EXPECT_EQ(box("Text1input")->text(), u"55"_s);
    EXPECT_EQ(grid1()->rows(), 2);
}

TEST_F(MainWindowTest, DeleteAsksFirst)
{
    layOut(1);
    showActive();
    // Type 1: 5 responded of a total of 20 is 25.000, the value quoted in the question below.
    typeEntry(u"2"_s, u"20"_s, u"5"_s);
    zem::shared().DataChanged = false;
    grid1()->setCurrentCell(1, 1);

    prompts->pushAnswer(Answer::Cancel);
    w->CommandDel_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    const auto& asked = prompts->shown().back();
    EXPECT_EQ(asked.text, u"Do you want to delete the selected row with the response value 25.000?"_s);
    EXPECT_EQ(asked.buttons, zem::Buttons::OkCancel);
    EXPECT_EQ(asked.icon, zem::Icon::Question);
    // Cancel is the default button. The row stays, nothing is marked changed, and RowsChanged
    // stays 0.
    EXPECT_EQ(asked.defaultAnswer, Answer::Cancel); // Enter keeps the row
    EXPECT_EQ(grid1()->rows(), 3);
    EXPECT_FALSE(zem::shared().DataChanged);
    EXPECT_EQ(w->RowsChanged, 0);
    EXPECT_EQ(grid1()->col(), 1); // the current column is left alone
    EXPECT_EQ(QApplication::focusWidget(), box("TextDose"));

    prompts->pushAnswer(Answer::Ok);
    w->CommandDel_Click();
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_TRUE(zem::shared().DataChanged);
    // Both deleting a row and taking a row out with Edit count in RowsChanged.
    EXPECT_EQ(w->RowsChanged, 1);

    // Nothing to delete on the input row.
    prompts->clear();
    // After the delete, row 1 is the input row, so Delete shows no question at all.
    grid1()->setCurrentCell(1, 2);
    w->CommandDel_Click();
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(MainWindowTest, TreatmentNameMarksTheLineChanged)
{
    layOut(0);
    showActive();
    auto* name = box("TextName");
    // Each key typed into the name box goes straight into the shared info sheet and marks the line
    // changed, so Save becomes enabled.
    QTest::keyClicks(name, u"Spinosad"_s);
    EXPECT_EQ(zem::shared().infoSheet.TreatmentName, u"Spinosad"_s);
    EXPECT_TRUE(zem::shared().DataChanged);
    EXPECT_TRUE(child<QWidget>("CommandSave")->isEnabled());
}

TEST_F(MainWindowTest, ClearDataSheetEmptiesTheLineAndLocksTheDataArea)
{
    layOut(0, true);
    showActive();
    // The C box, a row, the name, the target, RowRejected and the dose box are all set, so that
    // each of them can be seen reset below.
    checkCo()->setChecked(true);
    typeEntry(u"4"_s, u"2"_s, u"18"_s);
    box("TextName")->setText(u"Spinosad"_s);
    zem::shared().infoSheet.TreatedTarget = u"aphids"_s;
    w->RowRejected = 1;
    box("TextDose")->setText(u"7"_s);

    // Code "1" sent on the main command channel clears the data sheet.
    zem::commandChannel(u"MainCommand"_s).send(u"1"_s);

    EXPECT_FALSE(child<QWidget>("Picture1")->isEnabled());
    EXPECT_FALSE(checkCo()->isChecked());
    EXPECT_FALSE(zem::shared().DataChanged);
    EXPECT_FALSE(child<QWidget>("CommandSave")->isEnabled());
    EXPECT_FALSE(child<QWidget>("CommandCalc")->isEnabled());
    EXPECT_FALSE(child<QWidget>("CommandInf_form")->isEnabled());
    EXPECT_FALSE(child<QWidget>("CommandChgangeOptions")->isEnabled());
    EXPECT_TRUE(box("TextName")->isEnabled()); // stays enabled once enabled
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_EQ(grid1()->cols(), 3);
    // The header row is emptied as well, not only the data rows.
    EXPECT_TRUE(row(0).join(QString()).isEmpty());
    EXPECT_TRUE(row(1).join(QString()).isEmpty());
    EXPECT_EQ(grid1()->cellBackColor(1, 2), w->DefaultCellBackColor);
    EXPECT_EQ(grid2()->rows(), 2);
    EXPECT_EQ(grid2()->cols(), 4);
    // The calculation sheet goes back to four columns even though this line had five, with a
    // control per treatment.
    EXPECT_EQ(grid2()->cellBackColor(1, 1), w->DefaultCellBackColor);
    EXPECT_TRUE(box("TextDose")->text().isEmpty());
    EXPECT_TRUE(box("TextName")->text().isEmpty());
    EXPECT_TRUE(zem::shared().infoSheet.TreatmentName.isEmpty());
    EXPECT_TRUE(zem::shared().infoSheet.TreatedTarget.isEmpty());
    EXPECT_TRUE(zem::shared().lineLabels.FactorName.isEmpty());
    EXPECT_EQ(w->RowRejected, 0);
    EXPECT_TRUE(w->FileTitle.isEmpty());
    EXPECT_EQ(w->windowTitle(), u"Zem Line"_s);
}

TEST_F(MainWindowTest, CommandCodesRunExactMatchesOnly)
{
    layOut(0);
    typeEntry(u"4"_s, u"2"_s, u"18"_s);
    auto* msg = box("TextMsg");
    const QString caption = w->windowTitle();
    // Near misses of valid codes. None of them changes rows or caption, shows a prompt or ends the
    // program, but the box is emptied after each one.
    for (const QString& code : {u"10"_s, u"x"_s, QString(), u" 1"_s, u"01"_s}) {
        msg->setText(code);
        EXPECT_TRUE(msg->text().isEmpty());
    }
    EXPECT_EQ(grid1()->rows(), 3);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(programEnds, 0);

    // Code "2" marks a new file: the title becomes "New file" and is appended to the caption after
    // a comma.
    msg->setText(u"2"_s);
    EXPECT_EQ(w->FileTitle, u"New file"_s);
    EXPECT_EQ(w->windowTitle(), u"Zem Line, New file"_s);
    EXPECT_TRUE(msg->text().isEmpty());
}

TEST_F(MainWindowTest, FormattingCodes)
{
    zem::CalcRegisters& regs = zem::shared().calcRegisters;
    regs.WorkText = u"kept"_s;
    // With WorkValue at 0, code "7" leaves WorkText as it was.
    regs.WorkValue = 0;
    zem::commandChannel(u"MainCommand"_s).send(u"7"_s);
    EXPECT_EQ(regs.WorkText, u"kept"_s);
    // A nonzero value is formatted into WorkText; code "9" uses the wide form of the format.
    regs.WorkValue = 22.9165;
    zem::commandChannel(u"MainCommand"_s).send(u"7"_s);
    EXPECT_EQ(regs.WorkText, zem::formatByMagnitude(22.9165));
    regs.WorkValue = 0.5;
    zem::commandChannel(u"MainCommand"_s).send(u"9"_s);
    EXPECT_EQ(regs.WorkText, zem::formatByMagnitudeWide(0.5));
}

TEST_F(MainWindowTest, BulkEntryRefusalSetsRowRejected)
{
    layOut(1);
    zem::shared().DataChanged = false;
    // Code "8" accepts the entry from the box texts as they stand, with no key events. The refused
    // values (a total of 0 with 12 responded) match those of the key-driven refusal test.
    box("TextDose")->setText(u"5"_s);
    box("Text1input")->setText(u"0"_s);
    box("Text2input")->setText(u"12"_s);
    // The sheet is hidden first, to check that a refusal shows it again for the message.
    grid1()->hide(); // an import hides the sheet while it works
    zem::commandChannel(u"MainCommand"_s).send(u"8"_s);
    EXPECT_EQ(prompts->lastMessage(), u"Illogic data, Responded can't be greater than total"_s);
    EXPECT_EQ(w->RowRejected, 1);
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_FALSE(zem::shared().DataChanged);
    EXPECT_FALSE(grid1()->isHidden()); // shown for the message

    // Accepted: appended, all three boxes emptied, no rebuild.
    box("Text1input")->setText(u"20"_s);
    box("Text2input")->setText(u"5"_s);
    zem::commandChannel(u"MainCommand"_s).send(u"8"_s);
    ASSERT_EQ(grid1()->rows(), 3);
    EXPECT_EQ(row(1).first(5), QStringList({u"T"_s, u"5"_s, u"20"_s, u"5"_s, u"25.000"_s}));
    EXPECT_TRUE(box("TextDose")->text().isEmpty());
    EXPECT_TRUE(zem::shared().DataChanged);
    EXPECT_EQ(grid2()->rows(), 2);
    // RowRejected is not reset by a later accepted entry. The clear test shows it going back to 0.
    EXPECT_EQ(w->RowRejected, 1); // until the next clear

    // A box without a number is an error for the sender; the channel is
    // empty again, so the same code written again runs again.
    box("TextDose")->setText(u"abc"_s);
    box("Text1input")->setText(u"20"_s);
    box("Text2input")->setText(u"5"_s);
    // Text that is no number makes send throw EntryConversionError. The channel text is empty
    // afterwards, and the row count stays 3.
    EXPECT_THROW(zem::commandChannel(u"MainCommand"_s).send(u"8"_s), zem::EntryConversionError);
    EXPECT_TRUE(zem::commandChannel(u"MainCommand"_s).text().isEmpty());
    // Writing the code into TextMsg runs it in the same way, so the same exception reaches the
    // setText call.
    EXPECT_THROW(box("TextMsg")->setText(u"8"_s), zem::EntryConversionError);
    EXPECT_TRUE(box("TextMsg")->text().isEmpty());
    // The box was emptied after the first throw, so writing the same "8" runs again and throws
    // again.
    EXPECT_THROW(box("TextMsg")->setText(u"8"_s), zem::EntryConversionError);
    EXPECT_EQ(grid1()->rows(), 3);
}

TEST_F(MainWindowTest, CloseCodeAsksWhenChanged)
{
    layOut(0);
    w->show();
    // Marks the line changed, so that code "17" asks about saving before it closes.
    w->markLineChanged();
    prompts->pushAnswer(Answer::Cancel);
    zem::commandChannel(u"MainCommand"_s).send(u"17"_s);
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().back().title, u"save changes"_s);
    // Cancel keeps the window open, does not end the program, and empties the channel.
    EXPECT_EQ(prompts->shown().back().buttons, zem::Buttons::YesNoCancel);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(zem::commandChannel(u"MainCommand"_s).text().isEmpty());

    // No closes without saving and calls endProgram once.
    prompts->pushAnswer(Answer::No);
    zem::commandChannel(u"MainCommand"_s).send(u"17"_s);
    EXPECT_EQ(programEnds, 1);

    // Nothing unsaved: no question.
    w->show();
    zem::shared().DataChanged = false;
    prompts->clear();
    // A direct close with DataChanged false asks nothing and still ends the program through the
    // same hook.
    w->close();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(programEnds, 2);
}

TEST_F(MainWindowTest, ToolLaunchersLockTheMainWindow)
{
    w->show();
    struct Launcher {
        const char* button;
        const char* window;
    };
    // Each button opens the tool window under the registry name paired with it.
    const Launcher launchers[] = {{"CommandProbit", "probit"}, {"CommandControl", "Abbot"}, {"Command1", "predicform"}};
    for (const Launcher& l : launchers) {
        QTest::mouseClick(child<QToolButton>(l.button), Qt::LeftButton);
        QWidget* tool = zem::existingWindow(QString::fromLatin1(l.window));
        ASSERT_NE(tool, nullptr) << l.window;
        EXPECT_TRUE(tool->isVisible()) << l.window;
        // The main window stays disabled while the tool is open, and closing the tool enables it
        // again.
        EXPECT_FALSE(w->isEnabled()) << l.window;
        tool->close();
        EXPECT_TRUE(w->isEnabled()) << l.window;
    }
}

TEST_F(MainWindowTest, NotesAndOptionsLaunchers)
{
    // Both factories return the same widget, so the test can inspect what the main window did to
    // it.
    auto* notes = new QWidget;
    zem::registerWindowFactory(u"Inf_form"_s, [notes] { return notes; });
    auto* change = new QWidget;
    for (const char* name : {"Combo5", "Combo6", "Combo7"}) {
        auto* combo = new QComboBox(change);
        combo->setObjectName(QString::fromLatin1(name));
        // Combo5 and Combo6 are editable, so they can show text that is not in their lists, such
        // as "Dose" and "LD". Combo7 can only show one of its items.
        combo->setEditable(QByteArray(name) != "Combo7");
        combo->addItems({u"0.10"_s, u"0.05"_s, u"0.01"_s});
    }
    auto* unit = new QLineEdit(change);
    unit->setObjectName(u"Text5"_s);
    zem::registerWindowFactory(u"ChangeOptions"_s, [change] { return change; });

    // layOut sets the factor name "Dose", the unit "mg" and the abbreviation "LD", which the
    // options window is expected to show.
    layOut(0);
    w->show();
    child<QToolButton>("CommandInf_form")->click();
    EXPECT_TRUE(notes->isVisible());
    EXPECT_FALSE(w->isEnabled());
    notes->close();
    EXPECT_TRUE(w->isEnabled());

    child<QToolButton>("CommandChgangeOptions")->click();
    EXPECT_TRUE(change->isVisible());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(change->findChild<QComboBox*>(u"Combo5"_s)->currentText(), u"Dose"_s);
    EXPECT_EQ(change->findChild<QComboBox*>(u"Combo6"_s)->currentText(), u"LD"_s);
    EXPECT_EQ(unit->text(), u"mg"_s);
    EXPECT_EQ(change->findChild<QComboBox*>(u"Combo7"_s)->currentText(), u"0.01"_s);
    // Hiding the options window is enough to enable the main window again; closing it is not
    // needed.
    change->hide();
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(MainWindowTest, HelpLeavesTheMainWindowEnabled)
{
    w->show();
    child<QToolButton>("Command15")->click();
    QWidget* help = zem::existingWindow(u"Help1"_s);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Unlike the tool windows, Help leaves the main window enabled.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(zem::shared().appSettings.CurrentHelpPage.endsWith(u"Hmain.htm"_s));
    help->close();
}

namespace {

// The control replicate box's "C" is drawn whole left of the dose box.
TEST_F(MainWindowTest, ControlBoxCaptionFitsLeftOfTheDoseBox)
{
    w->show();
    auto* box = child<QCheckBox>("CheckCo");
    // The C box starts hidden (see StartState), so it is shown explicitly before its text and
    // position are measured.
    box->show();
    // An empty result means the caption is drawn whole, with nothing cut off.
    EXPECT_EQ(zem::test::textOverflow(box), QString());
    EXPECT_LE(box->geometry().right(), child<QWidget>("TextDose")->geometry().left());
}

} // namespace
