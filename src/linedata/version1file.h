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

#include "linedata/datasheet.h"
#include "linedata/lineoptions.h"
#include "shared/records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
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

// A table of texts addressed by row and column from 0. Only the cells that
// hold a text take room (the blocks of older files are mostly empty), so a
// block costs what its texts cost, not what its size announces.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(int rows, int cols);
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // The text at the cell; an empty text outside the block.
    QString at(int row, int col) const;
    void set(int row, int col, const QString& text);
    // How many cells hold a text.
    qint64 filledCells() const { return static_cast<qint64>(m_cells.size()); }
    // Runs f(row, col, text) for every cell that holds a text, row after row.
    template <typename F>
    void forEachFilled(F f) const
    {
        for (const Cell& c : m_cells)
            f(static_cast<int>(c.index / quint32(m_cols)), static_cast<int>(c.index % quint32(m_cols)),
              QStringView(m_texts).mid(c.offset, c.length));
    }

private:
    struct Cell {
        quint32 index = 0; // row * cols + col (at most 32768 * 32768)
        quint32 length = 0;
        qsizetype offset = 0; // into m_texts
    };
    int m_rows = 0;
    int m_cols = 0;
    std::vector<Cell> m_cells; // in index order
    QString m_texts;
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
// is allocated), a block with more filled cells than MaxVersion1BlockCells,
// or a used integer field that holds no whole number, gives the error's text
// ("Input past end of file", "Type mismatch", "Overflow", "Invalid property
// value", or the file system's error).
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
// The same, one entry at a time: `take` gets each entry in conversion order
// and returns false to stop (then the result has no error). The result's
// entries stay empty.
Version1Conversion version1Entries(const TextBlock& block, int firstRow, bool twoValues,
                                   const std::function<bool(const Version1Entry&)>& take);

// How many replicates of a version-1 file a line keeps: those the bulk
// entry check accepts, from the treated block and, where each dose has its
// own control, the control block (ticked as control replicates), in the
// order they are added. `boxes` gives the line's layout (data type, whether
// the control box is shown, the factor's name). Counting ends once more
// than `limit` are kept, and at a replicate that cannot be read as numbers
// (which ends the reading anyway).
int version1KeptEntries(const Version1File& file, const EntryBoxes& boxes, int limit);

// The version-1 options as the line options they stand for, on top of the
// options the New Line dialog holds (`current`): a factor code of 1, 2 or 3
// is tab 0 with that factor, 4 the customised-factor tab with the factor
// left as it was, any other code leaves both; "Always use last state" is not
// in that layout and keeps its value. lineOptionsProblem() of the result
// says whether the dialog can take them.
LineOptions version1LineOptions(const Version1Options& options, const LineOptions& current);

} // namespace zem
