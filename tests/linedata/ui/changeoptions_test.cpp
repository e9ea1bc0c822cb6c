// The Change options dialog over the real main window and New Line dialog.

#include "linedata/changeoptions.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Each test starts from a cleared window registry and shared records, with a temporary program
// folder and the real main window built by registerLineDataWindows. It uses the FileOptions
// singleton to set a line up the way a reader does.
class ChangeOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        // The registry and the shared records live for the whole process, so both are cleared
        // before each test.
        resetShared();
        ASSERT_TRUE(dir.isValid());
        // Anything the program writes into its folder, such as a defaults file, lands in the
        // temporary directory, which is removed with the fixture.
        setApplicationFolderForTesting(dir.path());
        registerLineDataWindows();
        main = static_cast<MainWindow*>(window(u"main"_s));
        // A no-op, so that a call to endProgram during a test does nothing.
        main->endProgram = [] {};
        options = FileOptions::instance();
    }
    void TearDown() override
    {
        // A dialog that was closed has already been destroyed and the QPointer is null, so only
        // one that is still open is deleted here.
        if (dialog)
            delete dialog.data();
        resetWindowRegistry();
    }

    // child looks up a widget by object name under w. A null w or a missing widget adds a failure
    // naming the control, and nullptr is still returned.
    template <typename T>
    T* child(QWidget* w, const char* name)
    {
        T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Grid* grid1() { return child<Grid>(main, "Grid1"); }
    Grid* grid2() { return child<Grid>(main, "Grid2"); }

    // A line as a reader sets it up, with two entries typed in.
    void setUpLine(const LineOptions& o)
    {
        ASSERT_TRUE(options->setOptions(o));
        // Code "1" applies the options held by the dialog as OK does, laying out both grids
        // without showing the dialog.
        commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);
        // CheckCo is visible only in a per-treatment layout, so its visibility decides whether
        // each dose also gets a control entry.
        const bool perTreatment = !child<QCheckBox>(main, "CheckCo")->isHidden();
        // Each dose gets a treated entry with 20 total and 5 responded; in a per-treatment layout
        // a control entry with 1 of 20 follows, so there are four entries instead of two.
        for (const char* dose : {"1", "10"}) {
            // Unchecked so that this entry is accepted as treated; the checked box below marks the
            // control.
            child<QCheckBox>(main, "CheckCo")->setChecked(false);
            child<QLineEdit>(main, "TextDose")->setText(QString::fromLatin1(dose));
            child<QLineEdit>(main, "Text1input")->setText(u"20"_s);
            child<QLineEdit>(main, "Text2input")->setText(u"5"_s);
            main->CommandAccept_Click();
            if (perTreatment) {
                child<QCheckBox>(main, "CheckCo")->setChecked(true);
                child<QLineEdit>(main, "TextDose")->setText(QString::fromLatin1(dose));
                child<QLineEdit>(main, "Text1input")->setText(u"20"_s);
                child<QLineEdit>(main, "Text2input")->setText(u"1"_s);
                main->CommandAccept_Click();
            }
        }
        // As if the line had just been saved.
        shared().DataChanged = false;
        child<QWidget>(main, "CommandSave")->setEnabled(false);
        // Prompts raised while setting up are dropped, so checks see only what the dialog asks.
        prompts->clear();
    }

    // Units mg and L with FactorChoice 2, which the tests expect to give the labels "Con.", "mg /
    // L" and "LC".
    LineOptions conLine()
    {
        LineOptions o;
        o.InputDataType = 1;
        o.Unit1 = u"mg"_s;
        o.Unit2 = u"L"_s;
        o.FactorChoice = 2;
        return o;
    }

    void open()
    {
        // The button's object name is used exactly as the main window sets it.
        child<QToolButton>(main, "CommandChgangeOptions")->click();
        // The dialog is not created here; it is fetched from the registry under "ChangeOptions"
        // after the click.
        dialog = qobject_cast<ChangeOptions*>(existingWindow(u"ChangeOptions"_s));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
    }

    // The dialog is destroyed once it is closed.
    bool destroyed()
    {
        // Objects queued with deleteLater are freed only when DeferredDelete events are delivered;
        // sending them now lets the QPointer go null if closing destroyed the dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }

    // What a save and a reopen give: the options and the sheet through the
    // file's bytes, applied by a reader.
    void saveAndReopen()
    {
        // The options, Grid1's sheet and the info sheet are written into file bytes and parsed
        // back. The parsed options are then applied through code "1", so the check covers the file
        // format as well as the dialog.
        const QByteArray bytes = lineDataFileBytes(options->options(), storedSheetOf(*grid1()), shared().infoSheet);
        const LineDataReadResult read = parseLineDataFile(bytes);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        ASSERT_TRUE(options->setOptions(read.file.options));
        commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);
    }

    test::PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
    FileOptions* options = nullptr;
    // A QPointer, so a dialog destroyed on close reads as null instead of dangling.
    QPointer<ChangeOptions> dialog;
};

TEST_F(ChangeOptionsTest, OpensWithTheLineLabelsOverTheLockedMainWindow)
{
    setUpLine(conLine());
    open();
    EXPECT_EQ(dialog->windowTitle(), u"Change options"_s);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(child<QComboBox>(dialog, "Combo5")->currentText(), u"Con."_s);
    EXPECT_EQ(child<QLineEdit>(dialog, "Text5")->text(), u"mg / L"_s);
    EXPECT_EQ(child<QComboBox>(dialog, "Combo6")->currentText(), u"LC"_s);
    EXPECT_EQ(child<QComboBox>(dialog, "Combo7")->currentText(), u"0.05"_s);
    EXPECT_TRUE(child<QComboBox>(dialog, "Combo5")->isEditable());
    EXPECT_TRUE(child<QComboBox>(dialog, "Combo6")->isEditable());
    EXPECT_FALSE(child<QComboBox>(dialog, "Combo7")->isEditable());
    EXPECT_EQ(child<QComboBox>(dialog, "Combo7")->toolTip(), u"Probability of T value"_s);
    EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), u"Factor type:"_s);
    EXPECT_EQ(child<QLabel>(dialog, "Label2")->text(), u"Abbreviation :"_s);
    EXPECT_EQ(child<QLabel>(dialog, "Label3")->text(), u"Unit :"_s);
    EXPECT_EQ(child<QLabel>(dialog, "Label5")->text(), u"Alpha:"_s);
    // The unit box is first in the tab order.
    EXPECT_EQ(child<QLineEdit>(dialog, "Text5")->nextInFocusChain(), child<QComboBox>(dialog, "Combo5"));

    // The close box changes nothing and gives the main window back.
    dialog->close();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(destroyed());
    EXPECT_FALSE(shared().DataChanged);
}

// OK with untouched fields switches the line to UnitsMode 1, the custom tab. It copies the current
// labels into FactorType, CustomUnit and Abbreviation, and leaves the entries in place.
TEST_F(ChangeOptionsTest, OkWithoutEditsMovesTheLineToCustomizeUnits)
{
    setUpLine(conLine());
    const int rows = grid1()->rows();
    open();
    child<QPushButton>(dialog, "Command1")->click();

    EXPECT_TRUE(destroyed());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(child<QWidget>(main, "CommandSave")->isEnabled());
    const LineOptions o = options->options();
    EXPECT_EQ(o.UnitsMode, 1);
    EXPECT_EQ(o.FactorType, u"Con."_s);
    EXPECT_EQ(o.CustomUnit, u"mg / L"_s);
    EXPECT_EQ(o.Abbreviation, u"LC"_s);
    EXPECT_EQ(o.ControlEachTreatment, 0);
    EXPECT_EQ(o.Alpha, u"0.05"_s);
    EXPECT_EQ(grid1()->rows(), rows);
    // Only the header text is rebuilt, as factor name, a newline and the unit in brackets.
    EXPECT_EQ(grid1()->textMatrix(0, 1), u"Con.\n(mg / L)"_s);

    // Saved and reopened, the line has the same labels.
    saveAndReopen();
    const LineLabels& labels = shared().lineLabels;
    EXPECT_EQ(labels.FactorName, u"Con."_s);
    EXPECT_EQ(labels.FactorUnit, u"mg / L"_s);
    EXPECT_EQ(labels.LineAbbreviation, u"LC"_s);
    EXPECT_FALSE(shared().dataSheetLayout.ControlPerTreatmentMode);
}

// With FactorChoice 3 and unit "hour", OK keeps ControlEachTreatment 1. A reopened file therefore
// gets the per-treatment layout again, with CheckCo visible and the labels "Time" and "LT".
TEST_F(ChangeOptionsTest, ATimeLineKeepsItsControlForEachDose)
{
    LineOptions o;
    o.InputDataType = 1;
    o.Unit1 = u"hour"_s;
    o.FactorChoice = 3;
    setUpLine(o);
    ASSERT_TRUE(shared().dataSheetLayout.ControlPerTreatmentMode);
    open();
    child<QPushButton>(dialog, "Command1")->click();
    EXPECT_EQ(options->options().ControlEachTreatment, 1);
    EXPECT_EQ(options->options().UnitsMode, 1);

    saveAndReopen();
    EXPECT_TRUE(shared().dataSheetLayout.ControlPerTreatmentMode);
    EXPECT_FALSE(child<QCheckBox>(main, "CheckCo")->isHidden());
    EXPECT_EQ(shared().lineLabels.FactorName, u"Time"_s);
    EXPECT_EQ(shared().lineLabels.LineAbbreviation, u"LT"_s);
}

// Edits are taken without checks: an empty unit raises no question, and an abbreviation that is
// not in the list is kept.
TEST_F(ChangeOptionsTest, OkTakesEditedValuesUnvalidated)
{
    setUpLine(conLine());
    // Every entry row, with the header row left out, is saved to prove that OK changes only
    // headers.
    QStringList sheetBefore;
    for (int r = 1; r < grid1()->rows(); ++r)
        for (int c = 0; c < grid1()->cols(); ++c)
            sheetBefore << grid1()->textMatrix(r, c);
    const QString calcCell = grid2()->textMatrix(1, 1);

    open();
    child<QComboBox>(dialog, "Combo5")->setEditText(u"Temp."_s);
    child<QLineEdit>(dialog, "Text5")->setText(QString());
    child<QComboBox>(dialog, "Combo6")->setEditText(u"XT"_s); // not in the list
    // Index 2 of the alpha list is "0.01", as checked below.
    child<QComboBox>(dialog, "Combo7")->setCurrentIndex(2);
    child<QPushButton>(dialog, "Command1")->click();

    EXPECT_TRUE(prompts->shown().empty()); // no question about the empty unit
    const LineLabels& labels = shared().lineLabels;
    EXPECT_EQ(labels.FactorName, u"Temp."_s);
    EXPECT_EQ(labels.FactorUnit, QString());
    EXPECT_EQ(labels.LineAbbreviation, u"XT"_s);
    // An empty unit still gives the brackets: "Temp.\n()".
    EXPECT_EQ(grid1()->textMatrix(0, 1), u"Temp.\n()"_s);
    EXPECT_EQ(grid2()->textMatrix(0, 0), u"Temp.\n()"_s);
    EXPECT_EQ(grid1()->textMatrix(0, 2), u"Total"_s); // other headers stay
    const LineOptions o = options->options();
    EXPECT_EQ(o.Alpha, u"0.01"_s);
    EXPECT_EQ(o.FactorType, u"Temp."_s);
    EXPECT_EQ(o.Abbreviation, u"XT"_s);
    EXPECT_EQ(o.InputDataType, 1);

    QStringList sheetAfter;
    for (int r = 1; r < grid1()->rows(); ++r)
        for (int c = 0; c < grid1()->cols(); ++c)
            sheetAfter << grid1()->textMatrix(r, c);
    EXPECT_EQ(sheetAfter, sheetBefore);
    EXPECT_EQ(grid2()->textMatrix(1, 1), calcCell);
}

// Cancel after edits to every field leaves the options, labels, header, DataChanged and the Save
// button as they were.
TEST_F(ChangeOptionsTest, CancelChangesNothing)
{
    setUpLine(conLine());
    const LineOptions before = options->options();
    open();
    child<QComboBox>(dialog, "Combo5")->setEditText(u"Time"_s);
    child<QLineEdit>(dialog, "Text5")->setText(u"min"_s);
    child<QComboBox>(dialog, "Combo6")->setEditText(u"LT"_s);
    child<QComboBox>(dialog, "Combo7")->setCurrentIndex(0);
    child<QPushButton>(dialog, "Command2")->click();

    EXPECT_TRUE(destroyed());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(options->options(), before);
    EXPECT_EQ(shared().lineLabels.FactorName, u"Con."_s);
    EXPECT_EQ(shared().lineLabels.FactorUnit, u"mg / L"_s);
    EXPECT_EQ(shared().lineLabels.LineAbbreviation, u"LC"_s);
    EXPECT_EQ(grid1()->textMatrix(0, 1), u"Con.\n(mg / L)"_s);
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_FALSE(child<QWidget>(main, "CommandSave")->isEnabled());

    // Opened again, it is a fresh dialog with the line's values.
    open();
    EXPECT_EQ(child<QLineEdit>(dialog, "Text5")->text(), u"mg / L"_s);
    EXPECT_EQ(child<QComboBox>(dialog, "Combo7")->currentText(), u"0.05"_s);
}

} // namespace
