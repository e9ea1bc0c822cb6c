// The Import button with the real main window and New Line dialog: the two
// phases through New, the import dialog, the text import and the worksheet
// import driven by its timer.

#include "linedata/exceloptions.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/linedatawindows.h"
#include "linedata/readerlimits.h"
#include "linedata/mainwindow.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <utility>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zem;
using namespace Qt::StringLiterals;
using test::Reply;

namespace {

const QString kFilter = u"Excel Files (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|Text Files (*.txt)|*.txt"_s;

QString workbookFixture(const char* name)
{
    return QDir(QStringLiteral(ZEM_TEST_DATA_DIR)).filePath(u"workbooks/"_s + QString::fromLatin1(name));
}

QString importFixture(const char* name)
{
    return QDir(QStringLiteral(ZEM_TEST_DATA_DIR)).filePath(u"imports/"_s + QString::fromLatin1(name));
}

FormExcelOptions* openExcelOptions()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<FormExcelOptions*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        ASSERT_TRUE(dir.isValid());
        setApplicationFolderForTesting(dir.path()); // no defaults file
        registerLineDataWindows();
        main = static_cast<MainWindow*>(window(u"main"_s));
        main->endProgram = [] {};
        options = FileOptions::instance();
    }
    void TearDown() override
    {
        if (FormExcelOptions* dialog = openExcelOptions())
            delete dialog;
        resetWindowRegistry();
    }

    template <typename T>
    T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Grid* grid1() { return child<Grid>(main, "Grid1"); }
    QLineEdit* box(const char* name) { return child<QLineEdit>(main, name); }
    QCheckBox* checkCo() { return child<QCheckBox>(main, "CheckCo"); }

    // The line's options as a reader writes them, applied without a dialog.
    void layOutLine(int dataType, bool perTreatment)
    {
        LineOptions o;
        o.InputDataType = dataType;
        if (perTreatment) {
            o.UnitsMode = 1;
            o.FactorType = u"Time"_s;
            o.Abbreviation = u"LT"_s;
            o.CustomUnit = u"h"_s;
            o.ControlEachTreatment = 1;
        } else {
            o.Unit1 = u"mg"_s;
            o.Unit2 = u"L"_s;
            o.FactorChoice = 2;
        }
        ASSERT_TRUE(options->setOptions(o));
        commandChannel(u"FileOptionsCommand"_s).send(u"1"_s);
        prompts->clear();
    }

    // A one-sheet .ods workbook ("Sheet1") holding the given table rows.
    QString writeOds(const QString& name, const QByteArray& rows)
    {
        const QString path = dir.filePath(name);
        const QByteArray content = R"(<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"><office:body><office:spreadsheet><table:table table:name="Sheet1">)"
            + rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
        const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(z, nullptr);
        if (!z)
            return path;
        for (const auto& [part, bytes] : {std::pair{"mimetype", &mimetype}, std::pair{"content.xml", &content}})
            EXPECT_GE(zip_file_add(z, part, zip_source_buffer(z, bytes->constData(), bytes->size(), 0), 0), 0);
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    QString writeText(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The second phase of the Import button with the file dialog answered.
    void importFile(const QString& path, int filterIndex = 2)
    {
        prompts->push(Reply::file(path, filterIndex));
        commandChannel(u"MainCommand"_s).send(u"4"_s);
    }

    // Chooses a workbook, answers the Excel options dialog and lets the
    // timer run the import to its end.
    void importWorkbook(const QString& path, const QString& sheet, bool headerRow)
    {
        importFile(path, 1);
        FormExcelOptions* dialog = openExcelOptions();
        ASSERT_NE(dialog, nullptr);
        child<QComboBox>(dialog, "Combo2")->setEditText(sheet);
        child<QCheckBox>(dialog, "Check1")->setChecked(headerRow);
        child<QPushButton>(dialog, "Command1")->click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000));
    }

    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < grid1()->rows() - 1; ++r)
            out << grid1()->textMatrix(r, col);
        return out;
    }

    test::PromptsScope prompts;
    QTemporaryDir dir;
    MainWindow* main = nullptr;
    FileOptions* options = nullptr;
};

// --- The Import button -------------------------------------------------------

TEST_F(ImportTest, ImportButtonRunsNewThenTheImportDialogAndTheTextImport)
{
    main->show();
    const QString path = writeText(u"line.txt"_s, "C,1,20,1\nT,1,20,3\nC,10,20,2\nT,10,20,12\n");

    // First phase: New, with the import waiting for the New Line dialog.
    child<QToolButton>(main, "CommandImport")->click();
    EXPECT_TRUE(shared().importState.ImportPending);
    ASSERT_TRUE(options->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(prompts->shown().empty());

    // The New Line dialog's OK resumes the import: the file dialog follows.
    child<QComboBox>(options, "ComboDataType")->setCurrentIndex(1);
    child<QComboBox>(options, "ComboUnit1")->setEditText(u"hour"_s); // "Time": a control for each dose
    prompts->push(Reply::file(path, 2));
    child<QPushButton>(options, "Command1")->click();

    ASSERT_EQ(prompts->shown().size(), 1u);
    const test::Shown& dialog = prompts->shown().front();
    EXPECT_EQ(dialog.kind, test::Shown::OpenFile);
    EXPECT_EQ(dialog.title, u"Import data from Text or Excel file"_s);
    EXPECT_EQ(dialog.filter, kFilter);
    EXPECT_EQ(dialog.fileName, QString());
    EXPECT_EQ(dialog.filterIndex, 0); // nothing chosen before

    EXPECT_FALSE(shared().importState.ImportPending);
    EXPECT_EQ(main->PendingAction, 0);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->ImportPath, path);
    EXPECT_EQ(main->ImportFilterIndex, 2);
    EXPECT_EQ(column(0), (QStringList{u"C"_s, u"T"_s, u"C"_s, u"T"_s}));
    EXPECT_EQ(column(1), (QStringList{u"1"_s, u"1"_s, u"10"_s, u"10"_s}));
    EXPECT_EQ(column(4), (QStringList{u"5.000"_s, u"15.000"_s, u"10.000"_s, u"60.000"_s}));
    EXPECT_EQ(main->windowTitle(), u"Zem Line, New file"_s);
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(child<QWidget>(main, "CommandSave")->isEnabled());
    EXPECT_TRUE(child<QWidget>(main, "CommandChgangeOptions")->isEnabled());
    EXPECT_TRUE(child<QWidget>(main, "CommandInf_form")->isEnabled());
    EXPECT_FALSE(checkCo()->isChecked());
    for (const char* name : {"TextDose", "Text1input", "Text2input"})
        EXPECT_EQ(box(name)->text(), QString()) << name;
    EXPECT_EQ(main->RowRejected, 0);

    // The next import preselects the file type chosen last.
    prompts->clear();
    prompts->push(Reply::cancel());
    commandChannel(u"MainCommand"_s).send(u"4"_s);
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown().front().filterIndex, 2);
}

TEST_F(ImportTest, CancelInTheNewLineDialogAbandonsTheImport)
{
    main->show();
    child<QToolButton>(main, "CommandImport")->click();
    ASSERT_TRUE(options->isVisible());
    child<QPushButton>(options, "Command2")->click();
    EXPECT_FALSE(shared().importState.ImportPending);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(prompts->shown().empty()); // no import dialog

    // A later New Line OK does not import anything.
    main->CommandNew_Click();
    child<QPushButton>(options, "Command1")->click();
    EXPECT_TRUE(prompts->shown().empty() || prompts->shown().back().kind != test::Shown::OpenFile);
}

TEST_F(ImportTest, ImportDialogCancelAndTheFileTypeRules)
{
    layOutLine(1, false);

    // Cancel leaves the new, empty line.
    prompts->push(Reply::cancel());
    commandChannel(u"MainCommand"_s).send(u"4"_s);
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_EQ(main->PendingAction, 0);
    EXPECT_TRUE(prompts->messages().isEmpty());

    // Only the exact end of the name decides.
    const QByteArray content = "1,20,5\n10,20,15\n";
    const QString upper = writeText(u"upper.TXT"_s, content);
    const QString csv = writeText(u"line.csv"_s, content);
    for (const QString& path : {upper, csv}) {
        prompts->clear();
        importFile(path);
        EXPECT_EQ(prompts->messages(), QStringList{u"Can not open this type of files"_s}) << path.toStdString();
        EXPECT_EQ(grid1()->rows(), 2) << path.toStdString();
    }

    // A text file chosen under the workbook filter is still imported as text.
    prompts->clear();
    importFile(writeText(u"line.txt"_s, content), 1);
    EXPECT_EQ(openExcelOptions(), nullptr);
    EXPECT_EQ(column(1), (QStringList{u"1"_s, u"10"_s}));
    EXPECT_EQ(main->ImportFilterIndex, 1);
}

// --- Text import ---------------------------------------------------------------

TEST_F(ImportTest, TextImportOfEachDataTypeAndControlMode)
{
    struct Case {
        int dataType;
        bool perTreatment;
        QByteArray content;
        QStringList markers;
        QStringList doses;
        int responseColumn;
        QStringList responses;
    };
    const std::vector<Case> cases = {
        {0, false, "0,1,19\n1,5,15\n10,15,5\n", {u"C"_s, u"T"_s, u"T"_s}, {u"0"_s, u"1"_s, u"10"_s}, 5,
         {u"5.000"_s, u"25.000"_s, u"75.000"_s}},
        {1, false, "10,20,15\r\n1,20,5\r\n", {u"T"_s, u"T"_s}, {u"1"_s, u"10"_s}, 4, {u"25.000"_s, u"75.000"_s}},
        {2, false, "1,25\n10 75\n100,100", {u"T"_s, u"T"_s, u"T"_s}, {u"1"_s, u"10"_s, u"100"_s}, 2,
         {u"25.000"_s, u"75.000"_s, u"100.000"_s}},
        {0, true, "C,1,1,19\nT,1,5,15\nx,10,15,5\nc,10,2,18\n", {u"C"_s, u"T"_s, u"C"_s, u"T"_s},
         {u"1"_s, u"1"_s, u"10"_s, u"10"_s}, 5, {u"5.000"_s, u"25.000"_s, u"10.000"_s, u"75.000"_s}},
        {1, true, "T,1,20,3\nC,1,20,1\nt,10,20,12\nC,10,20,2\n", {u"C"_s, u"T"_s, u"C"_s, u"T"_s},
         {u"1"_s, u"1"_s, u"10"_s, u"10"_s}, 4, {u"5.000"_s, u"15.000"_s, u"10.000"_s, u"60.000"_s}},
        {2, true, "\"C\",1,5\n\"T\",1,25\n", {u"C"_s, u"T"_s}, {u"1"_s, u"1"_s}, 2, {u"5.000"_s, u"25.000"_s}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString label = QString::number(c.dataType) + (c.perTreatment ? u" per treatment"_s : u" common"_s);
        layOutLine(c.dataType, c.perTreatment);
        ASSERT_EQ(checkCo()->isHidden(), !c.perTreatment) << label.toStdString();
        box("Text2input")->setText(u"7"_s); // hidden for "Response percentage": left alone
        importFile(writeText(u"case"_s + QString::number(++n) + u".txt"_s, c.content));
        EXPECT_EQ(column(0), c.markers) << label.toStdString();
        EXPECT_EQ(column(1), c.doses) << label.toStdString();
        EXPECT_EQ(column(c.responseColumn), c.responses) << label.toStdString();
        EXPECT_TRUE(prompts->messages().isEmpty()) << label.toStdString() << prompts->lastMessage().toStdString();
        EXPECT_FALSE(checkCo()->isChecked()) << label.toStdString();
        EXPECT_EQ(box("TextDose")->text(), QString()) << label.toStdString();
        EXPECT_EQ(box("Text1input")->text(), QString()) << label.toStdString();
        EXPECT_EQ(box("Text2input")->text(), c.dataType == 2 ? u"7"_s : QString()) << label.toStdString();
        // The calculation sheet is rebuilt: one row per dose and the input row.
        EXPECT_GE(child<Grid>(main, "Grid2")->rows(), 2) << label.toStdString();
        EXPECT_EQ(child<QWidget>(main, "CommandCalc")->isEnabled(), c.dataType == 2 && !c.perTreatment) << label.toStdString();
    }
}

// Each imported entry goes to its place in dose order at once: equal doses
// keep their order of arrival with the controls first, the fixed columns
// of every row keep their look, and a sheet opened out of order is put in
// order by its next entry.
TEST_F(ImportTest, EntriesTakeTheirPlaceInDoseOrder)
{
    struct Record {
        QString marker;
        double dose;
        int responded;
    };
    std::vector<Record> records;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> dose(0, 6), responded(0, 20), control(0, 3);
    QByteArray content;
    for (int i = 0; i < 60; ++i) {
        const Record r{control(rng) == 0 ? u"C"_s : u"T"_s, dose(rng) * 2.5 + 0.5, responded(rng)};
        records.push_back(r);
        content += QStringLiteral("%1,%2,20,%3\n").arg(r.marker).arg(r.dose).arg(r.responded).toLatin1();
    }
    // Expected: ascending dose, the controls before the treated at a dose,
    // and otherwise the file's order.
    auto byDoseControlsFirst = [](const Record& a, const Record& b) {
        if (a.dose != b.dose)
            return a.dose < b.dose;
        return a.marker == u"C"_s && b.marker == u"T"_s;
    };
    std::vector<Record> expected = records;
    std::stable_sort(expected.begin(), expected.end(), byDoseControlsFirst);
    QStringList markers, doses, responses;
    for (const Record& r : expected) {
        markers << r.marker;
        doses << QString::number(r.dose);
        responses << QString::number(r.responded);
    }

    layOutLine(1, true);
    importFile(writeText(u"mixed.txt"_s, content));
    EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    EXPECT_EQ(column(0), markers);
    EXPECT_EQ(column(1), doses);
    EXPECT_EQ(column(3), responses);

    // Entries one at a time after it (each put in place on its own).
    for (const Record& r : {Record{u"T"_s, 3.0, 7}, Record{u"C"_s, 3.0, 1}, Record{u"T"_s, 0.5, 9},
                            Record{u"T"_s, 15.5, 19}, Record{u"T"_s, 3.0, 8}}) {
        records.push_back(r);
        checkCo()->setChecked(r.marker == u"C"_s);
        box("TextDose")->setText(QString::number(r.dose));
        box("Text1input")->setText(u"20"_s);
        box("Text2input")->setText(QString::number(r.responded));
        commandChannel(u"MainCommand"_s).send(u"8"_s);
    }
    checkCo()->setChecked(false);
    expected = records;
    std::stable_sort(expected.begin(), expected.end(), byDoseControlsFirst);
    markers.clear();
    doses.clear();
    responses.clear();
    for (const Record& r : expected) {
        markers << r.marker;
        doses << QString::number(r.dose);
        responses << QString::number(r.responded);
    }
    EXPECT_EQ(column(0), markers);
    EXPECT_EQ(column(1), doses);
    EXPECT_EQ(column(3), responses);
    for (int r = 1; r < grid1()->rows(); ++r)
        for (int c = 0; c < 2; ++c) {
            ASSERT_NE(grid1()->item(r, c), nullptr) << r;
            EXPECT_EQ(grid1()->item(r, c)->flags(), Qt::ItemIsEnabled) << r << " " << c;
        }

    // A sheet that came out of order from a file: the next entry sorts it.
    const int last = grid1()->cols() - 1;
    const QString firstKey = grid1()->textMatrix(1, last);
    for (int c = 0; c <= last; ++c) {
        const QString a = grid1()->textMatrix(1, c);
        grid1()->setTextMatrix(1, c, grid1()->textMatrix(grid1()->rows() - 2, c));
        grid1()->setTextMatrix(grid1()->rows() - 2, c, a);
    }
    const QString path = dir.filePath(u"unordered.zem"_s);
    const LineOptions o = options->options();
    ASSERT_FALSE(WriteLineDataFile(path, o, *grid1(), InfoSheet()).has_value());
    QString error;
    ASSERT_TRUE(main->ReadLineDataFile(path, u"unordered"_s, &error)) << error.toStdString();
    EXPECT_EQ(grid1()->textMatrix(grid1()->rows() - 2, last), firstKey);
    box("TextDose")->setText(u"100"_s);
    box("Text1input")->setText(u"20"_s);
    box("Text2input")->setText(u"20"_s);
    commandChannel(u"MainCommand"_s).send(u"8"_s);
    doses.append(u"100"_s);
    EXPECT_EQ(column(1), doses);
}

TEST_F(ImportTest, TextImportStopsAtAnUnreadableRecordOrARefusedOne)
{
    struct Case {
        const char* name;
        QByteArray content;
        QStringList doses;
        QStringList messages;
    };
    const QString illogic = u"Illogic data, Responded can't be greater than total"_s;
    const std::vector<Case> cases = {
        {"empty", "", {}, {}},
        {"last value missing", "1,20,5\n10,20,15\n100,20\n", {u"1"_s, u"10"_s},
         {u"Zem Line stopped importing at record 3: it could not be read."_s}},
        {"unreadable field", "1,20,5\nx,20,15\n10,20,15\n", {u"1"_s},
         {u"Zem Line stopped importing at record 2: it could not be read."_s}},
        // The refusal ends the import; the unreadable record after it is never reached.
        {"third refused", "1,20,5\n2,20,6\n3,20,25\n4,20,1\n5,x\n", {u"1"_s, u"2"_s}, {illogic}},
    };
    for (const Case& c : cases) {
        layOutLine(1, false);
        importFile(writeText(QString::fromLatin1(c.name) + u".txt"_s, c.content));
        EXPECT_EQ(column(1), c.doses) << c.name;
        EXPECT_EQ(prompts->messages(), c.messages) << c.name;
        EXPECT_EQ(main->RowRejected, 0) << c.name;
        EXPECT_EQ(box("TextDose")->text(), QString()) << c.name;
        EXPECT_EQ(box("Text1input")->text(), QString()) << c.name;
        EXPECT_EQ(grid1()->rows(), c.doses.size() + 2) << c.name;
    }
}

TEST_F(ImportTest, MissingTextFileShowsTheErrorAndImportsNothing)
{
    layOutLine(1, false);
    importFile(dir.filePath(u"nothere.txt"_s));
    EXPECT_EQ(prompts->messages(), QStringList{u"File not found"_s});
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_FALSE(shared().DataChanged);
}

// Files the text reader refuses before reading a byte, chosen through the
// Import button: one larger than a line file can be (a sparse file), a
// folder, a named pipe with no writer (opening it must not wait for one) and
// a link to a device that never ends. Each shows the reader's refusal and
// leaves the new, empty line.
TEST_F(ImportTest, RefusedFilesShowTheReadersReasonThroughTheImportButton)
{
    const QString notRegular = u"This is not a regular file (a folder, a device or a pipe): it is not read."_s;
    const QString big = dir.filePath(u"big.txt"_s);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("5,20,3\n");
        ASSERT_TRUE(f.resize(64 * 1024 * 1024 + 1)); // a hole: no disk space taken
    }
    const QString folder = dir.filePath(u"folder.txt"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath(u"pipe.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath(u"zero.txt"_s);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, zero));

    const struct {
        QString path;
        QString message;
    } cases[] = {
        {big, u"The file is too large to be imported."_s},
        {folder, notRegular},
        {pipe, notRegular},
        {zero, notRegular},
    };
    main->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Were the open to wait for a writer, one comes after a while: the
        // import then goes on, and the test fails instead of hanging.
        std::atomic<bool> importDone{false};
        std::atomic<bool> writerNeeded{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !importDone; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (!importDone && c.path == pipe) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    writerNeeded = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        prompts->clear();
        QTest::mouseClick(child<QToolButton>(main, "CommandImport"), Qt::LeftButton);
        ASSERT_TRUE(options->isVisible());
        child<QComboBox>(options, "ComboUnit1")->setEditText(u"mg"_s);
        prompts->push(Reply::file(c.path, 2));
        QTest::mouseClick(child<QPushButton>(options, "Command1"), Qt::LeftButton);
        importDone = true;
        watchdog.join();

        EXPECT_FALSE(writerNeeded);
        ASSERT_EQ(prompts->shown().size(), 2u);
        EXPECT_EQ(prompts->shown().front().kind, test::Shown::OpenFile);
        EXPECT_EQ(prompts->messages(), QStringList{c.message});
        EXPECT_EQ(main->ImportPath, c.path);
        EXPECT_EQ(grid1()->rows(), 2); // the new line, empty
        EXPECT_EQ(main->windowTitle(), u"Zem Line, New file"_s);
        EXPECT_FALSE(shared().DataChanged);
        EXPECT_TRUE(main->isEnabled());
    }
}

// --- The most entries a line holds ------------------------------------------------

// Both imports stop where a line is full (the most a data file stores) with
// the message naming the limit; the entries before stay.
TEST_F(ImportTest, ImportsStopAtTheMostEntriesALineHolds)
{
    const int limit = 32765;
    layOutLine(1, false);
    importFile(writeText(u"many.txt"_s, QByteArray("5,20,3\n").repeated(limit + 10)));
    EXPECT_EQ(prompts->messages(), QStringList{entryLimitMessage()});
    EXPECT_TRUE(entryLimitMessage().contains(u"32,765"_s));
    EXPECT_EQ(grid1()->rows(), limit + 2);
    EXPECT_EQ(grid1()->textMatrix(limit, 1), u"5"_s);
    EXPECT_EQ(grid1()->textMatrix(limit, 4), u"15.000"_s);

    // The worksheet: a few hundred bytes repeating one row a million times,
    // read into a line one entry short of full (a worksheet import of the
    // whole line takes one tick per row).
    const QString bomb = writeOds(
        u"bomb.ods"_s,
        R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell office:value-type="float" office:value="7"/><table:table-cell office:value-type="float" office:value="20"/><table:table-cell office:value-type="float" office:value="3"/></table:table-row>)");
    ASSERT_LT(QFileInfo(bomb).size(), 1000);
    layOutLine(1, false);
    importFile(writeText(u"almost.txt"_s, QByteArray("5,20,3\n").repeated(limit - 1)));
    ASSERT_EQ(grid1()->rows(), limit + 1);
    prompts->clear();
    main->ImportPath = bomb;
    shared().importState.ExcelSheetName = u"Sheet1"_s;
    shared().importState.ExcelHeaderRow = 0;
    commandChannel(u"MainCommand"_s).send(u"3"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000));
    EXPECT_EQ(prompts->messages(), QStringList{entryLimitMessage()});
    EXPECT_EQ(grid1()->rows(), limit + 2);
    EXPECT_EQ(grid1()->textMatrix(limit, 1), u"7"_s); // the first worksheet row, the last entry
    EXPECT_EQ(main->ExcelRow, 2);
    EXPECT_FALSE(grid1()->isHidden());
}

// --- Worksheet import ------------------------------------------------------------

TEST_F(ImportTest, WorkbookImportInEachFormat)
{
    for (const char* name : {"sample.xlsx", "sample.ods", "sample.xls"}) {
        layOutLine(1, false);
        importFile(workbookFixture(name), 1);
        FormExcelOptions* dialog = openExcelOptions();
        ASSERT_NE(dialog, nullptr) << name;
        EXPECT_FALSE(main->isEnabled()) << name;
        EXPECT_EQ(child<QLabel>(dialog, "Label2")->text(),
                  u"Target file must contains 3 columns, i.e.\nCon., Total and Responded"_s);
        child<QCheckBox>(dialog, "Check1")->setChecked(true);
        // After each tick: whether the sheet is hidden and the timer runs.
        auto* timer = main->findChild<QTimer*>(u"Timer1"_s);
        QList<std::pair<bool, bool>> afterTicks;
        const QMetaObject::Connection watch = QObject::connect(timer, &QTimer::timeout, main, [&] {
            afterTicks.append({grid1()->isHidden(), timer->isActive()});
        });
        child<QPushButton>(dialog, "Command1")->click();
        EXPECT_EQ(shared().importState.ExcelSheetName, u"Sheet1"_s);
        EXPECT_TRUE(shared().importState.ExcelHeaderRow);
        EXPECT_TRUE(main->isEnabled()) << name;
        EXPECT_TRUE(main->excelImportRunning()) << name;
        EXPECT_TRUE(grid1()->isHidden()) << name; // hidden while the rows come in
        ASSERT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000)) << name;
        QObject::disconnect(watch);
        // Rows 2 and 3 were read with the sheet hidden and the timer keeping
        // its beat; the tick at row 4 ended the import.
        EXPECT_EQ(afterTicks, (QList<std::pair<bool, bool>>{{true, true}, {true, true}, {false, false}})) << name;

        // Rows 2 and 3 (a responded count "12" with a line break) come in;
        // row 4 has an empty cell among filled ones.
        EXPECT_EQ(column(1), (QStringList{u"1"_s, u"2.5"_s})) << name;
        EXPECT_EQ(column(2), (QStringList{u"20"_s, u"20"_s})) << name;
        EXPECT_EQ(column(3), (QStringList{u"3"_s, u"12"_s})) << name;
        EXPECT_EQ(prompts->messages(),
                  QStringList{u"Zem Line can't continue importing data\nthere is an empty cell in row no. 4"_s})
            << name;
        EXPECT_EQ(main->ExcelRow, 4) << name;
        EXPECT_FALSE(grid1()->isHidden()) << name;
        EXPECT_FALSE(main->findChild<QTimer*>(u"Timer1"_s)->isActive()) << name;
        EXPECT_FALSE(checkCo()->isChecked()) << name;
        EXPECT_TRUE(child<QWidget>(main, "CommandChgangeOptions")->isEnabled()) << name;
        EXPECT_TRUE(shared().DataChanged) << name;
        EXPECT_EQ(box("TextDose")->text(), QString()) << name;
    }
}

// A long worksheet in no order of doses: while it runs, its rows are put in
// order and the calculation sheet rebuilt only now and then; when it ends,
// the data sheet holds every row in dose order (rows of one dose in their
// worksheet order) and the calculation sheet pools them all.
TEST_F(ImportTest, ALongWorksheetInNoOrderEndsSortedWithEveryRowPooled)
{
    struct Row {
        int dose;
        int total;
        int responded;
    };
    std::vector<Row> rows;
    std::mt19937 rng(16);
    const int doses[] = {0, 1, 2, 4, 8, 16};
    for (int i = 0; i < 150; ++i) {
        const int dose = doses[rng() % 6];
        rows.push_back({dose, 20, static_cast<int>(1 + (dose + i) % 18)});
    }
    QByteArray table;
    for (const Row& r : rows)
        table += QStringLiteral("<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"%1\"/>"
                                "<table:table-cell office:value-type=\"float\" office:value=\"%2\"/>"
                                "<table:table-cell office:value-type=\"float\" office:value=\"%3\"/>"
                                "</table:table-row>")
                     .arg(r.dose).arg(r.total).arg(r.responded).toUtf8();
    const QString book = writeOds(u"shuffled.ods"_s, table);

    layOutLine(1, false);
    importWorkbook(book, u"Sheet1"_s, false);
    EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();

    std::vector<Row> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) { return a.dose < b.dose; });
    QStringList expectedDoses, expectedResponses;
    for (const Row& r : sorted) {
        expectedDoses << QString::number(r.dose);
        expectedResponses << QString::number(100.0 * r.responded / r.total, 'f', 3);
    }
    EXPECT_EQ(column(1), expectedDoses);
    EXPECT_EQ(column(4), expectedResponses);

    // One calculation row per dose, the control first: the summed totals
    // and the pooled response (responded over total).
    Grid* calc = child<Grid>(main, "Grid2");
    ASSERT_EQ(calc->rows(), 7);
    for (int k = 0; k < 6; ++k) {
        int total = 0, responded = 0;
        for (const Row& r : rows)
            if (r.dose == doses[k]) {
                total += r.total;
                responded += r.responded;
            }
        EXPECT_EQ(calc->textMatrix(k + 1, 0), QString::number(doses[k]));
        EXPECT_EQ(calc->textMatrix(k + 1, 1), QString::number(total)) << doses[k];
        EXPECT_EQ(calc->textMatrix(k + 1, 2), QString::number(100.0 * responded / total, 'f', 3)) << doses[k];
    }
    EXPECT_FALSE(grid1()->isHidden());
}

TEST_F(ImportTest, WorkbookImportEndsAndErrors)
{
    const QString sample = workbookFixture("sample.xlsx");

    // Without the header box the header row is read: a cell that is no
    // number is an error, and the line is emptied.
    layOutLine(1, false);
    importWorkbook(sample, u"Sheet1"_s, false);
    EXPECT_EQ(prompts->messages(), QStringList{u"An error occurred when opening this file.\nType mismatch\n13"_s});
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_EQ(main->windowTitle(), u"Zem Line"_s);
    EXPECT_FALSE(grid1()->isHidden());
    EXPECT_FALSE(shared().DataChanged);

    // A sheet that does not exist ends the first tick with the error.
    layOutLine(1, false);
    importWorkbook(sample, u"Sheet9"_s, true);
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_TRUE(prompts->lastMessage().startsWith(u"An error occurred when opening this file.\n"_s));
    EXPECT_TRUE(prompts->lastMessage().endsWith(u"\n9"_s)) << prompts->lastMessage().toStdString();
    EXPECT_EQ(grid1()->rows(), 2);

    // A first row with no filled cell ends the import quietly.
    layOutLine(2, false);
    importWorkbook(sample, u"Data 2"_s, false);
    EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_EQ(main->ExcelRow, 1);
    EXPECT_FALSE(grid1()->isHidden());
}

TEST_F(ImportTest, WorkbookImportWithAControlForEachDose)
{
    const QString book = importFixture("control_rows.xlsx");

    // Markers "C" and "c" give control rows; an empty marker among filled
    // cells is an empty cell.
    layOutLine(1, true);
    importWorkbook(book, u"Sheet1"_s, true);
    EXPECT_EQ(column(0), (QStringList{u"C"_s, u"T"_s, u"C"_s, u"T"_s}));
    EXPECT_EQ(column(1), (QStringList{u"1"_s, u"1"_s, u"10"_s, u"10"_s}));
    EXPECT_EQ(column(4), (QStringList{u"5.000"_s, u"15.000"_s, u"10.000"_s, u"60.000"_s}));
    EXPECT_EQ(prompts->messages(),
              QStringList{u"Zem Line can't continue importing data\nthere is an empty cell in row no. 6"_s});
    EXPECT_FALSE(checkCo()->isChecked());

    // A refused row ends the import after the validation's message; the
    // row counter has passed it.
    layOutLine(1, true);
    importWorkbook(book, u"Refused"_s, false);
    EXPECT_EQ(column(1), QStringList{u"1"_s});
    EXPECT_EQ(prompts->messages(), QStringList{u"Illogic data, Responded can't be greater than total"_s});
    EXPECT_EQ(main->ExcelRow, 3);
    EXPECT_EQ(main->RowRejected, 0);
    EXPECT_FALSE(grid1()->isHidden());
    EXPECT_FALSE(checkCo()->isChecked());

    // The data ends at an empty row: no message, the last row a control one,
    // the "C" box unticked at the end.
    layOutLine(1, true);
    importWorkbook(book, u"Ends"_s, false);
    EXPECT_EQ(column(0), (QStringList{u"C"_s, u"T"_s}));
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_FALSE(checkCo()->isChecked());
    EXPECT_EQ(main->ExcelRow, 3);
}

// A message box shown by a tick never lets another tick in: the timer is
// stopped while it is open.
class TimerWatchingPrompts final : public Prompts {
public:
    explicit TimerWatchingPrompts(QTimer* timer, QString path)
        : m_timer(timer)
        , m_path(std::move(path))
    {
    }
    Answer message(QWidget*, const QString& text, Buttons, Icon, const QString&) override
    {
        texts << text;
        timerActive << m_timer->isActive();
        QTest::qWait(50); // as long as five ticks
        return Answer::Ok;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    bool openFile(QWidget*, FileDialogRequest& request) override
    {
        request.fileName = m_path;
        return true;
    }
    bool saveFile(QWidget*, FileDialogRequest&) override { return false; }
    std::optional<QColor> color(QWidget*, const QColor&) override { return std::nullopt; }

    QStringList texts;
    QList<bool> timerActive;

private:
    QTimer* m_timer;
    QString m_path;
};

TEST_F(ImportTest, NoTickRunsWhileATickShowsAMessage)
{
    layOutLine(1, true);
    auto watching = std::make_unique<TimerWatchingPrompts>(main->findChild<QTimer*>(u"Timer1"_s),
                                                           importFixture("control_rows.xlsx"));
    TimerWatchingPrompts* watch = watching.get();
    std::unique_ptr<Prompts> previous = installPrompts(std::move(watching));
    commandChannel(u"MainCommand"_s).send(u"4"_s);
    FormExcelOptions* dialog = openExcelOptions();
    ASSERT_NE(dialog, nullptr);
    child<QComboBox>(dialog, "Combo2")->setEditText(u"Refused"_s);
    child<QPushButton>(dialog, "Command1")->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000));
    // The watcher comes back from the prompts layer and is kept for the checks.
    const std::unique_ptr<Prompts> watched = installPrompts(std::move(previous));
    ASSERT_EQ(watched.get(), watch);

    ASSERT_EQ(watch->texts.size(), 1);
    EXPECT_EQ(watch->timerActive, QList<bool>{false});
    EXPECT_EQ(column(1), QStringList{u"1"_s}); // no row read while the message was open
}

TEST_F(ImportTest, ClearingTheLineStopsARunningWorkbookImport)
{
    layOutLine(1, false);
    importFile(workbookFixture("sample.xlsx"), 1);
    FormExcelOptions* dialog = openExcelOptions();
    ASSERT_NE(dialog, nullptr);
    child<QCheckBox>(dialog, "Check1")->setChecked(true);
    child<QPushButton>(dialog, "Command1")->click();
    ASSERT_TRUE(main->excelImportRunning());
    commandChannel(u"MainCommand"_s).send(u"1"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000));
    EXPECT_EQ(grid1()->rows(), 2);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_FALSE(grid1()->isHidden());
}

// --- The Excel options dialog ----------------------------------------------------

TEST_F(ImportTest, ExcelOptionsDialog)
{
    layOutLine(2, false);
    importFile(workbookFixture("sample.ods"), 1);
    FormExcelOptions* dialog = openExcelOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Excel options"_s);
    EXPECT_FALSE(main->isEnabled());
    auto* combo = child<QComboBox>(dialog, "Combo2");
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), u"Sheet1"_s);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), u"Sheet3"_s);
    EXPECT_EQ(combo->toolTip(), u"Select or type the name of the sheet that contains the data"_s);
    auto* header = child<QCheckBox>(dialog, "Check1");
    EXPECT_EQ(header->text(), u"First row contains header"_s);
    EXPECT_FALSE(header->isChecked());
    EXPECT_EQ(header->toolTip(), u"Ignore first row when it contains headers"_s);
    EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), u"Use sheet:"_s);
    EXPECT_EQ(child<QLabel>(dialog, "Label2")->text(),
              u"Target file must contains 2 columns, i.e.\nCon., Response percentage"_s);

    // An empty name is refused and the dialog stays.
    combo->setEditText(QString());
    child<QPushButton>(dialog, "Command1")->click();
    EXPECT_EQ(prompts->messages(), QStringList{u"Please select or type sheet name."_s});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main->excelImportRunning());

    // Cancel imports nothing and gives the main window back.
    child<QPushButton>(dialog, "Command2")->click();
    EXPECT_EQ(openExcelOptions(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->excelImportRunning());
    EXPECT_EQ(grid1()->rows(), 2);

    // A fresh dialog every time: "Sheet1" and the box unticked again; the
    // close box gives the main window back too.
    importFile(workbookFixture("sample.ods"), 1);
    dialog = openExcelOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(child<QComboBox>(dialog, "Combo2")->currentText(), u"Sheet1"_s);
    EXPECT_FALSE(child<QCheckBox>(dialog, "Check1")->isChecked());
    dialog->close();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->excelImportRunning());
}

TEST(ImportColumnsHint, CountsTheColumnsOfTheDataType)
{
    EXPECT_EQ(importColumnsHint(0, u"Dose"_s, u"Responded and Non responded"_s),
              u"Target file must contains 3 columns, i.e.\nDose, Responded and Non responded"_s);
    EXPECT_EQ(importColumnsHint(2, u"Time"_s, u"Response percentage"_s),
              u"Target file must contains 2 columns, i.e.\nTime, Response percentage"_s);
    // A control for each dose puts the T/C mark in a column of its own.
    EXPECT_EQ(importColumnsHint(1, u"Time"_s, u"Total and Responded"_s, true),
              u"Target file must contains 4 columns, i.e.\nT/C mark, Time, Total and Responded"_s);
}

} // namespace

namespace {

// Pictures of the dialogs and of the main window after a workbook import,
// taken under a real X server: ZEM_SHOT_DIR=... xvfb-run test_linedata_ui
TEST_F(ImportTest, Screenshots)
{
    const QString shots = qEnvironmentVariable("ZEM_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "ZEM_SHOT_DIR not set";
    const auto shoot = [&shots](const char* name) {
        QTest::qWait(600);
        QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, shots + u"/"_s + QString::fromLatin1(name)});
    };
    main->show();
    main->move(20, 20);
    layOutLine(1, true);
    importFile(importFixture("control_rows.xlsx"), 1);
    FormExcelOptions* dialog = openExcelOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->move(300, 250);
    shoot("exceloptions.png");
    child<QCheckBox>(dialog, "Check1")->setChecked(true);
    child<QPushButton>(dialog, "Command1")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 10000));
    shoot("main-after-workbook-import.png");

    child<QToolButton>(main, "CommandChgangeOptions")->click();
    QWidget* change = existingWindow(u"ChangeOptions"_s);
    ASSERT_NE(change, nullptr);
    change->move(300, 250);
    shoot("changeoptions.png");
    change->close();
}

} // namespace
