#include "placement.h"

#include "desktop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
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

QSize drawnFrame(const QWidget* w) { return (w->frameGeometry().size() - w->size()).expandedTo(QSize(0, 0)); }

// The window's size with its frame: the frame it has, or, while the window
// manager has not framed it yet, the frame of its owner or of another shown
// window of the program (one window manager frames them alike).
QSize outerSizeOf(const QWidget* window, const QWidget* owner)
{
    if (frameless(window))
        return window->size();
    QSize frame = drawnFrame(window);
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
    return window->size() + frame;
}

// The window the program keeps `window` above, if any.
QWidget* keptAbove(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    const QWindow* parent = handle ? handle->transientParent() : nullptr;
    if (!parent)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == parent)
            return w;
    return nullptr;
}

void centreFrame(QWidget* window, const QSize& outer, const QRect& over)
{
    // A window's position is its frame's.
    window->move(framePlace(outer, over, screenAreas()));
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
    const qsizetype i = owner ? screenOf(owner->window()->frameGeometry(), screens) : 0;
    return screens.at(std::max<qsizetype>(i, 0)).available;
}

void centreOverOwner(QWidget* window, QWidget* owner)
{
    if (!window || !owner || !window->isWindow() || owner->window() == window)
        return;
    centreFrame(window, outerSizeOf(window, owner), owner->window()->frameGeometry());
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
    if (!outer.isValid())
        outer = outerSizeOf(window, owner);
    centreFrame(window, outer, freeAreaOf(owner));
}

} // namespace zem
