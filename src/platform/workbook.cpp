/*
 * Tells a workbook's format from its first bytes and hands the reading to a backend made by
 * openOds, openXlsx or openXls, keeping either that backend or the error of the last open. It also
 * holds the pieces the backends share: error builders, SheetCells (cell values stored as runs of
 * rows holding runs of columns), ZipArchive (an in-memory zip whose part reads are size-capped)
 * and PartReader (an XML reader that refuses document type declarations and limits nesting).
 * SheetCells needs every addRows before finish() and finish() before any at(). Workbook::cell
 * resolves the sheet name, then asks the backend by sheet index.
 */
#include "platform/workbook.h"

#include "platform/numbertext.h"
#include "platform/regularfile.h"
#include "platform/workbook_p.h"

#include <algorithm>
#include <cerrno>
#include <zip.h>

namespace zem {

using namespace workbook_detail;

namespace workbook_detail {

// An empty detail gives just "Invalid file format"; a detail of "missing part content.xml" gives
// "Invalid file format: missing part content.xml".
WorkbookError invalidFormat(const QString& detail)
{
    QString text = QStringLiteral("Invalid file format");
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return WorkbookError{WorkbookError::InvalidFormat, text};
}

WorkbookError tooLarge()
{
    return WorkbookError{WorkbookError::TooLarge,
                         QStringLiteral("The workbook is too large to be read")};
}

WorkbookError sheetNotFound(const QString& name)
{
    return WorkbookError{WorkbookError::SheetNotFound,
                         QStringLiteral("There is no sheet named \"") + name +
                             QStringLiteral("\" in this workbook")};
}

// Blank or whitespace-only text gives an empty text. Text that readNumber accepts is rewritten in
// plainText form. Any other text comes back as stored, untrimmed.
QString storedNumberText(QStringView stored)
{
    const QString text = stored.trimmed().toString();
    if (text.isEmpty())
        return QString();
    if (const auto number = readNumber(text))
        return plainText(*number);
    return stored.toString();
}

// ---- cells ----

void SheetCells::addCell(std::vector<CellRun>& cells, qint64 firstCol, qint64 count,
                         const QString& value)
{
    // Runs are clipped at MaxColumns: firstCol 16380 with count 10 ends at 16384 and keeps a count
    // of 5. An empty value is never stored, because at() already reads a missing run as empty
    // text.
    if (value.isEmpty() || count < 1 || firstCol < 1 || firstCol > Workbook::MaxColumns)
        return;
    const qint64 last = std::min<qint64>(firstCol + count - 1, Workbook::MaxColumns);
    cells.push_back(CellRun{static_cast<int>(firstCol), static_cast<int>(last - firstCol + 1), value});
}

bool SheetCells::addRows(qint64 firstRow, qint64 rowCount, std::vector<CellRun> cells)
{
    // Input that is ignored still returns true; false comes only when the total passes
    // MaxStoredCells. That total counts column runs, so a run repeated over many rows counts once.
    if (cells.empty() || rowCount < 1 || firstRow < 1 || firstRow > Workbook::MaxRows)
        return true;
    m_stored += static_cast<qint64>(cells.size());
    if (m_stored > MaxStoredCells)
        return false;
    const qint64 last = std::min<qint64>(firstRow + rowCount - 1, Workbook::MaxRows);
    const auto byCol = [](const CellRun& a, const CellRun& b) { return a.firstCol < b.firstCol; };
    // The sort is stable, so runs with the same start keep the order they were added in. at()
    // steps back to the last of them, so the later one wins.
    if (!std::is_sorted(cells.begin(), cells.end(), byCol))
        std::stable_sort(cells.begin(), cells.end(), byCol);
    m_rows.push_back(RowRun{static_cast<int>(firstRow), static_cast<int>(last - firstRow + 1),
                            std::move(cells)});
    return true;
}

void SheetCells::finish()
{
    // at() searches m_rows by binary search on firstRow, so this must run after the last addRows
    // and before any lookup.
    const auto byRow = [](const RowRun& a, const RowRun& b) { return a.firstRow < b.firstRow; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), byRow))
        std::stable_sort(m_rows.begin(), m_rows.end(), byRow);
}

QString SheetCells::at(int row, int col) const
{
    // The last run that starts at or before the row.
    auto r = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                              [](int value, const RowRun& run) { return value < run.firstRow; });
    if (r == m_rows.begin())
        return QString();
    --r;
    if (row - r->firstRow >= r->count)
        return QString();
    const auto& cells = r->cells;
    auto c = std::upper_bound(cells.begin(), cells.end(), col,
                              [](int value, const CellRun& run) { return value < run.firstCol; });
    if (c == cells.begin())
        return QString();
    --c;
    if (col - c->firstCol >= c->count)
        return QString();
    return c->value;
}

// ---- zip ----

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

std::optional<WorkbookError> ZipArchive::open(const QByteArray& bytes)
{
    // The buffer source is made with freep 0, so it neither copies nor frees the data. m_bytes
    // keeps those bytes alive for as long as m_zip reads them.
    m_bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()),
                                                    0, &error);
    if (source) {
        // When opening fails, the source was not taken over by an archive, so it is freed here.
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!m_zip)
            zip_source_free(source);
    }
    zip_error_fini(&error);
    if (m_zip)
        return std::nullopt;
    return invalidFormat();
}

qint64 ZipArchive::locate(const QString& name) const
{
    if (!m_zip || name.isEmpty())
        return -1;
    const QByteArray utf8 = name.toUtf8();
    // An exact match is tried before the case-insensitive one, so it wins when two names differ
    // only in letter case.
    zip_int64_t index = zip_name_locate(m_zip, utf8.constData(), 0);
    if (index < 0)
        index = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_NOCASE);
    return index;
}

bool ZipArchive::contains(const QString& name) const { return locate(name) >= 0; }

std::optional<WorkbookError> ZipArchive::read(const QString& name, QByteArray& out) const
{
    out.clear();
    const qint64 index = locate(name);
    if (index < 0)
        return invalidFormat(QStringLiteral("missing part ") + name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return invalidFormat();
    // The declared size is checked before reading. The loop checks the bytes actually read too,
    // since the size may be missing from the entry.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(MaxPartBytes))
        return tooLarge();
    zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return invalidFormat();
    if (st.valid & ZIP_STAT_SIZE)
        out.reserve(static_cast<qsizetype>(st.size));
    char buffer[65536];
    std::optional<WorkbookError> error;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            error = invalidFormat();
            break;
        }
        if (n == 0)
            break;
        if (out.size() + n > MaxPartBytes) {
            error = tooLarge();
            break;
        }
        out.append(buffer, static_cast<qsizetype>(n));
    }
    zip_fclose(file);
    // On any error the output is emptied, so a caller never gets a partial part.
    if (error)
        out.clear();
    return error;
}

// ---- XML ----

QXmlStreamReader::TokenType PartReader::next()
{
    const TokenType type = readNext();
    // After raiseError the reader is at its end, so every loop built on next() stops there.
    if (type == DTD) {
        raiseError(QStringLiteral("document type declarations are not read"));
    } else if (type == StartElement) {
        if (++m_depth > MaxXmlDepth)
            raiseError(QStringLiteral("elements nested too deeply"));
    } else if (type == EndElement) {
        --m_depth;
    }
    // The token type is read again here rather than returning `type`, so a raised error shows in
    // the return value.
    return tokenType();
}

void PartReader::skipCurrentElement()
{
    // Starts at depth 1 because it is called just after a StartElement. It runs through next(), so
    // the depth limit and the DTD refusal still hold.
    int depth = 1;
    while (depth > 0 && !atEnd()) {
        const TokenType type = next();
        if (type == StartElement)
            ++depth;
        else if (type == EndElement)
            --depth;
    }
}

QString PartReader::elementText()
{
    QString result;
    int depth = 1;
    while (depth > 0 && !atEnd()) {
        const TokenType type = next();
        // Text of nested elements is joined in as well: <t>a<b>c</b>d</t> gives "acd".
        if (type == Characters || type == EntityReference)
            result += text();
        else if (type == StartElement)
            ++depth;
        else if (type == EndElement)
            --depth;
    }
    return result;
}

QString PartReader::attr(QStringView localName) const
{
    // Matches the local name in any namespace; the first such attribute wins.
    const QXmlStreamAttributes attributes = this->attributes();
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == localName)
            return a.value().toString();
    }
    return QString();
}

QString PartReader::attr(QStringView namespaceUri, QStringView localName) const
{
    const QXmlStreamAttributes attributes = this->attributes();
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == localName && a.namespaceUri() == namespaceUri)
            return a.value().toString();
    }
    return QString();
}

} // namespace workbook_detail

// ---- the workbook ----

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

void Workbook::close()
{
    m_backend.reset();
    // After close(), cell() reports "No workbook is open" rather than an earlier open's error.
    m_openError = WorkbookError{WorkbookError::InvalidFormat, QStringLiteral("No workbook is open")};
}

bool Workbook::isOpen() const { return m_backend != nullptr; }

std::optional<WorkbookError> Workbook::open(const QString& path)
{
    close();
    FileReadError failure;
    // readRegularFile is given tooLarge's text to use for its size limit.
    const auto bytes = readRegularFile(path, MaxFileBytes, tooLarge().text, failure);
    if (!bytes) {
        switch (failure.kind) {
        case FileReadError::NotFound:
            m_openError = WorkbookError{WorkbookError::FileNotFound, QStringLiteral("File not found")};
            break;
        case FileReadError::TooLarge:
            m_openError = tooLarge();
            break;
        case FileReadError::NotRegular:
        case FileReadError::System:
            m_openError = WorkbookError{WorkbookError::PermissionDenied, failure.text};
            break;
        }
        return m_openError;
    }
    return openBytes(*bytes);
}

std::optional<WorkbookError> Workbook::openBytes(const QByteArray& bytes)
{
    m_backend.reset();
    m_openError.reset();
    // Every failure drops the backend, so isOpen() is false and cell() returns this stored error.
    const auto fail = [this](WorkbookError error) {
        m_backend.reset();
        m_openError = error;
        return m_openError;
    };
    if (bytes.size() > MaxFileBytes)
        return fail(tooLarge());

    std::optional<WorkbookError> error;
    // "PK\x03\x04" starts a zip local file header. The hex signature below is the compound file
    // header used by .xls.
    if (bytes.startsWith("PK\x03\x04")) {
        // Zip: OpenDocument keeps its cells in content.xml, Office Open XML
        // names its parts in _rels/.rels and [Content_Types].xml.
        ZipArchive zip;
        if (auto e = zip.open(bytes))
            return fail(*e);
        QByteArray mimetype;
        // A failed read leaves mimetype empty. Detection then falls back to content.xml being
        // present without [Content_Types].xml.
        if (zip.contains(QStringLiteral("mimetype")))
            zip.read(QStringLiteral("mimetype"), mimetype);
        const bool ods = mimetype.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet") ||
                         (zip.contains(QStringLiteral("content.xml")) &&
                          !zip.contains(QStringLiteral("[Content_Types].xml")));
        // The zip opened here only tells the format; each backend is given the whole bytes again.
        m_backend = ods ? openOds(bytes, error) : openXlsx(bytes, error);
    } else if (bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        m_backend = openXls(bytes, error);
    } else {
        error = invalidFormat();
    }
    // A backend that returns none without setting an error still fails, as an invalid format.
    if (error || !m_backend)
        return fail(error.value_or(invalidFormat()));
    return std::nullopt;
}

QStringList Workbook::sheetNames() const { return m_backend ? m_backend->sheetNames() : QStringList(); }

WorkbookCell Workbook::cell(const QString& sheetName, int row, int col)
{
    WorkbookCell result;
    if (!m_backend) {
        result.error = m_openError.value_or(
            WorkbookError{WorkbookError::InvalidFormat, QStringLiteral("No workbook is open")});
        return result;
    }
    const QStringList names = m_backend->sheetNames();
    // The exact name is looked for first; failing that, the first name in workbook order that
    // matches ignoring case is used.
    qsizetype index = names.indexOf(sheetName);
    if (index < 0) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(sheetName, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
    }
    if (index < 0) {
        result.error = sheetNotFound(sheetName);
        return result;
    }
    // An out-of-range row or column gives empty text without error. It is checked after the sheet,
    // so a bad sheet name is still reported.
    if (row < 1 || col < 1 || row > MaxRows || col > MaxColumns)
        return result;
    return m_backend->cell(static_cast<int>(index), row, col);
}

} // namespace zem
