// The grid's cells as the view draws them, and moving the last row into
// place.

#include "platform/grid.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using zem::Grid;

// What the view is given to draw a cell's back with (invalid: nothing).
QColor drawnBack(const Grid& g, int row, int col)
{
    const QVariant v = g.model()->index(row, col).data(Qt::BackgroundRole);
    if (!v.canConvert<QBrush>() || v.value<QBrush>().style() == Qt::NoBrush)
        return QColor();
    return v.value<QBrush>().color();
}

TEST(GridCells, BackColoursAreDrawnAndResetToTheCellsOwnLook)
{
    Grid g;
    g.setRows(3);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QColor button = g.palette().button().color();
    const QColor green(200, 255, 200);
    struct Case {
        int row, col;
        QColor resetTo; // drawn after the colour is taken away
    };
    for (const Case& c : {Case{0, 2, button}, Case{2, 0, button}, Case{2, 2, QColor()}}) {
        g.setCellBackColor(c.row, c.col, green);
        EXPECT_EQ(g.cellBackColor(c.row, c.col), green);
        EXPECT_EQ(drawnBack(g, c.row, c.col), green);
        g.setCellBackColor(c.row, c.col, QColor());
        EXPECT_FALSE(g.cellBackColor(c.row, c.col).isValid());
        EXPECT_EQ(drawnBack(g, c.row, c.col), c.resetTo) << c.row << " " << c.col;
    }
    // New rows get the fixed look in their fixed column.
    g.setRows(6);
    EXPECT_EQ(drawnBack(g, 5, 0), button);
    EXPECT_EQ(g.item(5, 0)->flags(), Qt::ItemIsEnabled);
}

TEST(GridCells, TheLastRowMovesIntoPlaceWithItsLookAndTheCurrentCellStays)
{
    Grid g;
    g.setRows(5);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int r = 1; r < 5; ++r)
        g.setTextMatrix(r, 1, QString::number(r));
    g.setCellBackColor(4, 2, QColor(Qt::red));
    g.setCurrentCell(2, 2);
    g.moveLastRowTo(2);
    QStringList column;
    for (int r = 1; r < 5; ++r)
        column << g.textMatrix(r, 1);
    EXPECT_EQ(column, QStringList({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(g.cellBackColor(2, 2), QColor(Qt::red));
    EXPECT_FALSE(g.cellBackColor(4, 2).isValid());
    EXPECT_EQ(g.item(2, 0)->flags(), Qt::ItemIsEnabled);
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 2);
    EXPECT_EQ(g.rowHeight(2), g.rowHeight(3));
}

// Every change of a cell reaches the view (which draws the cell again) with
// what it draws; setting what the cell already holds tells it nothing.
TEST(GridCells, ChangesReachTheViewWithWhatItDraws)
{
    Grid g;
    g.setRows(3);
    g.setCols(3);
    const QModelIndex cell = g.model()->index(1, 2);
    const QColor red(255, 0, 0);
    struct Case {
        const char* what;
        std::function<void()> change;
        int role;          // the role the view reads afterwards
        QVariant expected; // what it reads there
    };
    const Case cases[] = {
        {"text", [&] { g.setTextMatrix(1, 2, QStringLiteral("12.5")); }, Qt::DisplayRole, QStringLiteral("12.5")},
        {"back", [&] { g.setCellBackColor(1, 2, red); }, Qt::BackgroundRole, QBrush(red)},
        {"fore", [&] { g.setCellForeColor(1, 2, red); }, Qt::ForegroundRole, QBrush(red)},
        {"fore taken away", [&] { g.setCellForeColor(1, 2, QColor()); }, Qt::ForegroundRole, QVariant()},
        {"text emptied", [&] { g.setTextMatrix(1, 2, QString()); }, Qt::DisplayRole, QString()},
    };
    for (const Case& c : cases) {
        QSignalSpy told(g.model(), &QAbstractItemModel::dataChanged);
        c.change();
        ASSERT_GE(told.count(), 1) << c.what;
        EXPECT_EQ(told.at(0).at(0).value<QModelIndex>(), cell) << c.what;
        EXPECT_EQ(cell.data(c.role).toString(), c.expected.toString()) << c.what;
        if (c.role != Qt::DisplayRole) {
            EXPECT_EQ(cell.data(c.role).value<QBrush>(), c.expected.value<QBrush>()) << c.what;
        }
        told.clear();
        c.change(); // the same again
        EXPECT_EQ(told.count(), 0) << c.what;
    }
    EXPECT_EQ(g.textMatrix(1, 2), QString());
    EXPECT_EQ(g.cellBackColor(1, 2), red);
    EXPECT_FALSE(g.cellForeColor(1, 2).isValid());
}

} // namespace
