/*
 * Tests that Workbook reads .xlsx, .ods and .xls files, from a path or from bytes, as sheet names
 * plus cell text addressed by 1-based row and column. The pattern is always open first, then cell:
 * a failed open is remembered and returned by every later cell call, and some damage is only
 * reported when a cell is read. writeZip, writeXlsx and writeOds build small archives in memory
 * with libzip, so the tests can make long, damaged or hostile files on the spot. The last test
 * feeds parseXlsSheetCells and parseXlsSheetList text answers directly, without opening a file.
 */
#include "platform/workbook.h"
#include "platform/workbook_p.h"
#include "support/qtprint.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include <zip.h>

using zem::Workbook;
using zem::WorkbookError;

namespace {

// ZEM_TEST_DATA_DIR must be a string literal macro, because it is joined to "/workbooks/" at
// compile time.
QString fixture(const char* name)
{
    return QStringLiteral(ZEM_TEST_DATA_DIR "/workbooks/") + QString::fromLatin1(name);
}

// Writes a zip archive of the given parts (name, bytes).
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts)
{
    // A failed ASSERT inside this void helper returns only from the helper, not from the calling
    // test, so callers go on with whatever file is left on disk.
    int code = 0;
    // ZIP_TRUNCATE lets one path be rewritten case after case, as HostileXlsxParts and
    // DeeplyNestedXmlIsRefused do.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts) {
        // With freep 0, libzip does not own the bytes and reads them only at zip_close, so the
        // caller's parts vector must outlive that call.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        ASSERT_NE(src, nullptr);
        // zip_file_add returns the new entry's index, or -1 on failure, for example when the name
        // is already in the archive.
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written to disk only here; a nonzero result means nothing usable was written.
    ASSERT_EQ(zip_close(z), 0);
}

// sheetName is spliced in unescaped, so a caller can put an entity reference such as "&b;" into
// the name attribute.
QByteArray xlsxWorkbookPart(const char* sheetName = "Sheet1")
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name=")") + sheetName + R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)";
}

// A one-sheet .xlsx with the given sheet data (and shared strings).
void writeXlsx(const QString& path, const QByteArray& sheetData, const QByteArray& shared = QByteArray())
{
    // The least set of parts: the relationship rId1 ties the single sheet named Sheet1 to
    // worksheets/sheet1.xml.
    std::vector<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
        {QStringLiteral("xl/workbook.xml"), xlsxWorkbookPart()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>)")},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QByteArray(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)") +
             sheetData + "</sheetData></worksheet>"},
    };
    // The shared strings part is added only when text is given, so cells of type s have nothing to
    // refer to unless a test supplies it.
    if (!shared.isEmpty())
        parts.push_back({QStringLiteral("xl/sharedStrings.xml"),
                         QByteArray(R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)") +
                             shared + "</sst>"});
    writeZip(path, parts);
}

// A one-sheet .ods with the given table content.
void writeOds(const QString& path, const QByteArray& tableContent)
{
    // Both the mimetype entry and the table are always the same, so every generated .ods has one
    // sheet named Sheet1.
    writeZip(path, {
        {QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
        {QStringLiteral("content.xml"),
         QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">
<office:body><office:spreadsheet><table:table table:name="Sheet1">)") +
             tableContent + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    });
}

// The parameter is a fixture file name under the workbooks data folder.
class WorkbookFormats : public ::testing::TestWithParam<const char*> {};

} // namespace

// The three fixtures hold the same cells (see make_workbooks.py).
TEST_P(WorkbookFormats, GivesStoredValuesAsText)
{
    // open returns an empty optional on success and the error otherwise.
    Workbook book;
    ASSERT_FALSE(book.open(fixture(GetParam())).has_value());
    EXPECT_EQ(book.sheetNames(), (QStringList{QStringLiteral("Sheet1"), QStringLiteral("Data 2")}));

    // Addresses outside the sheet (row or column 0, negative, MaxRows + 1) and cells past the data
    // must succeed with empty text, not fail.
    const struct {
        int row, col;
        const char* text;
    } cells[] = {
        {1, 1, "Dose"}, {1, 2, "Total"}, {1, 3, "Responded"}, {1, 4, ""},
        {2, 1, "1"}, {2, 2, "20"}, {2, 3, "3"},
        {3, 1, "2.5"}, {3, 3, "12\n"},
        {4, 1, "10"}, {4, 2, ""}, {4, 3, "15"},
        {5, 1, "0.1"}, {5, 2, "-3.25"}, {5, 3, "1234567890123"}, {5, 4, "1"},
        {6, 1, "C"}, {6, 2, "1E-06"}, {6, 3, " spaced text "},
        {7, 1, ""}, {9, 4, ""}, {10, 3, ""}, {10, 4, "last"}, {11, 4, ""},
        {1, 5, ""}, {40000, 1, ""}, {Workbook::MaxRows, Workbook::MaxColumns, ""},
        {0, 1, ""}, {1, 0, ""}, {-5, -5, ""}, {Workbook::MaxRows + 1, 1, ""},
    };
    for (const auto& c : cells) {
        const auto cell = book.cell(QStringLiteral("Sheet1"), c.row, c.col);
        // gtest evaluates the streamed message only when the assertion fails, so cell.error is
        // dereferenced only when it holds an error.
        ASSERT_TRUE(cell.ok()) << c.row << "," << c.col << ": " << cell.error->text.toStdString();
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text)) << "row " << c.row << " col " << c.col;
    }

    // The second sheet, by its own name and ignoring case; then back.
    EXPECT_EQ(book.cell(QStringLiteral("Data 2"), 3, 2).text, QStringLiteral("x"));
    // "data 2" finds "Data 2": sheet names match regardless of case.
    EXPECT_EQ(book.cell(QStringLiteral("data 2"), 3, 3).text, QStringLiteral("7"));
    EXPECT_EQ(book.cell(QStringLiteral("Data 2"), 3, 4).text, QStringLiteral("7"));
    EXPECT_EQ(book.cell(QStringLiteral("Data 2"), 3, 5).text, QString());
    EXPECT_EQ(book.cell(QStringLiteral("sheet1"), 2, 2).text, QStringLiteral("20"));

    // An unknown sheet gives SheetNotFound, and its text names the sheet asked for; an empty name
    // is refused as well.
    const auto missing = book.cell(QStringLiteral("Sheet3"), 1, 1);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error->number, WorkbookError::SheetNotFound);
    EXPECT_TRUE(missing.error->text.contains(QStringLiteral("Sheet3")));
    EXPECT_FALSE(book.cell(QString(), 1, 1).ok());
}

// Each of the three formats runs the same test, since the fixtures hold the same cells.
INSTANTIATE_TEST_SUITE_P(Fixtures, WorkbookFormats, ::testing::Values("sample.xlsx", "sample.ods", "sample.xls"));

TEST(Workbook, UnreadableFilesGiveAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Workbook book;

    // A path that does not exist fails with FileNotFound.
    auto error = book.open(dir.filePath(QStringLiteral("nothing.xlsx")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, WorkbookError::FileNotFound);
    // Every cell then gives the open error.
    const auto cell = book.cell(QStringLiteral("Sheet1"), 1, 1);
    ASSERT_FALSE(cell.ok());
    // The cell's error equals the stored open error, and the book does not count as open.
    EXPECT_EQ(*cell.error, *error);
    EXPECT_FALSE(book.isOpen());

    // The QFile is closed when the lambda returns, so the bytes are on disk before open reads the
    // path.
    const auto writeFile = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // Tab-separated text under an .xls name is refused as InvalidFormat, and so is an empty .xlsx.
    error = book.open(writeFile("text.xls", "Dose\tTotal\n1\t20\n"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, WorkbookError::InvalidFormat);
    EXPECT_TRUE(book.open(writeFile("empty.xlsx", QByteArray())).has_value());

    // A file that makes libfreexl itself crash.
    Workbook damaged;
    const auto damagedError = damaged.open(fixture("damaged.xls"));
    ASSERT_TRUE(damagedError.has_value());
    EXPECT_EQ(damagedError->number, WorkbookError::InvalidFormat);

    // Every fixture cut short at several places: an error, at the latest
    // when a cell is asked for, never a crash.
    for (const char* name : {"sample.xlsx", "sample.ods", "sample.xls"}) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        // The cuts keep the first 8 bytes, a quarter, a half, and all but the last 30 bytes; for a
        // 1000-byte fixture they are 8, 250, 500 and 970.
        for (const qsizetype cut : {qsizetype(8), whole.size() / 4, whole.size() / 2, whole.size() - 30}) {
            const QString path = writeFile("cut.bin", whole.left(cut));
            Workbook cutBook;
            const auto openError = cutBook.open(path);
            // A refusal at open is one of the accepted outcomes, so the file is not read any
            // further.
            if (openError)
                continue;
            bool failed = false;
            for (const QString& sheet : cutBook.sheetNames())
                failed = failed || !cutBook.cell(sheet, 2, 2).ok();
            EXPECT_TRUE(failed || cutBook.sheetNames().isEmpty()) << name << " cut at " << cut;
        }
    }
}

// Rows past the 16-bit range are reachable, and a row is a quick lookup once
// the sheet is read.
TEST(Workbook, LongSheets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 40000 rows reach past 32767, so row numbers must not be held as signed 16-bit values; row
    // 32768 is the first row beyond that.
    const int rows = 40000;
    QByteArray xlsxRows;
    QByteArray odsRows;
    for (int r = 1; r <= rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        // Column B holds r * 0.5, so row 32768 reads "16384" and row 39999 reads "19999.5".
        xlsxRows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                    "\"><v>" + QByteArray::number(r * 0.5) + "</v></c></row>";
        // The .ods rows carry no addresses: a row's number comes only from its position.
        odsRows += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" + n +
                   "\"/><table:table-cell office:value-type=\"float\" office:value=\"" +
                   QByteArray::number(r * 0.5) + "\"/></table:table-row>";
    }
    const QString xlsx = dir.filePath(QStringLiteral("long.xlsx"));
    const QString ods = dir.filePath(QStringLiteral("long.ods"));
    writeXlsx(xlsx, xlsxRows);
    writeOds(ods, odsRows);

    for (const QString& path : {xlsx, ods}) {
        Workbook book;
        ASSERT_FALSE(book.open(path).has_value()) << path.toStdString();
        QElapsedTimer timer;
        timer.start();
        // The timer covers all 40000 lookups plus the three checks below, within 10 seconds.
        for (int r = 1; r <= rows; ++r) {
            const auto a = book.cell(QStringLiteral("Sheet1"), r, 1);
            ASSERT_TRUE(a.ok());
            ASSERT_EQ(a.text, QString::number(r));
        }
        EXPECT_EQ(book.cell(QStringLiteral("Sheet1"), 32768, 2).text, QStringLiteral("16384"));
        EXPECT_EQ(book.cell(QStringLiteral("Sheet1"), 39999, 2).text, QStringLiteral("19999.5"));
        // The row after the last one written reads as empty text, not as an error.
        EXPECT_EQ(book.cell(QStringLiteral("Sheet1"), rows + 1, 1).text, QString());
        EXPECT_LT(timer.elapsed(), 10000);
    }
}

TEST(Workbook, HostileXlsxParts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("h.xlsx"));
    Workbook book;

    // A cell that refers to a text that is not there.
    writeXlsx(path, R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)", "<si><t>a</t></si>");
    ASSERT_FALSE(book.open(path).has_value());
    auto cell = book.cell(QStringLiteral("Sheet1"), 1, 1);
    ASSERT_FALSE(cell.ok());
    EXPECT_EQ(cell.error->number, WorkbookError::InvalidFormat);

    // Rows and columns beyond the sheet are dropped; the rest is read.
    writeXlsx(path, R"(<row r="2"><c r="B2"><v>4</v></c><c r="ZZZ2"><v>5</v></c></row>)"
                    R"(<row r="99999999999999"><c r="A99999999999999"><v>6</v></c></row><row><c><v>7</v></c></row>)");
    ASSERT_FALSE(book.open(path).has_value());
    cell = book.cell(QStringLiteral("Sheet1"), 2, 2);
    ASSERT_TRUE(cell.ok());
    EXPECT_EQ(cell.text, QStringLiteral("4"));
    // The oversized row is dropped, not clamped to the last row.
    EXPECT_EQ(book.cell(QStringLiteral("Sheet1"), Workbook::MaxRows, 1).text, QString());

    // A damaged reference, a negative row, broken XML: errors.
    for (const char* data : {R"(<row r="1"><c r="A1B"><v>1</v></c></row>)", R"(<row r="-3"><c><v>1</v></c></row>)",
                             R"(<row r="1"><c r="A1"><v>1</v></row>)"}) {
        writeXlsx(path, data);
        ASSERT_FALSE(book.open(path).has_value());
        EXPECT_FALSE(book.cell(QStringLiteral("Sheet1"), 1, 1).ok()) << data;
    }

    // A document type declaration (the way to entity bombs) is refused.
    writeZip(path, {{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                    {QStringLiteral("xl/workbook.xml"),
                     QByteArray(R"(<?xml version="1.0"?><!DOCTYPE workbook [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)") +
                         xlsxWorkbookPart("&b;").mid(xlsxWorkbookPart().indexOf("<workbook"))}});
    EXPECT_TRUE(book.open(path).has_value());
}

TEST(Workbook, OdsRepeatsAreKeptAsRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("r.ods"));
    Workbook book;

    // Counts far beyond the sheet: nothing is written out cell by cell.
    writeOds(path, R"(<table:table-row table:number-rows-repeated="2147483647">)"
                   R"(<table:table-cell table:number-columns-repeated="99999999999" office:value-type="float" office:value="3"/>)"
                   R"(</table:table-row><table:table-row><table:table-cell office:value-type="float" office:value="4"/></table:table-row>)");
    ASSERT_FALSE(book.open(path).has_value());
    EXPECT_EQ(book.cell(QStringLiteral("Sheet1"), 1, 1).text, QStringLiteral("3"));
    EXPECT_EQ(book.cell(QStringLiteral("Sheet1"), Workbook::MaxRows, Workbook::MaxColumns).text, QStringLiteral("3"));

    // Repeated spaces are counted against a budget.
    QByteArray many;
    // Twenty cells of 1,000,000 repeated spaces each ask for 20 million characters, which is
    // refused with TooLarge when the cell is read.
    for (int i = 0; i < 20; ++i)
        many += R"(<table:table-cell office:value-type="string"><text:p><text:s text:c="1000000"/></text:p></table:table-cell>)";
    writeOds(path, "<table:table-row>" + many + "</table:table-row>");
    ASSERT_FALSE(book.open(path).has_value());
    const auto cell = book.cell(QStringLiteral("Sheet1"), 1, 1);
    ASSERT_FALSE(cell.ok());
    EXPECT_EQ(cell.error->number, WorkbookError::TooLarge);

    // Row groups nested without end.
    writeOds(path, QByteArray("<table:table-row-group>").repeated(100) + QByteArray("</table:table-row-group>").repeated(100));
    ASSERT_FALSE(book.open(path).has_value());
    EXPECT_FALSE(book.cell(QStringLiteral("Sheet1"), 1, 1).ok());
}

// Elements nested far deeper than any workbook nests them: refused at once,
// wherever they stand; nesting as deep as real files nest reads.
TEST(Workbook, DeeplyNestedXmlIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xlsx = dir.filePath(QStringLiteral("deep.xlsx"));
    const QString ods = dir.filePath(QStringLiteral("deep.ods"));
    // nest wraps 'x' in depth pairs of tags; nest("<a>", "</a>", 2) gives "<a><a>x</a></a>".
    const auto nest = [](const char* open, const char* close, int depth) {
        QByteArray out;
        for (int i = 0; i < depth; ++i)
            out.append(open);
        out.append('x');
        for (int i = 0; i < depth; ++i)
            out.append(close);
        return out;
    };
    const int deep = 20000;
    const struct {
        const char* what;
        std::function<void()> write;
        // Only the last case, at depth 100, must read, and its text is the "x" inside the nested
        // tags.
        bool readable;
    } cases[] = {
        {"xlsx sheet", [&] { writeXlsx(xlsx, "<row r=\"1\"><c r=\"A1\"><v>1</v></c>" + nest("<a>", "</a>", deep) + "</row>"); }, false},
        {"xlsx shared string",
         [&] { writeXlsx(xlsx, R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", "<si>" + nest("<r>", "</r>", deep) + "</si>"); }, false},
        {"xlsx inline text",
         [&] { writeXlsx(xlsx, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + nest("<b>", "</b>", deep) + "</t></is></c></row>"); }, false},
        {"ods paragraph",
         [&] { writeOds(ods, R"(<table:table-row><table:table-cell><text:p>)" + nest("<text:span>", "</text:span>", deep) + "</text:p></table:table-cell></table:table-row>"); }, false},
        {"ods cell",
         [&] { writeOds(ods, R"(<table:table-row><table:table-cell>)" + nest("<a>", "</a>", deep) + "</table:table-cell></table:table-row>"); }, false},
        {"xlsx inline text nested as real files nest", 
         [&] { writeXlsx(xlsx, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + nest("<b>", "</b>", 100) + "</t></is></c></row>"); }, true},
    };
    for (const auto& c : cases) {
        c.write();
        // The output path is chosen by the case label's prefix, matching the file its write lambda
        // produced.
        const QString path = QByteArray(c.what).startsWith("ods") ? ods : xlsx;
        Workbook book;
        const auto openError = book.open(path);
        if (c.readable) {
            ASSERT_FALSE(openError.has_value()) << c.what;
            const auto cell = book.cell(QStringLiteral("Sheet1"), 1, 1);
            ASSERT_TRUE(cell.ok()) << c.what;
            EXPECT_EQ(cell.text, QStringLiteral("x")) << c.what;
            continue;
        }
        // Refusal may come at open or at the first cell read; either way the error must be
        // InvalidFormat.
        const auto error = openError ? openError : book.cell(QStringLiteral("Sheet1"), 1, 1).error;
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->number, WorkbookError::InvalidFormat) << c.what;
    }
}

// A workbook opened from its bytes reads as the same file opened from its
// path, in each format.
TEST(Workbook, OpensFromBytes)
{
    for (const char* name : {"sample.xlsx", "sample.ods", "sample.xls"}) {
        QFile f(fixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Workbook fromPath;
        Workbook fromBytes;
        ASSERT_FALSE(fromPath.open(fixture(name)).has_value()) << name;
        ASSERT_FALSE(fromBytes.openBytes(f.readAll()).has_value()) << name;
        ASSERT_EQ(fromBytes.sheetNames(), fromPath.sheetNames()) << name;
        // value(0) gives an empty name if a book had no sheets.
        const QString sheet = fromPath.sheetNames().value(0);
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(fromBytes.cell(sheet, r, c).text, fromPath.cell(sheet, r, c).text) << name << r << c;
    }
    Workbook book;
    // Bytes that form no known format are refused as InvalidFormat.
    const auto error = book.openBytes(QByteArray("not a workbook"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, WorkbookError::InvalidFormat);
}

// The answers of the .xls reader process, whatever numbers they carry.
TEST(Workbook, XlsReaderAnswers)
{
    using namespace zem::workbook_detail;
    // Each answer line is a kind letter, a 0-based row and column, then a value; T lines also
    // carry the text's length before the text.
    const struct {
        const char* what;
        QByteArray answer;
        bool ok;
        int row, col; // a cell to look at (from 1)
        const char* text;
    } cases[] = {
        {"plain cells", "I 0 0 5\nD 1 2 2.5\nT 1 3 2 ab\n", true, 2, 3, "2.5"},
        {"a text", "I 0 0 5\nT 1 3 2 ab\n", true, 2, 4, "ab"},
        {"the largest row number", "I 9223372036854775807 0 1\nI 0 0 5\n", true, 1, 1, "5"},
        {"the largest column number", "I 0 9223372036854775807 1\nI 0 1 6\n", true, 1, 2, "6"},
        {"the last addressable cell", "I 1048575 16383 7\n", true, 1048576, 16384, "7"},
        {"a row beyond 64 bits", "I 9223372036854775808 0 1\n", false, 1, 1, ""},
        {"a negative column", "I 0 -1 1\n", false, 1, 1, ""},
        {"a text longer than the answer", "T 0 0 99 ab\n", false, 1, 1, ""},
        {"an unknown kind", "X 0 0 1\n", false, 1, 1, ""},
    };
    for (const auto& c : cases) {
        SheetCells cells;
        const auto error = parseXlsSheetCells(c.answer, cells);
        EXPECT_EQ(!error.has_value(), c.ok) << c.what;
        if (c.ok) {
            // at takes the 1-based address, so 0-based answer row 1, column 2 is read at 2, 3.
            EXPECT_EQ(cells.at(c.row, c.col), QString::fromLatin1(c.text)) << c.what;
        }
    }
    QStringList names;
    // Sheet list lines are S, the name's length, then the name; a stated length of 60 for the
    // 6-character "Sheet1" is an error.
    EXPECT_FALSE(parseXlsSheetList("S 6 Sheet1\nS 1 b\n", names).has_value());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sheet1"), QStringLiteral("b")}));
    EXPECT_TRUE(parseXlsSheetList("S 60 Sheet1\n", names).has_value());
}
