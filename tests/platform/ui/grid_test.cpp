// The grid's cells as the view draws them, and moving the last row into
// place.

#include "platform/grid.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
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

// The fixed rows and columns stay where they are while the rest scrolls:
// after scrolling to the far corner, the strips of the fixed cells look as
// they did before, and the other cells have moved.
TEST(GridCells, FixedRowsAndColumnsStayInViewWhileTheRestScrolls)
{
    struct Case {
        int fixedRows, fixedCols;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
        Grid g;
        g.resize(400, 250);
        g.setCols(12);
        g.setRows(40);
        g.setFixedRows(c.fixedRows);
        g.setFixedCols(c.fixedCols);
        for (int r = 0; r < 40; ++r)
            for (int col = 0; col < 12; ++col)
                g.setTextMatrix(r, col, QStringLiteral("%1:%2").arg(r).arg(col));
        g.show();
        QApplication::processEvents();
        const int top = c.fixedRows * g.rowHeight(0);
        const int left = c.fixedCols * g.columnWidth(0);
        const QRect area = g.viewport()->geometry();
        const QImage before = g.grab().toImage();
        // Down to the last row: the fixed rows stay at the top.
        g.scrollToBottom();
        QApplication::processEvents();
        const QImage down = g.grab().toImage();
        ASSERT_GT(g.verticalScrollBar()->value(), 0);
        const QRect topStrip(area.x(), area.y(), area.width(), top);
        if (top > 0) {
            EXPECT_EQ(down.copy(topStrip), before.copy(topStrip)) << c.fixedRows << "," << c.fixedCols;
        }
        const QRect moving(area.x() + left, area.y() + top, area.width() - left, area.height() - top);
        EXPECT_NE(down.copy(moving), before.copy(moving));
        // Across to the last column: the fixed columns stay at the left.
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        QApplication::processEvents();
        const QImage across = g.grab().toImage();
        ASSERT_GT(g.horizontalScrollBar()->value(), 0);
        const QRect leftStrip(area.x(), area.y(), left, area.height());
        if (left > 0) {
            EXPECT_EQ(across.copy(leftStrip), down.copy(leftStrip)) << c.fixedRows << "," << c.fixedCols;
        }
        EXPECT_NE(across.copy(moving), down.copy(moving));
        // The last row is reachable below the fixed rows.
        EXPECT_LE(g.visualRect(g.model()->index(39, 11)).bottom(), area.height());
        EXPECT_GE(g.visualRect(g.model()->index(39, 11)).top(), top);
    }
}

// A text too long for its cell is cut at the cell's edge: the cell shows the
// text's first characters as a wide cell shows them, not "…".
TEST(GridCells, ANarrowCellCutsItsTextInsteadOfElidingIt)
{
    Grid g;
    g.setRows(1);
    g.setCols(2);
    g.resize(300, 60);
    g.show();
    for (const QString& text : {QStringLiteral("67.678"), QStringLiteral("1234567890")}) {
        g.setTextMatrix(0, 0, text);
        g.setColumnWidth(0, 200);
        QApplication::processEvents();
        const QImage wide = g.grab().toImage();
        const int narrow = g.fontMetrics().horizontalAdvance(text) / 2 + 4;
        g.setColumnWidth(0, narrow);
        QApplication::processEvents();
        const QImage cut = g.grab().toImage();
        const QRect cell = g.visualRect(g.model()->index(0, 0)).translated(g.viewport()->pos());
        // Everything left of the last few pixels of the narrow cell.
        const QRect shown(cell.x(), cell.y() + 1, narrow - 4, cell.height() - 2);
        EXPECT_EQ(cut.copy(shown), wide.copy(shown)) << text.toStdString();
    }
}
