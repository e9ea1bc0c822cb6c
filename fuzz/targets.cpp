/*
 * Fuzz targets that feed raw bytes to each reader of outside input and trap when a reader breaks a
 * promise that can be checked from outside. The data file and defaults readers are checked by
 * writing what was read and reading it again. The version 1 and text-import readers pass each
 * record they yield through the bulk entry validation. Number text is checked by a round trip
 * through its plain text. The workbook targets either hand a zip straight to the workbook reader
 * or first build one in memory from XML parts given as text, and targets() ties each function to
 * the name it is run by.
 */
#include "targets.h"

#include "linedata/datasheet.h"
#include "linedata/defaultsfile.h"
#include "linedata/linedatafile.h"
#include "linedata/readerlimits.h"
#include "linedata/textimport.h"
#include "linedata/version1file.h"
#include "platform/numbertext.h"
#include "platform/workbook.h"
#include "platform/workbook_p.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <zip.h>

namespace zem::fuzz {

namespace {

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    // The bytes are copied into the array, so the fuzzer's buffer is not held past the call; the
    // size is narrowed to qsizetype.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken promise of a reader: stop here, so the fuzzer keeps the input.
[[noreturn]] void fault() { __builtin_trap(); }

// An entry through the validation of imports, as the entry boxes would
// carry it.
void checkEntry(const QString& dose, const QString& value1, const QString& value2, int inputDataType,
                bool controlShown, bool controlTicked)
{
    EntryBoxes boxes;
    boxes.dose = dose;
    boxes.value1 = value1;
    boxes.value2 = value2;
    boxes.inputDataType = inputDataType;
    boxes.controlBoxShown = controlShown;
    boxes.controlTicked = controlTicked;
    boxes.factorName = QStringLiteral("Dose");
    try {
        const EntryVerdict verdict = checkBulkEntry(boxes);
        // A refusal must explain itself: an entry turned down with an empty message traps, while
        // accepted entries and refusals that carry a message pass.
        if (!verdict.accepted && verdict.message.isEmpty())
            fault();
    } catch (const EntryConversionError&) {
        // A box that holds no number: the import ends there.
    }
}

// The parts of a workbook given as text: "====" on a line of its own
// separates them. Fuzzing the XML this way reaches the part readers, which
// a mutated zip rarely does (its checksums fail first).
std::vector<QByteArray> parts(const QByteArray& input)
{
    // Splits on the six-byte separator, so start moves six past each match; for example
    // "A\n====\nB" gives "A" and "B". The result always has at least one element (the whole input
    // when no separator occurs), and a trailing separator gives an empty last part.
    std::vector<QByteArray> out;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = input.indexOf("\n====\n", start);
        if (at < 0) {
            out.push_back(input.mid(start));
            return out;
        }
        out.push_back(input.mid(start, at - start));
        start = at + 6;
    }
}

// A zip archive in memory of the named parts, stored without compression.
QByteArray zipOf(const std::vector<std::pair<const char*, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into a growable memory source; zip_source_keep adds a reference so
    // that the source outlives zip_close, which writes the archive into it, and can then be read
    // back.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    QByteArray out;
    if (!buffer) {
        zip_error_fini(&error);
        return out;
    }
    zip_source_keep(buffer);
    if (zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error)) {
        for (const auto& [name, bytes] : entries) {
            zip_source_t* s = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
            // If the source or zip_file_add fails, that entry is skipped and the others still go
            // in; a source that was not added stays with the caller and is freed here.
            const zip_int64_t index = s ? zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                if (s)
                    zip_source_free(s);
                continue;
            }
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        // zip_close writes the archive into the buffer; when it fails, zip_discard closes the
        // handle without writing.
        if (zip_close(z) != 0)
            zip_discard(z);
    }
    // Reads the finished archive back, taking its size by seeking to the end; any failure, or an
    // empty archive, leaves an empty array, which readWorkbook then receives.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<qsizetype>(size));
            if (zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) != size)
                out.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// Opens the workbook and reads a corner of each of its first sheets.
void readWorkbook(const QByteArray& bytes)
{
    Workbook book;
    if (book.openBytes(bytes))
        return;
    const QStringList names = book.sheetNames();
    // Only the first four sheets and rows and columns 1 to 4 are read, which bounds the work per
    // input; reading stops at the first cell that does not come back ok.
    for (qsizetype i = 0; i < names.size() && i < 4; ++i)
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 4; ++col)
                if (!book.cell(names.at(i), row, col).ok())
                    return;
}

const QByteArray kXlsxTypes = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
const QByteArray kXlsxWorkbook = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray kXlsxRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

} // namespace

int dataFile(const uint8_t* data, size_t size)
{
    const LineDataReadResult read = parseLineDataFile(bytesOf(data, size));
    // A file that does not read is an ordinary rejection, not a fault.
    if (!read.ok())
        return 0;
    // What was read is written back as it was read.
    const LineDataFile& f = read.file;
    // The round trip compares the options, the sheet size and entries, and two info texts; a
    // rewrite that does not read, or that differs in any of these, traps.
    const LineDataReadResult again = parseLineDataFile(lineDataFileBytes(f.options, f.sheet, f.info));
    if (!again.ok() || !(again.file.options == f.options) || again.file.sheet.rows != f.sheet.rows
        || again.file.sheet.cols != f.sheet.cols || again.file.sheet.entries != f.sheet.entries
        || again.file.info.TreatmentName != f.info.TreatmentName
        || again.file.info.MoreInformation != f.info.MoreInformation)
        fault();
    return 0;
}

int version1File(const uint8_t* data, size_t size)
{
    const Version1ReadResult read = parseVersion1File(bytesOf(data, size));
    if (!read.ok())
        return 0;
    const Version1File& f = *read.file;
    // Version 1 options are mapped onto default LineOptions; options that lineOptionsProblem
    // objects to end the run before any entry is checked.
    const LineOptions options = version1LineOptions(f.options, LineOptions{});
    if (!lineOptionsProblem(options).isEmpty())
        return 0;
    // ControlEachTreatment 1 gives a control block per treatment and shows the control box on each
    // entry; InputDataType 2 carries one value per entry, the other types two.
    const bool perTreatment = options.ControlEachTreatment == 1;
    const bool twoValues = options.InputDataType != 2;
    int entries = 0;
    const auto convert = [&](const TextBlock& block, int firstRow, bool control) {
        version1Entries(block, firstRow, twoValues, [&](const Version1Entry& e) {
            checkEntry(e.dose, e.value1, e.value2, options.InputDataType, perTreatment, control);
            // The count is shared by the treated and control blocks; from the MaxLineEntries-th
            // entry on, the callback answers false.
            return ++entries < MaxLineEntries;
        });
    };
    convert(f.treated, Version1TreatedFirstRow, false);
    // The control block is read only when there is one per treatment.
    if (perTreatment)
        convert(f.control, Version1ControlFirstRow, true);
    return 0;
}

int defaultsFile(const uint8_t* data, size_t size)
{
    const DefaultsRead read = parseDefaultsFile(bytesOf(data, size));
    // Bytes were given, so a NoFile status traps; any other status short of Loaded is an ordinary
    // rejection.
    if (read.status == DefaultsRead::NoFile)
        fault();
    if (read.status != DefaultsRead::Loaded)
        return 0;
    // What was loaded is written as defaults content and must load again to equal options.
    const DefaultsRead again = parseDefaultsFile(defaultsFileContent(read.options));
    if (again.status != DefaultsRead::Loaded || !(again.options == read.options))
        fault();
    return 0;
}

int textImport(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the line's layout.
    const bool perTreatment = data[0] & 1;
    // Bit 0 sets per treatment and the bits above pick the data type modulo 3; for example, byte 5
    // gives per treatment and type (5 >> 1) % 3 = 2, one value per entry. The rest of the input is
    // the text.
    const int inputDataType = (data[0] >> 1) % 3;
    const bool twoValues = inputDataType != 2;
    const TextImportResult read = parseTextImport(bytesOf(data + 1, size - 1), perTreatment, twoValues);
    // The reader must keep to MaxLineEntries records whatever the text holds.
    if (read.records.size() > static_cast<size_t>(MaxLineEntries))
        fault();
    for (const TextImportRecord& r : read.records)
        checkEntry(r.dose, r.value1, r.value2, inputDataType, perTreatment, r.control);
    return 0;
}

int numberText(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(bytesOf(data, size));
    const auto number = readNumber(text);
    if (!number)
        return 0;
    // A number read from text must be finite.
    if (!std::isfinite(*number))
        fault();
    // The plain text of a number reads back as the number it shows.
    // (Only the largest doubles round to 15 digits beyond the double range.)
    const QString plain = plainText(*number);
    const auto back = readNumber(plain);
    // A failed read-back is tolerated only at or beyond the magnitude given in the comment above.
    if (!back && std::fabs(*number) < 1.79769313486231e308)
        fault();
    // The read-back need not equal the number, but its plain text must be the very same text
    // again.
    if (back && plainText(*back) != plain)
        fault();
    // The results are discarded; these calls only run the two patterns over the number.
    formatPattern(*number, QStringLiteral("0.000"));
    formatPattern(*number, QStringLiteral("00000E+0"));
    return 0;
}

int xlsx(const uint8_t* data, size_t size)
{
    const QByteArray input = bytesOf(data, size);
    // Input that begins with "PK", the zip signature, is taken as a whole workbook.
    if (input.startsWith("PK")) {
        readWorkbook(input); // a whole workbook
        return 0;
    }
    // The sheet, then the shared strings, then the workbook part.
    const std::vector<QByteArray> p = parts(input);
    // p always has a first element, so the sheet part always comes from the input; with fewer
    // parts the shared strings are empty and the workbook part lists the default single sheet. The
    // content types and relationships are fixed.
    readWorkbook(zipOf({
        {"[Content_Types].xml", kXlsxTypes},
        {"xl/workbook.xml", p.size() > 2 ? p[2] : kXlsxWorkbook},
        {"xl/_rels/workbook.xml.rels", kXlsxRels},
        {"xl/worksheets/sheet1.xml", p[0]},
        {"xl/sharedStrings.xml", p.size() > 1 ? p[1] : QByteArray()},
    }));
    return 0;
}

int ods(const uint8_t* data, size_t size)
{
    const QByteArray input = bytesOf(data, size);
    if (input.startsWith("PK")) {
        readWorkbook(input);
        return 0;
    }
    // Without the zip signature, the input becomes content.xml in an archive whose mimetype entry
    // comes first.
    readWorkbook(zipOf({
        {"mimetype", QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
        {"content.xml", input},
    }));
    return 0;
}

int xls(const uint8_t* data, size_t size)
{
    readWorkbook(bytesOf(data, size));
    return 0;
}

int xlsAnswer(const uint8_t* data, size_t size)
{
    const QByteArray answer = bytesOf(data, size);
    QStringList names;
    // The sheet list and the cells are parsed from the same bytes; the list's result is not used.
    workbook_detail::parseXlsSheetList(answer, names);
    workbook_detail::SheetCells cells;
    if (!workbook_detail::parseXlsSheetCells(answer, cells)) {
        cells.at(1, 1);
        cells.at(Workbook::MaxRows, Workbook::MaxColumns);
    }
    return 0;
}

const std::vector<NamedTarget>& targets()
{
    // Built once on the first call as a function-local static, so every caller gets the same nine
    // entries in this order.
    static const std::vector<NamedTarget> all = {
        {"datafile", dataFile},       {"version1", version1File}, {"defaults", defaultsFile},
        {"textimport", textImport},   {"numbertext", numberText}, {"xlsx", xlsx},
        {"ods", ods},                 {"xls", xls},               {"xlsanswer", xlsAnswer},
    };
    return all;
}

} // namespace zem::fuzz
