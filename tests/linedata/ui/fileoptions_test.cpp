// The New Line dialog against a stand-in main window.

#include "fakemain_support.h"

#include "linedata/defaultsfile.h"
#include "linedata/fileoptions.h"
#include "linedata/helpwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/twips.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zem;
using zem::test::FakeMain;

namespace {

// s turns a UTF-8 literal into a QString, so a non-ASCII text such as the micro sign in a unit
// keeps its characters.
QString s(const char* text) { return QString::fromUtf8(text); }

// Each test gets a cleared registry and shared records, a temporary program folder that
// defaultsFilePath points into, a new FakeMain registered as "main", and the FileOptions
// singleton.
class FileOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        ASSERT_TRUE(dir.isValid());
        setApplicationFolderForTesting(dir.path());
        main = test::installFakeMain();
        dlg = FileOptions::instance();
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override { resetWindowRegistry(); }

    // child searches under the dialog by object name. A missing control is reported as a failure
    // with its name, and nullptr is still returned.
    template <typename T>
    T* child(const char* name)
    {
        auto* w = dlg->findChild<T*>(s(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }
    // Maps 1 and 2 to Option1 and Option2; any other number gives Option3.
    QRadioButton* option(int n) { return child<QRadioButton>(n == 1 ? "Option1" : n == 2 ? "Option2" : "Option3"); }
    // chosen returns the number of the first checked radio button, or 0 when none is checked.
    int chosen()
    {
        for (int n = 1; n <= 3; ++n)
            if (option(n)->isChecked())
                return n;
        return 0;
    }
    QString unitsLabel() { return child<QLabel>("LabelUnits")->text(); }
    // Writes raw bytes, so tests can feed malformed records. A failed open ends only this helper,
    // since ASSERT returns from the void function.
    void writeDefaults(const QByteArray& content)
    {
        QFile f(defaultsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray readDefaults()
    {
        QFile f(defaultsFilePath());
        // A missing or unreadable file gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // send posts a code on FileOptionsCommand, the channel the dialog listens on.
    static void send(const char* code) { commandChannel(s("FileOptionsCommand")).send(s(code)); }

    test::PromptsScope prompts;
    QTemporaryDir dir;
    FakeMain* main = nullptr;
    FileOptions* dlg = nullptr;
};

TEST_F(FileOptionsTest, StartsWithTheDefaultOptionsAndNamedControls)
{
    EXPECT_EQ(dlg->objectName(), s("FileOptions"));
    EXPECT_EQ(dlg->windowTitle(), s("New Line"));
    // 3705 by 5700 twips, through the same conversion the dialog uses.
    EXPECT_EQ(dlg->size(), twipsSize(3705, 5700));
    EXPECT_EQ(dlg->options(), LineOptions{});
    EXPECT_EQ(combo("Combo7")->currentText(), s("0.05"));
    EXPECT_EQ(child<QTabWidget>("Tab1")->tabText(1), s("Customize units"));
    EXPECT_EQ(child<QTabWidget>("Tab1")->geometry(), twipsRect(75, 1350, 3540, 1890));
    for (const char* name : {"ComboDataType", "Check2", "Tab1", "ComboUnit1", "ComboUnit2", "LabelUnits", "Option1",
                             "Option2", "Option3", "Combo5", "Combo6", "Text5", "Check3", "Combo7", "Command1",
                             "Command2", "Command3", "Command4", "Command5", "Check4", "Text1"})
        EXPECT_NE(dlg->findChild<QWidget*>(s(name)), nullptr) << name;
    auto* timer = dlg->findChild<QTimer*>(s("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());
    // A second call to instance() returns the same dialog.
    EXPECT_EQ(FileOptions::instance(), dlg); // one dialog for the program
}

TEST_F(FileOptionsTest, UnitsChooseTheFactorAndTheLabel)
{
    // Each case sets the second unit and types the first one key by key, so the handlers run on
    // each partial text. It may then type a second unit, and checks the label, the chosen button
    // and what is left in the second box.
    struct Case {
        const char* unit2Before;
        const char* unit1;
        const char* unit2After; // typed after the first unit, or nullptr
        const char* label;
        int option;
        const char* unit2Left;
    };
    // For example, "ppm" with "L" already typed empties the second box and picks option 2.
    // "minutes" picks option 3, but "Minutes" picks option 1.
    const Case cases[] = {
        {"", "mg", "L", "mg / L", 2, "L"},
        {"", "minutes", nullptr, "minutes", 3, ""},
        {"", "Minutes", nullptr, "Minutes", 1, ""}, // case-sensitive
        {"", "sec", nullptr, "sec", 3, ""},
        {"L", "ppm", nullptr, "ppm", 2, ""},        // empties the second unit
        {"L", "%", nullptr, "%", 2, ""},
        {"", "day", "L", "day / L", 2, "L"},        // a second unit after "day"
        {"L", "week", nullptr, "week", 3, ""},
        {"L", "mg", nullptr, "mg / L", 2, "L"},
        {"", "gm", nullptr, "gm", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit1);
        // The first unit is emptied before the second is set, so the previous case's unit cannot
        // act on the new second unit.
        combo("ComboUnit1")->setEditText(QString());
        combo("ComboUnit2")->setEditText(s(c.unit2Before));
        QTest::keyClicks(combo("ComboUnit1")->lineEdit(), s(c.unit1));
        if (c.unit2After)
            QTest::keyClicks(combo("ComboUnit2")->lineEdit(), s(c.unit2After));
        EXPECT_EQ(unitsLabel(), s(c.label));
        EXPECT_EQ(chosen(), c.option);
        EXPECT_EQ(combo("ComboUnit2")->currentText(), s(c.unit2Left));
    }

    // Emptying the first unit while a second one is there.
    combo("ComboUnit1")->setEditText(s("mg"));
    combo("ComboUnit2")->setEditText(s("L"));
    // Emptying the first unit clears the label and falls back to option 1, even with "L" still in
    // the second box.
    combo("ComboUnit1")->setEditText(QString());
    EXPECT_EQ(unitsLabel(), QString());
    EXPECT_EQ(chosen(), 1);

    // Picking from the list works as typing does.
    combo("ComboUnit1")->setCurrentIndex(combo("ComboUnit1")->findText(s("ppb")));
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(unitsLabel(), s("ppb"));
}

TEST_F(FileOptionsTest, ChosenFactorFlashesRedForOneSecond)
{
    auto* timer = dlg->findChild<QTimer*>(s("Timer1"));
    // Option 1's colour before any flash is the reference for "not red".
    const QColor normal = option(1)->palette().color(QPalette::WindowText);
    // A click by the user turns the chosen button red and starts the one-second timer.
    option(3)->click();
    EXPECT_EQ(option(3)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(option(1)->palette().color(QPalette::WindowText), normal);
    EXPECT_TRUE(timer->isActive());
    // A program choice flashes too, and takes the red from the other one.
    combo("ComboUnit1")->setEditText(s("ppm"));
    EXPECT_EQ(option(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(option(3)->palette().color(QPalette::WindowText), normal);
    // 1200 ms outlasts the 1000 ms interval, so the timeout has fired and every button is back to
    // normal.
    QTest::qWait(1200);
    EXPECT_FALSE(timer->isActive());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(option(n)->palette().color(QPalette::WindowText), normal);
}

// With FactorChoice 0 the units choose the factor, so mg and L give "Con." and "LC". The custom
// tab's fields and the per-dose control are reset because that tab is not in effect.
TEST_F(FileOptionsTest, OkWithAdjustedUnitsLaysTheMainWindowOut)
{
    LineOptions o;
    o.InputDataType = 1;
    o.Unit1 = s("mg");
    o.Unit2 = s("L");
    o.FactorChoice = 0;        // as the units choose
    o.FactorType = s("Temp."); // reset by OK: the other tab is not in effect
    o.CustomUnit = s("x");
    o.ControlEachTreatment = 1;
    o.AlwaysUseLastState = 1;
    ASSERT_TRUE(dlg->setOptions(o));
    // CheckCo is checked, per-treatment mode is set and main is disabled beforehand, to show that
    // OK undoes all three.
    main->checkCo->setChecked(true);
    shared().dataSheetLayout.ControlPerTreatmentMode = true;
    main->setEnabled(false);
    dlg->show();

    // Command1_Click is the handler the OK button runs, called directly.
    dlg->Command1_Click();

    // OK sends "1" to reset the main window and then "2" to mark a new file, in that order.
    EXPECT_EQ(main->commands, (QStringList{s("1"), s("2")}));
    const LineLabels& labels = shared().lineLabels;
    EXPECT_EQ(labels.FactorName, s("Con."));
    EXPECT_EQ(labels.FactorUnit, s("mg / L"));
    EXPECT_EQ(labels.LineAbbreviation, s("LC"));
    EXPECT_FALSE(shared().dataSheetLayout.ControlPerTreatmentMode);
    EXPECT_EQ(shared().dataSheetLayout.TotalColumn, 2);
    EXPECT_EQ(shared().dataSheetLayout.ResponseColumn, 4);
    EXPECT_TRUE(main->checkCo->isHidden());
    EXPECT_FALSE(main->checkCo->isChecked());

    Grid* g1 = main->grid1;
    ASSERT_EQ(g1->cols(), 6);
    EXPECT_EQ(g1->textMatrix(0, 1), s("Con.\n(mg / L)"));
    EXPECT_EQ(g1->textMatrix(0, 2), s("Total"));
    EXPECT_EQ(g1->textMatrix(0, 3), s("Responded"));
    EXPECT_EQ(g1->textMatrix(0, 4), s("Response\n%"));
    EXPECT_EQ(g1->textMatrix(0, 5), QString()); // the sort key has no header
    EXPECT_EQ(g1->columnWidth(0), twipsToPixels(300));
    EXPECT_EQ(g1->columnWidth(2), twipsToPixels(1000));
    // Column 5 holds the sort key at width 0, so it is never seen.
    EXPECT_EQ(g1->columnWidth(5), 0);
    EXPECT_EQ(g1->rowHeight(0), twipsToPixels(500));
    // The current cell is set to the first entry row, in the Total column.
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_EQ(g1->currentColumn(), 2);

    Grid* g2 = main->grid2;
    ASSERT_EQ(g2->cols(), 4);
    EXPECT_EQ(g2->textMatrix(0, 0), s("Con.\n(mg / L)"));
    EXPECT_EQ(g2->textMatrix(0, 2), s("Response\n%"));
    EXPECT_EQ(g2->textMatrix(0, 3), s("Corrected\nResponse\n%"));
    EXPECT_EQ(g2->rowHeight(0), twipsToPixels(600));

    EXPECT_EQ(main->text1input->toolTip(), s("Total number"));
    EXPECT_EQ(main->text2input->toolTip(), s("Responded"));
    EXPECT_FALSE(main->text2input->isHidden());
    EXPECT_EQ(main->commandAccept->x(), twipsToPixels(3350));
    EXPECT_EQ(main->commandDel->x(), twipsToPixels(5325));
    for (QWidget* w : std::initializer_list<QWidget*>{main, main->picture1, main->commandInfForm,
                                                      main->commandChangeOptions, main->textName})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(dlg->isHidden());

    // The stored record holds the defaults for the tab not in effect.
    const QByteArray expected = "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,1\r\n";
    // Twelve fields: data type 1, units mode 0, "mg", "L", factor choice 2 as the units picked,
    // the custom tab's defaults "Dose", "LD", an empty unit and 0, then alpha and two flags.
    EXPECT_EQ(defaultsFileContent(dlg->options()), expected);
    EXPECT_EQ(readDefaults(), expected); // "Always use last state" saved it
    EXPECT_TRUE(prompts->messages().isEmpty());
}

// In custom mode the labels come from FactorType, CustomUnit and Abbreviation.
// ControlEachTreatment 1 gives Grid2 its per-treatment fifth column and shows CheckCo.
TEST_F(FileOptionsTest, OkWithCustomizedUnits)
{
    LineOptions o;
    o.UnitsMode = 1;
    o.Unit1 = s("mg");
    o.Unit2 = s("L");
    o.FactorType = s("Temp.");
    o.Abbreviation = s("RT");
    o.CustomUnit = s("C");
    o.ControlEachTreatment = 1;
    ASSERT_TRUE(dlg->setOptions(o));
    dlg->show();
    dlg->Command1_Click();

    EXPECT_EQ(shared().lineLabels.FactorName, s("Temp."));
    EXPECT_EQ(shared().lineLabels.FactorUnit, s("C"));
    EXPECT_EQ(shared().lineLabels.LineAbbreviation, s("RT"));
    EXPECT_TRUE(shared().dataSheetLayout.ControlPerTreatmentMode);
    EXPECT_FALSE(main->checkCo->isHidden());
    ASSERT_EQ(main->grid2->cols(), 5);
    EXPECT_EQ(main->grid2->textMatrix(0, 2), s("Treated response\n%"));
    EXPECT_EQ(main->grid2->textMatrix(0, 3), s("Control response\n%"));
    EXPECT_EQ(main->grid2->textMatrix(0, 4), s("Corrected\nResponse\n%"));
    EXPECT_EQ(main->grid1->cols(), 7);
    EXPECT_EQ(main->grid1->textMatrix(0, 1), s("Temp.\n(C)"));

    const LineOptions stored = dlg->options();
    // Storing a UnitsMode 1 line empties both units and sets FactorChoice to 1, while the custom
    // fields are kept.
    EXPECT_EQ(stored.Unit1, QString());
    EXPECT_EQ(stored.Unit2, QString());
    EXPECT_EQ(stored.FactorChoice, 1);
    EXPECT_EQ(stored.FactorType, s("Temp."));
    EXPECT_EQ(stored.UnitsMode, 1);
}

TEST_F(FileOptionsTest, OkWithTimeGivesEachDoseItsControl)
{
    LineOptions o;
    o.Unit1 = s("hour");
    o.FactorChoice = 0;
    o.ControlEachTreatment = 1;
    o.FactorType = s("Con.");
    o.Abbreviation = s("RC");
    ASSERT_TRUE(dlg->setOptions(o));
    // setOptions with FactorChoice 0 picks the button from the units, so "hour" gives option 3.
    ASSERT_EQ(chosen(), 3);
    dlg->Command1_Click();
    // The time factor gives a control per dose on its own. The custom tab's ControlEachTreatment
    // is reset to 0 in the stored options, along with its factor type and abbreviation.
    EXPECT_TRUE(shared().dataSheetLayout.ControlPerTreatmentMode);
    EXPECT_EQ(shared().lineLabels.LineAbbreviation, s("LT"));
    EXPECT_EQ(main->grid2->cols(), 5);
    const LineOptions stored = dlg->options();
    EXPECT_EQ(stored.ControlEachTreatment, 0);
    EXPECT_EQ(stored.FactorType, s("Dose"));
    EXPECT_EQ(stored.Abbreviation, s("LD"));
    EXPECT_EQ(stored.FactorChoice, 3);
}

TEST_F(FileOptionsTest, ResponsePercentageHidesTheSecondBoxAndMovesTheButtons)
{
    // TotalColumn is set to 4 beforehand, to show that data type 2 leaves it alone.
    shared().dataSheetLayout.TotalColumn = 4;
    combo("ComboDataType")->setCurrentIndex(2);
    EXPECT_FALSE(child<QCheckBox>("Check2")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("Check2")->isChecked()); // value kept
    combo("ComboUnit1")->setEditText(s("mg"));
    dlg->Command1_Click();
    EXPECT_EQ(main->grid1->cols(), 4);
    EXPECT_EQ(main->grid1->textMatrix(0, 2), s("Response\n%"));
    EXPECT_TRUE(main->text2input->isHidden());
    EXPECT_EQ(main->text1input->toolTip(), s("Response %"));
    EXPECT_EQ(main->text2input->toolTip(), QString());
    // Hiding the second input box moves Accept, Edit and Delete 1000 twips to the left each.
    EXPECT_EQ(main->commandAccept->x(), twipsToPixels(2350));
    EXPECT_EQ(main->commandEdit->x(), twipsToPixels(3350));
    EXPECT_EQ(main->commandDel->x(), twipsToPixels(4325));
    EXPECT_EQ(shared().dataSheetLayout.ResponseColumn, 2);
    EXPECT_EQ(shared().dataSheetLayout.TotalColumn, 4); // left as it was
    combo("ComboDataType")->setCurrentIndex(0);
    EXPECT_TRUE(child<QCheckBox>("Check2")->isEnabled());
}

// Applying through code "1" while the dialog is hidden asks nothing about the empty unit. It
// writes no defaults file, even with AlwaysUseLastState 1.
TEST_F(FileOptionsTest, HiddenOkAppliesWithoutQuestionsOrDefaults)
{
    // A reader's OK: the unit is empty and "Always use last state" is set.
    LineOptions o;
    o.AlwaysUseLastState = 1;
    ASSERT_TRUE(dlg->setOptions(o));
    main->setEnabled(false);
    send("1");
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_FALSE(QFile::exists(defaultsFilePath()));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->grid1->textMatrix(0, 1), s("Dose\n()"));
    EXPECT_TRUE(dlg->isHidden());
    // After the code is handled, the channel's text is empty.
    EXPECT_EQ(commandChannel(s("FileOptionsCommand")).text(), QString());
}

TEST_F(FileOptionsTest, MissUnitsNoChangesNothing)
{
    // These labels would change if No reset the line, so they show that it did not.
    shared().lineLabels = {s("Con."), s("mg / L"), s("LC")};
    dlg->show();
    prompts->pushAnswer(Answer::No);
    dlg->Command1_Click();

    ASSERT_EQ(prompts->shown().size(), 1u);
    const test::Shown& q = prompts->shown().front();
    EXPECT_EQ(q.text, s("You didn't set the Dose unit\ndo you want to continue?"));
    EXPECT_EQ(q.title, s("Miss units"));
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    // Yes is the default button, though the test answers No.
    EXPECT_EQ(q.defaultAnswer, Answer::Yes);
    // The current line is untouched and the dialog stays.
    EXPECT_TRUE(main->commands.isEmpty());
    EXPECT_EQ(shared().lineLabels.FactorName, s("Con."));
    EXPECT_TRUE(dlg->isVisible());
    // After No, the focus goes to the first unit box on the units tab.
    EXPECT_EQ(dlg->focusWidget(), combo("ComboUnit1"));

    // On the other tab the question names the factor type, No focuses the unit.
    child<QTabWidget>("Tab1")->setCurrentIndex(1);
    combo("Combo5")->setEditText(s("Temp."));
    prompts->pushAnswer(Answer::No);
    dlg->Command1_Click();
    EXPECT_EQ(prompts->lastMessage(), s("You didn't set the Temp. unit\ndo you want to continue?"));
    EXPECT_EQ(dlg->focusWidget(), child<QLineEdit>("Text5"));
}

TEST_F(FileOptionsTest, MissUnitsYesEmptiesTheSecondUnitAndKeepsTheFactor)
{
    // Only a second unit, and the user chose "Con." after it.
    combo("ComboUnit2")->setEditText(s("L"));
    // The user picks option 2 after typing only a second unit. On Yes that box is emptied, but the
    // user's choice is kept rather than worked out again from the units.
    option(2)->click();
    dlg->show();
    prompts->pushAnswer(Answer::Yes);
    dlg->Command1_Click();
    EXPECT_EQ(prompts->messages().size(), 1);
    EXPECT_EQ(shared().lineLabels.FactorName, s("Con."));
    EXPECT_EQ(shared().lineLabels.LineAbbreviation, s("LC"));
    EXPECT_EQ(main->grid1->textMatrix(0, 1), s("Con.\n()"));
    EXPECT_EQ(combo("ComboUnit2")->currentText(), QString());
    // The stored FactorChoice 2 records the user's button.
    EXPECT_EQ(dlg->options().FactorChoice, 2); // a later save keeps "Con."
    EXPECT_TRUE(dlg->isHidden());
}

TEST_F(FileOptionsTest, CancelGivesBackTheOptionsOfTheCurrentLine)
{
    // The current line: set up through OK.
    LineOptions line;
    line.InputDataType = 1;
    line.Unit1 = s("mg");
    line.Unit2 = s("L");
    line.FactorType = s("Dose");
    ASSERT_TRUE(dlg->setOptions(line));
    dlg->Command1_Click();
    const LineOptions current = dlg->options();
    const LineLabels labels = shared().lineLabels;
    main->commands.clear();

    // Defaults that differ.
    LineOptions defaults;
    defaults.InputDataType = 2;
    defaults.UnitsMode = 1;
    defaults.FactorType = s("Temp.");
    defaults.Alpha = s("0.01");
    writeDefaults(defaultsFileContent(defaults));

    // The Cancel button and the close box are checked in turn; both must restore the same line.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // ImportPending is set before each opening, to show that cancelling clears it without
        // sending "4".
        shared().importState.ImportPending = true;
        showNewLineDialog(main);
        EXPECT_FALSE(main->isEnabled());
        EXPECT_EQ(dlg->options().InputDataType, 2); // the defaults are shown
        EXPECT_EQ(dlg->options().FactorType, s("Temp."));
        // Alpha is changed in the dialog, so a restore that missed it would show in options().
        combo("Combo7")->setCurrentIndex(2);
        if (closeBox)
            dlg->close();
        else
            child<QPushButton>("Command2")->click();
        EXPECT_TRUE(dlg->isHidden());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(shared().importState.ImportPending);
        // The dialog holds the options captured after the first OK again, not the defaults it was
        // showing.
        EXPECT_EQ(dlg->options(), current);
        EXPECT_EQ(unitsLabel(), s("mg / L"));
        EXPECT_TRUE(child<QCheckBox>("Check2")->isEnabled());
        EXPECT_EQ(shared().lineLabels.FactorName, labels.FactorName);
        EXPECT_TRUE(main->commands.isEmpty());
    }
}

TEST_F(FileOptionsTest, NewShowsTheDialogOverADisabledMainWindow)
{
    LineOptions defaults;
    defaults.Unit1 = s("mg");
    defaults.Unit2 = s("L");
    defaults.FactorChoice = 3; // the stored button wins over the units
    defaults.AlwaysUseLastState = 1;
    writeDefaults(defaultsFileContent(defaults));
    main->show();
    showNewLineDialog(main);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(chosen(), 3);
    EXPECT_EQ(unitsLabel(), s("mg / L"));
    // When the dialog is shown, OK has the focus.
    EXPECT_EQ(dlg->focusWidget(), child<QPushButton>("Command1"));

    // OK of the visible dialog rewrites the defaults with the options in effect.
    option(1)->click();
    child<QPushButton>("Command1")->click();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->fileTitle, s("New file"));
    // The record is rewritten with 1 in the factor choice field, from the option 1 click. The
    // other fields are the same as in the defaults file.
    EXPECT_EQ(readDefaults(), QByteArray("0,0,\"mg\",\"L\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,1\r\n"));
    // After OK the focus goes to the main window's dose box.
    EXPECT_EQ(main->focusWidget(), main->textDose);
    main->hide();
}

TEST_F(FileOptionsTest, PendingImportGoesOnAfterOkOnly)
{
    shared().importState.ImportPending = true;
    combo("ComboUnit1")->setEditText(s("mg"));
    send("1");
    // With an import pending, code "1" sends "4" after "1" and "2" and clears the flag.
    EXPECT_EQ(main->commands, (QStringList{s("1"), s("2"), s("4")}));
    EXPECT_FALSE(shared().importState.ImportPending);

    main->commands.clear();
    shared().importState.ImportPending = true;
    // Code "2" acts as Cancel: the flag is cleared and nothing is sent to the main window.
    send("2");
    EXPECT_TRUE(main->commands.isEmpty());
    EXPECT_FALSE(shared().importState.ImportPending);
}

TEST_F(FileOptionsTest, ChannelCodesAndTheCommandBox)
{
    LineOptions defaults;
    defaults.Abbreviation = s("RD");
    writeDefaults(defaultsFileContent(defaults));
    // Codes other than "1" to "3" are ignored, including " 1" with a leading space and "4".
    // Nothing reaches the main window, and the abbreviation keeps its built-in "LD".
    for (const char* other : {"x", "10", " 1", "", "4"})
        send(other);
    EXPECT_TRUE(main->commands.isEmpty());
    EXPECT_EQ(combo("Combo6")->currentText(), s("LD"));
    // Code "3" loads the defaults file into the controls, here the abbreviation "RD".
    send("3");
    EXPECT_EQ(combo("Combo6")->currentText(), s("RD"));

    // Writing into the hidden box runs the code too, and empties the box.
    auto* box = child<QLineEdit>("Text1");
    // Setting the hidden Text1 box runs its text as a code. "1" gives the same "1", "2" sequence
    // as OK.
    box->setText(s("1"));
    EXPECT_EQ(main->commands, (QStringList{s("1"), s("2")}));
    EXPECT_EQ(box->text(), QString());
}

TEST_F(FileOptionsTest, LoadDefaultsFailuresChangeNoControl)
{
    LineOptions before;
    before.Unit1 = s("ug");
    before.Alpha = s("0.10");
    ASSERT_TRUE(dlg->setOptions(before));
    const LineOptions held = dlg->options();
    // Each record fails a different check. An empty file counts as an error, unlike a missing
    // file.
    const QByteArray bad[] = {
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1\r\n",       // 11 fields
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.5\",1,0\r\n",      // alpha not in the list
        "3,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",     // no such data type
        "1,2,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",     // no such tab
        "1,0,\"mg\",\"L\",two,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",   // no number
        "",
    };
    for (const QByteArray& content : bad) {
        SCOPED_TRACE(content.toStdString());
        prompts->clear();
        writeDefaults(content);
        dlg->LoadDefaults();
        ASSERT_EQ(prompts->messages().size(), 1);
        EXPECT_EQ(prompts->shown().front().text,
                  s("An error occurred when loading default\nplease check your option and reset your default"));
        EXPECT_EQ(prompts->shown().front().title, s("Zem Line"));
        EXPECT_EQ(prompts->shown().front().buttons, Buttons::Ok);
        // A failed load leaves every option as it was; no field is partly updated.
        EXPECT_EQ(dlg->options(), held);
    }

    // No file: nothing happens, without a message.
    QFile::remove(defaultsFilePath());
    prompts->clear();
    dlg->LoadDefaults();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(dlg->options(), held);
}

TEST_F(FileOptionsTest, LoadDefaultsRunsTheControlsBehaviour)
{
    // FactorChoice 0: the option follows the units; data type 2 disables
    // the weighting whatever its value.
    writeDefaults("2,0,\"ppm\",\"\",0,\"Dose\",\"LD\",\"\",0,\"0.01\",1,1\r\n");
    // Command5's click loads the record written above, and the controls react as if the values had
    // been entered by hand.
    child<QPushButton>("Command5")->click();
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(unitsLabel(), s("ppm"));
    EXPECT_FALSE(child<QCheckBox>("Check2")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("Check4")->isChecked());
    EXPECT_EQ(combo("Combo7")->currentText(), s("0.01"));
}

TEST_F(FileOptionsTest, SaveAsDefaultWritesTheControlsAsTheyAre)
{
    LineOptions o;
    o.UnitsMode = 1;
    o.Unit1 = s("mg");
    // A quote and a comma in the factor type and a non-ASCII custom unit must survive the record's
    // quoting and encoding.
    o.FactorType = s("Say \"hi\", ok");
    o.CustomUnit = s("\u00B5g");
    ASSERT_TRUE(dlg->setOptions(o));
    child<QPushButton>("Command3")->click();
    EXPECT_TRUE(prompts->shown().empty());
    const DefaultsRead back = readDefaultsFile(defaultsFilePath());
    ASSERT_EQ(back.status, DefaultsRead::Loaded);
    EXPECT_EQ(back.options, dlg->options()); // the other tab's fields are not reset
    EXPECT_EQ(back.options.Unit1, s("mg"));
}

TEST_F(FileOptionsTest, UnwritableFolderReportsTheSaveAndGoesOn)
{
    // The program folder is a file: nothing can be written into it.
    const QString notAFolder = dir.filePath(s("plain-file"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The program folder is now a plain file, so creating the defaults file beneath it fails.
    setApplicationFolderForTesting(notAFolder);
    child<QPushButton>("Command3")->click();
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_TRUE(prompts->lastMessage().startsWith(s("An error occurred when saving default\n")));

    // An OK that asks for the save still lays the line out.
    prompts->clear();
    // With Check4 checked, OK also saves the defaults. The failed save shows one message, but the
    // line is still laid out.
    child<QCheckBox>("Check4")->setChecked(true);
    combo("ComboUnit1")->setEditText(s("mg"));
    dlg->show();
    dlg->Command1_Click();
    EXPECT_EQ(prompts->messages().size(), 1);
    EXPECT_EQ(main->commands, (QStringList{s("1"), s("2")}));
    EXPECT_TRUE(dlg->isHidden());
    // Seven columns, as data type 0 gives.
    EXPECT_EQ(main->grid1->cols(), 7);
}

// On the custom tab, emptying Combo5 or Combo6 and moving the focus away fills it with the first
// item of its list.
TEST_F(FileOptionsTest, EmptiedFactorTypeOrAbbreviationTakesTheFirstItem)
{
    dlg->show();
    QApplication::setActiveWindow(dlg);
    child<QTabWidget>("Tab1")->setCurrentIndex(1);
    for (const char* name : {"Combo5", "Combo6"}) {
        QComboBox* c = combo(name);
        c->setFocus();
        // Ctrl+A then Delete empties the edit box as a user would, so the handler that runs when
        // the focus leaves sees empty text.
        QTest::keyClick(c->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c->lineEdit(), Qt::Key_Delete);
        ASSERT_EQ(c->currentText(), QString());
        child<QLineEdit>("Text5")->setFocus();
        EXPECT_EQ(c->currentText(), c->itemText(0)) << name;
    }
    dlg->hide();
}

TEST_F(FileOptionsTest, ComingBackFromAnotherWindowFocusesOk)
{
    dlg->show();
    QApplication::setActiveWindow(dlg);
    auto* ok = child<QPushButton>("Command1");
    EXPECT_EQ(dlg->focusWidget(), ok);

    // Back from another window of the program: the focus goes to OK.
    QWidget other;
    other.show();
    combo("ComboUnit1")->setFocus();
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(dlg);
    // Coming back from a plain window of the program moves the focus to OK. Coming back from a
    // QDialog, as after a message box, leaves it where it was.
    EXPECT_EQ(dlg->focusWidget(), ok);

    // Back from a message box: the focus stays where the program put it.
    QDialog box;
    box.show();
    combo("ComboUnit1")->setFocus();
    QApplication::setActiveWindow(&box);
    QApplication::setActiveWindow(dlg);
    EXPECT_EQ(dlg->focusWidget(), combo("ComboUnit1"));
    box.hide();
    other.hide();
    dlg->hide();
}

TEST_F(FileOptionsTest, HelpOpensTheNewLinePageBesideTheDialog)
{
    // Help opens the window "Help1" on Hnew.htm in the program folder. It is enabled while the
    // dialog keeps main disabled.
    registerHelpWindow();
    showNewLineDialog(main);
    child<QPushButton>("Command4")->click();
    QWidget* help = existingWindow(s("Help1"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isEnabled());
    EXPECT_EQ(shared().appSettings.CurrentHelpPage, QDir(dir.path()).filePath(s("Hnew.htm")));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(main->isEnabled());
    help->close();
    dlg->close();
    // Closing the dialog, not the help window, is what enables main again.
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(FileOptionsTest, ReaderOptionsRoundTripAndRefusals)
{
    LineOptions o;
    o.InputDataType = 1;
    o.UnitsMode = 1;
    o.Unit1 = s("mg");
    o.Unit2 = s("ml");
    o.FactorChoice = 2;
    o.FactorType = s("Temp.");
    o.Abbreviation = s("XY");
    o.CustomUnit = s("C");
    o.ControlEachTreatment = 1;
    o.Alpha = s("0.10");
    o.ReplicatesWeighting = 0;
    o.AlwaysUseLastState = 1;
    // setOptions takes a full set of values, and options() returns them unchanged.
    ASSERT_TRUE(dlg->setOptions(o));
    EXPECT_EQ(dlg->options(), o);

    LineOptions bad = o;
    bad.Alpha = s("0.2");
    // An alpha that is not in the list is refused, and the options held before are kept.
    EXPECT_FALSE(dlg->setOptions(bad));
    EXPECT_EQ(dlg->options(), o);
}

} // namespace

// Pictures of both tabs for a look by eye: runs only when ZEM_SHOT_DIR names
// a folder (under a real display server).
TEST_F(FileOptionsTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    // Skipped unless the variable names a folder for the pictures.
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    combo("ComboUnit1")->setEditText(s("mg"));
    combo("ComboUnit2")->setEditText(s("L"));
    dlg->show();
    // The wait lets the window be shown and painted before the capture.
    QTest::qWait(600);
    // ImageMagick's import grabs the whole root window into a PNG in that folder.
    QProcess::execute(s("import"), {s("-window"), s("root"), shots + s("/fileoptions-tab0.png")});
    child<QTabWidget>("Tab1")->setCurrentIndex(1);
    combo("Combo5")->setEditText(s("Temp."));
    combo("Combo6")->setEditText(s("RT"));
    child<QLineEdit>("Text5")->setText(s("C"));
    QTest::qWait(1200);
    QProcess::execute(s("import"), {s("-window"), s("root"), shots + s("/fileoptions-tab1.png")});
    dlg->hide();
}
