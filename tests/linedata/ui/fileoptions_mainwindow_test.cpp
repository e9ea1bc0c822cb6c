// The New Line dialog with the real main window: New, OK and Cancel.

#include "linedata/defaultsfile.h"
#include "linedata/fileoptions.h"
#include "linedata/mainwindow.h"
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
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zem;

namespace {

// s turns a UTF-8 literal into a QString and is used for every name and text in these tests.
QString s(const char* text) { return QString::fromUtf8(text); }

// Same isolation as the other UI tests, but "main" is a real MainWindow registered directly, so OK
// and Cancel run against the true grids and entry boxes.
class NewLineWithMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        ASSERT_TRUE(dir.isValid());
        setApplicationFolderForTesting(dir.path());
        registerWindowFactory(s("main"), [] { return new MainWindow; });
        main = static_cast<MainWindow*>(window(s("main")));
        // A no-op, so that a call to endProgram during the test does nothing.
        main->endProgram = [] {};
        dlg = FileOptions::instance();
    }
    void TearDown() override { resetWindowRegistry(); }

    // mainChild and dlgChild report a missing control as a failure naming it, and still return
    // nullptr.
    template <typename T>
    T* mainChild(const char* name)
    {
        T* c = main->findChild<T*>(s(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    template <typename T>
    T* dlgChild(const char* name)
    {
        T* c = dlg->findChild<T*>(s(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    test::PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
    FileOptions* dlg = nullptr;
};

TEST_F(NewLineWithMainWindow, NewOkLaysOutTheSheetAndCancelKeepsTheLine)
{
    // New: the dialog over a disabled main window.
    main->CommandNew_Click();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_FALSE(main->isEnabled());

    // Index 1 of ComboDataType is data type 1, checked below through inputDataType().
    dlgChild<QComboBox>("ComboDataType")->setCurrentIndex(1);
    dlgChild<QComboBox>("ComboUnit1")->setEditText(s("mg"));
    dlgChild<QComboBox>("ComboUnit2")->setEditText(s("L"));
    dlgChild<QPushButton>("Command1")->click();

    EXPECT_TRUE(dlg->isHidden());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->windowTitle(), s("Zem Line, New file"));
    EXPECT_EQ(main->inputDataType(), 1);
    Grid* g1 = mainChild<Grid>("Grid1");
    ASSERT_EQ(g1->cols(), 6);
    EXPECT_EQ(g1->textMatrix(0, 1), s("Con.\n(mg / L)"));
    EXPECT_EQ(g1->textMatrix(0, 2), s("Total"));
    EXPECT_TRUE(mainChild<QWidget>("Picture1")->isEnabled());
    EXPECT_TRUE(mainChild<QWidget>("TextName")->isEnabled());
    EXPECT_TRUE(mainChild<QCheckBox>("CheckCo")->isHidden());
    // With data type 1 both input boxes are shown, so CommandAccept stays at 3350 twips.
    EXPECT_EQ(mainChild<QWidget>("CommandAccept")->x(), twipsToPixels(3350));

    // An entry goes into the laid-out sheet.
    mainChild<QLineEdit>("TextDose")->setText(s("10"));
    mainChild<QLineEdit>("Text1input")->setText(s("20"));
    mainChild<QLineEdit>("Text2input")->setText(s("5"));
    main->CommandAccept_Click();
    ASSERT_EQ(g1->rows(), 3);
    // 5 responded out of 20 gives 25.000 in column 4, the response percentage.
    EXPECT_EQ(g1->textMatrix(1, 4), s("25.000"));
    ASSERT_TRUE(shared().DataChanged);

    // New again with other defaults, then Cancel: the line and its options stay.
    LineOptions defaults;
    // The defaults file now holds data type 2 and unit "day", which New loads into the dialog.
    defaults.InputDataType = 2;
    defaults.Unit1 = s("day");
    QFile f(defaultsFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(defaultsFileContent(defaults));
    f.close();
    prompts->pushAnswer(Answer::No); // do not save the changes
    main->CommandNew_Click();
    ASSERT_TRUE(dlg->isVisible());
    // Opening the dialog already puts the defaults' data type 2 in effect; Cancel below restores
    // 1.
    EXPECT_EQ(main->inputDataType(), 2);
    dlgChild<QPushButton>("Command2")->click();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->inputDataType(), 1);
    EXPECT_EQ(dlg->options().Unit1, s("mg"));
    // Cancel leaves the entry row, the labels and the unsaved state of the current line.
    EXPECT_EQ(g1->rows(), 3);
    EXPECT_EQ(shared().lineLabels.FactorName, s("Con."));
    EXPECT_TRUE(shared().DataChanged);
}

TEST_F(NewLineWithMainWindow, ReaderOkWhileHiddenLaysOutEachDataType)
{
    // Each data type is applied in turn through code "1", with the dialog hidden, as a reader
    // does.
    for (int type = 0; type <= 2; ++type) {
        SCOPED_TRACE(type);
        LineOptions o;
        o.InputDataType = type;
        o.UnitsMode = 1;
        o.FactorType = s("Temp.");
        o.Abbreviation = s("RT");
        o.CustomUnit = s("C");
        // A control per treatment is requested only for type 1, the only type the checks below
        // expect to show CheckCo.
        o.ControlEachTreatment = type == 1 ? 1 : 0;
        ASSERT_TRUE(dlg->setOptions(o));
        // CheckCo is checked before applying, to show that the layout unchecks it.
        mainChild<QCheckBox>("CheckCo")->setChecked(true);
        commandChannel(s("FileOptionsCommand")).send(s("1"));
        EXPECT_TRUE(prompts->shown().empty());
        // Grid1 gets 7 columns for type 0, 6 for type 1 and 4 for type 2. Grid2 gets a fifth
        // column only with a control per treatment.
        EXPECT_EQ(mainChild<Grid>("Grid1")->cols(), type == 0 ? 7 : type == 1 ? 6 : 4);
        EXPECT_EQ(mainChild<Grid>("Grid2")->cols(), type == 1 ? 5 : 4);
        EXPECT_EQ(mainChild<QCheckBox>("CheckCo")->isHidden(), type != 1);
        EXPECT_FALSE(mainChild<QCheckBox>("CheckCo")->isChecked());
        // Type 2 takes one value per entry, so the second input box is hidden.
        EXPECT_EQ(mainChild<QWidget>("Text2input")->isHidden(), type == 2);
        EXPECT_EQ(mainChild<Grid>("Grid1")->textMatrix(0, 1), s("Temp.\n(C)"));
        EXPECT_TRUE(main->isEnabled());
    }
}

} // namespace
