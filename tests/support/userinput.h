#pragma once
// A user's mouse and keys in the window tests. The mouse on a grid goes to
// the place where a cell is drawn, on whatever widget is on top there (the
// grid's viewport, or one of the views that keep the fixed rows and columns
// in view).

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStyle>
#include <Qt>

class QScrollBar;
class QWidget;

namespace zem {
class Grid;
}

namespace zem::test {

// The centre of the cell as drawn, in the grid's own coordinates: a fixed
// column stays at the left and a fixed row at the top whatever the scroll.
QPoint cellCentreOnGrid(const Grid& grid, int row, int col);

// The widget on top at the cell's centre and the centre in its coordinates.
QWidget* widgetOnCell(const Grid& grid, int row, int col, QPoint* at);

// Whether the cell is drawn in the selection colour where a user sees it
// (on whatever widget is on top there), near its top right corner, clear of
// its text and of the grid lines.
bool cellDrawnSelected(const Grid& grid, int row, int col);

enum class Mouse { Press, Release, Click, DoubleClick };
// Presses, releases, clicks or double-clicks the left button on the cell
// where it is drawn.
void mouseOnCell(const Grid& grid, int row, int col, Mouse action);

// Clicks the left button where `target` is drawn (its centre, or `at` in
// its coordinates), on whatever widget of its window is on top there, and
// expects that to be the target or one of its children.
void clickWhereDrawn(const QWidget& target);
void clickWhereDrawn(const QWidget& target, QPoint at);

// A scroll bar's part (an arrow, a page area, the slider) where the style
// draws it, in the bar's coordinates.
QRect scrollBarPart(const QScrollBar* bar, QStyle::SubControl part);

// How far the first scrolling column in view starts right of the fixed
// columns' right edge: 0 when it starts exactly there, negative when it is
// partly under them.
int firstColumnShift(const Grid& grid);

// Whether the window system itself has given the keyboard to the window `w`
// is in. Under X, Qt counts a window it asked to activate as focused at
// once, before the window manager has done it (or refused): a dialog that
// closes in that moment leaves Qt's focus on a hidden window. True on
// platforms without such a window system (offscreen).
bool windowSystemFocusIn(const QWidget* w);
// The window the window system has given the keyboard to, for messages:
// the program's window of that object name, or another window's id.
QString windowSystemFocus();

// A right click on the middle of `w` as the window system delivers it (the
// press opens the widget's context menu), then a click on the menu's Paste
// entry. False, with a test failure, when no menu with an enabled Paste
// entry opened.
bool pasteFromContextMenu(QWidget* w);

// Ctrl+V pressed on the focused widget, as keyboards deliver it: the event
// carries the control character (X11, Windows) or the letter itself.
enum class CtrlText { ControlCharacter, Letter };
void pressCtrlV(CtrlText text);
QString describe(CtrlText text);

} // namespace zem::test
