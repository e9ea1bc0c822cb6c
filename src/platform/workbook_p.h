#pragma once
// Inner parts of the workbook reader, shared by its format readers.

#include "platform/workbook.h"

#include <QByteArray>
#include <QString>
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

// A zip archive opened read-only.
class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::optional<WorkbookError> open(const QString& path);
    bool contains(const QString& name) const;
    // Reads an entry whole (at most MaxPartBytes once unpacked).
    std::optional<WorkbookError> read(const QString& name, QByteArray& out) const;

private:
    qint64 locate(const QString& name) const;
    ::zip* m_zip = nullptr;
};

// A reader for a part, with the checks common to every part: no document
// type declarations (they only serve entity tricks in these files).
class PartReader : public QXmlStreamReader {
public:
    explicit PartReader(const QByteArray& bytes)
        : QXmlStreamReader(bytes)
    {
    }
    // readNext that turns a DTD into an error.
    TokenType next();
    // The value of the attribute with this local name (any namespace).
    QString attr(QStringView localName) const;
    // The value of the attribute with this namespace and local name.
    QString attr(QStringView namespaceUri, QStringView localName) const;
};

std::unique_ptr<Workbook::Backend> openXlsx(const QString& path, std::optional<WorkbookError>& error);
std::unique_ptr<Workbook::Backend> openOds(const QString& path, std::optional<WorkbookError>& error);
std::unique_ptr<Workbook::Backend> openXls(const QString& path, std::optional<WorkbookError>& error);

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

// A backend of type B loaded from the path, or nullptr with the error.
template <typename B>
std::unique_ptr<Workbook::Backend> loadBackend(const QString& path, std::optional<WorkbookError>& error)
{
    auto backend = std::make_unique<B>();
    error = backend->load(path);
    if (error)
        return nullptr;
    return backend;
}

} // namespace workbook_detail

} // namespace zem
