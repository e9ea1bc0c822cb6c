#pragma once
// The older data file layout (version 1), read only. A stream of fields in
// the program's field syntax (where its lines break means nothing):
//   1  header: the version (the number 1), then five integers (ignored)
//   2  22 option fields (the used ones are in Version1Options)
//   3  the treated block: (R1 + 1) x (C1 + 1) texts, row after row, where
//      R1 and C1 are option fields 8 and 9
//   4  R2 and C2, then the control block: (R2 + 1) x (C2 + 1) texts
//   5  the four texts of the information sheet
//
// The blocks hold replicates in column pairs: in the pair starting at column
// j (0, 2, 4 ...), cell (0, j) is the dose of every replicate of the pair
// (a number, the word "control" for dose 0, or empty for an unused pair);
// from row 5 of the treated block and row 3 of the control block, every row
// whose cell (i, j) is not empty is one replicate with its first value in
// (i, j) and its second in (i, j + 1).
//
// Reading is plain parsing: the caller puts the options into the New Line
// dialog, applies them, and then passes each entry through the data sheet's
// validation.

#include "shared/records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zem {

// The option fields the program uses; the others are read and ignored.
struct Version1Options {
    int InputDataType = 0;        // field 1: list index of the data type list
    QString Unit1;                // field 2
    QString Unit2;                // field 4
    int FactorCode = 0;           // field 5: 1 Dose, 2 Con., 3 Time, 4 customised factor; other values change nothing
    int TreatedLastRow = 0;       // field 8 (R1): index of the treated block's last row
    int TreatedLastColumn = 0;    // field 9 (C1): index of its last column
    QString FactorType;           // field 11
    QString Abbreviation;         // field 12
    QString CustomUnit;           // field 13
    int ControlEachTreatment = 0; // field 14
    QString Alpha;                // field 15
    int ReplicatesWeighting = 0;  // field 18
};

// A table of texts addressed by row and column from 0.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(int rows, int cols);
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // The text at the cell; an empty text outside the block.
    QString at(int row, int col) const;
    void set(int row, int col, const QString& text);

private:
    int m_rows = 0;
    int m_cols = 0;
    QStringList m_cells;
};

struct Version1File {
    Version1Options options;
    TextBlock treated; // R1 + 1 rows, C1 + 1 columns
    TextBlock control; // R2 + 1 rows, C2 + 1 columns
    InfoSheet info;
};

struct Version1ReadResult {
    std::optional<Version1File> file;
    QString error; // the error's text when there is no file
    bool ok() const { return file.has_value(); }
};

// Whether a file's first field marks the version-1 layout (it reads as the
// number 1).
bool isVersion1Header(const QString& firstField);

// Reads a whole version-1 file. Nothing is returned unless every field was
// read: a file that ends early, a count that is negative, too large for a
// 16-bit integer or larger than what the file holds (checked before anything
// is allocated), or a used integer field that holds no whole number, gives
// the error's text ("Input past end of file", "Type mismatch", "Overflow",
// "Invalid property value", or the file system's error).
Version1ReadResult readVersion1File(const QString& path);
Version1ReadResult parseVersion1File(const QByteArray& bytes);

// One replicate, as the texts for the dose box and the two value boxes.
struct Version1Entry {
    QString dose;   // plain number text; "0" for "control"
    QString value1; // plain number text
    QString value2; // plain number text, or empty (see version1Entries)
    int row = 0;    // where the replicate stands in its block
    int column = 0; // the first column of its pair
};

struct Version1Conversion {
    std::vector<Version1Entry> entries; // the entries before any error, in conversion order
    std::optional<QString> error;       // "Type mismatch" when a cell in use holds no number
};

inline constexpr int Version1TreatedFirstRow = 5;
inline constexpr int Version1ControlFirstRow = 3;

// The replicates of a block, pair by pair (j = 0, 2, 4 ... up to the last
// column) and within a pair row by row from `firstRow`. A pair whose dose
// cell is empty is skipped. A pair that starts at the block's last column
// (an odd column count) has no second column: its second values are empty.
// The second value is empty when its cell is empty; with `twoValues` false
// (response percentages) it is also empty when the cell holds no number,
// since the line does not use it. Conversion stops at the first dose or
// value cell in use that holds no number, with the entries before it.
Version1Conversion version1Entries(const TextBlock& block, int firstRow, bool twoValues);

} // namespace zem
