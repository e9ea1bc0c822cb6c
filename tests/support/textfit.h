#pragma once

// Whether a control's caption is drawn whole in the room the control gives
// it, measured with the control's own font.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QString>

namespace zem::test {

// An empty string when the caption fits, otherwise what overflows.
inline QString textOverflow(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = QFontMetrics(label->font()).boundingRect(room, flags, label->text());
        if (need.width() <= room.width() && need.height() <= room.height())
            return {};
        return QStringLiteral("%1 needs %2x%3, has %4x%5")
            .arg(label->text())
            .arg(need.width())
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
        const QSize need = box->sizeHint();
        if (need.width() <= box->width())
            return {};
        return QStringLiteral("%1 needs %2 wide, has %3").arg(box->text()).arg(need.width()).arg(box->width());
    }
    return QStringLiteral("not a label or check box");
}

} // namespace zem::test
