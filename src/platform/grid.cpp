#include "grid.h"

#include <QSignalBlocker>

#include "twips.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace zem {

namespace {
const int kBackRole = Qt::UserRole + 1; // a back colour set by the program
const int kForeRole = Qt::UserRole + 2;

// A cell that keeps its text, its back colour and its look in members of
// its own rather than in the item's list of role values: a sheet of tens of
// thousands of cells then costs one small allocation per cell besides its
// text. The back colour (when opaque) and whether the cell has the grid's
// fixed-cell look are packed into 32 bits that take the room the base class
// leaves at its end. Roles it does not keep (fore colours, pictures,
// alignment, other backgrounds) go to the item's list as usual. Changes are
// announced to the view as the item's own are.
class GridItem final : public QTableWidgetItem {
    static constexpr quint32 kColour = 0x00FFFFFF;
    static constexpr quint32 kBackSet = 1u << 24;
    static constexpr quint32 kFixedLook = 1u << 25;
    quint32 m_packed = 0; // declared first: it fits in the base class's tail

public:
    static constexpr int Type = QTableWidgetItem::UserType + 1;
    GridItem()
        : QTableWidgetItem(Type)
    {
    }
    QString text;

    // A back colour set by the program; invalid when none is.
    QColor back() const
    {
        if (m_packed & kBackSet)
            return QColor::fromRgb(m_packed & kColour);
        const QVariant kept = QTableWidgetItem::data(kBackRole);
        return kept.isValid() ? kept.value<QColor>() : QColor();
    }

    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text.isNull() ? QVariant() : QVariant(text);
        case Qt::BackgroundRole: {
            // A back colour set by the program is drawn from `back`, else
            // the cell's look (the fixed cells' colour).
            if (const QColor b = back(); b.isValid())
                return QBrush(b);
            QVariant kept = QTableWidgetItem::data(role);
            if (!kept.isValid() && (m_packed & kFixedLook) && tableWidget())
                return QVariant::fromValue(tableWidget()->palette().button());
            return kept;
        }
        case kBackRole:
            return QVariant::fromValue(back());
        default:
            break;
        }
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const QString t = value.isValid() ? value.toString() : QString();
            if (t == text && t.isNull() == text.isNull())
                return;
            text = t;
            changed({Qt::DisplayRole, Qt::EditRole});
            return;
        }
        case Qt::BackgroundRole: {
            QBrush brush;
            if (value.metaType().id() == QMetaType::QColor)
                brush = QBrush(value.value<QColor>());
            else if (value.metaType().id() == QMetaType::QBrush)
                brush = value.value<QBrush>();
            else if (value.isValid())
                break;
            const bool kept = QTableWidgetItem::data(role).isValid();
            if (tableWidget() && brush == tableWidget()->palette().button()) {
                if ((m_packed & kFixedLook) && !kept)
                    return;
                m_packed |= kFixedLook;
                forget(role, kept);
                return;
            }
            if (brush.style() == Qt::NoBrush) {
                if (!(m_packed & kFixedLook) && !kept)
                    return;
                m_packed &= ~kFixedLook;
                forget(role, kept);
                return;
            }
            // Any other brush is kept in the item's list.
            m_packed &= ~kFixedLook;
            break;
        }
        case kBackRole: {
            const QColor color = value.value<QColor>();
            if (color == back())
                return;
            const bool kept = QTableWidgetItem::data(role).isValid();
            if (color.isValid() && color.alpha() < 255) {
                // A see-through colour is kept in the item's list.
                m_packed &= ~(kBackSet | kColour);
                QTableWidgetItem::setData(role, value);
                return;
            }
            m_packed &= ~(kBackSet | kColour);
            if (color.isValid())
                m_packed |= kBackSet | (color.rgb() & kColour);
            if (kept)
                QTableWidgetItem::setData(role, QVariant());
            changed({role, Qt::BackgroundRole});
            return;
        }
        default:
            break;
        }
        QTableWidgetItem::setData(role, value);
    }

private:
    // A role now kept in the packed bits: what the item's list held for it
    // is dropped, and the views are told.
    void forget(int role, bool kept)
    {
        if (kept)
            QTableWidgetItem::setData(role, QVariant());
        changed({role});
    }

    void changed(const QList<int>& roles)
    {
        QTableWidget* view = tableWidget();
        if (!view || view->model()->signalsBlocked()) // a batch tells the views at its end
            return;
        const int r = view->row(this);
        const int c = view->column(this);
        if (r < 0 || c < 0)
            return;
        QAbstractItemModel* model = view->model();
        const QModelIndex index = model->index(r, c);
        emit model->dataChanged(index, index, roles);
    }
};

GridItem* gridItem(QTableWidgetItem* it) { return it && it->type() == GridItem::Type ? static_cast<GridItem*>(it) : nullptr; }
const GridItem* gridItem(const QTableWidgetItem* it)
{
    return it && it->type() == GridItem::Type ? static_cast<const GridItem*>(it) : nullptr;
}

QColor backOf(const QTableWidgetItem* it)
{
    if (const GridItem* g = gridItem(it))
        return g->back();
    return it ? it->data(kBackRole).value<QColor>() : QColor();
}
QColor foreOf(const QTableWidgetItem* it)
{
    return it ? it->data(kForeRole).value<QColor>() : QColor();
}
}

Grid::Grid(QWidget* parent)
    : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Widths and heights given in twips are kept, however narrow (a marker
    // column of 300 twips, a hidden column of 0).
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setCornerButtonEnabled(false);
    // The grid is one control of its window: Tab and Shift+Tab move the
    // focus on to the next or previous control, the arrows move inside.
    setTabKeyNavigation(false);
    // The current cell of a grid without the keyboard is drawn softly, so
    // the one grid that has it stands out.
    QPalette soft = palette();
    const QColor highlight = soft.color(QPalette::Active, QPalette::Highlight);
    const QColor base = soft.color(QPalette::Active, QPalette::Base);
    const auto blend = [](int h, int b) { return (h + 3 * b) / 4; };
    soft.setColor(QPalette::Inactive, QPalette::Highlight,
                  QColor(blend(highlight.red(), base.red()), blend(highlight.green(), base.green()),
                         blend(highlight.blue(), base.blue())));
    soft.setColor(QPalette::Inactive, QPalette::HighlightedText, soft.color(QPalette::Active, QPalette::Text));
    setPalette(soft);
    setUpCellPainting();
}

void Grid::setRows(int n)
{
    // Rows kept keep their look; only new rows need it.
    const int kept = rowCount();
    setRowCount(std::max(0, n));
    if (rowCount() > kept)
        applyFixedLook(kept);
}

void Grid::setCols(int n)
{
    setColumnCount(std::max(0, n));
    applyFixedLook();
}

void Grid::setFixedRows(int n)
{
    m_fixedRows = n;
    applyFixedLook();
    syncFixedViews();
}

void Grid::setFixedCols(int n)
{
    m_fixedCols = n;
    applyFixedLook();
    syncFixedViews();
}

QTableWidgetItem* Grid::itemAt(int row, int col)
{
    QTableWidgetItem* it = item(row, col);
    if (it)
        return it;
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    it = new GridItem();
    setItem(row, col, it);
    if (row < m_fixedRows || col < m_fixedCols) {
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().button());
    }
    return it;
}

void Grid::setCellPicture(int row, int col, const QPixmap& picture)
{
    QTableWidgetItem* it = itemAt(row, col);
    if (!it)
        return;
    it->setData(Qt::DecorationRole, picture);
    setIconSize(iconSize().expandedTo(picture.size()));
}

QPixmap Grid::cellPicture(int row, int col) const
{
    const QTableWidgetItem* it = itemAtConst(row, col);
    return it ? it->data(Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

const QTableWidgetItem* Grid::itemAtConst(int row, int col) const
{
    return item(row, col); // no item outside the grid
}

QString Grid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* it = itemAtConst(row, col);
    if (const GridItem* g = gridItem(it))
        return g->text;
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = itemAt(row, col))
        it->setText(text);
}

QColor Grid::cellBackColor(int row, int col) const
{
    return backOf(itemAtConst(row, col));
}

void Grid::setCellBackColor(int row, int col, const QColor& color)
{
    QTableWidgetItem* it = itemAt(row, col);
    if (!it)
        return;
    if (color.isValid() && backOf(it) == color)
        return; // already so
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    if (gridItem(it)) {
        if (!color.isValid())
            it->setBackground(fixed ? palette().button() : QBrush());
        it->setData(kBackRole, color); // kept in the cell; the view draws it again
        return;
    }
    it->setData(kBackRole, color);
    if (color.isValid())
        it->setBackground(color);
    else
        it->setBackground(fixed ? palette().button() : QBrush());
}

QColor Grid::cellForeColor(int row, int col) const
{
    return foreOf(itemAtConst(row, col));
}

void Grid::setCellForeColor(int row, int col, const QColor& color)
{
    QTableWidgetItem* it = itemAt(row, col);
    if (!it)
        return;
    if (foreOf(it) == color)
        return; // already so (the fore colour is only ever set here)
    it->setData(kForeRole, color);
    it->setForeground(color.isValid() ? QBrush(color) : QBrush());
}

void Grid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (QTableWidgetItem* it = itemAt(row, col))
        it->setTextAlignment(alignment);
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    for (int r = 0; r < rowCount(); ++r)
        setCellAlignment(r, col, alignment);
}

double Grid::colWidthTwips(int col) const { return pixelsToTwips(columnWidth(col)); }

void Grid::setColWidthTwips(int col, double twips) { setColumnWidth(col, twipsToPixels(twips)); }

double Grid::rowHeightTwips(int row) const { return pixelsToTwips(rowHeight(row)); }

void Grid::setRowHeightTwips(int row, double twips) { setRowHeight(row, twipsToPixels(twips)); }

void Grid::setRow(int r) { setCurrentCell(r, std::max(0, currentColumn())); }

void Grid::setCol(int c) { setCurrentCell(std::max(0, currentRow()), c); }

void Grid::removeGridRow(int row)
{
    if (row >= 0 && row < rowCount())
        removeRow(row);
}

void Grid::moveLastRowTo(int row)
{
    const int last = rowCount() - 1;
    if (row < 0 || row >= last)
        return;
    std::vector<QTableWidgetItem*> taken(static_cast<std::size_t>(columnCount()));
    for (int c = 0; c < columnCount(); ++c)
        taken[static_cast<std::size_t>(c)] = takeItem(last, c);
    // The current cell and the selection stay where they were, by row
    // number, as they do when a sort only moves the items.
    const QModelIndex current = currentIndex();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const int height = rowHeight(last);
    removeRow(last);
    insertRow(row);
    if (rowHeight(row) != height)
        setRowHeight(row, height);
    for (int c = 0; c < columnCount(); ++c)
        setItem(row, c, taken[static_cast<std::size_t>(c)]);
    applyFixedLook(row, row + 1);
    QItemSelection selection;
    for (const QModelIndex& i : selected)
        selection.select(model()->index(i.row(), i.column()), model()->index(i.row(), i.column()));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (current.isValid())
        selectionModel()->setCurrentIndex(model()->index(current.row(), current.column()),
                                          QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void Grid::clearTexts()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
}

Grid::Batch::Batch(Grid& grid)
    : m_grid(grid)
    , m_wasBlocked(grid.model()->blockSignals(true))
{
}

Grid::Batch::~Batch()
{
    QAbstractItemModel* model = m_grid.model();
    model->blockSignals(m_wasBlocked);
    if (!m_wasBlocked && m_grid.rowCount() > 0 && m_grid.columnCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(m_grid.rowCount() - 1, m_grid.columnCount() - 1));
}

void Grid::sortRowsByText(int keyCol, int firstRow, bool ascending)
{
    sortRows(firstRow, [this, keyCol, ascending](int a, int b) {
        const QString ta = textMatrix(a, keyCol);
        const QString tb = textMatrix(b, keyCol);
        const int c = QString::compare(ta, tb, Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
}

void Grid::sortRows(int firstRow, const std::function<bool(int, int)>& lessThan)
{
    const int n = rowCount() - firstRow;
    if (n < 2)
        return;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), firstRow);
    std::stable_sort(order.begin(), order.end(), lessThan);
    // Take the rows out and put them back in the new order. The views hear
    // of it once, as one change of every moved cell, not twice per cell.
    std::vector<std::vector<QTableWidgetItem*>> taken(static_cast<std::size_t>(n));
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < n; ++i) {
            auto& row = taken[static_cast<std::size_t>(i)];
            row.reserve(static_cast<std::size_t>(columnCount()));
            for (int c = 0; c < columnCount(); ++c)
                row.push_back(takeItem(firstRow + i, c));
        }
        for (int i = 0; i < n; ++i) {
            const auto& row = taken[static_cast<std::size_t>(order[static_cast<std::size_t>(i)] - firstRow)];
            for (int c = 0; c < columnCount(); ++c)
                setItem(firstRow + i, c, row[static_cast<std::size_t>(c)]);
        }
    }
    if (columnCount() > 0)
        emit model()->dataChanged(model()->index(firstRow, 0), model()->index(rowCount() - 1, columnCount() - 1));
}

void Grid::applyFixedLook(int fromRow, int toRow)
{
    if (toRow < 0 || toRow > rowCount())
        toRow = rowCount();
    const Batch batch(*this);
    auto look = [this](int r, int c) {
        QTableWidgetItem* it = itemAt(r, c);
        it->setFlags(Qt::ItemIsEnabled);
        if (!backOf(it).isValid())
            it->setBackground(palette().button());
    };
    for (int r = fromRow; r < std::min(m_fixedRows, toRow); ++r)
        for (int c = 0; c < columnCount(); ++c)
            look(r, c);
    for (int r = std::max(m_fixedRows, fromRow); r < toRow; ++r)
        for (int c = 0; c < std::min(m_fixedCols, columnCount()); ++c)
            look(r, c);
}

} // namespace zem
