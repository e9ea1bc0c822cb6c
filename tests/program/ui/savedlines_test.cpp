// The line and its files, driven through the real windows: every line the
// Save button writes, the Open button reads back as the same line, whatever
// state the line is in; and a tool window that writes into the line (the
// information sheet, Change options) never writes into a line that a failed
// import has emptied under it.

#include "program_support.h"

#include "linedata/fileoptions.h"
#include "linedata/mainwindow.h"
#include "platform/grid.h"
#include "shared/records.h"
#include "support/qtprint.h"
#include "support/userinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace zem;
using namespace zem::test;
using namespace Qt::StringLiterals;

namespace {

QString workbookFixture(const char* name)
{
    return QStringLiteral(ZEM_TEST_DATA_DIR "/workbooks/") + QString::fromLatin1(name);
}

const QString kImportFailed = u"An error occurred when opening this file.\nType mismatch\n13"_s;

// The options that make the line: the input data type, alpha, the
// weighting, and the fields of the tab in effect. (A New Line OK resets the
// fields of the other tab, so they are no part of the line.)
QStringList optionsInEffect(const LineOptions& o)
{
    QStringList s{u"type %1"_s.arg(o.InputDataType), u"tab %1"_s.arg(o.UnitsMode), u"alpha "_s + o.Alpha,
                  u"weighting %1"_s.arg(o.ReplicatesWeighting), u"last state %1"_s.arg(o.AlwaysUseLastState)};
    if (o.UnitsMode == 0)
        s << u"unit "_s + o.Unit1 << u"per "_s + o.Unit2 << u"factor %1"_s.arg(o.FactorChoice);
    else
        s << u"factor "_s + o.FactorType << u"abbreviation "_s + o.Abbreviation << u"unit "_s + o.CustomUnit
          << u"control each %1"_s.arg(o.ControlEachTreatment);
    return s;
}

// Every cell with its text, its text colour and (with `backs`) its back
// colour; a cell that shows the normal colour reads "plain" whether the
// colour was set or not.
QStringList cellsOf(const Grid& g, const QString& name, const QColor& plain, bool backs)
{
    QStringList cells;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) {
            const QColor back = g.cellBackColor(r, c);
            const QColor fore = g.cellForeColor(r, c);
            cells << u"%1 %2,%3: %4 | %5 | %6"_s.arg(name).arg(r).arg(c).arg(
                g.textMatrix(r, c), fore.isValid() ? fore.name() : u"plain"_s,
                !backs || !back.isValid() || back == plain ? u"plain"_s : back.name());
        }
    return cells;
}

// The line as the main window holds and shows it.
QStringList lineOf(MainWindow* main)
{
    const SharedState& s = shared();
    QStringList line{u"caption "_s + main->windowTitle()};
    // The calculation sheet of a line without entries is shaded as its
    // control row once it has been built (an opened line), and plain before
    // (a new line): that look is no part of the line.
    const Grid* sheet = child<Grid>(main, "Grid1");
    line << cellsOf(*sheet, u"data"_s, main->DefaultCellBackColor, true)
         << cellsOf(*child<Grid>(main, "Grid2"), u"calc"_s, main->DefaultCellBackColor, sheet->rows() > 2);
    line << u"labels "_s + s.lineLabels.FactorName + u" / "_s + s.lineLabels.FactorUnit + u" / "_s
            + s.lineLabels.LineAbbreviation;
    line << u"control per dose %1"_s.arg(s.dataSheetLayout.ControlPerTreatmentMode)
         << u"response column %1"_s.arg(s.dataSheetLayout.ResponseColumn);
    const LineOptions options = FileOptions::instance()->options();
    if (options.InputDataType != 2)
        line << u"total column %1"_s.arg(s.dataSheetLayout.TotalColumn);
    line << optionsInEffect(options);
    line << u"info "_s + s.infoSheet.TreatmentName << s.infoSheet.TreatedTarget << s.infoSheet.ExperimentDate
         << s.infoSheet.MoreInformation;
    line << u"name box "_s + child<QLineEdit>(main, "TextName")->text();
    line << u"C box shown %1"_s.arg(child<QCheckBox>(main, "CheckCo")->isVisibleTo(main))
         << u"second box shown %1"_s.arg(child<QLineEdit>(main, "Text2input")->isVisibleTo(main));
    for (const char* name : {"CommandSave", "CommandInf_form", "CommandChgangeOptions"})
        line << QString::fromLatin1(name) + u" enabled %1"_s.arg(child<QWidget>(main, name)->isEnabled());
    line << u"Calculate enabled %1"_s.arg(child<QPushButton>(main, "CommandCalc")->isEnabled());
    return line;
}

// The first place where two views of a line differ ("" when they agree).
std::string firstDifference(const QStringList& saved, const QStringList& opened)
{
    for (qsizetype i = 0; i < std::min(saved.size(), opened.size()); ++i)
        if (saved.at(i) != opened.at(i))
            return "saved \"" + saved.at(i).toStdString() + "\", opened \"" + opened.at(i).toStdString() + "\"";
    if (saved.size() != opened.size())
        return "saved " + std::to_string(saved.size()) + " items, opened " + std::to_string(opened.size());
    return {};
}

class SavedLinesTest : public ProgramTest {
protected:
    // A box's text replaced by typing, as a user selects it and types over.
    void typeInto(QWidget* box, const QString& text)
    {
        click(box);
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        if (!text.isEmpty())
            type(box, text);
    }

    // The New Line dialog of New or of an import: the data type picked from
    // its list, the unit typed, OK.
    void fillNewLineDialog(int dataType, const QString& unit)
    {
        QWidget* options = shownWindow(u"FileOptions"_s);
        ASSERT_NE(options, nullptr);
        activate(options);
        auto* types = child<QComboBox>(options, "ComboDataType");
        click(types);
        for (int i = types->currentIndex(); i < dataType; ++i)
            key(Qt::Key_Down);
        for (int i = types->currentIndex(); i > dataType; --i)
            key(Qt::Key_Up);
        key(Qt::Key_Return);
        ASSERT_EQ(types->currentIndex(), dataType);
        typeInto(child<QComboBox>(options, "ComboUnit1")->lineEdit(), unit);
        click(child<QPushButton>(options, "Command1"));
    }

    void newLine(int dataType, const QString& unit)
    {
        ASSERT_NE(opened(mainButton("CommandNew"), "FileOptions"), nullptr);
        fillNewLineDialog(dataType, unit);
        ASSERT_EQ(shownWindow(u"FileOptions"_s), nullptr);
        activate(main);
    }

    // One entry typed as a user types it: the "C" box set, the dose, Enter,
    // the values, each with Enter.
    void typeEntry(const QString& dose, const QStringList& values, bool control = false)
    {
        auto* checkCo = child<QCheckBox>(main, "CheckCo");
        if (checkCo->isVisible() && checkCo->isChecked() != control)
            click(checkCo);
        typeInto(child<QLineEdit>(main, "TextDose"), dose);
        key(Qt::Key_Return);
        // Enter moves on from the dose to the first value and then the second.
        const char* boxes[] = {"Text1input", "Text2input"};
        ASSERT_LE(values.size(), 2);
        for (qsizetype i = 0; i < values.size(); ++i) {
            type(child<QLineEdit>(main, boxes[i]), values.at(i));
            key(Qt::Key_Return);
        }
    }

    void typeName(const QString& name) { typeInto(child<QLineEdit>(main, "TextName"), name); }

    // Import with the line's data type and unit; the file chosen in the
    // import dialog (1 workbooks, 2 text files).
    void startImport(const QString& file, int filterIndex, int dataType)
    {
        ASSERT_NE(opened(mainButton("CommandImport"), "FileOptions"), nullptr);
        prompts->push(Reply::file(file, filterIndex));
        fillNewLineDialog(dataType, u"mg"_s);
    }
    // The Excel options dialog answered with OK: the rows come in.
    void confirmExcelOptions()
    {
        QWidget* excel = shownWindow(u"FormExcelOptions"_s);
        ASSERT_NE(excel, nullptr);
        activate(excel);
        click(child<QPushButton>(excel, "Command1"));
    }

    // Save, with the name answered in the save dialog when it asks.
    void save(const QString& file, bool asksName)
    {
        if (asksName)
            prompts->push(Reply::file(file));
        click(mainButton("CommandSave"));
        ASSERT_EQ(prompts->pending(), 0u) << "the save dialog did not ask";
        ASSERT_TRUE(QFile::exists(file));
    }
    void open(const QString& file)
    {
        prompts->push(Reply::file(file));
        click(mainButton("CommandOpen"));
        ASSERT_EQ(prompts->pending(), 0u);
    }

    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

} // namespace

// What Save writes, Open reads back: the same sheets, labels, options,
// information sheet and buttons, for every data type and for lines new,
// typed, edited, converted from an older file and at the row limit. A line
// that was cleared (a failed import, a failed open) has no layout of its
// own; its file opens as the empty line of its data type with its name.
TEST_F(SavedLinesTest, EverySavedLineOpensAsTheSameLine)
{
    // The headers of an empty line laid out for each data type (doses in
    // "mg" on the tab "Adjust units").
    const QStringList emptyHeaders[] = {
        {u""_s, u"Dose\n(mg)"_s, u"Responded"_s, u"Non responded"_s, u"Total"_s, u"Response\n%"_s, u""_s},
        {u""_s, u"Dose\n(mg)"_s, u"Total"_s, u"Responded"_s, u"Response\n%"_s, u""_s},
        {u""_s, u"Dose\n(mg)"_s, u"Response\n%"_s, u""_s},
    };
    const QString version1Copy = file(u"converted.zem"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZEM_TEST_DATA_DIR "/version1/common_control.zem"), version1Copy));
    const QString broken = file(u"broken.zem"_s);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2,\"\",\"\",\"\",\"\",\"\"\r\n0,0,\"mg\"");
    }
    // One record more than a line holds, doses in no order.
    const QString tooMany = file(u"many.txt"_s);
    {
        QFile f(tooMany);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i <= 32765; ++i)
            f.write(QByteArray::number((i * 37) % 500 + 1) + "," + QByteArray::number(i % 20) + ",10\r\n");
    }

    struct Case {
        const char* name;
        std::function<void()> build;
        QString file;
        bool asksName = true;
        int clearedType = -1; // the data type of a cleared line
    };
    const Case cases[] = {
        {"an empty line, responded and non responded", [&] { newLine(0, u"mg"_s); typeName(u"Empty 0"_s); },
         file(u"empty0.zem"_s)},
        {"an empty line, total and responded", [&] { newLine(1, u"mg"_s); typeName(u"Empty 1"_s); },
         file(u"empty1.zem"_s)},
        {"an empty line, response percentages", [&] { newLine(2, u"mg"_s); typeName(u"Empty 2"_s); },
         file(u"empty2.zem"_s)},
        {"typed entries with a common control",
         [&] {
             newLine(0, u"mg"_s);
             const char* entries[][3] = {{"0", "1", "19"},  {"1", "3", "17"},   {"10", "12", "8"},
                                         {"10", "11", "9"}, {"100", "19", "1"}, {"0.5", "2", "18"}};
             for (const auto& e : entries)
                 typeEntry(QString::fromLatin1(e[0]), {QString::fromLatin1(e[1]), QString::fromLatin1(e[2])});
             typeName(u"Common \"control\", line A"_s);
         },
         file(u"common.zem"_s)},
        {"typed entries, each dose with its own control",
         [&] {
             newLine(1, u"hour"_s);
             typeEntry(u"2"_s, {u"20"_s, u"1"_s}, true);
             typeEntry(u"2"_s, {u"20"_s, u"9"_s});
             typeEntry(u"4"_s, {u"20"_s, u"15"_s});
             typeEntry(u"4"_s, {u"20"_s, u"2"_s}, true);
             typeEntry(u"8"_s, {u"20"_s, u"19"_s});
         },
         file(u"per dose.zem"_s)},
        {"typed response percentages",
         [&] {
             newLine(2, u"ppm"_s);
             typeEntry(u"0.5"_s, {u"12.5"_s});
             typeEntry(u"5"_s, {u"50"_s});
             typeEntry(u"5e1"_s, {u"99.9"_s});
             typeEntry(u"0"_s, {u"3"_s});
         },
         file(u"percent.zem"_s)},
        {"edited: a row edited, a row deleted, new labels, an information sheet",
         [&] {
             newLine(0, u"mg"_s);
             typeEntry(u"0"_s, {u"1"_s, u"19"_s});
             typeEntry(u"1"_s, {u"3"_s, u"17"_s});
             typeEntry(u"10"_s, {u"12"_s, u"8"_s});
             typeEntry(u"100"_s, {u"19"_s, u"1"_s});
             Grid* sheet = child<Grid>(main, "Grid1");
             mouseOnCell(*sheet, 3, 1, Mouse::Click);
             click(child<QToolButton>(main, "CommandEdit")); // the row's values back in the boxes
             typeInto(child<QLineEdit>(main, "Text1input"), u"14"_s);
             key(Qt::Key_Return);
             typeInto(child<QLineEdit>(main, "Text2input"), u"6"_s);
             key(Qt::Key_Return);
             mouseOnCell(*sheet, 2, 1, Mouse::Click);
             prompts->pushAnswer(Answer::Ok);
             click(child<QToolButton>(main, "CommandDel"));
             QWidget* change = opened(mainButton("CommandChgangeOptions"), "ChangeOptions");
             ASSERT_NE(change, nullptr);
             typeInto(child<QLineEdit>(change, "Text5"), u"g"_s);
             click(child<QPushButton>(change, "Command1"));
             activate(main);
             QWidget* info = opened(mainButton("CommandInf_form"), "Inf_form");
             ASSERT_NE(info, nullptr);
             typeInto(child<QLineEdit>(info, "Text1"), u"Edited"_s);
             typeInto(child<QLineEdit>(info, "Text2"), u"Culex, field strain"_s);
             auto* notes = child<QPlainTextEdit>(info, "Text4");
             click(notes);
             type(notes, u"first line"_s);
             key(Qt::Key_Return);
             type(notes, u"second, \"quoted\" line"_s);
             click(child<QPushButton>(info, "Command1"));
             activate(main);
         },
         file(u"edited.zem"_s)},
        {"converted from an older file, saved over it",
         [&] {
             open(version1Copy); // OK to the older-version notice
             ASSERT_TRUE(prompts->lastMessage().contains(u"older version"_s));
         },
         version1Copy, false},
        {"after a failed import",
         [&] {
             // The header row of the workbook is read as data: "Dose" is no
             // number, and the import empties the line.
             startImport(workbookFixture("sample.xlsx"), 1, 1);
             confirmExcelOptions();
             ASSERT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 5000));
             ASSERT_EQ(prompts->lastMessage(), kImportFailed);
             activate(main);
             typeName(u"After import"_s);
         },
         file(u"after import.zem"_s), true, 1},
        {"after a failed open",
         [&] {
             newLine(2, u"mg"_s);
             open(broken);
             ASSERT_TRUE(prompts->lastMessage().startsWith(u"An error occurred while opening this file."_s));
             activate(main);
             typeName(u"After clear"_s);
         },
         file(u"after clear.zem"_s), true, 2},
        {"at the row limit",
         [&] {
             startImport(tooMany, 2, 0);
             ASSERT_EQ(child<Grid>(main, "Grid1")->rows(), 32767);
             activate(main);
         },
         file(u"full.zem"_s)},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        c.build();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(mainButton("CommandSave")->isEnabled());
        const LineOptions options = FileOptions::instance()->options();
        prompts->clear();
        save(c.file, c.asksName);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
        const QStringList saved = lineOf(main);

        open(c.file);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
        EXPECT_FALSE(shared().DataChanged);
        EXPECT_FALSE(mainButton("CommandSave")->isEnabled());
        if (c.clearedType < 0) {
            EXPECT_EQ(firstDifference(saved, lineOf(main)), "");
            continue;
        }
        // The cleared line's file: its options, its name, an empty sheet laid
        // out for its data type.
        const Grid* sheet = child<Grid>(main, "Grid1");
        EXPECT_EQ(sheet->rows(), 2);
        QStringList headers;
        for (int col = 0; col < sheet->cols(); ++col)
            headers << sheet->textMatrix(0, col);
        EXPECT_EQ(headers.join(u" | "_s), emptyHeaders[c.clearedType].join(u" | "_s));
        EXPECT_EQ(optionsInEffect(FileOptions::instance()->options()), optionsInEffect(options));
        EXPECT_EQ(child<QLineEdit>(main, "TextName")->text(), shared().infoSheet.TreatmentName);
        EXPECT_FALSE(shared().infoSheet.TreatmentName.isEmpty());
        EXPECT_TRUE(mainButton("CommandInf_form")->isEnabled());
    }
}

// An import that fails part way empties the line while a tool window opened
// on it is open. The window closes without writing: nothing of what was
// typed in it reaches the emptied line, which stays unchanged. The emptied
// line then takes a name, saves and opens again.
TEST_F(SavedLinesTest, AToolWindowNeverWritesIntoTheLineAFailedImportEmptied)
{
    const struct {
        const char* button;
        const char* window;
        const char* box;
        QString typed;
    } tools[] = {
        {"CommandInf_form", "Inf_form", "Text1", u"Permethrin"_s},
        {"CommandChgangeOptions", "ChangeOptions", "Text5", u"g"_s},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.window);
        prompts->clear();
        // 200 good rows (2 s of the import), then a dose that is no number.
        startImport(workbookFixture("goesbad.ods"), 1, 1);
        confirmExcelOptions();
        ASSERT_TRUE(main->excelImportRunning());

        QWidget* w = opened(mainButton(tool.button), tool.window);
        ASSERT_NE(w, nullptr);
        typeInto(child<QLineEdit>(w, tool.box), tool.typed);
        ASSERT_TRUE(main->excelImportRunning()) << "the import ended before the window was typed into";
        ASSERT_FALSE(main->isEnabled());

        ASSERT_TRUE(QTest::qWaitFor([this] { return !main->excelImportRunning(); }, 30000));
        settle();
        EXPECT_EQ(prompts->lastMessage(), kImportFailed);
        EXPECT_EQ(shownWindow(QString::fromLatin1(tool.window)), nullptr);
        EXPECT_TRUE(main->isEnabled());
        // Nothing written: no name, no labels, the options on their tab, the
        // line unchanged.
        EXPECT_EQ(shared().infoSheet.TreatmentName, QString());
        EXPECT_EQ(child<QLineEdit>(main, "TextName")->text(), QString());
        EXPECT_EQ(shared().lineLabels.FactorUnit, QString());
        EXPECT_EQ(FileOptions::instance()->options().UnitsMode, 0);
        EXPECT_FALSE(shared().DataChanged);
        EXPECT_FALSE(mainButton("CommandSave")->isEnabled());

        // Named by the user, the emptied line saves, and its file opens.
        activate(main);
        typeName(u"Permethrin"_s);
        const QString saved = file(u"%1.zem"_s.arg(QString::fromLatin1(tool.window)));
        prompts->clear();
        save(saved, true);
        ASSERT_FALSE(HasFatalFailure());
        open(saved);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(prompts->messages().isEmpty()) << prompts->lastMessage().toStdString();
        const Grid* sheet = child<Grid>(main, "Grid1");
        EXPECT_EQ(sheet->rows(), 2);
        EXPECT_EQ(sheet->cols(), 6);
        EXPECT_EQ(sheet->textMatrix(0, 2), u"Total"_s);
        EXPECT_EQ(child<QLineEdit>(main, "TextName")->text(), u"Permethrin"_s);
    }
}
