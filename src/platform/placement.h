#pragma once
// Where the program itself places a window: a dialog centred over the window
// it belongs to, a tool window or the main window centred on the screen.
// Every such place is the place of the window's frame (a window manager
// frames a window only after it is first shown; until then the frame is
// taken to be as thick as the owner's), on the screen the owner stands on,
// kept inside that screen's free area (the screen less its panels): a frame
// that would reach past an edge is pushed back inside, and one larger than
// the free area keeps its top left corner, with its title, inside.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zem {

// A screen of the desktop: all of it, and its free area.
struct ScreenArea {
    QRect whole;
    QRect available;
};

// The index of the screen a window whose frame is `frame` stands on: the
// screen that holds the frame's centre, else the one it overlaps most, else
// the first (the primary screen). -1 when there is no screen.
qsizetype screenOf(const QRect& frame, const QList<ScreenArea>& screens);

// The top left corner of a frame of the size `frame` centred over `over`,
// kept inside the free area of the screen `over` stands on.
QPoint framePlace(const QSize& frame, const QRect& over, const QList<ScreenArea>& screens);

// The desktop's screens, the primary screen first.
QList<ScreenArea> screenAreas();

// The free area of the screen the window `owner` stands on (its frame's
// centre); the primary screen's for nullptr.
QRect freeAreaOf(const QWidget* owner);

// Moves the top-level window `window` so that its frame is centred over the
// frame of `owner`.
void centreOverOwner(QWidget* window, QWidget* owner);

// The same each time the dialog is shown, once it has taken its size and
// before it appears (a dialog that sizes itself only as it is shown, such
// as a message box). Qt would place it by a guess at the frame.
void centreOverOwnerWhenShown(QWidget* dialog, QWidget* owner);

// Moves the top-level window `window` so that its frame is centred on the
// free area of the screen that `owner` stands on. Without an owner, the
// window the program keeps it above stands in, or else the program's shown
// window; the primary screen when there is none. `outer`, when given, is
// the size the window will have with its frame (a window whose frame takes
// its room from the client area).
void centreOnScreen(QWidget* window, QWidget* owner = nullptr, QSize outer = {});

} // namespace zem
