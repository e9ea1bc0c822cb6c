// The main window's file commands with the real New Line dialog: New, Open
// (both file layouts), Save with its questions, the save-changes question
// and closing.

#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "linedata/readerlimits.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/regularfile.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/smallfilesystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zem;
using zem::test::Reply;
using zem::test::Shown;

namespace {

const QString kOpenError = u"An error occurred while opening this file.\n"_s;
const QString kSaveError = u"An error occurred while saving this file.\n"_s;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every cell of a grid with its back colour and text colour, row by row;
// a cell that shows the grid's own back colour reads "plain" whether the
// colour was set or not.
QStringList snapshot(const Grid& g, const QColor& plainBack)
{
    QStringList cells;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) {
            const QColor back = g.cellBackColor(r, c);
            const QColor fore = g.cellForeColor(r, c);
            cells << g.textMatrix(r, c) + u" | "_s
                    + (!back.isValid() || back == plainBack ? u"plain"_s : back.name()) + u" | "_s
                    + (fore.isValid() ? fore.name() : u"-"_s);
        }
    return cells;
}

// The replicate rows of the data sheet: marker, dose and values.
QStringList entries(const Grid& g)
{
    QStringList rows;
    for (int r = 1; r < g.rows() - 1; ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols() - 1; ++c)
            cells << g.textMatrix(r, c);
        rows << cells.join(u' ');
    }
    return rows;
}

// A version-1 file: header, the 22 option fields, the treated block, the
// control block with its size, and the four information texts.
struct V1 {
    int dataType = 0;
    QString unit1 = u"mg"_s;
    int factorCode = 1;
    QString factorType = u"Dose"_s;
    QString abbreviation = u"LD"_s;
    QString customUnit;
    int controlEach = 0;
    QList<QStringList> treated; // (R1 + 1) rows
    QList<QStringList> control; // (R2 + 1) rows
    QString name = u"Old line"_s;

    QByteArray bytes() const
    {
        auto q = [](const QString& t) -> QString { return u"\""_s + t + u"\""_s; };
        QStringList f{u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
        f << QString::number(dataType) << q(unit1) << u"0"_s << q(QString()) << QString::number(factorCode)
          << u"0.05"_s << q(u"x"_s) << QString::number(treated.size() - 1)
          << QString::number(treated.first().size() - 1) << q(QString()) << q(factorType) << q(abbreviation)
          << q(customUnit) << QString::number(controlEach) << q(u"0.05"_s) << q(QString()) << q(QString())
          << u"1"_s << u"0"_s << u"0"_s << q(QString()) << q(QString());
        QString text = f.join(u',') + u"\r\n"_s;
        for (const QStringList& row : treated) {
            QStringList quoted;
            for (const QString& cell : row)
                quoted << q(cell);
            text += quoted.join(u',') + u"\r\n"_s;
        }
        text += QString::number(control.size() - 1) + u","_s + QString::number(control.first().size() - 1)
            + u"\r\n"_s;
        for (const QStringList& row : control) {
            QStringList quoted;
            for (const QString& cell : row)
                quoted << q(cell);
            text += quoted.join(u',') + u"\r\n"_s;
        }
        text += q(name) + u","_s + q(u"Aphids"_s) + u","_s + q(u"2003"_s) + u","_s + q(QString()) + u"\r\n"_s;
        return text.toUtf8();
    }
};

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        ASSERT_TRUE(dir.isValid());
        setApplicationFolderForTesting(dir.path()); // no defaults file
        registerLineDataWindows();
        main = static_cast<MainWindow*>(window(u"main"_s));
        main->endProgram = [this] { ++programEnds; };
        dlg = FileOptions::instance();
        main->show();
    }
    void TearDown() override { resetWindowRegistry(); }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    template <typename T>
    T* child(const char* name) const
    {
        T* c = main->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    template <typename T>
    T* dlgChild(const char* name) const
    {
        T* c = dlg->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Grid& grid1() const { return *child<Grid>("Grid1"); }
    Grid& grid2() const { return *child<Grid>("Grid2"); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QToolButton* button(const char* name) const { return child<QToolButton>(name); }
    bool saveEnabled() const { return button("CommandSave")->isEnabled(); }

    // A new line through the New Line dialog: responded and non responded,
    // doses in mg, a common control.
    void newLine(int dataType = 0)
    {
        main->CommandNew_Click();
        ASSERT_TRUE(dlg->isVisible());
        dlgChild<QComboBox>("ComboDataType")->setCurrentIndex(dataType);
        dlgChild<QComboBox>("ComboUnit1")->setEditText(u"mg"_s);
        dlgChild<QPushButton>("Command1")->click();
        ASSERT_TRUE(dlg->isHidden());
    }
    void accept(const QString& dose, const QString& v1, const QString& v2 = QString())
    {
        box("TextDose")->setText(dose);
        box("Text1input")->setText(v1);
        box("Text2input")->setText(v2);
        main->CommandAccept_Click();
    }
    // A changed line of three entries, not yet saved.
    void changedLine()
    {
        newLine();
        accept(u"0"_s, u"1"_s, u"19"_s);
        accept(u"10"_s, u"4"_s, u"16"_s);
        accept(u"20"_s, u"9"_s, u"11"_s);
        box("TextDose")->clear();
        ASSERT_TRUE(shared().DataChanged);
    }
    // A saved line at `file`, unchanged.
    void savedLine(const QString& file)
    {
        changedLine();
        prompts->push(Reply::file(file));
        main->CommandSave_Click();
        ASSERT_FALSE(shared().DataChanged);
        ASSERT_EQ(main->FilePath, file);
        prompts->clear();
    }
    QString lastShownText() { return prompts->shown().empty() ? QString() : prompts->shown().back().text; }

    test::PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
    FileOptions* dlg = nullptr;
    int programEnds = 0;
};

// --- Keyboard ---------------------------------------------------------------------

TEST_F(FileCommands, FocusedCommandButtonsArePressedByEnterAndSpace)
{
    // The New Line dialog puts the focus on OK when it becomes active; Enter
    // there is OK.
    main->CommandNew_Click();
    ASSERT_TRUE(dlg->isVisible());
    QApplication::setActiveWindow(dlg);
    auto* ok = dlgChild<QPushButton>("Command1");
    ASSERT_EQ(dlg->focusWidget(), ok);
    dlgChild<QComboBox>("ComboUnit1")->setEditText(u"mg"_s);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_EQ(shared().lineLabels.FactorUnit, u"mg"_s);

    // Accept, a tool button, takes an entry on Enter (either key) and Space.
    QToolButton* acceptButton = button("CommandAccept");
    QApplication::setActiveWindow(main);
    const struct {
        Qt::Key key;
        const char* dose;
    } keys[] = {{Qt::Key_Return, "1"}, {Qt::Key_Enter, "2"}, {Qt::Key_Space, "4"}};
    int rows = grid1().rows();
    for (const auto& k : keys) {
        box("TextDose")->setText(QString::fromLatin1(k.dose));
        box("Text1input")->setText(u"3"_s);
        box("Text2input")->setText(u"17"_s);
        acceptButton->setFocus();
        ASSERT_TRUE(acceptButton->hasFocus());
        QTest::keyClick(acceptButton, k.key);
        EXPECT_EQ(grid1().rows(), ++rows) << k.dose;
    }
    EXPECT_TRUE(prompts->shown().empty());
}

// --- The save-changes question ---------------------------------------------------

TEST_F(FileCommands, NothingUnsavedAsksNothing)
{
    savedLine(path(u"a.zem"_s));
    main->OldVersionFile = 1; // even for a sheet from an older file
    prompts->push(Reply::cancel()); // the open dialog
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().kind, Shown::OpenFile);

    main->CommandNew_Click();
    EXPECT_TRUE(dlg->isVisible());
    dlgChild<QPushButton>("Command2")->click();

    main->close();
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(FileCommands, QuestionTextAndTheOlderVersionNotice)
{
    savedLine(path(u"Line.zem"_s));
    accept(u"30"_s, u"12"_s, u"8"_s);
    prompts->pushAnswer(Answer::Cancel);
    main->CommandNew_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    const Shown& q = prompts->shown().front();
    EXPECT_EQ(q.text, u"Do you want to save changes to \nLine.zem?"_s);
    EXPECT_EQ(q.title, u"save changes"_s);
    EXPECT_EQ(q.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.defaultAnswer, Answer::Yes); // Enter saves, whatever the desktop's button order

    prompts->clear();
    main->OldVersionFile = 1;
    prompts->pushAnswer(Answer::Cancel);
    main->CommandNew_Click();
    EXPECT_EQ(lastShownText(), OlderVersionNotice(u"Line.zem"_s) + u"\nDo you want to save changes to \nLine.zem?"_s);
}

TEST_F(FileCommands, NewYesNoCancel)
{
    // Cancel: nothing runs, an import waiting for the dialog is dropped.
    changedLine();
    shared().importState.ImportPending = true;
    prompts->pushAnswer(Answer::Cancel);
    main->CommandNew_Click();
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_FALSE(shared().importState.ImportPending);
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_EQ(main->focusWidget(), box("TextDose"));

    // No: the dialog at once, nothing saved.
    prompts->pushAnswer(Answer::No);
    main->CommandNew_Click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(main->isEnabled());
    dlgChild<QPushButton>("Command2")->click();
    EXPECT_EQ(grid1().rows(), 5);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Yes and a successful save: the dialog follows without a second question.
    prompts->clear();
    prompts->pushAnswer(Answer::Yes);
    prompts->push(Reply::file(path(u"first.zem"_s)));
    main->CommandNew_Click();
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown().at(1).kind, Shown::SaveFile);
    EXPECT_TRUE(QFile::exists(path(u"first.zem"_s)));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(main->PendingAction, 0);
    EXPECT_EQ(prompts->unscripted, 0);
    dlgChild<QPushButton>("Command2")->click();
}

TEST_F(FileCommands, OpenYesNoCancel)
{
    const QString other = path(u"other.zem"_s);
    savedLine(other);
    accept(u"30"_s, u"12"_s, u"8"_s);
    box("TextDose")->clear();

    // Cancel: no dialog.
    prompts->pushAnswer(Answer::Cancel);
    main->CommandOpen_Click();
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(main->focusWidget(), box("TextDose"));

    // Yes: the line has its file, so it is written at once and the open
    // dialog follows.
    prompts->clear();
    prompts->pushAnswer(Answer::Yes);
    prompts->push(Reply::cancel()); // the open dialog
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown().at(1).kind, Shown::OpenFile);
    EXPECT_EQ(prompts->shown().at(1).text, u"Open Zem Line file"_s);
    EXPECT_EQ(prompts->shown().at(1).filter, u"Zem Line files (*.zem)|*.zem"_s);
    EXPECT_EQ(prompts->shown().at(1).fileName, QString());
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_EQ(entries(grid1()).size(), 4); // saved with the fourth entry, still shown

    // No: the changes go, the file is opened.
    accept(u"40"_s, u"15"_s, u"5"_s);
    box("TextDose")->clear();
    prompts->clear();
    prompts->pushAnswer(Answer::No);
    prompts->push(Reply::file(other));
    main->CommandOpen_Click();
    EXPECT_EQ(entries(grid1()).size(), 4);
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, other.zem"_s);
}

TEST_F(FileCommands, CloseYesThenCancelInTheSaveDialogKeepsTheWindow)
{
    changedLine();
    prompts->pushAnswer(Answer::Yes);
    prompts->push(Reply::cancel());
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_EQ(main->EndAfterSave, 0);
    EXPECT_EQ(main->PendingAction, 0);

    // A later save runs nothing by itself and does not end the program.
    prompts->clear();
    prompts->push(Reply::file(path(u"kept.zem"_s)));
    main->CommandSave_Click();
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(FileCommands, CloseYesExistingNameNoAnotherNameSavesAndStaysOpen)
{
    const QString taken = path(u"Taken.zem"_s);
    writeBytes(taken, "not ours");
    changedLine();
    prompts->pushAnswer(Answer::Yes);           // save changes
    prompts->push(Reply::file(taken));          // a name that exists
    prompts->pushAnswer(Answer::No);            // do not replace it
    prompts->push(Reply::file(path(u"fresh.zem"_s)));
    main->close();

    ASSERT_EQ(prompts->shown().size(), 4u);
    const Shown& question = prompts->shown().at(2);
    EXPECT_EQ(question.text, u"File with the same name \"Taken.zem\" already exist.\n"_s
                             u"Do you want to replace the existing file?"_s);
    EXPECT_EQ(question.buttons, Buttons::YesNo);
    EXPECT_EQ(question.icon, Icon::Critical);
    EXPECT_EQ(question.defaultAnswer, Answer::No); // Enter must not replace the file
    EXPECT_EQ(question.title, u"Zem Line"_s);
    // The dialog opens again on the name just chosen.
    EXPECT_EQ(prompts->shown().at(3).fileName, taken);

    EXPECT_EQ(readAll(taken), QByteArray("not ours"));
    EXPECT_TRUE(QFile::exists(path(u"fresh.zem"_s)));
    EXPECT_EQ(programEnds, 0); // No dropped the request to end
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), u"Zem Line, fresh.zem"_s);
    EXPECT_FALSE(shared().DataChanged);
}

TEST_F(FileCommands, CloseYesAndASuccessfulSaveEndsTheProgram)
{
    changedLine();
    prompts->pushAnswer(Answer::Yes);
    prompts->push(Reply::file(path(u"last.zem"_s)));
    commandChannel(u"MainCommand"_s).send(u"17"_s);
    EXPECT_TRUE(QFile::exists(path(u"last.zem"_s)));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(main->EndAfterSave, 0);

    // No: the program ends without saving.
    main->show();
    accept(u"30"_s, u"12"_s, u"8"_s);
    const QByteArray saved = readAll(path(u"last.zem"_s));
    prompts->pushAnswer(Answer::No);
    main->close();
    EXPECT_EQ(programEnds, 2);
    EXPECT_EQ(readAll(path(u"last.zem"_s)), saved);
}

// --- Save ------------------------------------------------------------------------

TEST_F(FileCommands, SaveProposesTheTreatmentNameAndGivesATypedNameTheDataFileExtension)
{
    changedLine();
    box("TextName")->setText(u"Perm//ethrin \"5\": lab"_s);
    const QString typed = path(u"Insecticide A"_s);
    prompts->push(Reply::file(typed));
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    const Shown& dialog = prompts->shown().front();
    EXPECT_EQ(dialog.kind, Shown::SaveFile);
    EXPECT_EQ(dialog.text, u"Save Zem Line file"_s);
    EXPECT_EQ(dialog.filter, u"Zem Line files (*.zem)|*.zem"_s);
    EXPECT_EQ(dialog.fileName, u"Permethrin 5 lab"_s);

    // The file lands with the extension, so the Open dialog's filter lists it.
    const QString saved = typed + u".zem"_s;
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(QFile::exists(typed));
    EXPECT_EQ(main->FilePath, saved);
    EXPECT_EQ(main->FileTitle, u"Insecticide A.zem"_s);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, Insecticide A.zem"_s);
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(shared().DataChanged);

    // Once the line has its file, Save writes straight to it.
    accept(u"30"_s, u"12"_s, u"8"_s);
    prompts->clear();
    main->CommandSave_Click();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(readAll(saved).contains("\"30\""));

    prompts->clear();
    prompts->push(Reply::cancel());
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    const QString openPatterns = prompts->shown().front().filter.section(u'|', 1, 1);
    EXPECT_EQ(QDir(dir.path()).entryList(openPatterns.split(u';'), QDir::Files),
              QStringList{u"Insecticide A.zem"_s});

    // Another type's extension is part of the name.
    main->ClearDataSheet();
    changedLine();
    prompts->clear();
    prompts->push(Reply::file(path(u"field trial.dat"_s)));
    main->CommandSave_Click();
    EXPECT_TRUE(QFile::exists(path(u"field trial.dat.zem"_s)));
    EXPECT_FALSE(QFile::exists(path(u"field trial.dat"_s)));
    EXPECT_EQ(main->FileTitle, u"field trial.dat.zem"_s);
}

// Names as users give them, through the Save button and the save dialog:
// treatment names with dose and formulation figures (proposed by the dialog
// and left as they are), a name with another type's extension, and one that
// ends with the data file's extension in capitals. Every saved line ends
// with ".zem" (once), so the Open dialog lists it; the overwrite question
// looks at the file that final name finds.
TEST_F(FileCommands, SavedNamesEndWithTheDataFileExtension)
{
    const struct {
        QString treatment; // the name box; the dialog proposes it
        QString typed;     // the name the dialog is left with; empty: the proposal
        QString saved;
        QString existing;  // a file already in the folder, or none
    } cases[] = {
        {u"Deltamethrin 2.5EC"_s, {}, u"Deltamethrin 2.5EC.zem"_s, {}},
        {u"Imidacloprid 0.5G"_s, {}, u"Imidacloprid 0.5G.zem"_s, {}},
        {u"Bt 3.2WP"_s, {}, u"Bt 3.2WP.zem"_s, u"Bt 3.2WP.zem"_s},
        {u"Bt 3.2WP"_s, {}, u"Bt 3.2WP.zem"_s, u"BT 3.2wp.ZEM"_s},
        {u"Lambda-cyhalothrin 2.5CS"_s, {}, u"Lambda-cyhalothrin 2.5CS.zem"_s, u"Lambda-cyhalothrin 2.5CS"_s},
        {u"Fipronil"_s, u"notes.txt"_s, u"notes.txt.zem"_s, u"notes.txt"_s},
        {u"Fipronil"_s, u"x.ZEM"_s, u"x.ZEM"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const auto in = [&](const QString& name) { return QDir(folder.path()).filePath(name); };
        if (!c.existing.isEmpty())
            writeBytes(in(c.existing), "earlier");
        main->ClearDataSheet();
        changedLine();
        box("TextName")->setText(c.treatment);
        prompts->clear();
        prompts->push(Reply::file(in(c.typed.isEmpty() ? c.treatment : c.typed)));
        // The question comes only for the file the save replaces, the one
        // the folder finds under the final name; Yes replaces it.
        const bool taken = !c.existing.isEmpty() && QFile::exists(in(c.saved));
        if (taken)
            prompts->pushAnswer(Answer::Yes);
        QTest::mouseClick(button("CommandSave"), Qt::LeftButton);

        ASSERT_GE(prompts->shown().size(), 1u);
        EXPECT_EQ(prompts->shown().front().kind, Shown::SaveFile);
        EXPECT_EQ(prompts->shown().front().fileName, c.treatment);
        ASSERT_EQ(prompts->shown().size(), taken ? 2u : 1u);
        if (taken) {
            EXPECT_EQ(prompts->shown().at(1).text, u"File with the same name \""_s + c.existing
                                                       + u"\" already exist.\nDo you want to replace the existing file?"_s);
        }
        EXPECT_EQ(main->FilePath, in(c.saved));
        EXPECT_EQ(main->FileTitle, c.saved);
        EXPECT_EQ(main->windowTitle(), u"Zem Line, "_s + c.saved);
        EXPECT_FALSE(shared().DataChanged);
        EXPECT_TRUE(readAll(in(c.saved)).contains("\"20\""));
        if (!c.existing.isEmpty() && !taken) {
            EXPECT_EQ(readAll(in(c.existing)), QByteArray("earlier"));
        }

        // The Open dialog's file type lists it.
        prompts->clear();
        prompts->push(Reply::cancel());
        QTest::mouseClick(button("CommandOpen"), Qt::LeftButton);
        ASSERT_EQ(prompts->shown().size(), 1u);
        const QString openPatterns = prompts->shown().front().filter.section(u'|', 1, 1);
        EXPECT_TRUE(QDir(folder.path()).entryList(openPatterns.split(u';'), QDir::Files).contains(c.saved));
    }
}

// The overwrite question comes exactly when the save replaces a file, and
// names that file. In a folder that tells letter cases apart (as this one
// does) "TWIN" saved after "Twin" is a file of its own: nothing is asked and
// nothing replaced. Pressed as the user presses Save.
TEST_F(FileCommands, OverwriteQuestionOnlyForTheFileTheSaveReplaces)
{
    const auto saveAs = [&](const QString& typed, std::initializer_list<Answer> answers) {
        prompts->clear();
        prompts->push(Reply::file(path(typed)));
        for (const Answer a : answers)
            prompts->pushAnswer(a);
        QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
    };
    const auto question = [](const QString& name) -> QString {
        return u"File with the same name \""_s + name + u"\" already exist.\nDo you want to replace the existing file?"_s;
    };

    changedLine();
    saveAs(u"Twin"_s, {});
    ASSERT_TRUE(QFile::exists(path(u"Twin.zem"_s)));
    ASSERT_FALSE(QFile::exists(path(u"TWIN.zem"_s))) << "this folder ignores letter case";
    const QByteArray twin = readAll(path(u"Twin.zem"_s));

    // Another letter case: a new file beside it, nothing asked.
    main->ClearDataSheet();
    changedLine();
    accept(u"40"_s, u"15"_s, u"5"_s);
    saveAs(u"TWIN"_s, {});
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, TWIN.zem"_s);
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_EQ(readAll(path(u"Twin.zem"_s)), twin);
    EXPECT_TRUE(readAll(path(u"TWIN.zem"_s)).contains("\"40\""));
    // An extension typed in capitals is kept as typed: "Twin.ZEM" is a name
    // of its own too.
    main->ClearDataSheet();
    changedLine();
    saveAs(u"Twin.ZEM"_s, {});
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(main->FileTitle, u"Twin.ZEM"_s);
    EXPECT_EQ(readAll(path(u"Twin.zem"_s)), twin);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{u"TWIN.zem"_s, u"Twin.ZEM"_s, u"Twin.zem"_s}));

    // The very name: asked, naming it; Yes replaces it.
    main->ClearDataSheet();
    changedLine();
    accept(u"50"_s, u"18"_s, u"2"_s);
    saveAs(u"TWIN"_s, {Answer::Yes});
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown().at(1).text, question(u"TWIN.zem"_s));
    EXPECT_TRUE(readAll(path(u"TWIN.zem"_s)).contains("\"50\""));
    EXPECT_EQ(readAll(path(u"Twin.zem"_s)), twin);
    EXPECT_FALSE(shared().DataChanged);

    // No and then Cancel: nothing written, the line stays unsaved.
    // "notes.txt" is "notes.txt.zem", the file that is there.
    main->ClearDataSheet();
    changedLine();
    writeBytes(path(u"notes.txt.zem"_s), "mine");
    prompts->clear();
    prompts->push(Reply::file(path(u"notes.txt"_s)));
    prompts->pushAnswer(Answer::No);
    prompts->push(Reply::cancel());
    QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
    ASSERT_EQ(prompts->shown().size(), 3u);
    EXPECT_EQ(prompts->shown().at(1).text, question(u"notes.txt.zem"_s));
    EXPECT_TRUE(main->FilePath.isEmpty());
    EXPECT_EQ(main->FileTitle, u"New file"_s);
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(readAll(path(u"notes.txt.zem"_s)), QByteArray("mine"));
}

// A name as long as the folder takes (255 bytes here, with the extension),
// in Latin and in Cyrillic letters: saved, and saved over again and again,
// from the line that made it and from the file opened anew. One byte more
// is refused in the save dialog with a message, and the dialog asks again
// on the name as it was chosen. On a tmpfs and on this machine's temporary
// folder.
TEST_F(FileCommands, ANameAsLongAsTheFolderTakesIsSavedOverAgain)
{
    test::SmallFileSystem fs;
    QStringList folders{dir.path()};
    if (fs.mount(4 * 1024 * 1024))
        folders << fs.path();
    const struct {
        QString tooLong; // typed first: one byte too many with ".zem"
        QString fits;    // typed then
    } cases[] = {
        {QString(252, u'n'), QString(251, u'n')},
        {QString(126, QChar(0x0436)), QString(125, QChar(0x0436)) + u"a"_s},
    };
    for (const QString& folder : folders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QString(folder + u" "_s + c.fits.left(1)).toStdString());
            QTemporaryDir inside(folder + u"/XXXXXX"_s);
            ASSERT_TRUE(inside.isValid());
            const QString tooLong = inside.filePath(c.tooLong);
            const QString file = inside.filePath(c.fits + u".zem"_s);
            ASSERT_EQ(QFile::encodeName(c.fits + u".zem"_s).size(), 255);

            main->ClearDataSheet();
            changedLine();
            prompts->clear();
            prompts->push(Reply::file(tooLong));
            prompts->pushAnswer(Answer::Ok);
            prompts->push(Reply::file(inside.filePath(c.fits)));
            QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
            ASSERT_EQ(prompts->shown().size(), 3u);
            const Shown& refusal = prompts->shown().at(1);
            EXPECT_EQ(refusal.kind, Shown::Message);
            EXPECT_EQ(refusal.text, u"This file name is too long for its folder: with its extension it takes "
                                    u"256 bytes, and the folder holds names of at most 255 bytes.\n"
                                    u"Please choose a shorter name."_s);
            EXPECT_EQ(refusal.buttons, Buttons::Ok);
            EXPECT_EQ(prompts->shown().at(2).kind, Shown::SaveFile);
            EXPECT_EQ(prompts->shown().at(2).fileName, tooLong + u".zem"_s);
            EXPECT_EQ(main->FilePath, file);
            EXPECT_FALSE(shared().DataChanged);

            // Saved over, twice, straight to its name.
            for (const QString& dose : {u"40"_s, u"50"_s}) {
                accept(dose, u"15"_s, u"5"_s);
                prompts->clear();
                QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
                EXPECT_TRUE(prompts->shown().empty()) << lastShownText().toStdString();
                EXPECT_FALSE(shared().DataChanged);
                EXPECT_TRUE(readAll(file).contains(u"\"%1\""_s.arg(dose).toUtf8()));
            }

            // Opened anew, changed and saved under its name.
            prompts->clear();
            prompts->push(Reply::file(file));
            QTest::mouseClick(button("CommandOpen"), Qt::LeftButton);
            ASSERT_EQ(main->FilePath, file);
            accept(u"60"_s, u"19"_s, u"1"_s);
            prompts->clear();
            QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
            EXPECT_TRUE(prompts->shown().empty()) << lastShownText().toStdString();
            EXPECT_FALSE(shared().DataChanged);
            EXPECT_TRUE(readAll(file).contains("\"60\""));
            EXPECT_EQ(QDir(inside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{c.fits + u".zem"_s});
        }
    }
}

TEST_F(FileCommands, PendingEntryQuestion)
{
    changedLine();
    shared().importState.ImportPending = true;
    main->PendingAction = 1;
    box("Text2input")->setText(u"7"_s); // only the value boxes count
    prompts->pushAnswer(Answer::Cancel);
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().text, u"You still have a data in input cells\n"_s
                                             u"Data in input cells will not be included in the file.\n"_s
                                             u"Do you want to continue and ignore these data?"_s);
    EXPECT_EQ(prompts->shown().front().buttons, Buttons::OkCancel);
    EXPECT_EQ(prompts->shown().front().defaultAnswer, Answer::Cancel);
    EXPECT_EQ(main->PendingAction, 0);
    EXPECT_FALSE(shared().importState.ImportPending);
    EXPECT_EQ(main->focusWidget(), box("TextDose"));

    prompts->clear();
    prompts->pushAnswer(Answer::Ok);
    prompts->push(Reply::file(path(u"p.zem"_s)));
    main->CommandSave_Click();
    EXPECT_TRUE(QFile::exists(path(u"p.zem"_s)));
    EXPECT_EQ(box("Text2input")->text(), u"7"_s);
    EXPECT_FALSE(readAll(path(u"p.zem"_s)).contains("\"7\""));

    // The dose box alone is not asked about.
    box("Text2input")->clear();
    box("TextDose")->setText(u"5"_s);
    accept(u"30"_s, u"12"_s, u"8"_s);
    prompts->clear();
    main->CommandSave_Click();
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(FileCommands, AFailedSaveLeavesTheEarlierFileAndTheLine)
{
    // A folder that has become read-only: the write fails before the
    // earlier file is touched.
    test::SmallFileSystem fs;
    if (!fs.mount(1024 * 1024))
        GTEST_SKIP() << fs.error().toStdString();
    const QString file = fs.filePath(u"line.zem"_s);
    const QByteArray before = "the earlier file";
    writeBytes(file, before);
    ASSERT_TRUE(fs.makeReadOnly());
    changedLine();
    main->FilePath = file;
    const QStringList sheet = snapshot(grid1(), main->DefaultCellBackColor);
    main->PendingAction = 2;
    main->EndAfterSave = 1;
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(lastShownText(), kSaveError + u"Read-only file system"_s);
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(snapshot(grid1(), main->DefaultCellBackColor), sheet);
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(main->FilePath, file); // a second Save tries the same path
    EXPECT_EQ(main->PendingAction, 0);
    EXPECT_EQ(main->EndAfterSave, 0);
    EXPECT_EQ(programEnds, 0);

    // A folder that does not exist.
    main->FilePath = path(u"gone/line.zem"_s);
    prompts->clear();
    main->CommandSave_Click();
    EXPECT_TRUE(lastShownText().startsWith(kSaveError));
    EXPECT_TRUE(shared().DataChanged);
}

// A save onto a full disk, pressed as the user presses Save: the data file
// the line came from keeps every byte, the message names the system's
// reason, and the line stays changed.
TEST_F(FileCommands, SaveOnAFullDiskKeepsTheEarlierFileAndTheChangedLine)
{
    test::SmallFileSystem fs;
    if (!fs.mount(1024 * 1024))
        GTEST_SKIP() << fs.error().toStdString();
    const QString file = fs.filePath(u"Line A.zem"_s);
    savedLine(file);
    const QByteArray before = readAll(file);
    accept(u"40"_s, u"15"_s, u"5"_s);
    ASSERT_TRUE(shared().DataChanged);
    fs.fill();

    QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
    EXPECT_EQ(prompts->messages(), QStringList{kSaveError + u"No space left on device"_s});
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(fs.entries(), QStringList{u"Line A.zem"_s});
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(main->FilePath, file);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, Line A.zem"_s);
}

// A name chosen for a save that fails is not kept: the caption stays, the
// line stays unsaved, and the next Save asks for a name again.
TEST_F(FileCommands, AFailedSaveUnderANewNameAsksForANameAgain)
{
    test::SmallFileSystem fs;
    if (!fs.mount(1024 * 1024, /*readOnly=*/true))
        GTEST_SKIP() << fs.error().toStdString();
    changedLine();
    ASSERT_EQ(main->windowTitle(), u"Zem Line, New file"_s);
    prompts->push(Reply::file(fs.filePath(u"Insecticide A"_s)));
    QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown().at(0).kind, Shown::SaveFile);
    EXPECT_EQ(prompts->shown().at(1).text, kSaveError + u"Read-only file system"_s);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, New file"_s);
    EXPECT_EQ(main->FileTitle, u"New file"_s);
    EXPECT_TRUE(main->FilePath.isEmpty());
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(fs.entries().isEmpty());

    // Save again: the dialog opens; a folder that takes the file saves it.
    prompts->clear();
    prompts->push(Reply::file(path(u"Insecticide A"_s)));
    QTest::mouseClick(button("CommandSave"), Qt::LeftButton);
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().kind, Shown::SaveFile);
    EXPECT_TRUE(QFile::exists(path(u"Insecticide A.zem"_s)));
    EXPECT_EQ(main->windowTitle(), u"Zem Line, Insecticide A.zem"_s);
    EXPECT_FALSE(shared().DataChanged);
}

// --- Open ------------------------------------------------------------------------

TEST_F(FileCommands, OpenOfAMalformedFileLeavesAnEmptyLockedSheet)
{
    savedLine(path(u"good.zem"_s));
    const QString bad = path(u"bad.zem"_s);
    // Announces three entries and holds one.
    writeBytes(bad, "2,\"\",\"\",\"\",\"\",\"\"\r\n0,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n5,7\r\n"
                    "\"T\",\"1\",\"3\",\"17\",\"20\",\"15.000\",\"1.00000000000T\",\"x\",\"\",\"\",\"\"\r\n");
    prompts->push(Reply::file(bad));
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_TRUE(lastShownText().startsWith(kOpenError)) << lastShownText().toStdString();
    EXPECT_EQ(prompts->shown().back().title, u"Zem Line"_s);
    EXPECT_EQ(prompts->shown().back().buttons, Buttons::Ok);
    EXPECT_EQ(grid1().rows(), 2);
    EXPECT_EQ(grid1().cols(), 3);
    EXPECT_EQ(grid2().rows(), 2);
    EXPECT_TRUE(grid1().isVisible());
    EXPECT_EQ(main->windowTitle(), u"Zem Line"_s);
    EXPECT_TRUE(main->FilePath.isEmpty());
    EXPECT_TRUE(main->FileTitle.isEmpty());
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_FALSE(child<QWidget>("Picture1")->isEnabled());
    EXPECT_FALSE(button("CommandInf_form")->isEnabled());

    // A file that is not there at all.
    prompts->clear();
    prompts->push(Reply::file(path(u"missing.zem"_s)));
    main->CommandOpen_Click();
    EXPECT_TRUE(lastShownText().startsWith(kOpenError));
    EXPECT_FALSE(child<QWidget>("Picture1")->isEnabled());
}

TEST_F(FileCommands, OpenCancelledChangesNothing)
{
    savedLine(path(u"keep.zem"_s));
    const QStringList sheet = snapshot(grid1(), main->DefaultCellBackColor);
    prompts->push(Reply::cancel());
    main->CommandOpen_Click();
    EXPECT_EQ(snapshot(grid1(), main->DefaultCellBackColor), sheet);
    EXPECT_EQ(main->FilePath, path(u"keep.zem"_s));
}

// --- Version-1 files ---------------------------------------------------------------

TEST_F(FileCommands, Version1CommonControlWithARefusedEntry)
{
    V1 v1;
    v1.treated = {
        {u"control"_s, u""_s, u"10"_s, u""_s, u"100"_s, u""_s},
        {u"Rep"_s, u"Dead"_s, u"Rep"_s, u"Dead"_s, u"Rep"_s, u"Dead"_s},
        {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u"g"_s, u"h"_s, u"i"_s, u"j"_s, u"k"_s, u"l"_s},
        {u"1"_s, u"19"_s, u"3"_s, u"17"_s, u"0"_s, u"0"_s}, // 100: no individuals, refused
        {u""_s, u"x"_s, u"4"_s, u"16"_s, u""_s, u""_s},
    };
    v1.control = {{u"5"_s, u""_s}, {u""_s, u""_s}, {u""_s, u""_s}, {u"1"_s, u"19"_s}}; // not used
    const QString file = path(u"old.zem"_s);
    writeBytes(file, v1.bytes());
    const QByteArray original = readAll(file);

    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->messages().size(), 2);
    EXPECT_EQ(prompts->messages().at(0), OlderVersionNotice(u"old.zem"_s));
    EXPECT_EQ(prompts->messages().at(1), u"Nil value can't be accepted as total number of individuals."_s);

    EXPECT_EQ(entries(grid1()), (QStringList{u"C 0 1 19 20 5.000"_s, u"T 10 3 17 20 15.000"_s,
                                             u"T 10 4 16 20 20.000"_s}));
    EXPECT_EQ(grid2().textMatrix(1, 0), u"0"_s);
    EXPECT_EQ(grid2().textMatrix(2, 0), u"10"_s);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, old.zem"_s);
    EXPECT_EQ(main->FilePath, file);
    EXPECT_EQ(main->OldVersionFile, 1);
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_TRUE(saveEnabled());
    EXPECT_FALSE(child<QCheckBox>("CheckCo")->isChecked());
    for (const char* name : {"TextDose", "Text1input", "Text2input"})
        EXPECT_TRUE(box(name)->text().isEmpty()) << name; // the refused entry is not left behind
    EXPECT_EQ(box("TextName")->text(), u"Old line"_s);
    EXPECT_EQ(shared().infoSheet.TreatedTarget, u"Aphids"_s);
    EXPECT_TRUE(child<QWidget>("Picture1")->isEnabled());

    // Closing at once asks nothing and leaves the file alone.
    prompts->clear();
    main->close();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(programEnds, 1);
    main->show();

    // The line lost an entry: the first save asks for a name rather than
    // writing the shortened line over the original.
    prompts->push(Reply::cancel());
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().kind, Shown::SaveFile);
    EXPECT_EQ(prompts->shown().front().fileName, u"Old line"_s);
    EXPECT_EQ(readAll(file), original);

    // Choosing the original's own name asks before replacing it.
    prompts->clear();
    prompts->push(Reply::file(file));
    prompts->pushAnswer(Answer::Yes);
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown().at(1).icon, Icon::Critical);
    EXPECT_TRUE(readAll(file).startsWith("2,"));
    EXPECT_EQ(main->OldVersionFile, 0);
    EXPECT_FALSE(saveEnabled());
}

TEST_F(FileCommands, Version1ControlPerDoseWithARefusedEntry)
{
    V1 v1;
    v1.dataType = 1; // total and responded
    v1.unit1.clear();
    v1.factorCode = 4;
    v1.factorType = u"Temp."_s;
    v1.abbreviation = u"RT"_s;
    v1.customUnit = u"C"_s;
    v1.controlEach = 1;
    v1.treated = {
        {u"control"_s, u""_s, u"20"_s, u""_s, u"40"_s, u""_s}, // "control" pair: a dose of 0, refused
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u"20"_s, u"2"_s, u"20"_s, u"5"_s, u"20"_s, u"15"_s},
    };
    v1.control = {
        {u"20"_s, u""_s, u"40"_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s},
        {u"20"_s, u"1"_s, u"20"_s, u"2"_s},
    };
    const QString file = path(u"perdose.zem"_s);
    writeBytes(file, v1.bytes());
    const QByteArray original = readAll(file);

    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->messages().size(), 2);
    EXPECT_EQ(prompts->messages().at(1),
              u"Cant accept 0 value when you have control associated each treatment."_s);
    EXPECT_EQ(entries(grid1()), (QStringList{u"C 20 20 1 5.000"_s, u"T 20 20 5 25.000"_s,
                                             u"C 40 20 2 10.000"_s, u"T 40 20 15 75.000"_s}));
    EXPECT_EQ(grid1().textMatrix(0, 1), u"Temp.\n(C)"_s);
    EXPECT_EQ(grid2().cols(), 5);
    EXPECT_EQ(shared().lineLabels.LineAbbreviation, u"RT"_s);
    ASSERT_FALSE(child<QCheckBox>("CheckCo")->isHidden());
    EXPECT_FALSE(child<QCheckBox>("CheckCo")->isChecked());
    EXPECT_EQ(main->OldVersionFile, 1);
    EXPECT_FALSE(shared().DataChanged);

    // Save asks for a name; the original stays a version-1 file.
    prompts->clear();
    const QString copy = path(u"perdose v2.zem"_s);
    prompts->push(Reply::file(copy));
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().kind, Shown::SaveFile);
    EXPECT_EQ(readAll(file), original);
    EXPECT_EQ(main->FilePath, copy);

    // The copy reads back as the same line.
    const QStringList sheet = snapshot(grid1(), main->DefaultCellBackColor);
    const QStringList calc = snapshot(grid2(), main->DefaultCellBackColor);
    prompts->clear();
    prompts->push(Reply::file(copy));
    main->CommandOpen_Click();
    EXPECT_EQ(prompts->messages().size(), 0);
    EXPECT_EQ(snapshot(grid1(), main->DefaultCellBackColor), sheet);
    EXPECT_EQ(snapshot(grid2(), main->DefaultCellBackColor), calc);
}

TEST_F(FileCommands, Version1WithoutRefusalsIsSavedOverItself)
{
    V1 v1;
    v1.dataType = 2; // percentages: the second cells are not used
    v1.factorCode = 2;
    v1.treated = {
        {u"1"_s, u""_s, u"10"_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s}, {u""_s, u""_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s, u""_s}, {u""_s, u""_s, u""_s, u""_s},
        {u"12"_s, u"3"_s, u"55"_s, u"9"_s},
    };
    v1.control = {{u""_s}};
    const QString file = path(u"pct.zem"_s);
    writeBytes(file, v1.bytes());
    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    EXPECT_EQ(prompts->messages().size(), 1); // the notice only
    EXPECT_EQ(entries(grid1()), (QStringList{u"T 1 12.000"_s, u"T 10 55.000"_s}));
    EXPECT_EQ(shared().lineLabels.FactorName, u"Con."_s);

    // Nothing left in the hidden second box holds the save up.
    prompts->clear();
    main->CommandSave_Click();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(readAll(file).startsWith("2,"));
    EXPECT_EQ(main->OldVersionFile, 0);
}

// A version-1 file with more replicates than a line holds: the conversion
// stops at the limit with its message and keeps the entries before; the
// shortened line is not saved over the original without a name.
TEST_F(FileCommands, Version1StopsAtTheMostEntriesALineHolds)
{
    V1 v1;
    const int lastRow = 16390; // rows 5 to 16390 of two pairs: 32,772 replicates
    v1.treated = {{u"1"_s, u""_s, u"10"_s, u""_s}};
    for (int r = 1; r <= lastRow; ++r)
        v1.treated.append(r < 5 ? QStringList{u""_s, u""_s, u""_s, u""_s}
                                : QStringList{QString::number(r % 7), u"5"_s, u"3"_s, u"8"_s});
    v1.control = {{u""_s}};
    const QString file = path(u"big.zem"_s);
    writeBytes(file, v1.bytes());
    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    EXPECT_EQ(prompts->messages(), (QStringList{OlderVersionNotice(u"big.zem"_s), entryLimitMessage()}));
    EXPECT_EQ(grid1().rows(), 32765 + 2);
    // Dose 1 has all of its 16,386 replicates, dose 10 the 16,379 that fit.
    int doseOne = 0;
    for (int r = 1; r <= 32765; ++r)
        doseOne += grid1().textMatrix(r, 1) == u"1"_s ? 1 : 0;
    EXPECT_EQ(doseOne, lastRow - 4);
    EXPECT_EQ(main->OldVersionFile, 1);

    prompts->clear();
    prompts->push(Reply::cancel());
    main->CommandSave_Click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().kind, Shown::SaveFile);
}

TEST_F(FileCommands, Version1LimitCountsOnlyTheEntriesKept)
{
    // Three pairs of 10,922 replicates: 32,766 tried, the very last one
    // refused (a total of 0), so the line keeps exactly the most it can hold.
    V1 v1;
    const int lastRow = 10926;
    v1.treated = {{u"1"_s, u""_s, u"10"_s, u""_s, u"100"_s, u""_s}};
    for (int r = 1; r <= lastRow; ++r) {
        if (r < 5)
            v1.treated.append(QStringList(6, QString()));
        else if (r < lastRow)
            v1.treated.append({u"1"_s, u"9"_s, u"5"_s, u"5"_s, u"9"_s, u"1"_s});
        else
            v1.treated.append({u"1"_s, u"9"_s, u"5"_s, u"5"_s, u"0"_s, u"0"_s});
    }
    v1.control = {{u""_s}};
    const QString file = path(u"full.zem"_s);
    writeBytes(file, v1.bytes());
    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    EXPECT_EQ(prompts->messages(),
              (QStringList{OlderVersionNotice(u"full.zem"_s),
                           u"Nil value can't be accepted as total number of individuals."_s}));
    EXPECT_EQ(grid1().rows(), 32765 + 2);
}

TEST_F(FileCommands, Version1FailureClearsTheSheet)
{
    V1 v1;
    v1.treated = {
        {u"5"_s, u""_s},
        {u""_s, u""_s}, {u""_s, u""_s}, {u""_s, u""_s}, {u""_s, u""_s},
        {u"3"_s, u"17"_s},
        {u"4"_s, u""_s}, // two values per entry and the second is missing
    };
    v1.control = {{u""_s}};
    const QString file = path(u"broken.zem"_s);
    writeBytes(file, v1.bytes());
    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    ASSERT_EQ(prompts->messages().size(), 2);
    EXPECT_EQ(prompts->messages().at(1), kOpenError + u"Type mismatch"_s);
    EXPECT_EQ(grid1().rows(), 2);
    EXPECT_EQ(main->windowTitle(), u"Zem Line"_s);
    EXPECT_EQ(main->OldVersionFile, 0);
    EXPECT_FALSE(child<QWidget>("Picture1")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("CheckCo")->isChecked());
}

// --- A whole round -----------------------------------------------------------------

TEST_F(FileCommands, NewLineTypedSavedAndReopenedIsTheSameLine)
{
    button("CommandNew")->click();
    ASSERT_TRUE(dlg->isVisible());
    dlgChild<QComboBox>("ComboDataType")->setCurrentIndex(1); // total and responded
    dlgChild<QComboBox>("ComboUnit1")->setEditText(u"ug"_s);
    dlgChild<QComboBox>("ComboUnit2")->setEditText(u"ml"_s);
    dlgChild<QPushButton>("Command1")->click();
    ASSERT_TRUE(main->isEnabled());
    EXPECT_EQ(main->windowTitle(), u"Zem Line, New file"_s);

    // Typed as a user types: dose, Enter, total, Enter, responded, Enter.
    const char* typed[][3] = {{"0", "50", "2"},   {"0.5", "50", "6"}, {"1", "50", "14"},
                              {"2", "50", "27"},  {"4", "50", "41"},  {"4", "48", "44"}};
    for (const auto& row : typed) {
        QLineEdit* dose = box("TextDose");
        dose->setFocus();
        dose->selectAll();
        QTest::keyClicks(dose, QString::fromLatin1(row[0]));
        QTest::keyClick(dose, Qt::Key_Return);
        QTest::keyClicks(box("Text1input"), QString::fromLatin1(row[1]));
        QTest::keyClick(box("Text1input"), Qt::Key_Return);
        QTest::keyClicks(box("Text2input"), QString::fromLatin1(row[2]));
        QTest::keyClick(box("Text2input"), Qt::Key_Return);
    }
    ASSERT_EQ(entries(grid1()).size(), 6);
    box("TextName")->setText(u"Cypermethrin: lab strain"_s);
    shared().infoSheet.TreatedTarget = u"Culex larvae"_s;
    shared().infoSheet.ExperimentDate = u"12 / 05 / 2004"_s;
    shared().infoSheet.MoreInformation = u"24 h exposure\nroom temperature"_s;
    box("TextDose")->clear();

    const QString file = path(u"Cypermethrin lab strain.zem"_s);
    prompts->push(Reply::file(file));
    button("CommandSave")->click();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().fileName, u"Cypermethrin lab strain"_s);
    ASSERT_TRUE(QFile::exists(file));

    const QStringList sheet = snapshot(grid1(), main->DefaultCellBackColor);
    const QStringList calc = snapshot(grid2(), main->DefaultCellBackColor);
    const InfoSheet info = shared().infoSheet;
    const LineOptions options = dlg->options();
    const bool calculable = child<QPushButton>("CommandCalc")->isEnabled();

    // Another line in between, then the saved one again.
    main->ClearDataSheet();
    dlgChild<QComboBox>("ComboDataType")->setCurrentIndex(2);
    prompts->clear();
    prompts->push(Reply::file(file));
    button("CommandOpen")->click();
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(snapshot(grid1(), main->DefaultCellBackColor), sheet);
    EXPECT_EQ(snapshot(grid2(), main->DefaultCellBackColor), calc);
    EXPECT_EQ(shared().infoSheet.TreatmentName, info.TreatmentName);
    EXPECT_EQ(shared().infoSheet.TreatedTarget, info.TreatedTarget);
    EXPECT_EQ(shared().infoSheet.ExperimentDate, info.ExperimentDate);
    EXPECT_EQ(shared().infoSheet.MoreInformation, info.MoreInformation);
    EXPECT_EQ(dlg->options(), options);
    EXPECT_EQ(child<QPushButton>("CommandCalc")->isEnabled(), calculable);
    EXPECT_EQ(box("TextName")->text(), u"Cypermethrin: lab strain"_s);
    EXPECT_EQ(main->windowTitle(), u"Zem Line, Cypermethrin lab strain.zem"_s);
    EXPECT_EQ(shared().lineLabels.FactorName, u"Con."_s);
    EXPECT_EQ(shared().lineLabels.FactorUnit, u"ug / ml"_s);
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_TRUE(child<QWidget>("Picture1")->isEnabled());
    EXPECT_TRUE(button("CommandInf_form")->isEnabled());
    EXPECT_TRUE(button("CommandChgangeOptions")->isEnabled());
    EXPECT_TRUE(button("CommandRelative")->isEnabled());
}

// A picture of the window after a saved line was opened (run under a real
// display with ZEM_SHOT_DIR set).
TEST_F(FileCommands, Screenshot)
{
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    newLine();
    accept(u"0"_s, u"2"_s, u"48"_s);
    accept(u"0"_s, u"1"_s, u"49"_s);
    accept(u"0.5"_s, u"6"_s, u"44"_s);
    accept(u"1"_s, u"14"_s, u"36"_s);
    accept(u"2"_s, u"27"_s, u"23"_s);
    accept(u"2"_s, u"25"_s, u"25"_s);
    accept(u"4"_s, u"41"_s, u"9"_s);
    accept(u"8"_s, u"47"_s, u"3"_s);
    box("TextDose")->clear();
    box("TextName")->setText(u"Cypermethrin lab strain"_s);
    const QString file = path(u"Cypermethrin lab strain.zem"_s);
    prompts->push(Reply::file(file));
    main->CommandSave_Click();
    main->ClearDataSheet();
    prompts->push(Reply::file(file));
    main->CommandOpen_Click();
    main->move(40, 40);
    main->show();
    main->raise();
    main->activateWindow();
    QTest::qWait(800);
    QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, shots + u"/main-opened.png"_s});
    // The same window drawn by itself, with the control replicate box of the
    // per-treatment layout shown beside the dose box.
    child<QCheckBox>("CheckCo")->show();
    main->grab().save(shots + u"/main-window.png"_s);
}

} // namespace

// --- Files that are no data files at all ---------------------------------------------

// Open and New meet what is no regular file, or far too large a one, with
// their own messages, and go on working.
TEST_F(FileCommands, HostileFilesAreRefusedAndTheProgramStaysUsable)
{
    savedLine(path(u"good.zem"_s));
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        QString reason;
    } cases[] = {
        {"a named pipe", [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         notRegularFileText()},
        {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, p)); },
         notRegularFileText()},
        {"a sparse file of 2 GB",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
         },
         u"The file is too large to be a Zem Line data file."_s},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString hostile = path(u"hostile%1.zem"_s.arg(++n));
        c.make(hostile);
        prompts->clear();
        prompts->push(Reply::file(hostile));
        main->CommandOpen_Click();
        EXPECT_EQ(prompts->messages(), QStringList{kOpenError + c.reason}) << c.what;
        EXPECT_EQ(grid1().rows(), 2) << c.what;

        // The same as the defaults file: New says the defaults cannot be
        // loaded and shows its dialog, which lays out a line.
        const QString defaults = path(u"zeDef"_s);
        QFile::remove(defaults);
        c.make(defaults);
        prompts->clear();
        main->CommandNew_Click();
        EXPECT_EQ(prompts->messages(),
                  QStringList{u"An error occurred when loading default\nplease check your option and reset your default"_s})
            << c.what;
        ASSERT_TRUE(dlg->isVisible()) << c.what;
        dlgChild<QPushButton>("Command1")->click();
        EXPECT_TRUE(child<QWidget>("Picture1")->isEnabled()) << c.what;
        QFile::remove(defaults);

        // A good file opens as before.
        prompts->clear();
        prompts->push(Reply::file(path(u"good.zem"_s)));
        main->CommandOpen_Click();
        EXPECT_TRUE(prompts->messages().isEmpty()) << c.what;
        EXPECT_EQ(entries(grid1()).size(), 3) << c.what;
    }
}
