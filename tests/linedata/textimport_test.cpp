/*
 * Tests importing dose-response records from text files and from worksheet rows. parseTextImport
 * splits text into records according to two flags, control per treatment and two values. It stops
 * at the first record it cannot read, and it reports why and at which record. readTextImportFile
 * adds file opening, while readWorksheetRow reads one workbook row and reports how many cells it
 * asked for and how many were filled.
 */
#include "linedata/textimport.h"
#include "linedata/worksheetrow.h"
#include "support/qtprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace zem;

namespace {

// An empty string stands for a field the mode does not have: the marker for a common control, and
// value2 for percentages.
struct Expected {
    const char* marker;
    bool control;
    const char* dose;
    const char* value1;
    const char* value2;
};

// The size check comes first so the indexed loop never reads past the records; expected strings go
// through fromLatin1, so "\xE9" means U+00E9.
void expectRecords(const TextImportResult& r, const std::vector<Expected>& expected)
{
    ASSERT_EQ(r.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& rec = r.records[i];
        EXPECT_EQ(rec.marker, QString::fromLatin1(expected[i].marker)) << "record " << i;
        EXPECT_EQ(rec.control, expected[i].control) << "record " << i;
        EXPECT_EQ(rec.dose, QString::fromLatin1(expected[i].dose)) << "record " << i;
        EXPECT_EQ(rec.value1, QString::fromLatin1(expected[i].value1)) << "record " << i;
        EXPECT_EQ(rec.value2, QString::fromLatin1(expected[i].value2)) << "record " << i;
    }
}

} // namespace

TEST(TextImport, EachDataTypeAndControlMode)
{
    // A control for each dose, two values.
    auto r = parseTextImport("C,1,20,1\r\nT,1,20,3\r\n\"c\",10,20,2\r\nx,10,20,12\r\nt,1E2,20,20", true, true);
    EXPECT_FALSE(r.stopped());
    EXPECT_EQ(r.stoppedAtRecord, 0);
    expectRecords(r, {{"C", true, "1", "20", "1"}, {"T", false, "1", "20", "3"}, {"c", true, "10", "20", "2"},
                      {"x", false, "10", "20", "12"}, {"t", false, "100", "20", "20"}});

    // A control for each dose, response percentages.
    r = parseTextImport("C,1,5\nT,1,15.50\n", true, false);
    expectRecords(r, {{"C", true, "1", "5", ""}, {"T", false, "1", "15.5", ""}});

    // A common control, two values; line ends mean nothing.
    r = parseTextImport("0,1,19,\n1,3,17\r1,\n2,\n18", false, true);
    EXPECT_FALSE(r.stopped());
    expectRecords(r, {{"", false, "0", "1", "19"}, {"", false, "1", "3", "17"}, {"", false, "1", "2", "18"}});

    // A common control, response percentages; blanks and tabs separate too.
    r = parseTextImport("0\t5\n 2.5 ,  40 \n10 90\n", false, false);
    EXPECT_FALSE(r.stopped());
    expectRecords(r, {{"", false, "0", "5", ""}, {"", false, "2.5", "40", ""}, {"", false, "10", "90", ""}});

    // A quoted marker keeps its blanks and its commas.
    r = parseTextImport("\"C \",1,2,3\n\"a, b\" 1 2 3\n", true, true);
    expectRecords(r, {{"C ", true, "1", "2", "3"}, {"a, b", false, "1", "2", "3"}});

    // An empty file, or one of line ends and blanks only.
    for (const char* empty : {"", "\r\n\r\n", "  \n\t\n"}) {
        // Empty input gives no records and no stop.
        r = parseTextImport(empty, true, true);
        EXPECT_TRUE(r.records.empty());
        EXPECT_FALSE(r.stopped());
    }
}

TEST(TextImport, StopsAtTheFirstRecordItCannotRead)
{
    const struct {
        const char* what;
        const char* text;
        bool controlPerTreatment;
        bool twoValues;
        size_t kept;
        TextImportResult::Stop stop;
    } cases[] = {
        {"last record lacks its last value", "C,1,20,1\nT,1,20,3\nT,10,20\n", true, true, 2,
         TextImportResult::Stop::EndedInRecord},
        {"a value that is no number in the middle", "1,20,3\n2,20,abc\n3,20,12\n", false, true, 1,
         TextImportResult::Stop::UnreadableField},
        {"an empty number field", "1,20,3\n2,,5\n", false, true, 1, TextImportResult::Stop::UnreadableField},
        {"a dose that is no number", "C,1,5\nT,one,15\n", true, false, 1, TextImportResult::Stop::UnreadableField},
        {"a marker missing: fields shift", "C,1,20,1\n1,20,3\n", true, true, 1,
         TextImportResult::Stop::EndedInRecord},
        {"the first record", "x,y\n", false, false, 0, TextImportResult::Stop::UnreadableField},
    };
    for (const auto& c : cases) {
        // The records before the bad one are kept, and stoppedAtRecord is one-based, so it always
        // equals kept+1. In the missing-marker case, "1" is taken as the marker of record 2, which
        // then runs out of fields.
        const auto r = parseTextImport(c.text, c.controlPerTreatment, c.twoValues);
        EXPECT_EQ(r.records.size(), c.kept) << c.what;
        EXPECT_EQ(r.stop, c.stop) << c.what;
        EXPECT_EQ(r.stoppedAtRecord, static_cast<int>(c.kept) + 1) << c.what;
    }
    EXPECT_EQ(textImportStoppedMessage(3), QStringLiteral("Zem Line stopped importing at record 3: it could not be read."));
}

TEST(TextImport, Files)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file sets fileMissing and the message "File not found".
    auto r = readTextImportFile(dir.filePath(QStringLiteral("none.txt")), false, true);
    EXPECT_TRUE(r.fileMissing);
    EXPECT_EQ(r.openError.value_or(QString()), QStringLiteral("File not found"));

    // Opening a folder fails too, but it does not count as a missing file.
    r = readTextImportFile(dir.path(), false, true);
    EXPECT_FALSE(r.fileMissing);
    EXPECT_TRUE(r.openError.has_value());

    // Windows-1252 text with a marker outside ASCII.
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The single byte E9 is read as é and makes a treated record; C after it is still a control.
    f.write("\xE9,1,20,3\r\nC,1,20,1\r\n");
    f.close();
    r = readTextImportFile(path, true, true);
    EXPECT_FALSE(r.openError.has_value());
    expectRecords(r, {{"\xE9", false, "1", "20", "3"}, {"C", true, "1", "20", "1"}});
    EXPECT_EQ(r.records[0].marker, QString(QChar(0xE9)));
}

TEST(WorksheetRow, RowsOfTheSampleWorkbooks)
{
    // The same expectations must hold for each of the three workbook formats.
    for (const char* name : {"sample.xlsx", "sample.ods", "sample.xls"}) {
        Workbook book;
        ASSERT_FALSE(book.open(QStringLiteral(ZEM_TEST_DATA_DIR "/workbooks/") + QString::fromLatin1(name)));
        const QString sheet = QStringLiteral("Sheet1");

        // A cell holding 12 and a line break reads as 12.
        auto row = readWorksheetRow(book, sheet, 3, false, true);
        EXPECT_TRUE(row.complete()) << name;
        EXPECT_EQ(row.dose, QStringLiteral("2.5"));
        EXPECT_EQ(row.value1, QStringLiteral("20"));
        EXPECT_EQ(row.value2, QStringLiteral("12"));
        EXPECT_EQ(row.askedCells, 3);

        // One empty cell among filled ones.
        row = readWorksheetRow(book, sheet, 4, false, true);
        EXPECT_FALSE(row.complete());
        EXPECT_FALSE(row.blank());
        EXPECT_EQ(row.filledCells, 2);

        // With a control for each dose the marker is column 1, and the
        // percentage rows ask for two more cells.
        row = readWorksheetRow(book, sheet, 6, true, false);
        EXPECT_TRUE(row.complete()) << name;
        EXPECT_TRUE(row.control);
        EXPECT_EQ(row.dose, QStringLiteral("1E-06"));
        EXPECT_EQ(row.value1, QStringLiteral(" spaced text "));
        EXPECT_EQ(row.askedCells, 3);
        // Any marker that is not empty makes a treated row.
        row = readWorksheetRow(book, sheet, 2, true, false);
        EXPECT_FALSE(row.control);
        EXPECT_EQ(row.filledCells, 3);
        EXPECT_TRUE(row.complete());
        // A value but no marker: incomplete.
        row = readWorksheetRow(book, sheet, 10, true, true);
        EXPECT_EQ(row.filledCells, 1);
        EXPECT_FALSE(row.complete());

        // A row with nothing in it ends quietly; past 32767 too.
        EXPECT_TRUE(readWorksheetRow(book, sheet, 7, true, true).blank());
        // Row 40000 lies past 32767 and reads as blank.
        EXPECT_TRUE(readWorksheetRow(book, sheet, 40000, false, true).blank());

        // A sheet that is not there.
        row = readWorksheetRow(book, QStringLiteral("Sheet9"), 1, false, true);
        ASSERT_TRUE(row.error.has_value());
        EXPECT_EQ(row.error->number, WorkbookError::SheetNotFound);
        EXPECT_FALSE(row.complete());
        EXPECT_FALSE(row.blank());
    }
    // Every CR and LF is removed, wherever it stands in the text.
    EXPECT_EQ(StripLineBreaks(QStringLiteral("\r\n1\r2\n\n")), QStringLiteral("12"));
    // Rows start at 2 with a control for each dose and at 1 otherwise.
    EXPECT_EQ(worksheetFirstRow(true), 2);
    EXPECT_EQ(worksheetFirstRow(false), 1);
}
