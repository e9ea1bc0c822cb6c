/*
 * Draws the tool windows' pictures with QPainter on transparent pixmaps in fixed pixel
 * coordinates: 24-pixel table and eraser pictures, a 32-pixel pointing hand with its hot spot, and
 * 32-pixel window icons. The folded sheet is shared by both 24-pixel pictures, and the two font
 * functions pass straight through to the program's sans and serif fonts.
 */
#include "toolpictures.h"

#include "platform/desktop.h"

#include <QPainter>
#include <QPainterPath>

namespace zem::tools {

namespace {

QPixmap blank(int size)
{
    QPixmap pm(size, size);
    // A new QPixmap's contents are undefined, so it is cleared before painting, or the area around
    // the shapes would not be transparent.
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet with a folded corner and a few table rules.
void drawSheet(QPainter& p, const QRectF& r, const QColor& paper)
{
    // The fold is 28% of the width: for the 13 x 16 sheet at (1, 1) it is 3.64, and rules then run
    // every 3.5 from 7.64 while below 15, giving 7.64, 11.14 and 14.64.
    const qreal fold = r.width() * 0.28;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(paper);
    p.drawPath(path);
    p.setBrush(QColor(220, 220, 220));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(QPen(QColor(40, 90, 170), 1));
    const qreal left = r.left() + 3;
    const qreal right = r.right() - 3;
    for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(left, y), QPointF(right, y));
    // One vertical rule at 40% of the width splits the sheet into a narrow first column and a wide
    // second one.
    const qreal split = r.left() + r.width() * 0.4;
    p.drawLine(QPointF(split, r.top() + fold + 1), QPointF(split, r.bottom() - 2));
}

} // namespace

QPixmap copyTablePicture()
{
    QPixmap pm = blank(24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel shift puts one-pixel outlines on pixel centres, so antialiasing keeps them
    // sharp.
    p.translate(0.5, 0.5);
    drawSheet(p, QRectF(1, 1, 13, 16), QColor(245, 245, 245));
    // Drawn second, the white sheet covers the lower right of the grey one.
    drawSheet(p, QRectF(9, 6, 13, 16), Qt::white);
    return pm;
}

QPixmap eraseAllPicture()
{
    QPixmap pm = blank(24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0.5, 0.5);
    drawSheet(p, QRectF(1, 1, 14, 18), Qt::white);
    // The eraser, tilted, its felt end on the sheet.
    p.save();
    // Rotates about the eraser's middle; the body is centred on that point and its left 6 pixels
    // are the blue band.
    p.translate(15, 15);
    p.rotate(-40);
    const QRectF body(-9, -4, 18, 8);
    p.setPen(QPen(QColor(90, 30, 40), 1));
    p.setBrush(QColor(230, 90, 110));
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setBrush(QColor(70, 110, 200));
    p.drawRect(QRectF(-9, -4, 6, 8));
    // Restored before the dotted stroke so it is drawn level, not rotated with the eraser.
    p.restore();
    // A stroke rubbed out.
    p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
    p.drawLine(QPointF(2, 21), QPointF(10, 21));
    return pm;
}

QPixmap linkPointerPicture()
{
    QPixmap pm = blank(32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A hand with the index finger pointing up; the tip is the hot spot.
    QPainterPath hand;
    hand.moveTo(10, 16);
    hand.lineTo(10, 3.5);
    hand.cubicTo(10, 0.5, 14, 0.5, 14, 3.5);
    hand.lineTo(14, 12);
    hand.cubicTo(14, 10, 18, 10, 18, 12.5);
    hand.cubicTo(18, 10.5, 22, 10.5, 22, 13);
    hand.cubicTo(22, 11.5, 26, 11.5, 26, 14);
    hand.lineTo(26, 21);
    hand.cubicTo(26, 25, 24, 27, 23, 28);
    hand.lineTo(23, 30);
    hand.lineTo(12, 30);
    hand.lineTo(12, 28);
    hand.cubicTo(9, 25, 6, 22, 4, 19);
    hand.cubicTo(2.5, 16.5, 5, 14.5, 7, 16);
    hand.closeSubpath();
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.setPen(QPen(Qt::black, 1));
    // Joint lines from each knuckle curve down to y 17 separate the three folded fingers.
    p.drawLine(QPointF(14, 12), QPointF(14, 17));
    p.drawLine(QPointF(18, 12.5), QPointF(18, 17));
    p.drawLine(QPointF(22, 13), QPointF(22, 17));
    p.setBrush(QColor(190, 190, 190));
    // The grey cuff is drawn over the outline between y 28 and 30.
    p.drawRect(QRectF(12, 28, 11, 2));
    return pm;
}

// x 12 is midway between the finger's sides at 10 and 14, and y 1 is at the rounded tip, whose
// curve peaks near y 1.25.
QPoint linkPointerHotSpot() { return QPoint(12, 1); }

QFont classicSansFont(double points) { return programSansFont(points); }

QFont classicSerifFont(double points, bool bold) { return programSerifFont(points, bold); }

QIcon reductionWindowIcon()
{
    QPixmap pm = blank(32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 70, 30), 1.5));
    p.setBrush(QColor(120, 190, 90));
    // A leaf...
    QPainterPath leaf;
    leaf.moveTo(4, 28);
    leaf.cubicTo(2, 12, 12, 3, 28, 4);
    leaf.cubicTo(29, 20, 18, 30, 4, 28);
    p.drawPath(leaf);
    p.drawLine(QPointF(4, 28), QPointF(20, 12));
    // ...with a percent sign on it.
    QFont f = classicSerifFont(11, true);
    // setPixelSize overrides the point size, so the sign is 15 pixels high at any screen
    // resolution.
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(12, 12, 18, 18), Qt::AlignCenter, QStringLiteral("%"));
    return QIcon(pm);
}

QIcon extrapolationWindowIcon()
{
    QPixmap pm = blank(32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 2.5, 27, 27));
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.drawLine(QPointF(5, 26), QPointF(27, 6));
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.setBrush(QColor(200, 0, 0));
    // Both red points lie on the blue line from (5, 26) to (27, 6): at x 11, 26 - 6 x 20/22 ≈
    // 20.5; at x 20, 26 - 15 x 20/22 ≈ 12.3.
    p.drawEllipse(QPointF(11, 20.5), 2.2, 2.2);
    p.drawEllipse(QPointF(20, 12.3), 2.2, 2.2);
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
    return QIcon(pm);
}

} // namespace zem::tools
