/*
 * Draws the shared back arrow and keeps drawn pictures: keptPixmap and keptIcon both go through
 * kept(), which has one store per picture type and calls the drawing function only for a key it
 * has not seen.
 */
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
    // The arrow is drawn on a 64 by 64 grid; a size of 32 scales it by 0.5.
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
    // The pen width is given in grid units so it comes out in pixels: size 32 with width 2 gives 4
    // units, drawn 2 pixels wide.
    p.setPen(QPen(QColor(20, 80, 25), outlineWidth * 64.0 / size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arrow);
    return pm;
}

namespace {

// One store per kind of picture. Never destroyed: a pixmap must not outlive
// the application object, which a static's destructor would run after.
template <typename Picture>
Picture kept(const QString& key, const std::function<Picture()>& draw)
{
    static auto* pictures = new QHash<QString, Picture>();
    auto it = pictures->constFind(key);
    if (it == pictures->constEnd())
        it = pictures->insert(key, draw());
    return *it;
}

} // namespace

QPixmap keptPixmap(const QString& key, const std::function<QPixmap()>& draw) { return kept(key, draw); }

QIcon keptIcon(const QString& key, const std::function<QIcon()>& draw) { return kept(key, draw); }

} // namespace zem
