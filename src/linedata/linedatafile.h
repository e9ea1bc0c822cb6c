#pragma once
// The line data file (.zem), current layout (version 2): four lines in the
// program's field syntax, each ended by CR LF:
//   1  the version (2) and five reserved texts (written empty)
//   2  the twelve line options
//   3  the data sheet's row and column counts (header and input row included)
//   4  the cells of the entry rows, row after row, each a text followed by a
//      comma, then the four texts of the information sheet
// Files are written in UTF-8, atomically; they are read as UTF-8, or as
// Windows-1252 when the bytes are not valid UTF-8. A version-1 file is not
// read here: the reader reports it so the caller can show the notice and
// hand it to the version-1 reader.

#include "linedata/lineoptions.h"
#include "shared/records.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace zem {

class Grid;

// The data sheet as the file stores it: its counts and the cells of its
// entry rows (rows 1 to rows - 2; the header and the input row are never
// stored).
struct StoredSheet {
    int rows = 2;
    int cols = 7;
    QVector<QStringList> entries; // each holds `cols` texts
};

struct LineDataFile {
    int version = 2;
    LineOptions options;
    StoredSheet sheet;
    InfoSheet info;
};

// The file's text, byte for byte.
QByteArray lineDataFileBytes(const LineOptions& options, const StoredSheet& sheet, const InfoSheet& info);

// The sheet as a line stores it. A sheet without entries is stored laid out
// for the line's input data type, whatever columns it shows: a cleared
// sheet (3 columns, no layout yet) reads back as the empty sheet of its
// line. A sheet with entries is stored as it stands.
StoredSheet sheetToStore(const LineOptions& options, StoredSheet sheet);

// Why the reader would refuse a file of these values, or read back another
// line from it: the reader's own checks on the options, the counts and the
// cells, made before anything is written. Empty when the line can be
// stored. (Line breaks in the texts read back as LF, whatever form they
// were written in.)
QString lineDataFileProblem(const LineOptions& options, const StoredSheet& sheet, const InfoSheet& info);

// Writes the file atomically: the sheet as sheetToStore() gives it, and only
// a line that reads back as it is (lineDataFileProblem()). Returns the
// error's text on failure; an existing file is then left as it was.
std::optional<QString> writeLineDataFile(const QString& path, const LineOptions& options, const StoredSheet& sheet,
                                         const InfoSheet& info);
// The same, taking the sheet from the data sheet grid.
std::optional<QString> WriteLineDataFile(const QString& path, const LineOptions& options, const Grid& dataSheet,
                                         const InfoSheet& info);

struct LineDataReadResult {
    enum Status { Ok, OlderVersion, Failed };
    Status status = Failed;
    QString error; // the error's text when Failed
    LineDataFile file;
    bool ok() const { return status == Ok; }
};

// Reads a data file. Every count is checked before anything is allocated:
// the options must be values the New Line dialog can take, the column count
// must be the one of the input data type, the sheet must have at least its
// header and input row, and the file must hold every cell it announces.
// Version 1 gives OlderVersion and nothing else; any other version is read
// with this layout.
LineDataReadResult readLineDataFile(const QString& path);
LineDataReadResult parseLineDataFile(const QByteArray& bytes);

// The notice shown when a version-1 file is opened, and again by the
// save-changes question while the sheet came from one.
QString OlderVersionNotice(const QString& fileTitle);

// The sheet of a data sheet grid as the file stores it.
StoredSheet storedSheetOf(const Grid& dataSheet);

// Puts a stored sheet into the data sheet grid (below its header row): the
// counts, the cells exactly as stored, an empty input row, control shading
// on the rows marked "C" (other rows get `defaultBack`), and column 2 as the
// current column. Each stored row is let go once it is in the grid, so the
// grid's cells take the room the parsed file gave back.
void fillDataSheet(Grid& dataSheet, StoredSheet sheet, const QColor& defaultBack = QColor());

} // namespace zem
