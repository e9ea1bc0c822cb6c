#include "windowframe.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace zem {

bool isFixedDialog(const QWidget* window)
{
    // A window-modal message box is a sheet: a dialog everywhere but on
    // macOS.
    if (!window || !window->isWindow()
        || (window->windowType() != Qt::Dialog && window->windowType() != Qt::Sheet))
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    return (flags & Qt::MSWindowsFixedSizeDialogHint)
        && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

int widthForTitle(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    // The frame's icon, its close button and the margins around the title.
    constexpr int kFrameExtra = 110;
    return QFontMetrics(font).horizontalAdvance(title) + kFrameExtra;
}

} // namespace zem
