#pragma once
// Inner parts of the workbook reader, shared by its format readers.

#include "platform/workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdint>
#include <vector>

struct zip;

namespace zem::workbook_detail {

// Limits that keep a damaged or hostile file from taking the machine.
inline constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;  // one XML part, unpacked
inline constexpr qint64 MaxStoredCells = 4'000'000;       // stored cell runs of one sheet
inline constexpr qint64 MaxExpandedChars = 16 * 1024 * 1024; // spaces expanded from counts, per sheet
inline constexpr int MaxSheets = 4096;
// Elements nested in one part: real workbooks nest a dozen levels (a
// spreadsheet's row groups up to 64); deep nesting only costs time and memory.
inline constexpr int MaxXmlDepth = 256;

WorkbookError invalidFormat(const QString& detail = QString());
WorkbookError tooLarge();
WorkbookError sheetNotFound(const QString& name);

// Cells of one sheet, kept as runs: a run of equal rows holding runs of
// equal cells. OpenDocument repeats rows and cells by count; a run keeps
// them without writing each one out.
class SheetCells {
public:
    struct CellRun {
        int firstCol = 0;
        int count = 0;
        QString value;
    };

    // Adds `rowCount` equal rows from `firstRow`, holding the given cell runs
    // (rows and columns count from 1). Parts beyond the addressable sheet are
    // dropped. Returns false when the sheet would hold too many cells.
    bool addRows(qint64 firstRow, qint64 rowCount, std::vector<CellRun> cells);
    // Puts the runs in order after the last addRows.
    void finish();
    QString at(int row, int col) const;

    // Adds a cell run to a row's list, clipping it to the sheet's columns.
    static void addCell(std::vector<CellRun>& cells, qint64 firstCol, qint64 count, const QString& value);

private:
    struct RowRun {
        int firstRow = 0;
        int count = 0;
        std::vector<CellRun> cells;
    };
    std::vector<RowRun> m_rows;
    qint64 m_stored = 0;
};

// A zip archive opened read-only from the workbook's bytes (kept while the
// archive is open).
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::optional<WorkbookError> open(const QByteArray& bytes);
    bool contains(const QString& name) const;
    // Reads an entry whole (at most MaxPartBytes once unpacked).
    std::optional<WorkbookError> read(const QString& name, QByteArray& out) const;

private:
    qint64 locate(const QString& name) const;
    QByteArray m_bytes;
    ::zip* m_zip = nullptr;
};

// A reader for a part, with the checks common to every part: no document
// type declarations (they only serve entity tricks in these files) and no
// elements nested deeper than MaxXmlDepth. Every token goes through next(),
// also those of skipCurrentElement() and elementText(), so the checks hold
// however the part is walked.
class PartReader : public QXmlStreamReader {
public:
    explicit PartReader(const QByteArray& bytes)
        : QXmlStreamReader(bytes)
    {
    }
    // readNext that turns a DTD or too deep a nesting into an error.
    TokenType next();
    // Reads to the end of the current element.
    void skipCurrentElement();
    // The text of the current element and of the elements inside it; reads
    // to its end.
    QString elementText();
    // The value of the attribute with this local name (any namespace).
    QString attr(QStringView localName) const;
    // The value of the attribute with this namespace and local name.
    QString attr(QStringView namespaceUri, QStringView localName) const;

private:
    int m_depth = 0;
};

std::unique_ptr<Workbook::Backend> openXlsx(const QByteArray& bytes, std::optional<WorkbookError>& error);
std::unique_ptr<Workbook::Backend> openOds(const QByteArray& bytes, std::optional<WorkbookError>& error);
std::unique_ptr<Workbook::Backend> openXls(const QByteArray& bytes, std::optional<WorkbookError>& error);

// The answers of the .xls reader process (see app/xlsread.cpp): the sheet
// list, and the cells of one sheet. Every number in them is checked; cells
// beyond the addressable sheet are dropped.
std::optional<WorkbookError> parseXlsSheetList(const QByteArray& answer, QStringList& names);
std::optional<WorkbookError> parseXlsSheetCells(const QByteArray& answer, SheetCells& cells);

// The text of a number stored as text in a file: its plain number text, or
// the text as it stands when it is no number.
QString storedNumberText(QStringView stored);

} // namespace zem::workbook_detail

namespace zem {

class Workbook::Backend {
public:
    virtual ~Backend() = default;
    virtual QStringList sheetNames() const = 0;
    // Cell of the sheet at the index (rows and columns from 1, in range).
    virtual WorkbookCell cell(int sheetIndex, int row, int col) = 0;
};

namespace workbook_detail {

// A backend of type B loaded from the workbook's bytes, or nullptr with the
// error.
template <typename B>
std::unique_ptr<Workbook::Backend> loadBackend(const QByteArray& bytes, std::optional<WorkbookError>& error)
{
    auto backend = std::make_unique<B>();
    error = backend->load(bytes);
    if (error)
        return nullptr;
    return backend;
}

} // namespace workbook_detail

} // namespace zem
