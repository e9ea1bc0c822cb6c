/*
 * Drives the window tests' mouse and keys as a user would: a point is worked out where a widget is
 * drawn, then the widget actually on top at that point of the window gets the event. This way, a
 * cell covered by a view that keeps fixed rows or columns is clicked through that view.
 * cellCentreOnGrid feeds widgetOnCell, which mouseOnCell and cellDrawnSelected build on, and
 * clickWhereDrawn does the same for any widget. The focus helpers ask the X server over xcb and
 * give way on other platforms. The paste helpers open a context menu or send Ctrl+V to the focused
 * widget.
 */
#include "userinput.h"

#include "platform/grid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QWindow>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace zem::test {

QPoint cellCentreOnGrid(const Grid& grid, int row, int col)
{
    const QHeaderView* across = grid.horizontalHeader();
    const QHeaderView* down = grid.verticalHeader();
    // sectionPosition ignores the header's scroll offset and sectionViewportPosition includes it,
    // so fixed sections are placed unscrolled and the others where they are scrolled to.
    const int x = col < grid.fixedCols() ? across->sectionPosition(col) : across->sectionViewportPosition(col);
    const int y = row < grid.fixedRows() ? down->sectionPosition(row) : down->sectionViewportPosition(row);
    const QPoint inViewport(x + grid.columnWidth(col) / 2, y + grid.rowHeight(row) / 2);
    // Both coordinates are in the viewport, so they are mapped into the grid, whose frame and
    // headers lie around the viewport.
    return grid.viewport()->mapTo(&grid, inViewport);
}

QWidget* widgetOnCell(const Grid& grid, int row, int col, QPoint* at)
{
    QWidget* top = grid.window();
    const QPoint onWindow = grid.mapTo(top, cellCentreOnGrid(grid, row, col));
    // childAt finds the deepest child at the point; when none is there the window itself receives
    // the event.
    QWidget* target = top->childAt(onWindow);
    if (!target)
        target = top;
    *at = target->mapFrom(top, onWindow);
    return target;
}

bool cellDrawnSelected(const Grid& grid, int row, int col)
{
    QPoint at;
    QWidget* top = widgetOnCell(grid, row, col, &at);
    // grab renders the widget into an image, so the colour is read from what is painted, also on
    // the offscreen platform.
    const QImage look = top->grab().toImage();
    // A point 5 pixels left of the cell's right edge and 4 below its top: for an 80×20 cell this
    // is the centre plus (35, −6).
    const QPoint corner = at + QPoint(grid.columnWidth(col) / 2 - 5, -(grid.rowHeight(row) / 2) + 4);
    const QColor seen = look.pixelColor(corner);
    const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
    // The summed absolute red, green and blue differences must stay below 60 to count as the
    // highlight colour.
    return std::abs(seen.red() - highlight.red()) + std::abs(seen.green() - highlight.green())
        + std::abs(seen.blue() - highlight.blue())
        < 60;
}

void mouseOnCell(const Grid& grid, int row, int col, Mouse action)
{
    QPoint at;
    QWidget* target = widgetOnCell(grid, row, col, &at);
    // Only an expectation, so the event is still sent to whatever widget is on top.
    EXPECT_TRUE(grid.isAncestorOf(target)) << "the cell " << row << "," << col << " is not in view";
    switch (action) {
    case Mouse::Press:
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
        break;
    case Mouse::Release:
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
        break;
    case Mouse::Click:
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        break;
    case Mouse::DoubleClick:
        // What the window system delivers: press, release, double-click,
        // release.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        // This QTest double click delivers only press and double-click, which is why a click is
        // sent before it and a release after.
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
        break;
    }
}

// Uses the centre of the widget's own rectangle.
void clickWhereDrawn(const QWidget& target) { clickWhereDrawn(target, target.rect().center()); }

void clickWhereDrawn(const QWidget& target, QPoint at)
{
    QWidget* top = target.window();
    const QPoint onWindow = target.mapTo(top, at);
    QWidget* hit = top->childAt(onWindow);
    if (!hit)
        hit = top;
    // A failed expectation still clicks the widget that is really there.
    EXPECT_TRUE(hit == &target || target.isAncestorOf(hit))
        << target.objectName().toStdString() << " is not on top where it is drawn";
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(top, onWindow));
}

QRect scrollBarPart(const QScrollBar* bar, QStyle::SubControl part)
{
    // The option is filled as the bar would fill it for painting, so the style returns the
    // rectangle it actually draws; only the rect of `part` is asked for, so no sub-control is
    // marked active.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

int firstColumnShift(const Grid& grid)
{
    int fixedWidth = 0;
    for (int c = 0; c < grid.fixedCols(); ++c)
        fixedWidth += grid.isColumnHidden(c) ? 0 : grid.columnWidth(c);
    // columnAt takes a viewport x, so this is the column drawn at the fixed columns' right edge;
    // hidden fixed columns add no width.
    const int first = grid.columnAt(fixedWidth);
    // For example, fixed width 60 and that column starting at 50 give −10, a column partly under
    // the fixed ones.
    return grid.columnViewportPosition(first) - fixedWidth;
}

QString windowSystemFocus()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // On any other platform only a note for the message is returned.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return QStringLiteral("(no window system focus)");
    xcb_connection_t* connection = x11->connection();
    // A blocking round trip to the server; xcb allocates the reply with malloc, hence std::free,
    // and a missing reply reads as no window.
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    // Widgets without a native window have id 0 and are skipped.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() && w->internalWinId() == focus)
            return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                + (w->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    // The focus is on a window that is not one of the program's top-levels, shown by its id in
    // hex.
    return QStringLiteral("window 0x%1").arg(focus, 0, 16);
}

bool windowSystemFocusIn(const QWidget* w)
{
    if (!w)
        return false;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without X there is no separate window-system focus to disagree with Qt, so true.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return true;
    const QWidget* top = w->window();
    // A window that has no native window yet cannot hold the X focus.
    if (!top->windowHandle() || !top->internalWinId())
        return false;
    xcb_connection_t* connection = x11->connection();
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool focused = reply && reply->focus == top->internalWinId();
    std::free(reply);
    return focused;
}

bool pasteFromContextMenu(QWidget* w)
{
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    // Through the window, as the window system's press comes: the widget
    // gets the context menu event from it.
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no context menu opened";
    if (!menu)
        return false;
    QAction* paste = nullptr;
    // The last matching entry wins; mnemonic ampersands are stripped from a copy of the text, so
    // "&Paste" matches.
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")
            || a->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
            paste = a;
    EXPECT_TRUE(paste && paste->isEnabled()) << "the menu has no enabled Paste entry";
    if (!paste || !paste->isEnabled()) {
        // The menu is closed so that no popup is left open for what follows.
        menu->close();
        return false;
    }
    // actionGeometry is in the menu's own coordinates, as mouseClick on the menu expects.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
    return true;
}

void pressCtrlV(CtrlText text)
{
    QWidget* focused = QApplication::focusWidget();
    // ASSERT_NE returns from this function, so no key is sent without a focused widget.
    ASSERT_NE(focused, nullptr);
    // 0x16 is the control character that Ctrl+V produces.
    const QString typed = text == CtrlText::ControlCharacter ? QString(QChar(0x16)) : QStringLiteral("v");
    QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_V, typed, Qt::ControlModifier);
}

QString describe(CtrlText text)
{
    // Wording for failure messages and case names.
    return text == CtrlText::ControlCharacter ? QStringLiteral("Ctrl+V typing ^V") : QStringLiteral("Ctrl+V typing v");
}

} // namespace zem::test
