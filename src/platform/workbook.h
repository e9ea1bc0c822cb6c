#pragma once
// Reads the cells of a spreadsheet workbook without a spreadsheet program:
// .xlsx (Office Open XML), .ods (OpenDocument) and .xls (Excel 97-2003,
// through libfreexl). The format is told by the file's content, not by its
// name.
//
// A cell gives its stored value as text: a number in the program's plain
// number text ("2.5", "1E-06"), a text as it stands (line breaks included),
// a boolean as "1" or "0", a date or time as the file stores it, and an
// empty text for an empty cell or one outside the sheet.
//
// Workbook files come from outside the program: every size, count and index
// is checked, and a damaged or hostile file gives an error, never a crash.
// Sheets are read once, on their first use; after that a cell is a short
// lookup.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zem {

// An error of the workbook reader: a number and a text, for the message
// "An error occurred when opening this file." followed by both.
struct WorkbookError {
    int number = 0;
    QString text;

    // The numbers used.
    static constexpr int SheetNotFound = 9;
    static constexpr int FileNotFound = 53;
    static constexpr int PermissionDenied = 70;
    static constexpr int TooLarge = 7;
    static constexpr int InvalidFormat = 321;

    bool operator==(const WorkbookError&) const = default;
};

// One cell as the reader gives it: its text, or the error that kept the
// reader from giving it.
struct WorkbookCell {
    QString text;
    std::optional<WorkbookError> error;
    bool ok() const { return !error.has_value(); }
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Opens the workbook at the path, closing the one open before. Reads the
    // list of sheets; the cells of a sheet are read on its first use.
    // nullopt on success; on failure the error is also what every cell()
    // gives until the next open().
    // Only a regular file of at most MaxFileBytes is read (a folder, device
    // or pipe gives PermissionDenied with the reason).
    std::optional<WorkbookError> open(const QString& path);
    // The same for a workbook's bytes.
    std::optional<WorkbookError> openBytes(const QByteArray& bytes);
    void close();
    bool isOpen() const;

    // The sheet names in the workbook's order (empty when nothing is open).
    QStringList sheetNames() const;

    // The stored value of the cell at row `row`, column `col` of the named
    // sheet, both counting from 1. The name is matched exactly, or, when no
    // sheet has exactly that name, ignoring letter case. Rows and columns
    // outside the sheet give an empty text. Errors: no workbook open (the
    // open error), no sheet of that name (SheetNotFound), a sheet that
    // cannot be read (InvalidFormat or TooLarge).
    WorkbookCell cell(const QString& sheetName, int row, int col);

    // Largest row and column numbers a workbook can address.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    // Largest workbook file read.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    class Backend;

private:
    std::unique_ptr<Backend> m_backend;
    std::optional<WorkbookError> m_openError;
};

} // namespace zem
