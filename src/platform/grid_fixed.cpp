// The grid's fixed rows and columns, which stay in view while the rest
// scrolls, and its cell painting, which cuts a text too long for its cell
// instead of eliding it.
//
// The fixed cells are shown by three views laid over the grid's viewport
// (the fixed rows along the top, the fixed columns down the left side, and
// their corner), sharing the grid's model; they follow the grid's column
// widths, row heights and scroll positions, and hand clicks and the mouse
// wheel on to the grid.

#include "grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

namespace zem {

namespace {

// Paints a cell as the style does (background, selection, focus, picture),
// then its text clipped to the cell: never elided, wrapped only at word
// boundaries when the grid wraps, and a word wider than its cell is cut.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (text.isEmpty())
            return;
        opt.text = text;
        QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        r.adjust(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (opt.state & QStyle::State_Active)                             ? QPalette::Normal
                                                                              : QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        painter->setFont(opt.font);
        painter->setClipRect(r.intersected(opt.rect));
        int flags = static_cast<int>(opt.displayAlignment);
        if (opt.features & QStyleOptionViewItem::WrapText)
            flags |= Qt::TextWordWrap;
        painter->drawText(r, flags, text);
        painter->restore();
    }
};

} // namespace

// One of the views over the fixed cells: it never scrolls by itself, takes
// no focus and selects nothing.
class FixedCellsView final : public QTableView {
public:
    explicit FixedCellsView(Grid* grid)
        : QTableView(grid)
        , m_grid(grid)
    {
        setModel(grid->model());
        setItemDelegate(grid->itemDelegate());
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setMinimumSectionSize(0);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        setTextElideMode(Qt::ElideNone);
        setCornerButtonEnabled(false);
        viewport()->installEventFilter(this);
        connect(this, &QAbstractItemView::pressed, grid,
                [grid](const QModelIndex& i) { emit grid->cellPressed(i.row(), i.column()); });
        connect(this, &QAbstractItemView::clicked, grid,
                [grid](const QModelIndex& i) { emit grid->cellClicked(i.row(), i.column()); });
        connect(this, &QAbstractItemView::doubleClicked, grid,
                [grid](const QModelIndex& i) { emit grid->cellDoubleClicked(i.row(), i.column()); });
    }

    void scrollTo(const QModelIndex&, ScrollHint) override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The wheel scrolls the grid itself.
        if (watched == viewport() && event->type() == QEvent::Wheel) {
            QCoreApplication::sendEvent(m_grid->viewport(), event);
            return true;
        }
        return QTableView::eventFilter(watched, event);
    }

private:
    Grid* m_grid;
};

void Grid::setUpCellPainting()
{
    setItemDelegate(new CellDelegate(this));
    setTextElideMode(Qt::ElideNone);
    // Scrolling by pixels keeps every cell reachable beside the fixed ones.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    const auto sectionChanged = [this](bool rows, int section) {
        for (FixedCellsView* view : {m_fixedTop, m_fixedLeft, m_fixedCorner}) {
            if (!view)
                continue;
            if (rows) {
                view->setRowHidden(section, isRowHidden(section));
                if (!isRowHidden(section))
                    view->setRowHeight(section, rowHeight(section));
            } else {
                view->setColumnHidden(section, isColumnHidden(section));
                if (!isColumnHidden(section))
                    view->setColumnWidth(section, columnWidth(section));
            }
        }
        placeFixedViews();
    };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [sectionChanged](int section) { sectionChanged(false, section); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [sectionChanged](int section) { sectionChanged(true, section); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFixedViews(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFixedViews(); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFixedViews(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFixedViews(); });
}

Grid::~Grid()
{
    // Nothing reaches the fixed views while the grid's parts go away.
    for (QObject* sender : {static_cast<QObject*>(horizontalHeader()), static_cast<QObject*>(verticalHeader()),
                            static_cast<QObject*>(horizontalScrollBar()), static_cast<QObject*>(verticalScrollBar())})
        sender->disconnect(this);
    m_fixedTop = m_fixedLeft = m_fixedCorner = nullptr;
}

void Grid::syncFixedViews()
{
    const int fixedRows = std::min(m_fixedRows, rowCount());
    const int fixedCols = std::min(m_fixedCols, columnCount());
    const auto ensure = [this](FixedCellsView*& view, bool wanted) {
        if (wanted && !view)
            view = new FixedCellsView(this);
        if (view && !wanted)
            view->hide();
    };
    ensure(m_fixedTop, fixedRows > 0);
    ensure(m_fixedLeft, fixedCols > 0);
    ensure(m_fixedCorner, fixedRows > 0 && fixedCols > 0);
    // Everything the views copy of the grid: its look and every section.
    for (FixedCellsView* view : {m_fixedTop, m_fixedLeft, m_fixedCorner}) {
        if (!view)
            continue;
        view->setFont(font());
        view->setPalette(palette());
        view->setShowGrid(showGrid());
        view->setGridStyle(gridStyle());
        view->setWordWrap(wordWrap());
        view->setIconSize(iconSize());
        view->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        view->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
        for (int c = 0; c < columnCount(); ++c) {
            view->setColumnHidden(c, isColumnHidden(c));
            view->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < rowCount(); ++r) {
            view->setRowHidden(r, isRowHidden(r));
            view->setRowHeight(r, rowHeight(r));
        }
    }
    placeFixedViews();
}

void Grid::placeFixedViews()
{
    if (!m_fixedTop && !m_fixedLeft)
        return;
    const int fixedRows = std::min(m_fixedRows, rowCount());
    const int fixedCols = std::min(m_fixedCols, columnCount());
    int height = 0;
    for (int r = 0; r < fixedRows; ++r)
        height += isRowHidden(r) ? 0 : rowHeight(r);
    int width = 0;
    for (int c = 0; c < fixedCols; ++c)
        width += isColumnHidden(c) ? 0 : columnWidth(c);
    const QRect area = viewport()->geometry();
    height = std::min(height, area.height());
    width = std::min(width, area.width());
    const auto place = [this](FixedCellsView* view, bool wanted, const QRect& rect, int dx, int dy) {
        if (!view)
            return;
        if (!wanted) {
            view->hide();
            return;
        }
        view->setGeometry(rect);
        view->horizontalScrollBar()->setRange(0, horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setRange(0, verticalScrollBar()->maximum());
        view->horizontalScrollBar()->setValue(dx);
        view->verticalScrollBar()->setValue(dy);
        view->setVisible(!rect.isEmpty());
        view->raise();
    };
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    place(m_fixedTop, fixedRows > 0, QRect(area.topLeft(), QSize(area.width(), height)), sx, 0);
    place(m_fixedLeft, fixedCols > 0, QRect(area.topLeft(), QSize(width, area.height())), 0, sy);
    place(m_fixedCorner, fixedRows > 0 && fixedCols > 0, QRect(area.topLeft(), QSize(width, height)), 0, 0);
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    placeFixedViews();
}

void Grid::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
    syncFixedViews();
}

void Grid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange)
        syncFixedViews();
}

void Grid::updateGeometries()
{
    QTableWidget::updateGeometries();
    placeFixedViews();
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // A scrolling cell is not left under the fixed rows or columns.
    const QRect cell = visualRect(index);
    if (index.row() >= m_fixedRows && m_fixedTop && m_fixedTop->isVisible() && cell.top() < m_fixedTop->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (m_fixedTop->height() - cell.top()));
    if (index.column() >= m_fixedCols && m_fixedLeft && m_fixedLeft->isVisible()
        && cell.left() < m_fixedLeft->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (m_fixedLeft->width() - cell.left()));
}

} // namespace zem
