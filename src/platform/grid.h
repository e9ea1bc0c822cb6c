#pragma once
// The program's table of text cells. Row 0 is an ordinary row that serves as
// the header; cells are addressed by row and column; the number of rows and
// columns can be set; cells carry text, back and fore colours; column widths
// are given in twips; rows sort stably by the text of one column. The grid
// is one control of its window: Tab and Shift+Tab leave it for the next and
// the previous control, the arrows move inside it.

#include <QColor>
#include <QPixmap>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace zem {

class FixedCellsView;

class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int rows() const { return rowCount(); }
    void setRows(int n);
    int cols() const { return columnCount(); }
    void setCols(int n);

    // Fixed rows and columns are shown in the header colour and not selected,
    // and stay in view while the other cells scroll. A text too long for
    // its cell is cut at the cell's edge, never elided.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    QColor cellBackColor(int row, int col) const; // invalid colour: the grid's default
    void setCellBackColor(int row, int col, const QColor& color);
    QColor cellForeColor(int row, int col) const; // invalid colour: the grid's default
    void setCellForeColor(int row, int col, const QColor& color);
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    void setColAlignment(int col, Qt::Alignment alignment);
    // A cell's picture, drawn at its own size beside (or instead of) the text.
    void setCellPicture(int row, int col, const QPixmap& picture);
    QPixmap cellPicture(int row, int col) const;

    double colWidthTwips(int col) const;
    void setColWidthTwips(int col, double twips);
    double rowHeightTwips(int row) const;
    void setRowHeightTwips(int row, double twips);

    // The current cell (the grid's Row and Col). It is always shown: the
    // current cell, and in a grid that selects rows the current row, is
    // drawn selected wherever it is, in the fixed rows and columns too, and
    // the current cell shows the focus while the grid has it. A grid that
    // gets the keyboard without a current cell (by Tab, Shift+Tab or the
    // program; a press picks its own) makes its first scrolling cell
    // current, so the focus is seen.
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    void setRow(int r);
    void setCol(int c);

    void removeGridRow(int row);
    // Moves the last row to `row`, the rows from `row` on one down: what a
    // stable sort does with a last row whose key sorts before them, without
    // touching the rows before it.
    void moveLastRowTo(int row);
    void clearTexts(); // every cell's text, colours kept

    // Cells written in one go: while a batch lives the views are not told
    // of each cell, and when it ends they are told once of the whole grid
    // (one repaint at most). Only cell contents may change inside a batch,
    // not the number of rows or columns.
    class Batch {
    public:
        explicit Batch(Grid& grid);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Grid& m_grid;
        bool m_wasBlocked;
    };

    // Stable ascending (or descending) sort of rows [firstRow, rows()) by the
    // text of `keyCol`, compared character by character. Rows carry their
    // texts and colours with them.
    void sortRowsByText(int keyCol, int firstRow = 1, bool ascending = true);
    // The same with a caller's ordering (less-than on two rows).
    void sortRows(int firstRow, const std::function<bool(int, int)>& lessThan);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Scrolls the rows so that `row` is in view below the fixed rows (a row
    // just added included), the columns staying where they are.
    void scrollRowIntoView(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The cell painting and the views over the fixed cells (grid_fixed.cpp).
    void setUpCellPainting();
    void syncFixedViews();  // the views' look, every section, their places
    void placeFixedViews(); // their places and scroll positions only
    friend class FixedCellsView;
    void showCurrentSelected(); // the current cell or row, selected
    // Whether the view over the fixed cells draws `index` as selected: the
    // current cell, or a cell of the current row where rows are selected.
    bool shownAsCurrent(const QModelIndex& index) const;
    void updateFixedViews(); // draws them again
    QModelIndex firstScrollingCell() const;
    int fixedColumnsWidth() const;
    // Where horizontal scrolling may stop, ascending, up to `maximum`.
    std::vector<int> horizontalStops(int maximum) const;
    // The stop at `offset`, or next to it: the next one in the direction's
    // sign, the nearest for 0.
    int horizontalStop(int offset, int direction) const;
    int m_horizontalShown = 0; // the last horizontal offset shown
    FixedCellsView* m_fixedTop = nullptr;
    FixedCellsView* m_fixedLeft = nullptr;
    FixedCellsView* m_fixedCorner = nullptr;

    QTableWidgetItem* itemAt(int row, int col);
    const QTableWidgetItem* itemAtConst(int row, int col) const;
    // The look of the fixed cells of rows [fromRow, toRow) (toRow -1: to the end).
    void applyFixedLook(int fromRow = 0, int toRow = -1);

    int m_fixedRows = 0;
    int m_fixedCols = 0;
};

} // namespace zem
