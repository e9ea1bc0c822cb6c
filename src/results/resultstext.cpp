/*
 * Reads grid cell texts into TableTexts and joins the three tables into one tab-separated string,
 * each table with its own separator pattern. cell yields an empty string for a column past a row's
 * end, so a short row adds empty fields instead of failing. Rows, however, must exist.
 */
#include "results/resultstext.h"

#include "platform/grid.h"

using namespace Qt::StringLiterals;

namespace zem {

// Every row, including row 0, is copied with exactly grid.cols() cells read from the grid as it
// stands now.
TableTexts tableTexts(const Grid& grid)
{
    TableTexts t;
    t.cols = grid.cols();
    t.cells.reserve(grid.rows());
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        row.reserve(t.cols);
        for (int c = 0; c < t.cols; ++c)
            row << grid.textMatrix(r, c);
        t.cells << row;
    }
    return t;
}

namespace {

// Only the column is range-checked; r must be a valid row index.
QString cell(const TableTexts& t, int r, int c)
{
    const QStringList& row = t.cells.at(r);
    return c < row.size() ? row.at(c) : QString();
}

} // namespace

QString buildResultsText(const QStringList& columnTitles, const TableTexts& perDose, const TableTexts& statistics,
                         const TableTexts& ldTable)
{
    const QChar tab = QLatin1Char('\t');
    const QChar lf = QLatin1Char('\n');
    QString text;

    // Per-dose table: one-line titles, then the dose rows.
    for (int c = 0; c < perDose.cols; ++c) {
        if (c > 0)
            text += tab;
        if (c < columnTitles.size())
            text += columnTitles.at(c);
    }
    text += lf;
    for (int r = 1; r < perDose.cells.size(); ++r) {
        for (int c = 0; c < perDose.cols; ++c) {
            if (c > 0)
                text += tab;
            text += cell(perDose, r, c);
        }
        text += lf;
    }
    text += lf;
    text += lf;

    // Statistics: a TAB after every cell.
    for (int r = 0; r < statistics.cells.size(); ++r) {
        if (r > 0)
            text += lf;
        for (int c = 0; c < statistics.cols; ++c) {
            text += cell(statistics, r, c);
            // "Chi" is appended to whatever the cell holds, so an empty cell gives "Chi" and then
            // the TAB.
            if (r == 1 && c == 0)
                text += u"Chi"_s;
            text += tab;
        }
    }
    text += lf;
    text += lf;
    text += lf;

    // LD table: column 0 runs into the empty column 1.
    for (int r = 0; r < ldTable.cells.size(); ++r) {
        if (r > 0)
            text += lf;
        for (int c = 0; c < ldTable.cols; ++c) {
            text += cell(ldTable, r, c);
            // With 3 columns holding "a", "" and "b", the line becomes "a" + "\t" + "b\t" =
            // "a\tb\t".
            if (c >= 1)
                text += tab;
        }
    }
    return text;
}

} // namespace zem
