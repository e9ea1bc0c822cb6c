#pragma once
// The results window's three tables as one tab-separated text: what the copy
// button puts on the clipboard and what the save button writes into an
// ".xls" file for a spreadsheet program. Every cell goes in exactly as the
// table holds it; nothing is computed or quoted.

#include <QList>
#include <QString>
#include <QStringList>

namespace zem {

class Grid;

// The texts of one table, row by row; every row holds `cols` cells.
struct TableTexts {
    int cols = 0;
    QList<QStringList> cells; // cells[row][col]
};

// The cell texts of a grid as it holds them now.
TableTexts tableTexts(const Grid& grid);

// The text of the three tables, TAB between cells and LF between lines (no
// CR, no line end after the last line):
//  - per-dose table: the one-line column titles, then one line per dose row
//    (row 0, the screen headers, left out); no TAB at a line's end; then two
//    empty lines;
//  - statistics table: every row, each cell followed by a TAB; the
//    chi-square title (row 1, column 0, a picture on screen) is written
//    "Chi"; then two empty lines;
//  - LD table: every row, columns 1 and up each followed by a TAB and column
//    0 by none (column 1 is the empty narrow column), so each line ends in a
//    TAB and the text ends with one.
QString buildResultsText(const QStringList& columnTitles, const TableTexts& perDose, const TableTexts& statistics,
                         const TableTexts& ldTable);

} // namespace zem
