#include "handover.h"

#include <QVariant>
#include <QWidget>

namespace zem {

namespace {
constexpr char kHandedFrame[] = "zemHandedFrame";
constexpr char kThickestFrame[] = "zemThickestFrame";

QSize drawnFrame(const QWidget& window)
{
    return (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
}
} // namespace

QSize WindowFrame(const QWidget& window)
{
    const QSize frame = drawnFrame(window);
    if (!frame.isNull())
        return frame;
    return window.property(kHandedFrame).toSize().expandedTo(QSize(0, 0));
}

QSize OuterSize(const QWidget& window) { return window.size() + WindowFrame(window); }

void SetLeastOuterSize(QWidget& window, const QSize& leastOuter)
{
    const QSize frame = WindowFrame(window).expandedTo(window.property(kThickestFrame).toSize());
    window.setProperty(kThickestFrame, frame);
    if (window.isMaximized() || window.isFullScreen())
        return;
    window.setMinimumSize((leastOuter - frame).expandedTo(QSize(0, 0)));
}

void HandOverGeometry(const QWidget& from, QWidget& to)
{
    // Until it is framed, `to` takes the frame of `from`; the least size it
    // keeps, an outer size less its frame, follows that frame.
    const QSize frameBefore = WindowFrame(to);
    to.setProperty(kHandedFrame, WindowFrame(from));
    const QSize frameGrown = WindowFrame(to) - frameBefore;
    if (!frameGrown.isNull())
        to.setMinimumSize((to.minimumSize() - frameGrown).expandedTo(QSize(0, 0)));
    if (from.isMaximized()) {
        to.setWindowState((to.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    to.setWindowState(to.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // The client area takes the place of the other's client area, and the
    // frame, alike for both, goes around it: the two windows cover the same
    // place on screen, also while the window manager has not framed `to` yet.
    to.setGeometry(from.geometry());
}

void ShowInPlaceOf(QWidget& from, QWidget& to)
{
    from.hide();
    HandOverGeometry(from, to);
    to.show();
}

FrameWatch::Change FrameWatch::check(const QWidget& window)
{
    if (!window.isVisible() || window.isMinimized())
        return None;
    const QSize frame = drawnFrame(window);
    if (frame.isNull() || frame == m_frame)
        return None;
    const bool first = m_frame.isNull();
    m_frame = frame;
    return first ? Came : Changed;
}

} // namespace zem
