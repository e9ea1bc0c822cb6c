/*
 * Draws the results window's pictures with QPainter onto transparent pixmaps. These are five
 * toolbar icons on a 32-pixel square, the column-width button drawn on a 32-unit grid scaled to
 * any size, the chi-square symbol sized by a height, and a title rotated to read bottom to top.
 * Each public function gives keptIcon or keptPixmap a key and a drawing function. Every size or
 * text argument is part of that key, so different arguments never share a picture. page,
 * tableLines and chartLines are shared by both copy icons, which each draw two overlapping sheets.
 */
#include "resultsicons.h"
#include "platform/pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>

namespace zem {

namespace {
// Toolbar icon side in pixels; the fixed coordinates in the icon drawers below assume this
// 32-pixel square.
constexpr int kIcon = 32;

// A freshly sized QPixmap holds undefined pixels, so it is filled transparent first; whatever is
// not painted stays see-through.
QPixmap blank(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// A white sheet whose top-right corner is folded by 30% of its width, with the fold shaded grey.
// For a 17-wide sheet the fold is 5.1, so the outline cuts from (right - 5.1, top) to (right, top
// + 5.1).
void page(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    const double fold = r.width() * 0.3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setBrush(QColor(220, 220, 220));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
}

// Four blue rules at 1/5 to 4/5 of the height, inset 3 px at each side. For a 21-high sheet they
// fall 4.2, 8.4, 12.6 and 16.8 below its top. The vertical rule starts at the first rule, at 45%
// of the width, so the top band reads as a header.
void tableLines(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(40, 90, 170), 1));
    for (int i = 1; i <= 4; ++i) {
        const double y = r.top() + r.height() * i / 5.0;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
    p.drawLine(QPointF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.2),
               QPointF(r.left() + r.width() * 0.45, r.bottom() - 3));
}

// Grey axes along the left and bottom edges, a red line rising to the top right, and three blue
// dots placed at fixed fractions of the sheet. The painter is left with no pen; the next page call
// sets its own pen and brush.
void chartLines(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.right() - 3, r.bottom() - 3));
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.left() + 3, r.top() + 5));
    p.setPen(QPen(QColor(200, 30, 30), 1.8));
    p.drawLine(QPointF(r.left() + 4, r.bottom() - 5), QPointF(r.right() - 4, r.top() + 7));
    p.setBrush(QColor(30, 90, 180));
    p.setPen(Qt::NoPen);
    for (const QPointF& pt : {QPointF(0.3, 0.7), QPointF(0.5, 0.45), QPointF(0.72, 0.38)})
        p.drawEllipse(QPointF(r.left() + r.width() * pt.x(), r.top() + r.height() * pt.y()), 1.6, 1.6);
}
}

static QIcon drawBackIcon() { return QIcon(backArrowPixmap(kIcon, 1.2)); }

// Drawn back to front: paper feeding in at the top, the grey printer body (y 12 to 24), then an
// output sheet (y 20 to 29) that covers the body's lower edge, and a green lamp.
static QIcon drawPrintIcon()
{
    QPixmap pm = blank(kIcon, kIcon);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    QLinearGradient g(0, 12, 0, 25);
    g.setColorAt(0, QColor(200, 200, 205));
    g.setColorAt(1, QColor(130, 130, 140));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 20, 16, 9));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(10, 23.5), QPointF(22, 23.5));
    p.drawLine(QPointF(10, 26), QPointF(19, 26));
    p.setBrush(QColor(60, 200, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 15.5), 1.4, 1.4);
    return QIcon(pm);
}

// The second sheet is offset by (9, 6) and drawn after the first, so it covers the first one's
// lower-right part.
static QIcon drawCopyTablesIcon()
{
    QPixmap pm = blank(kIcon, kIcon);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    page(p, QRectF(3, 3, 17, 21));
    tableLines(p, QRectF(3, 3, 17, 21));
    page(p, QRectF(12, 9, 17, 21));
    tableLines(p, QRectF(12, 9, 17, 21));
    return QIcon(pm);
}

static QIcon drawCopyGraphIcon()
{
    QPixmap pm = blank(kIcon, kIcon);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    page(p, QRectF(3, 3, 17, 21));
    chartLines(p, QRectF(3, 3, 17, 21));
    page(p, QRectF(12, 9, 17, 21));
    chartLines(p, QRectF(12, 9, 17, 21));
    return QIcon(pm);
}

// A disk outline with its top-right corner cut, a light shutter with a blue slot at the top, and a
// ruled white label at the bottom.
static QIcon drawSaveIcon()
{
    QPixmap pm = blank(kIcon, kIcon);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disk;
    disk.moveTo(4, 4);
    disk.lineTo(24, 4);
    disk.lineTo(28, 8);
    disk.lineTo(28, 28);
    disk.lineTo(4, 28);
    disk.closeSubpath();
    p.setPen(QPen(QColor(20, 40, 90), 1.2));
    p.setBrush(QColor(50, 90, 170));
    p.drawPath(disk);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(9, 4, 13, 8));
    p.setBrush(QColor(50, 90, 170));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(17, 5.5, 3, 5));
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.drawRect(QRectF(8, 16, 16, 12));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(10, 20), QPointF(22, 20));
    p.drawLine(QPointF(10, 24), QPointF(22, 24));
    return QIcon(pm);
}

// The gradient's centre (13, 11) lies up and left of the circle's centre (16, 16), so the light
// side sits at the top left; the "?" is centred in the same 26-pixel square.
static QIcon drawHelpIcon()
{
    QPixmap pm = blank(kIcon, kIcon);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(13, 11), 16);
    g.setColorAt(0, QColor(120, 170, 245));
    g.setColorAt(1, QColor(20, 70, 170));
    p.setBrush(g);
    p.setPen(QPen(QColor(15, 50, 120), 1.2));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont f;
    f.setBold(true);
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pm);
}

// Drawn in 32-unit coordinates; the painter scale s = size / 32 maps them onto the size x size
// pixmap, e.g. size 16 gives s = 0.5.
static QPixmap drawAutoSizeColumnsPixmap(int size)
{
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 6, 26, 20));
    p.setBrush(QColor(215, 215, 215));
    p.drawRect(QRectF(3, 6, 26, 5));
    p.drawLine(QPointF(12, 6), QPointF(12, 26));
    p.drawLine(QPointF(21, 6), QPointF(21, 26));
    p.setPen(QPen(QColor(200, 40, 30), 2));
    p.drawLine(QPointF(7, 18.5), QPointF(25, 18.5));
    QPainterPath l;
    l.moveTo(5, 18.5);
    l.lineTo(10, 14.5);
    l.lineTo(10, 22.5);
    l.closeSubpath();
    QPainterPath r;
    r.moveTo(27, 18.5);
    r.lineTo(22, 14.5);
    r.lineTo(22, 22.5);
    r.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 30));
    p.drawPath(l);
    p.drawPath(r);
    return pm;
}

// Font pixel sizes follow the height with floors: height 20 gives 16 for χ and 10 for the "2",
// while height 5 gives the floors 8 and 6. The width is 2 px margin + χ advance + 1 px gap + "2"
// advance + 2 px margin. The baseline sits one descent above the bottom, and the "2" is raised by
// half the χ font's ascent.
static QPixmap drawChiSquarePixmap(int height)
{
    QFont f(QStringLiteral("Serif"));
    f.setItalic(true);
    f.setPixelSize(std::max(8, height * 4 / 5));
    QFont sup(QStringLiteral("Serif"));
    sup.setPixelSize(std::max(6, height / 2));
    const QString chi(QChar(0x03C7));
    const QFontMetrics fm(f);
    const QFontMetrics sm(sup);
    const int chiWidth = fm.horizontalAdvance(chi);
    const int width = 2 + chiWidth + 1 + sm.horizontalAdvance(QStringLiteral("2")) + 2;
    QPixmap pm = blank(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.setFont(f);
    const int baseline = height - fm.descent();
    p.drawText(QPointF(2, baseline), chi);
    p.setFont(sup);
    p.drawText(QPointF(2 + chiWidth + 1, baseline - fm.ascent() / 2.0), QStringLiteral("2"));
    return pm;
}

// Width and height are raised to at least 1 so a zero or negative size still gives a pixmap.
static QPixmap drawVerticalTitlePixmap(const QString& title, int width, int height, int pointSize)
{
    QPixmap pm = blank(std::max(1, width), std::max(1, height));
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f;
    f.setPointSize(pointSize);
    f.setBold(true);
    // The whole title fits along the picture: a font that would run past
    // its ends is made smaller.
    while (f.pointSize() > 5 && QFontMetrics(f).horizontalAdvance(title) > height - 4)
        f.setPointSize(f.pointSize() - 1);
    p.setFont(f);
    p.setPen(Qt::black);
    // Moving the origin to the bottom-left and rotating by -90 makes the painter's x run up the
    // picture and its y run right. The text box is therefore height long and width deep, and the
    // title is centred reading upward.
    p.translate(0, height);
    p.rotate(-90);
    p.drawText(QRectF(0, 0, height, width), Qt::AlignCenter, title);
    return pm;
}

// Each picture is drawn once; a results window made afresh gets the same ones.
QIcon backIcon() { return keptIcon(QStringLiteral("results/back"), drawBackIcon); }
QIcon printIcon() { return keptIcon(QStringLiteral("results/print"), drawPrintIcon); }
QIcon copyTablesIcon() { return keptIcon(QStringLiteral("results/copyTables"), drawCopyTablesIcon); }
QIcon copyGraphIcon() { return keptIcon(QStringLiteral("results/copyGraph"), drawCopyGraphIcon); }
QIcon saveIcon() { return keptIcon(QStringLiteral("results/save"), drawSaveIcon); }
QIcon helpIcon() { return keptIcon(QStringLiteral("results/help"), drawHelpIcon); }

// The size is part of the key, so each requested size is drawn and kept on its own.
QPixmap autoSizeColumnsPixmap(int size)
{
    return keptPixmap(QStringLiteral("results/autoSize/%1").arg(size), [size] { return drawAutoSizeColumnsPixmap(size); });
}

// One picture per height, keyed by that height.
QPixmap chiSquarePixmap(int height)
{
    return keptPixmap(QStringLiteral("results/chiSquare/%1").arg(height), [height] { return drawChiSquarePixmap(height); });
}

// The key joins the title and all three numbers, so a change in any one of them gives a separate
// picture.
QPixmap verticalTitlePixmap(const QString& title, int width, int height, int pointSize)
{
    return keptPixmap(QStringLiteral("results/title/%1/%2/%3/%4").arg(title).arg(width).arg(height).arg(pointSize),
                      [&] { return drawVerticalTitlePixmap(title, width, height, pointSize); });
}

} // namespace zem
