// OpenDocument spreadsheets (.ods): every sheet is a table of content.xml.
// Rows and cells that repeat carry a count instead of being written out;
// the reader keeps them as runs.

#include "platform/workbook_p.h"

#include <algorithm>
#include <optional>

namespace zem::workbook_detail {

namespace {

// Namespace URIs for attribute lookups; attributes match by namespace and local name, whatever
// prefix the file uses.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// Bound on readRowContainer's recursion: the table is depth 0, so 64 levels of nested header rows,
// row sets and row groups are read and a 65th is an error.
constexpr int MaxGroupDepth = 64;

// A repeat count: at least 1, held far below overflow (nothing beyond the
// addressable sheet is kept anyway).
qint64 repeatCount(const QString& text)
{
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Non-numeric text, zero and negative counts fall back to 1, so every row and cell advances by
    // at least one: "3" gives 3, "0" or "x" gives 1.
    if (!ok || n < 1)
        return 1;
    // Capped at 2^31, far past any addressable sheet, so adding it to the 1-based row or column,
    // both clamped by the callers, cannot overflow.
    return std::min<qint64>(n, qint64(1) << 31);
}

class TableReader {
public:
    TableReader(PartReader& xml, SheetCells& cells)
        : m_xml(xml)
        , m_cells(cells)
    {
    }

    // Reads the table element the reader stands at, to its end.
    std::optional<WorkbookError> read()
    {
        // Depth 0 is the table itself; the container loop returns at the table's end element,
        // since every child it meets is consumed whole.
        readRowContainer(0);
        // A parse error stops the loops through atEnd, so it is turned into an error only here; an
        // error already set while reading keeps its own message.
        if (!m_error && m_xml.hasError())
            m_error = invalidFormat();
        if (!m_error)
            m_cells.finish();
        return m_error;
    }

private:
    void readRowContainer(int depth)
    {
        if (depth > MaxGroupDepth) {
            m_error = invalidFormat(QStringLiteral("row groups nested too deeply"));
            return;
        }
        // Rows go to readRow, grouping elements recurse one level deeper, and anything else is
        // skipped whole; so the first end element seen here is this container's own.
        while (!m_xml.atEnd() && !m_error) {
            const auto type = m_xml.next();
            if (type == QXmlStreamReader::EndElement)
                return;
            if (type != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = m_xml.name();
            if (name == u"table-row")
                readRow();
            else if (name == u"table-header-rows" || name == u"table-rows" || name == u"table-row-group")
                readRowContainer(depth + 1);
            else
                m_xml.skipCurrentElement();
        }
    }

    void readRow()
    {
        // The row's cells are gathered once and stored as one run of this many rows, so a row
        // repeated 1000 times costs one run.
        const qint64 rows = repeatCount(m_xml.attr(kTable, u"number-rows-repeated"));
        std::vector<SheetCells::CellRun> cells;
        // 1-based column of the next cell; each cell advances it by its repeat count: cells
        // repeated 3 and 1 start at columns 1 and 4.
        qint64 col = 1;
        while (!m_xml.atEnd() && !m_error) {
            const auto type = m_xml.next();
            if (type == QXmlStreamReader::EndElement)
                break;
            if (type != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = m_xml.name();
            // Covered cells, the ones hidden under a merged cell, still take their columns, so the
            // cells after them keep their positions.
            if (name != u"table-cell" && name != u"covered-table-cell") {
                m_xml.skipCurrentElement();
                continue;
            }
            const qint64 cols = repeatCount(m_xml.attr(kTable, u"number-columns-repeated"));
            const QString value = readCell();
            SheetCells::addCell(cells, col, cols, value);
            // Clamped to one past the last column, where addCell clips runs away; col stays
            // bounded however many huge repeats a row holds.
            col = std::min<qint64>(col + cols, Workbook::MaxColumns + 1);
        }
        if (!m_error && !m_cells.addRows(m_row, rows, std::move(cells)))
            m_error = tooLarge();
        // Rows past MaxRows are dropped by addRows; m_row stays at MaxRows + 1 once reached.
        m_row = std::min<qint64>(m_row + rows, Workbook::MaxRows + 1);
    }

    // The stored value of the cell the reader stands at; reads to its end.
    QString readCell()
    {
        // Typed cells keep their value in office attributes, which win over the paragraphs that
        // hold the cell's displayed text.
        const QString type = m_xml.attr(kOffice, u"value-type");
        QString value;
        bool fromAttribute = true;
        if (type == u"float" || type == u"percentage" || type == u"currency") {
            value = storedNumberText(m_xml.attr(kOffice, u"value"));
        } else if (type == u"boolean") {
            const QString b = m_xml.attr(kOffice, u"boolean-value").trimmed();
            // "true", "TRUE" and "1" become "1", "false" and "0" become "0"; any other text is
            // kept trimmed.
            if (b.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || b == QStringLiteral("1"))
                value = QStringLiteral("1");
            else if (b.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 || b == QStringLiteral("0"))
                value = QStringLiteral("0");
            else
                value = b;
        } else if (type == u"date") {
            value = m_xml.attr(kOffice, u"date-value");
        } else if (type == u"time") {
            value = m_xml.attr(kOffice, u"time-value");
        } else if (type == u"string" && !m_xml.attr(kOffice, u"string-value").isNull()) {
            value = m_xml.attr(kOffice, u"string-value");
        } else {
            // No value-type, or a string without string-value: the text comes from the cell's
            // text:p and text:h paragraphs.
            fromAttribute = false;
        }

        QString text;
        bool firstParagraph = true;
        // The loop runs also when the value came from attributes, so the cell is always read to
        // its end element.
        while (!m_xml.atEnd() && !m_error) {
            const auto t = m_xml.next();
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = m_xml.name();
            if (!fromAttribute && (name == u"p" || name == u"h")) {
                // Paragraphs "a" and "b" give "a\nb": the newline goes between paragraphs, never
                // after the last.
                if (!firstParagraph)
                    text += QLatin1Char('\n');
                firstParagraph = false;
                readParagraph(text);
            } else {
                // Comments, pictures, and the paragraphs of a cell whose
                // value stands in its attributes.
                m_xml.skipCurrentElement();
            }
        }
        return fromAttribute ? value : text;
    }

    // Appends the text of the paragraph the reader stands at; reads to its end.
    void readParagraph(QString& text)
    {
        // Counts open elements, 1 for the paragraph itself; it falls to 0 at the paragraph's end
        // element, which is consumed too.
        int depth = 1;
        while (!m_xml.atEnd() && !m_error && depth > 0) {
            const auto t = m_xml.next();
            if (t == QXmlStreamReader::Characters) {
                text += m_xml.text();
            } else if (t == QXmlStreamReader::EndElement) {
                --depth;
            } else if (t == QXmlStreamReader::StartElement) {
                const QStringView name = m_xml.name();
                if (name == u"s") {
                    const qint64 n = repeatCount(m_xml.attr(kText, u"c"));
                    // Spaces from text:s are counted over the whole table and checked before the
                    // string is built, so a count near 2^31 fails with tooLarge rather than
                    // allocating.
                    m_expanded += n;
                    if (m_expanded > MaxExpandedChars) {
                        m_error = tooLarge();
                        return;
                    }
                    text += QString(static_cast<qsizetype>(n), QLatin1Char(' '));
                    m_xml.skipCurrentElement();
                } else if (name == u"tab") {
                    text += QLatin1Char('\t');
                    m_xml.skipCurrentElement();
                } else if (name == u"line-break") {
                    text += QLatin1Char('\n');
                    m_xml.skipCurrentElement();
                } else if (name == u"note" || name == u"annotation" || name == u"ruby-text" ||
                           name == u"frame") {
                    m_xml.skipCurrentElement();
                } else {
                    ++depth; // a span, a link: its text counts
                }
            }
        }
    }

    PartReader& m_xml;
    SheetCells& m_cells;
    qint64 m_row = 1;
    qint64 m_expanded = 0;
    std::optional<WorkbookError> m_error;
};

class OdsBackend : public Workbook::Backend {
public:
    // Only the sheet names are collected here; each sheet's cells are read on its first cell()
    // call, so both caches get one slot per sheet.
    std::optional<WorkbookError> load(const QByteArray& workbook)
    {
        if (auto e = m_zip.open(workbook))
            return e;
        QByteArray bytes;
        if (auto e = m_zip.read(QStringLiteral("content.xml"), bytes))
            return e;
        if (auto e = walkTables(bytes, -1, nullptr))
            return e;
        m_sheets.resize(static_cast<size_t>(m_names.size()));
        m_errors.resize(static_cast<size_t>(m_names.size()));
        return std::nullopt;
    }

    QStringList sheetNames() const override { return m_names; }

    WorkbookCell cell(int sheetIndex, int row, int col) override
    {
        WorkbookCell result;
        // sheetIndex must be in range, as Backend::cell requires; it indexes the caches unchecked.
        const auto i = static_cast<size_t>(sheetIndex);
        // A sheet is parsed at most once: the cells or the error are cached and answered from then
        // on. Each first read reads content.xml again and walks it from the start.
        if (!m_sheets[i] && !m_errors[i]) {
            QByteArray bytes;
            std::optional<WorkbookError> error = m_zip.read(QStringLiteral("content.xml"), bytes);
            SheetCells cells;
            if (!error)
                error = walkTables(bytes, sheetIndex, &cells);
            if (error)
                m_errors[i] = error;
            else
                m_sheets[i] = std::move(cells);
        }
        if (m_errors[i]) {
            result.error = m_errors[i];
            return result;
        }
        result.text = m_sheets[i]->at(row, col);
        return result;
    }

private:
    // Goes through the spreadsheet's tables: with `wanted` -1 it collects
    // their names; otherwise it reads table number `wanted` into `cells`.
    std::optional<WorkbookError> walkTables(const QByteArray& bytes, int wanted, SheetCells* cells)
    {
        PartReader xml(bytes);
        int index = 0;
        // Tables count only inside the spreadsheet element, so index follows the same order as the
        // names collected in m_names.
        bool inSpreadsheet = false;
        bool found = false;
        while (!xml.atEnd()) {
            const auto type = xml.next();
            if (type == QXmlStreamReader::EndElement && xml.name() == u"spreadsheet") {
                inSpreadsheet = false;
                continue;
            }
            if (type != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"spreadsheet") {
                inSpreadsheet = true;
                continue;
            }
            if (!inSpreadsheet)
                continue;
            if (xml.name() != u"table") {
                xml.skipCurrentElement();
                continue;
            }
            if (wanted < 0) {
                m_names.append(xml.attr(kTable, u"name"));
                if (m_names.size() > MaxSheets)
                    return tooLarge();
                xml.skipCurrentElement();
            } else if (index == wanted) {
                // TableReader reads from the table's start element through its end; the walk stops
                // right after, since nothing later is needed.
                TableReader reader(xml, *cells);
                if (auto e = reader.read())
                    return e;
                found = true;
                break;
            } else {
                xml.skipCurrentElement();
            }
            ++index;
        }
        if (xml.hasError())
            return invalidFormat();
        if (wanted >= 0 && !found)
            return invalidFormat();
        return std::nullopt;
    }

    // Stays open for the backend's life, since cell() reads content.xml again per sheet.
    ZipArchive m_zip;
    QStringList m_names;
    // Parallel to m_names; at most one of the two is set for a sheet, and neither set means not
    // read yet.
    std::vector<std::optional<SheetCells>> m_sheets;
    std::vector<std::optional<WorkbookError>> m_errors;
};

} // namespace

std::unique_ptr<Workbook::Backend> openOds(const QByteArray& bytes, std::optional<WorkbookError>& error)
{
    return loadBackend<OdsBackend>(bytes, error);
}

} // namespace zem::workbook_detail
