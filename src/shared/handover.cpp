#include "handover.h"

#include <QWidget>

namespace zem {

void HandOverGeometry(const QWidget& from, QWidget& to)
{
    if (from.isMaximized()) {
        to.setWindowState((to.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    to.setWindowState(to.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // A window's size is that of its client area and its position that of its
    // frame, so the two windows end up covering the same place on screen.
    to.resize(from.size());
    to.move(from.pos());
}

void ShowInPlaceOf(QWidget& from, QWidget& to)
{
    from.hide();
    HandOverGeometry(from, to);
    to.show();
}

bool FrameWatch::changed(const QWidget& window, QSize* grown)
{
    if (!window.isVisible() || window.isMinimized())
        return false;
    const QSize frame = (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
    if (frame.isNull() || frame == m_frame)
        return false;
    if (grown)
        *grown = frame - m_frame;
    m_frame = frame;
    return true;
}

} // namespace zem
