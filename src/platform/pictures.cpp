#include "pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zem {

QPixmap backArrowPixmap(int size, double outlineWidth)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QPainterPath arrow;
    arrow.moveTo(6, 32);
    arrow.lineTo(30, 8);
    arrow.lineTo(30, 22);
    arrow.lineTo(58, 22);
    arrow.lineTo(58, 42);
    arrow.lineTo(30, 42);
    arrow.lineTo(30, 56);
    arrow.closeSubpath();
    QLinearGradient fill(0, 8, 0, 56);
    fill.setColorAt(0, QColor(110, 190, 110));
    fill.setColorAt(1, QColor(30, 120, 40));
    p.setBrush(fill);
    p.setPen(QPen(QColor(20, 80, 25), outlineWidth * 64.0 / size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arrow);
    return pm;
}

QPixmap keptPixmap(const QString& key, const std::function<QPixmap()>& draw)
{
    // Never destroyed: a pixmap must not outlive the application object
    // that a static's destructor would run after.
    static auto* kept = new QHash<QString, QPixmap>();
    auto it = kept->constFind(key);
    if (it == kept->constEnd())
        it = kept->insert(key, draw());
    return *it;
}

QIcon keptIcon(const QString& key, const std::function<QIcon()>& draw)
{
    static auto* kept = new QHash<QString, QIcon>();
    auto it = kept->constFind(key);
    if (it == kept->constEnd())
        it = kept->insert(key, draw());
    return *it;
}

} // namespace zem
