#include "placement.h"

#include "desktop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zem {

qsizetype screenOf(const QRect& frame, const QList<ScreenArea>& screens)
{
    if (screens.isEmpty())
        return -1;
    const QPoint centre(frame.x() + frame.width() / 2, frame.y() + frame.height() / 2);
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens.at(i).whole.contains(centre))
            return i;
    qsizetype best = 0;
    qint64 bestOverlap = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect common = screens.at(i).whole.intersected(frame);
        const qint64 overlap = qint64(common.width()) * common.height();
        if (!common.isEmpty() && overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    return best;
}

QPoint framePlace(const QSize& frame, const QRect& over, const QList<ScreenArea>& screens)
{
    int x = over.x() + (over.width() - frame.width()) / 2;
    int y = over.y() + (over.height() - frame.height()) / 2;
    const qsizetype i = screenOf(over, screens);
    if (i < 0)
        return {x, y};
    const QRect area = screens.at(i).available;
    // Pushed back from the right and bottom edges first: a frame larger
    // than the area keeps its top left corner inside.
    x = std::max(std::min(x, area.x() + area.width() - frame.width()), area.x());
    y = std::max(std::min(y, area.y() + area.height() - frame.height()), area.y());
    return {x, y};
}

QList<ScreenArea> screenAreas()
{
    QList<ScreenArea> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            areas.append({s->geometry(), s->availableGeometry()});
    return areas;
}

namespace {

bool frameless(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return (w->windowFlags() & Qt::FramelessWindowHint) || type == Qt::SplashScreen || type == Qt::Popup
        || type == Qt::ToolTip || type == Qt::Desktop;
}

// The frame the window manager has drawn around the window, as the window
// system last told of it. (A widget's own frame geometry keeps the frame it
// was told of at the window's last move or resize, and that can be a frame
// the window manager was still putting together: its size with the client
// area still in its top left corner.)
QMargins drawnFrame(const QWidget* w)
{
    // A window not on screen yet has no frame. (Asked before the window
    // manager has told of the frame, the window system would go on
    // reporting none.)
    const QWindow* handle = w->windowHandle();
    if (!handle || !handle->isExposed())
        return {};
    const QMargins m = handle->frameMargins();
    return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ? QMargins() : m;
}

// Where the window's frame stands: its client area in the frame drawn
// around it, or, for a window not on screen, the frame it last had.
QRect frameRectOf(const QWidget* w)
{
    const QMargins frame = drawnFrame(w);
    return frame.isNull() ? w->frameGeometry() : w->geometry().marginsAdded(frame);
}

// The window's frame: the one it has, or, while the window manager has not
// framed it yet, the frame of its owner or of another shown window of the
// program (one window manager frames them alike).
QMargins frameOf(const QWidget* window, const QWidget* owner)
{
    if (frameless(window))
        return {};
    QMargins frame = drawnFrame(window);
    if (frame.isNull() && owner && owner->window() != window)
        frame = drawnFrame(owner->window());
    if (frame.isNull()) {
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w != window && w->isVisible() && !frameless(w) && !drawnFrame(w).isNull()) {
                frame = drawnFrame(w);
                break;
            }
        }
    }
    return frame;
}

QSize outerSizeOf(const QWidget* window, const QMargins& frame)
{
    return window->size().grownBy(frame);
}

void moveFrameTo(QWidget* window, const QPoint& at, const QMargins& frame)
{
    // A window's position is its frame's; but once its native window is
    // made, the window is moved by its client area inside `frame`: a window
    // not framed yet, around which the window manager then puts the frame,
    // and a framed one, whose move Qt would reckon by the frame of its
    // widget's last move (see drawnFrame()).
    // (Its geometry is set rather than its position: asking a window's
    // position asks for its frame, and asked before the window manager has
    // told of it, the window system would go on reporting none.)
    if (window->testAttribute(Qt::WA_WState_Created))
        window->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), window->size()));
    else
        window->move(at);
}

// A window placed before the window manager framed it was placed by a
// frame taken from another window; a window manager may frame a dialog
// otherwise (without a grip, say). When its own frame comes, the window is
// placed again by it, before the user can have moved it.
class PlaceAgainWhenFramed final : public QObject {
public:
    PlaceAgainWhenFramed(QWidget* window, const QRect& over)
        : QObject(window)
        , m_window(window)
        , m_over(over)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide) {
            deleteLater();
        } else if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Paint
                   || type == QEvent::WindowActivate) {
            // (A frame that leaves the client area where it was moves
            // nothing: the first painting tells of it then.)
            const QMargins frame = drawnFrame(m_window);
            if (!frame.isNull() && m_window->isVisible()) {
                m_window->removeEventFilter(this);
                const QRect now = m_window->geometry().marginsAdded(frame);
                const QPoint at = framePlace(now.size(), m_over, screenAreas());
                if (now.topLeft() != at)
                    moveFrameTo(m_window, at, frame);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    QRect m_over;
};

void centreFrame(QWidget* window, const QSize& outer, const QRect& over, const QMargins& frame,
                 bool outerKnown = false)
{
    const QPoint at = framePlace(outer, over, screenAreas());
    moveFrameTo(window, at, frame);
    const bool placedByAGuess = !outerKnown && !frameless(window) && drawnFrame(window).isNull();
    // Only one correction at a time: a window placed again drops the
    // earlier one.
    for (QObject* child : window->children())
        if (auto* earlier = dynamic_cast<PlaceAgainWhenFramed*>(child)) {
            window->removeEventFilter(earlier);
            earlier->deleteLater();
        }
    if (placedByAGuess)
        new PlaceAgainWhenFramed(window, over);
}

// Centres the dialog over its owner when its native window is about to be
// shown: the dialog has its final size by then, and is not on screen yet.
class CentreWhenShown final : public QObject {
public:
    CentreWhenShown(QWidget* dialog, QWidget* owner)
        : QObject(dialog)
        , m_dialog(dialog)
        , m_owner(owner)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_dialog && m_owner && m_owner->isVisible()
            && watched == m_dialog->windowHandle())
            centreOverOwner(m_dialog, m_owner);
        return false;
    }

private:
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_owner;
};

} // namespace

QRect freeAreaOf(const QWidget* owner)
{
    const QList<ScreenArea> screens = screenAreas();
    if (screens.isEmpty())
        return {};
    const qsizetype i = owner ? screenOf(frameRectOf(owner->window()), screens) : 0;
    return screens.at(std::max<qsizetype>(i, 0)).available;
}

void centreOverOwner(QWidget* window, QWidget* owner)
{
    if (!window || !owner || !window->isWindow() || owner->window() == window)
        return;
    const QMargins frame = frameOf(window, owner);
    centreFrame(window, outerSizeOf(window, frame), frameRectOf(owner->window()), frame);
}

void centreOverOwnerWhenShown(QWidget* dialog, QWidget* owner)
{
    if (!dialog || !owner || !dialog->isWindow())
        return;
    dialog->winId();
    if (QWindow* handle = dialog->windowHandle())
        handle->installEventFilter(new CentreWhenShown(dialog, owner));
}

void centreOnScreen(QWidget* window, QWidget* owner, QSize outer)
{
    if (!window || !window->isWindow())
        return;
    if (!owner)
        owner = keptAbove(window);
    if (!owner) {
        owner = visibleOwner(nullptr);
        if (owner == window)
            owner = nullptr;
    }
    const QMargins frame = frameOf(window, owner);
    const bool outerKnown = outer.isValid();
    if (!outerKnown)
        outer = outerSizeOf(window, frame);
    centreFrame(window, outer, freeAreaOf(owner), frame, outerKnown);
}

} // namespace zem
