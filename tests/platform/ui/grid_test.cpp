// The grid's cells as the view draws them, and moving the last row into
// place.

#include "platform/grid.h"
#include "support/userinput.h"
#include "support/qtprint.h"

#include <QApplication>
#include <QLineEdit>
#include <QImage>
#include <QScrollBar>
#include <QPalette>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>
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

// Lays a grid out with its fixed rows and columns, every cell reading
// "row:column".
void layOut(Grid& g, int rows, int cols, int fixedRows, int fixedCols)
{
    g.setCols(cols);
    g.setRows(rows);
    g.setFixedRows(fixedRows);
    g.setFixedCols(fixedCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1:%2").arg(r).arg(c));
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
        {"back see-through", [&] { g.setCellBackColor(1, 2, QColor(0, 0, 255, 128)); }, Qt::BackgroundRole,
         QBrush(QColor(0, 0, 255, 128))},
        {"back again", [&] { g.setCellBackColor(1, 2, red); }, Qt::BackgroundRole, QBrush(red)},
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

// Cells written in one go: the views hear nothing while the batch lives,
// then once of the whole grid; an inner batch leaves the telling to the
// outer one. What the cells hold is there at once.
TEST(GridCells, CellsWrittenInOneGoTellTheViewsOnceAtTheEnd)
{
    Grid g;
    g.setRows(4);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QColor green(200, 255, 200);
    QSignalSpy told(g.model(), &QAbstractItemModel::dataChanged);
    {
        const Grid::Batch outer(g);
        {
            const Grid::Batch inner(g);
            for (int r = 1; r < 4; ++r) {
                g.setTextMatrix(r, 1, QString::number(r));
                g.setCellBackColor(r, 2, green);
            }
        }
        EXPECT_EQ(told.count(), 0);
        EXPECT_EQ(g.textMatrix(3, 1), QStringLiteral("3"));
        EXPECT_EQ(g.cellBackColor(2, 2), green);
    }
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).value<QModelIndex>(), g.model()->index(0, 0));
    EXPECT_EQ(told.at(0).at(1).value<QModelIndex>(), g.model()->index(3, 2));
    EXPECT_EQ(drawnBack(g, 2, 2), green);
    EXPECT_EQ(drawnBack(g, 2, 0), g.palette().button().color()); // the fixed look
    told.clear();
    g.setTextMatrix(1, 1, QStringLiteral("x")); // outside a batch: told of the cell
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).value<QModelIndex>(), g.model()->index(1, 1));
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
        layOut(g, 40, 12, c.fixedRows, c.fixedCols);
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

using namespace Qt::StringLiterals;

namespace {

using zem::test::Mouse;
using zem::test::mouseOnCell;
using zem::test::firstColumnShift;
using zem::test::scrollBarPart;

// A shown grid of 40 rows and 12 columns, one fixed row and two fixed
// columns, scrolled away from its top left corner.
struct ScrolledGrid {
    Grid g;
    QStringList heard;
    ScrolledGrid()
    {
        g.resize(420, 260);
        layOut(g, 40, 12, 1, 2);
        g.setCurrentCell(20, 5);
        g.show();
        QApplication::processEvents();
        g.verticalScrollBar()->setValue(g.rowHeight(1) * 12);
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        const auto note = [this](const char* what) {
            return [this, what](int r, int c) { heard << QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(r).arg(c); };
        };
        QObject::connect(&g, &QTableWidget::currentCellChanged, &g, note("current"));
        QObject::connect(&g, &QTableWidget::cellPressed, &g, note("pressed"));
        QObject::connect(&g, &QTableWidget::cellClicked, &g, note("clicked"));
        QObject::connect(&g, &QTableWidget::cellDoubleClicked, &g, note("double"));
    }
};

} // namespace

// A press on a fixed cell acts as one on a cell that scrolls: the cell
// becomes the current cell first, then the grid's press, click and
// double-click signals fire for it; the grid does not scroll.
TEST(GridMouse, AFixedCellTakesThePressAsAnyCellDoes)
{
    struct Case {
        const char* where;
        int row, col;
    };
    const Case cases[] = {{"fixed column", 14, 1}, {"fixed column, first", 16, 0}, {"fixed row", 0, 7},
                          {"corner", 0, 1}, {"scrolling cell", 15, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ScrolledGrid s;
        const int sx = s.g.horizontalScrollBar()->value();
        const int sy = s.g.verticalScrollBar()->value();
        ASSERT_GT(sx, 0);
        ASSERT_GT(sy, 0);
        const QString at = QStringLiteral("%1,%2").arg(c.row).arg(c.col);

        mouseOnCell(s.g, c.row, c.col, Mouse::Press);
        EXPECT_EQ(s.g.currentRow(), c.row);
        EXPECT_EQ(s.g.currentColumn(), c.col);
        EXPECT_EQ(s.heard, QStringList({u"current "_s + at, u"pressed "_s + at}));
        mouseOnCell(s.g, c.row, c.col, Mouse::Release);
        EXPECT_EQ(s.heard.size(), 3);
        EXPECT_EQ(s.heard.value(2), u"clicked "_s + at);

        s.heard.clear();
        mouseOnCell(s.g, c.row, c.col, Mouse::DoubleClick);
        EXPECT_EQ(s.heard, QStringList({u"pressed "_s + at, u"clicked "_s + at, u"double "_s + at}));
        EXPECT_EQ(s.g.currentRow(), c.row);
        EXPECT_EQ(s.g.currentColumn(), c.col);
        // Nothing scrolls, not even once the view would bring its current
        // cell into view after a click.
        QTest::qWait(QApplication::doubleClickInterval() + 150);
        EXPECT_EQ(s.g.horizontalScrollBar()->value(), sx);
        EXPECT_EQ(s.g.verticalScrollBar()->value(), sy);
    }
}

// Horizontal scrolling stops at column edges: whatever moves the grid (the
// scroll bar's arrows, its page area, dragging its slider, the wheel, the
// keyboard), the first scrolling column in view starts right at the fixed
// column's edge, and the last column can be brought wholly into view.
TEST(GridScrolling, HorizontalScrollingStopsAtColumnEdges)
{
    const int widths[] = {70, 95, 130, 60, 115, 85, 140, 75, 100, 90};
    const auto makeGrid = [&widths](Grid& g) {
        g.resize(360, 200);
        layOut(g, 12, 10, 1, 1);
        for (int c = 0; c < 10; ++c)
            g.setColumnWidth(c, widths[c]);
        g.show();
        QApplication::processEvents();
        ASSERT_GT(g.horizontalScrollBar()->maximum(), 0);
    };
    // Moves the grid by one means on to its end, checking each stop; at the
    // right end the last column is wholly in view.
    const auto scrollAcross = [](Grid& g, const char* means, const std::function<void()>& move, bool back = false) {
        SCOPED_TRACE(means);
        QScrollBar* bar = g.horizontalScrollBar();
        int stops = 0;
        for (int i = 0; i < 15; ++i) {
            const int before = bar->value();
            move();
            QApplication::processEvents();
            stops += bar->value() != before;
            EXPECT_EQ(firstColumnShift(g), 0) << "at " << bar->value();
        }
        EXPECT_GE(stops, 2);
        if (back) {
            EXPECT_EQ(bar->value(), 0);
            return;
        }
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_LE(g.columnViewportPosition(9) + g.columnWidth(9), g.viewport()->width());
    };

    {
        Grid g;
        makeGrid(g);
        QScrollBar* bar = g.horizontalScrollBar();
        scrollAcross(g, "right arrow", [bar] {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
        });
        scrollAcross(
            g, "left arrow",
            [bar] {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  scrollBarPart(bar, QStyle::SC_ScrollBarSubLine).center());
            },
            true);
    }
    {
        Grid g;
        makeGrid(g);
        QScrollBar* bar = g.horizontalScrollBar();
        scrollAcross(g, "page area", [bar] {
            const QRect page = scrollBarPart(bar, QStyle::SC_ScrollBarAddPage);
            if (page.width() > 0)
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, page.center());
        });
    }
    {
        Grid g;
        makeGrid(g);
        scrollAcross(g, "wheel", [&g] {
            const QPoint at = g.viewport()->rect().center();
            QWheelEvent wheel(at, g.viewport()->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(g.viewport(), &wheel);
        });
    }
    {
        Grid g;
        makeGrid(g);
        QScrollBar* bar = g.horizontalScrollBar();
        scrollAcross(g, "slider dragged", [&g, bar] {
            // Every place the slider passes while dragged is a stop.
            const QPoint from = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
            for (int dx = 3; dx <= 45; dx += 3) {
                QTest::mouseMove(bar, from + QPoint(dx, 0));
                EXPECT_EQ(firstColumnShift(g), 0) << "dragged " << dx << " at " << bar->value();
            }
            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, from + QPoint(45, 0));
        });
    }
    {
        Grid g;
        makeGrid(g);
        g.setCurrentCell(3, 1);
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &g);
        scrollAcross(g, "keyboard", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); });
        EXPECT_EQ(g.currentColumn(), 9);
    }
}

// The grid is one control of its window: Tab and Shift+Tab pass over it to
// the next and the previous control, whatever its fixed rows and columns,
// and leave its current cell where it was; the arrows move inside it.
TEST(GridKeys, TabAndShiftTabLeaveTheGridAndArrowsMoveInside)
{
    for (const int fixed : {0, 1, 2}) {
        SCOPED_TRACE(fixed);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* g = new Grid(&window);
        auto* after = new QLineEdit(&window);
        before->setGeometry(0, 0, 100, 24);
        g->setGeometry(0, 30, 300, 150);
        after->setGeometry(0, 190, 100, 24);
        layOut(*g, 20, 6, fixed, fixed);
        g->setCurrentCell(3, 3);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), before);
        const auto tab = [](Qt::Key key) {
            const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(QApplication::focusWidget(), key, shift);
            return QApplication::focusWidget();
        };
        EXPECT_EQ(tab(Qt::Key_Tab), g);
        EXPECT_EQ(tab(Qt::Key_Tab), after);
        EXPECT_EQ(tab(Qt::Key_Backtab), g);
        EXPECT_EQ(tab(Qt::Key_Backtab), before);
        EXPECT_EQ(tab(Qt::Key_Tab), g);
        EXPECT_EQ(g->currentRow(), 3);
        EXPECT_EQ(g->currentColumn(), 3);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Right);
        EXPECT_EQ(g->currentRow(), 4);
        EXPECT_EQ(g->currentColumn(), 4);
        EXPECT_EQ(QApplication::focusWidget(), g);
    }
}

// A row added at the bottom is scrolled into view below the fixed rows, the
// columns staying where they were, also when the rows and the columns have
// only just changed (a horizontal scroll bar coming with them); nothing
// waiting in the event queue runs early for it.
TEST(GridScrolling, ARowScrolledIntoViewIsWhollyShownBelowTheFixedRows)
{
    Grid g;
    g.resize(300, 200);
    layOut(g, 6, 4, 2, 1);
    for (int c = 0; c < 4; ++c)
        g.setColWidthTwips(c, 600);
    g.show();
    QApplication::processEvents();
    ASSERT_FALSE(g.horizontalScrollBar()->isVisible());
    const int fixedHeight = g.rowHeight(0) + g.rowHeight(1);
    for (int added = 1; added <= 30; ++added) {
        const int row = g.rows();
        g.setRows(row + 1);
        g.setTextMatrix(row, 0, QString::number(row));
        if (added == 20)
            g.setColWidthTwips(3, 6000); // wider than the grid: a horizontal bar comes
        const int across = g.horizontalScrollBar()->value();
        // Calls queued before it (to the grid too) run after it, in order.
        QStringList ran;
        QMetaObject::invokeMethod(&g, [&ran] { ran << u"first"_s; }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&g, [&ran] { ran << u"second"_s; }, Qt::QueuedConnection);
        g.scrollRowIntoView(row);
        EXPECT_EQ(ran, QStringList());
        EXPECT_EQ(g.horizontalScrollBar()->value(), across);
        QApplication::processEvents();
        EXPECT_EQ(ran, QStringList({u"first"_s, u"second"_s}));
        const QRect cell = g.visualRect(g.model()->index(row, 1));
        EXPECT_GE(cell.top(), fixedHeight) << "row " << row;
        EXPECT_LE(cell.bottom(), g.viewport()->height()) << "row " << row;
    }
    EXPECT_TRUE(g.horizontalScrollBar()->isVisible());
}

namespace {

// The cells of rows [0, rows) and columns [0, cols) drawn selected, as
// "row,col" texts.
QStringList cellsDrawnSelected(const Grid& g, int rows, int cols)
{
    QStringList shown;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (zem::test::cellDrawnSelected(g, r, c))
                shown << QStringLiteral("%1,%2").arg(r).arg(c);
    return shown;
}

} // namespace

// The current cell is always drawn, wherever a press or the arrow keys put
// it: a press on a fixed column's cell shows it (in a grid that selects
// rows, its whole row), and the arrows then move what is shown with the
// current cell, in the fixed columns and out of them.
TEST(GridKeys, TheCurrentCellIsShownWhereverThePressAndTheArrowsPutIt)
{
    struct Step {
        Qt::Key key; // Qt::Key_unknown: the press on the cell 3,0
        int row, col;
        QStringList rowsShown, itemsShown; // drawn selected, in each kind of grid
    };
    const Step steps[] = {
        {Qt::Key_unknown, 3, 0, {u"3,0"_s, u"3,1"_s, u"3,2"_s, u"3,3"_s}, {u"3,0"_s}},
        {Qt::Key_Down, 4, 0, {u"4,0"_s, u"4,1"_s, u"4,2"_s, u"4,3"_s}, {u"4,0"_s}},
        {Qt::Key_Right, 4, 1, {u"4,0"_s, u"4,1"_s, u"4,2"_s, u"4,3"_s}, {u"4,1"_s}},
        {Qt::Key_Right, 4, 2, {u"4,0"_s, u"4,1"_s, u"4,2"_s, u"4,3"_s}, {u"4,2"_s}},
        {Qt::Key_Up, 3, 2, {u"3,0"_s, u"3,1"_s, u"3,2"_s, u"3,3"_s}, {u"3,2"_s}},
        {Qt::Key_Left, 3, 1, {u"3,0"_s, u"3,1"_s, u"3,2"_s, u"3,3"_s}, {u"3,1"_s}},
        {Qt::Key_Up, 2, 1, {u"2,0"_s, u"2,1"_s, u"2,2"_s, u"2,3"_s}, {u"2,1"_s}},
        {Qt::Key_Up, 1, 1, {u"1,0"_s, u"1,1"_s, u"1,2"_s, u"1,3"_s}, {u"1,1"_s}},
        {Qt::Key_Up, 0, 1, {u"0,1"_s}, {u"0,1"_s}}, // into the fixed row: that cell only
    };
    for (const bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows selected" : "cells selected");
        QWidget window;
        auto* g = new Grid(&window);
        g->setGeometry(0, 0, 420, 260);
        layOut(*g, 8, 6, 1, 2);
        for (int c = 0; c < 6; ++c)
            g->setColumnWidth(c, 60);
        if (rows)
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const Step& s : steps) {
            if (s.key == Qt::Key_unknown)
                mouseOnCell(*g, 3, 0, Mouse::Click);
            else
                QTest::keyClick(QApplication::focusWidget(), s.key);
            SCOPED_TRACE(QStringLiteral("at %1,%2").arg(s.row).arg(s.col).toStdString());
            ASSERT_EQ(QApplication::focusWidget(), g);
            EXPECT_EQ(g->currentRow(), s.row);
            EXPECT_EQ(g->currentColumn(), s.col);
            EXPECT_EQ(cellsDrawnSelected(*g, 6, 4), rows ? s.rowsShown : s.itemsShown);
        }
    }
}

// A grid without a current cell that gets the keyboard by Tab or
// Shift+Tab shows it: its first cell below and right of the fixed ones
// becomes current and is drawn so.
TEST(GridKeys, AGridTabbedIntoWithoutACurrentCellShowsItsFirstCell)
{
    for (const int fixed : {0, 1, 2}) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(QStringLiteral("%1 fixed, %2").arg(fixed).arg(key == Qt::Key_Tab ? u"Tab"_s : u"Shift+Tab"_s).toStdString());
            QWidget window;
            auto* before = new QLineEdit(&window);
            auto* g = new Grid(&window);
            auto* after = new QLineEdit(&window);
            before->setGeometry(0, 0, 100, 24);
            g->setGeometry(0, 30, 300, 150);
            after->setGeometry(0, 190, 100, 24);
            layOut(*g, 6, 5, fixed, fixed);
            for (int c = 0; c < 5; ++c)
                g->setColumnWidth(c, 50);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            (key == Qt::Key_Tab ? before : after)->setFocus();
            ASSERT_EQ(g->currentRow(), -1);
            QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            ASSERT_EQ(QApplication::focusWidget(), g);
            EXPECT_EQ(g->currentRow(), fixed);
            EXPECT_EQ(g->currentColumn(), fixed);
            EXPECT_EQ(cellsDrawnSelected(*g, 4, 4), QStringList({QStringLiteral("%1,%1").arg(fixed)}));
        }
    }
}
