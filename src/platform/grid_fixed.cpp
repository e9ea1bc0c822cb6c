// The grid's fixed rows and columns, which stay in view while the rest
// scrolls, and its cell painting, which cuts a text too long for its cell
// instead of eliding it.
//
// The fixed cells are shown by three views laid over the grid's viewport
// (the fixed rows along the top, the fixed columns down the left side, and
// their corner), sharing the grid's model; they follow the grid's column
// widths, row heights and scroll positions, and hand the mouse on to the
// grid, which takes a press on a fixed cell as one on its own cell there.
//
// Horizontal scrolling stops at column edges: the first scrolling column in
// view always starts right at the fixed columns' right edge, never half
// under them.

#include "grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace zem {

namespace {

// Paints a cell as the style does (background, selection, focus, picture),
// then its text clipped to the cell: never elided, wrapped only at word
// boundaries when the grid wraps, and a word wider than its cell is cut.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace

// One of the views over the fixed cells: it never scrolls by itself, takes
// no focus and selects nothing; the mouse on it is the grid's. It draws the
// grid's current cell (or row) as the grid draws its own.
class FixedCellsView final : public QTableView {
public:
    explicit FixedCellsView(Grid* grid);

    void scrollTo(const QModelIndex&, ScrollHint) override {}

    // Shows the cells from the content position (dx, dy), whatever scroll
    // range the view would give itself.
    void follow(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
        applyOffsets();
    }

    // The grid's current cell or row drawn selected, and the current cell
    // focused while the grid has the keyboard.
    void showCurrent(QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        if (!m_grid->shownAsCurrent(index))
            return;
        option.state |= QStyle::State_Selected;
        // In the grid's colours: those of a focused view while it has the
        // keyboard (this view never has it), the softer ones otherwise.
        const bool focused = m_grid->hasFocus();
        option.state.setFlag(QStyle::State_Active, focused && m_grid->isActiveWindow());
        if (index == m_grid->currentIndex() && focused)
            option.state |= QStyle::State_HasFocus;
    }

protected:
    void updateGeometries() override
    {
        QTableView::updateGeometries();
        applyOffsets();
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOffsets()
    {
        horizontalScrollBar()->setRange(0, std::max(m_dx, m_grid->horizontalScrollBar()->maximum()));
        verticalScrollBar()->setRange(0, std::max(m_dy, m_grid->verticalScrollBar()->maximum()));
        horizontalScrollBar()->setValue(m_dx);
        verticalScrollBar()->setValue(m_dy);
    }

    Grid* m_grid;
    int m_dx = 0;
    int m_dy = 0;
};

namespace {

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (const auto* fixedView = dynamic_cast<const FixedCellsView*>(opt.widget))
        fixedView->showCurrent(opt, index);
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

} // namespace

FixedCellsView::FixedCellsView(Grid* grid)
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
}

bool FixedCellsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel:
        // The wheel scrolls the grid itself.
        QCoreApplication::sendEvent(m_grid->viewport(), event);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // The grid's own cell under the same content point takes the
        // event: it becomes the current cell and the grid's click
        // signals fire, as on a cell that scrolls.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF shift(horizontalHeader()->offset() - m_grid->horizontalHeader()->offset(),
                            verticalHeader()->offset() - m_grid->verticalHeader()->offset());
        QMouseEvent onGrid(mouse->type(), mouse->position() + shift, mouse->scenePosition(),
                           mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                           mouse->pointingDevice());
        onGrid.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(m_grid->viewport(), &onGrid);
        mouse->setAccepted(onGrid.isAccepted());
        if (mouse->type() != QEvent::MouseMove && mouse->type() != QEvent::MouseButtonRelease)
            m_grid->showCurrentSelected();
        return true;
    }
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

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
    // The user's moves of the scroll bar (arrows, page clicks, the wheel,
    // dragging) end at a column edge: a step goes on to the next edge in its
    // direction, a drag to the nearest edge.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        QScrollBar* bar = horizontalScrollBar();
        const int from = bar->value();
        const int to = bar->sliderPosition();
        const int room = std::max(1, viewport()->width() - fixedColumnsWidth());
        int stop = to;
        switch (action) {
        case QAbstractSlider::SliderPageStepAdd:
            // A page on: the column cut at the right edge comes first.
            stop = horizontalStop(std::min(to, from + room), -1);
            if (stop <= from)
                stop = horizontalStop(from + 1, 1);
            break;
        case QAbstractSlider::SliderPageStepSub:
            stop = horizontalStop(std::max(to, from - room), 1);
            if (stop >= from)
                stop = horizontalStop(from - 1, -1);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            stop = horizontalStop(from + 1, 1); // one column on
            break;
        case QAbstractSlider::SliderSingleStepSub:
            stop = horizontalStop(from - 1, -1);
            break;
        case QAbstractSlider::SliderMove:
            stop = horizontalStop(to, bar->isSliderDown() ? 0 : to - from);
            break;
        default:
            stop = horizontalStop(to, to - from);
            break;
        }
        if (stop != to)
            bar->setSliderPosition(stop);
    });
    // Any other move (to a cell the keyboard goes to, to the end of a
    // selection being dragged) goes on to the next edge in its direction.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int stop = horizontalStop(value, value - m_horizontalShown);
        m_horizontalShown = value;
        if (stop != value) {
            horizontalScrollBar()->setValue(stop);
            return;
        }
        placeFixedViews();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFixedViews(); });
    // Wherever the current cell goes (a click, the arrow keys, the program,
    // a removed row), it is shown.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        showCurrentSelected();
        updateFixedViews();
    });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFixedViews(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFixedViews(); });
}

Grid::~Grid()
{
    // Nothing reaches the fixed views while the grid's parts go away.
    for (QObject* sender : {static_cast<QObject*>(horizontalHeader()), static_cast<QObject*>(verticalHeader()),
                            static_cast<QObject*>(horizontalScrollBar()), static_cast<QObject*>(verticalScrollBar()),
                            static_cast<QObject*>(selectionModel())})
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

void Grid::showCurrentSelected()
{
    // A fixed cell is never selected (the views over the fixed cells draw it
    // as current). Where a press, a key or the program left nothing of the
    // current row, or of the current cell, shown selected, that row or cell
    // is selected now, so the user sees which one is current.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || selectionMode() == NoSelection)
        return;
    const bool rows = selectionBehavior() == SelectRows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (rows ? i.row() == current.row() : i == current)
            return;
    if (!rows && !(current.flags() & Qt::ItemIsSelectable))
        return;
    selectionModel()->select(current, rows ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                           : QItemSelectionModel::ClearAndSelect);
}

bool Grid::shownAsCurrent(const QModelIndex& index) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !index.isValid() || selectionMode() == NoSelection)
        return false;
    if (index == current)
        return true;
    // A row is selected as a whole, its fixed cells with it; a fixed row
    // only shows its current cell.
    return selectionBehavior() == SelectRows && current.row() >= m_fixedRows && index.row() == current.row();
}

void Grid::updateFixedViews()
{
    for (FixedCellsView* view : {m_fixedTop, m_fixedLeft, m_fixedCorner})
        if (view)
            view->viewport()->update();
}

QModelIndex Grid::firstScrollingCell() const
{
    const auto firstShown = [this](int fromRow, int fromCol) {
        for (int r = fromRow; r < rowCount(); ++r) {
            if (isRowHidden(r) || rowHeight(r) <= 0)
                continue;
            for (int c = fromCol; c < columnCount(); ++c)
                if (!isColumnHidden(c) && columnWidth(c) > 0)
                    return model()->index(r, c);
        }
        return QModelIndex();
    };
    // A grid of fixed cells only has its first shown cell.
    const QModelIndex scrolling = firstShown(m_fixedRows, m_fixedCols);
    return scrolling.isValid() ? scrolling : firstShown(0, 0);
}

void Grid::focusInEvent(QFocusEvent* event)
{
    // A press picks its own cell; otherwise a grid without a current cell
    // takes its first scrolling one (the view itself would take the corner
    // cell, current but unseen under the fixed rows).
    if (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason) {
        if (const QModelIndex first = firstScrollingCell(); first.isValid())
            setCurrentCell(first.row(), first.column());
    }
    QTableWidget::focusInEvent(event);
    updateFixedViews();
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    QTableWidget::keyPressEvent(event);
    // The view selects the cell a key moved to, and selects nothing where
    // that cell is a fixed one: its row is shown all the same.
    showCurrentSelected();
}

void Grid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    updateFixedViews();
}

int Grid::fixedColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < std::min(m_fixedCols, columnCount()); ++c)
        width += isColumnHidden(c) ? 0 : columnWidth(c);
    return width;
}

std::vector<int> Grid::horizontalStops(int maximum) const
{
    // The offsets at which a scrolling column's left edge meets the fixed
    // columns' right edge; and the natural end of the scroll range when the
    // last column is wider than the room beside the fixed ones.
    std::vector<int> stops;
    const int fixedWidth = fixedColumnsWidth();
    int left = fixedWidth;
    for (int c = std::min(m_fixedCols, columnCount()); c < columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        stops.push_back(left - fixedWidth);
        if (left - fixedWidth >= maximum)
            return stops;
        left += columnWidth(c);
    }
    if (stops.empty() || stops.back() < maximum)
        stops.push_back(maximum);
    return stops;
}

int Grid::horizontalStop(int offset, int direction) const
{
    const std::vector<int> stops = horizontalStops(horizontalScrollBar()->maximum());
    const auto after = std::lower_bound(stops.begin(), stops.end(), offset);
    if (after == stops.end())
        return stops.back();
    if (*after == offset || after == stops.begin())
        return *after;
    const int before = *std::prev(after);
    if (direction > 0)
        return *after;
    if (direction < 0)
        return before;
    return offset - before < *after - offset ? before : *after;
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
    int width = fixedColumnsWidth();
    const QRect area = viewport()->geometry();
    height = std::min(height, area.height());
    width = std::min(width, area.width());
    const auto place = [](FixedCellsView* view, bool wanted, const QRect& rect, int dx, int dy) {
        if (!view)
            return;
        if (!wanted) {
            view->hide();
            return;
        }
        view->setGeometry(rect);
        view->follow(dx, dy);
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
    QScrollBar* bar = horizontalScrollBar();
    const int shown = bar->value();
    QTableWidget::updateGeometries();
    // The scroll range reaches on to the edge at which the last column is
    // wholly in view, and the grid stays at an edge when columns change.
    if (bar->maximum() > 0) {
        const std::vector<int> stops = horizontalStops(bar->maximum());
        if (stops.back() > bar->maximum())
            bar->setRange(0, stops.back());
    }
    const int stop = horizontalStop(std::min(shown, bar->maximum()), -1);
    if (stop != bar->value())
        bar->setValue(stop);
    placeFixedViews();
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int sx = horizontalScrollBar()->value();
    const int sy = verticalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // A fixed cell is always in view: its row or column scrolls nothing.
    if (index.column() < m_fixedCols)
        horizontalScrollBar()->setValue(sx);
    if (index.row() < m_fixedRows)
        verticalScrollBar()->setValue(sy);
    // A scrolling cell is not left under the fixed rows or columns.
    const QRect cell = visualRect(index);
    if (index.row() >= m_fixedRows && m_fixedTop && m_fixedTop->isVisible() && cell.top() < m_fixedTop->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (m_fixedTop->height() - cell.top()));
    if (index.column() >= m_fixedCols && m_fixedLeft && m_fixedLeft->isVisible()
        && cell.left() < m_fixedLeft->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (m_fixedLeft->width() - cell.left()));
}

void Grid::scrollRowIntoView(int row)
{
    if (row < 0 || row >= rowCount() || isRowHidden(row))
        return;
    int col = 0;
    while (col < columnCount() && (isColumnHidden(col) || columnWidth(col) <= 0))
        ++col;
    if (col >= columnCount())
        return;
    // Rows and columns just changed are laid out first, and the scroll bars
    // shown or hidden for them at once (the scroll area would otherwise do
    // it in a queued call), so the room measured is the room the row will
    // have. Nothing else waiting in the event queue runs here.
    executeDelayedItemsLayout();
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
    const int sx = horizontalScrollBar()->value();
    scrollTo(model()->index(row, col), EnsureVisible);
    horizontalScrollBar()->setValue(sx);
}

} // namespace zem
