/*
 * Draws the main window's button pictures with QPainter on a 64 x 64 canvas, so that one set of
 * coordinates serves every size. Each draw function paints one picture from shared helpers for
 * pens, gradients, pages, axes, grids and arrows, and drawPicture picks the function for a
 * ButtonPicture. buttonPixmap sets up a transparent pixmap and a painter scaled from the canvas to
 * the wanted size. buttonIcon calls it at six sizes and adds a greyed copy of each for disabled
 * buttons.
 */
#include "toolbaricons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Every picture is drawn on a 64 x 64 canvas and scaled.
const QColor kOutline(60, 60, 70);

// Round joins and caps keep the corners and line ends of thick strokes smooth; the width is in
// canvas units, so it shrinks with the painter's scale.
QPen outlinePen(qreal width = 2.0, const QColor& color = kOutline)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The gradient runs along y only, from colour a at `top` to colour b at `bottom`, in the painter's
// coordinates, so the canvas values are passed here.
QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void drawPage(QPainter& p, const QRectF& r, const QColor& fill = QColor(255, 255, 255))
{
    const qreal fold = r.width() * 0.32;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(outlinePen(2));
    p.setBrush(verticalGradient(r.top(), r.bottom(), fill, fill.darker(108)));
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(215, 215, 225));
    p.drawPath(corner);
}

// Only the left and bottom edges of the rectangle are drawn, as a chart's y and x axes.
void drawAxes(QPainter& p, const QRectF& r)
{
    p.setPen(outlinePen(2.5, QColor(70, 70, 80)));
    p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
}

// The star has eight points in 45-degree steps, alternating radius 11 and 3.5 around (15, 15). The
// first point is at -90 degrees, which is straight up because y grows downwards: (15, 4).
void drawNew(QPainter& p)
{
    drawPage(p, QRectF(14, 6, 38, 52));
    // A sparkle: this is a fresh sheet.
    QPainterPath star;
    const QPointF c(15, 15);
    for (int i = 0; i < 8; ++i) {
        const qreal radius = (i % 2 == 0) ? 11 : 3.5;
        const qreal angle = M_PI / 4 * i - M_PI / 2;
        const QPointF pt(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(outlinePen(1.5, QColor(190, 130, 0)));
    p.setBrush(QColor(255, 215, 40));
    p.drawPath(star);
}

// The order of drawing makes the layers: back, then the sheet, then the front flap, which covers
// the lower part of the sheet.
void drawOpen(QPainter& p)
{
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(6, 16);
    back.lineTo(22, 16);
    back.lineTo(27, 21);
    back.lineTo(52, 21);
    back.lineTo(52, 52);
    back.lineTo(6, 52);
    back.closeSubpath();
    p.setPen(outlinePen(2, QColor(150, 100, 10)));
    p.setBrush(verticalGradient(16, 52, QColor(250, 205, 90), QColor(225, 160, 40)));
    p.drawPath(back);
    // A sheet sticking out.
    p.setPen(outlinePen(1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 12, 30, 26));
    // The open front flap.
    QPainterPath front;
    front.moveTo(6, 52);
    front.lineTo(15, 29);
    front.lineTo(60, 29);
    front.lineTo(52, 52);
    front.closeSubpath();
    p.setPen(outlinePen(2, QColor(150, 100, 10)));
    p.setBrush(verticalGradient(29, 52, QColor(255, 225, 130), QColor(240, 180, 50)));
    p.drawPath(front);
}

void drawSave(QPainter& p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
    p.setPen(outlinePen(2, QColor(20, 40, 90)));
    p.setBrush(verticalGradient(8, 56, QColor(70, 110, 200), QColor(30, 60, 140)));
    p.drawPath(body);
    // Metal shutter.
    p.setPen(outlinePen(1.5, QColor(90, 90, 100)));
    p.setBrush(verticalGradient(8, 26, QColor(235, 235, 240), QColor(175, 175, 185)));
    p.drawRect(QRectF(18, 8, 28, 18));
    p.setBrush(QColor(60, 70, 100));
    p.setPen(Qt::NoPen);
    // The dark slot in the shutter is drawn without a pen, so it has no outline.
    p.drawRect(QRectF(36, 11, 6, 12));
    // Label.
    p.setPen(outlinePen(1.5, QColor(150, 150, 160)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(15, 33, 34, 19), 2, 2);
    p.setPen(outlinePen(1.5, QColor(120, 140, 190)));
    p.drawLine(QPointF(19, 39), QPointF(45, 39));
    p.drawLine(QPointF(19, 45), QPointF(45, 45));
}

// A green header band a fifth of the height sits on top, with 4 inner row lines and 2 inner column
// lines. For the 44-tall sheet of drawImport the row lines are 8.8 units apart.
void drawGridSheet(QPainter& p, const QRectF& r)
{
    p.setPen(outlinePen(2, QColor(30, 110, 60)));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 170, 100));
    p.drawRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() / 5));
    p.setPen(outlinePen(1, QColor(120, 170, 130)));
    for (int i = 1; i < 5; ++i) {
        const qreal y = r.top() + r.height() * i / 5;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    for (int i = 1; i < 3; ++i) {
        const qreal x = r.left() + r.width() * i / 3;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
}

// u is the unit direction and n its normal. The shaft is `width` wide, and the head is 2.2 x width
// long and 1.8 x head wide. For width 9 the head is 19.8 long and about 35.6 wide. from and to
// must differ, since d is divided by its length.
void drawArrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& color, qreal width)
{
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const qreal head = width * 2.2;
    QPainterPath arrow;
    const QPointF neck = to - u * head;
    arrow.moveTo(from + n * width / 2);
    arrow.lineTo(neck + n * width / 2);
    arrow.lineTo(neck + n * head * 0.9);
    arrow.lineTo(to);
    arrow.lineTo(neck - n * head * 0.9);
    arrow.lineTo(neck - n * width / 2);
    arrow.lineTo(from - n * width / 2);
    arrow.closeSubpath();
    p.setPen(outlinePen(1.5, color.darker(150)));
    p.setBrush(color);
    p.drawPath(arrow);
}

void drawImport(QPainter& p)
{
    drawGridSheet(p, QRectF(26, 10, 32, 44));
    // The arrow starts at the left edge and its tip at x = 36 lies inside the sheet (x 26 to 58),
    // so the data seems to enter it.
    drawArrow(p, QPointF(4, 34), QPointF(36, 34), QColor(40, 120, 220), 9);
}

void drawOptions(QPainter& p)
{
    drawPage(p, QRectF(8, 6, 40, 52), QColor(250, 250, 255));
    // Sliders.
    const qreal ys[3] = {22, 34, 46};
    const qreal knobs[3] = {30, 18, 36};
    const QColor colors[3] = {QColor(220, 70, 60), QColor(50, 150, 80), QColor(50, 100, 210)};
    // Each slider is a grey track from x 14 to 42 with a coloured knob at its own x, so the three
    // knobs stand at different settings.
    for (int i = 0; i < 3; ++i) {
        p.setPen(outlinePen(3, QColor(150, 150, 165)));
        p.drawLine(QPointF(14, ys[i]), QPointF(42, ys[i]));
        p.setPen(outlinePen(1.5, colors[i].darker(150)));
        p.setBrush(colors[i]);
        p.drawEllipse(QPointF(knobs[i], ys[i]), 4.5, 4.5);
    }
    // A small gear beside the page.
    p.save();
    // Translating to (50, 48) lets the gear be built around the origin; restore() afterwards
    // undoes the translation for later drawing.
    p.translate(50, 48);
    QPainterPath gear;
    // There are 16 steps, alternating radius 12 (teeth) and 9 (gaps). Each step spans from 0.12
    // rad before its start angle to 0.12 rad past the next one, and the straight joins between
    // steps form the tooth flanks.
    for (int i = 0; i < 16; ++i) {
        const qreal radius = (i % 2 == 0) ? 12 : 9;
        const qreal a0 = M_PI * 2 * i / 16 - 0.12;
        const qreal a1 = M_PI * 2 * i / 16 + 0.12 + M_PI / 8;
        const QPointF p0(radius * std::cos(a0), radius * std::sin(a0));
        const QPointF p1(radius * std::cos(a1), radius * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(0, 0), 4, 4);
    // With the odd-even fill, the small circle added inside the outline becomes a hole instead of
    // being filled.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(outlinePen(1.5, QColor(60, 60, 70)));
    p.setBrush(verticalGradient(-12, 12, QColor(200, 200, 210), QColor(120, 120, 135)));
    p.drawPath(gear);
    p.restore();
}

void drawNotes(QPainter& p)
{
    p.setPen(outlinePen(2, QColor(150, 120, 30)));
    p.setBrush(verticalGradient(10, 58, QColor(255, 245, 160), QColor(250, 225, 110)));
    p.drawRect(QRectF(10, 10, 44, 48));
    p.setPen(outlinePen(1.3, QColor(120, 150, 210)));
    for (int i = 0; i < 5; ++i) {
        const qreal y = 24 + i * 7;
        p.drawLine(QPointF(15, y), QPointF(49, y));
    }
    p.setPen(outlinePen(1.3, QColor(220, 100, 100)));
    p.drawLine(QPointF(19, 16), QPointF(19, 56));
    // Spiral binding.
    p.setPen(outlinePen(2.2, QColor(90, 90, 100)));
    p.setBrush(Qt::NoBrush);
    // QPainter arc angles are in sixteenths of a degree: 0 to 180 x 16 is the upper half of each 6
    // x 10 ellipse, giving five rings 8 units apart.
    for (int i = 0; i < 5; ++i)
        p.drawArc(QRectF(13 + i * 8, 5, 6, 10), 0, 180 * 16);
}

void drawRelative(QPainter& p)
{
    // The white plot area is filled without a pen first, so that only the axes outline it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(10, 6, 50, 48));
    drawAxes(p, QRectF(10, 6, 50, 48));
    const QColor colors[3] = {QColor(210, 50, 50), QColor(40, 100, 210), QColor(30, 150, 70)};
    const qreal offsets[3] = {0, 9, 18};
    for (int i = 0; i < 3; ++i) {
        p.setPen(outlinePen(3, colors[i]));
        // The three lines are the same slope shifted 9 units apart, so they come out parallel.
        p.drawLine(QPointF(14 + offsets[i], 50), QPointF(36 + offsets[i], 10));
    }
    // Two small files behind.
    p.setPen(outlinePen(1.2, QColor(120, 120, 130)));
    p.setBrush(QColor(235, 235, 240));
    p.drawRect(QRectF(2, 40, 12, 16));
    p.drawRect(QRectF(5, 44, 12, 16));
}

void drawReduction(QPainter& p)
{
    // The pixel size is in canvas units and shrinks with the painter's scale like everything else;
    // Qt substitutes another font when this family is not installed.
    QFont f(u"DejaVu Sans"_s);
    f.setBold(true);
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(QColor(40, 80, 160));
    p.drawText(QRectF(2, 6, 44, 52), Qt::AlignCenter, u"%"_s);
    drawArrow(p, QPointF(52, 8), QPointF(52, 58), QColor(215, 60, 50), 8);
}

void drawProbit(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 6, 52, 50));
    drawAxes(p, QRectF(8, 6, 52, 50));
    // The S-shaped dose-response curve.
    QPainterPath curve;
    // Samples 41 points of a logistic curve from x = 10 to 58, centred at x = 34 with 6.5 units
    // per step of t. y runs from near 52 down to near 10; at x = 34, t = 0 and y = 52 - 21 = 31.
    for (int i = 0; i <= 40; ++i) {
        const qreal x = 10 + i * 48.0 / 40;
        const qreal t = (x - 34) / 6.5;
        const qreal y = 52 - 42 / (1 + std::exp(-t));
        if (i == 0)
            curve.moveTo(x, y);
        else
            curve.lineTo(x, y);
    }
    p.setPen(outlinePen(3.5, QColor(200, 50, 60)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(outlinePen(1, QColor(50, 90, 170)));
    p.setBrush(QColor(80, 130, 220));
    // The four dots lie close to the curve, as measured responses.
    const QPointF points[4] = {{18, 48}, {29, 38}, {38, 22}, {50, 13}};
    for (const QPointF& pt : points)
        p.drawEllipse(pt, 3, 3);
}

void drawFitLine(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 6, 52, 50));
    drawAxes(p, QRectF(8, 6, 52, 50));
    p.setPen(outlinePen(3.5, QColor(40, 110, 200)));
    p.drawLine(QPointF(18, 46), QPointF(38, 28));
    // Dash lengths are in units of the pen width: 1.2 x 3 = 3.6 canvas units on, then 3.6 off.
    QPen dashed = outlinePen(3, QColor(40, 110, 200));
    dashed.setDashPattern({1.2, 1.2});
    p.setPen(dashed);
    p.drawLine(QPointF(38, 28), QPointF(58, 10));
    p.setPen(outlinePen(1.5, QColor(150, 40, 40)));
    p.setBrush(QColor(230, 70, 60));
    p.drawEllipse(QPointF(18, 46), 4.5, 4.5);
    p.drawEllipse(QPointF(38, 28), 4.5, 4.5);
    p.setBrush(QColor(255, 200, 40));
    p.setPen(outlinePen(1.5, QColor(170, 120, 0)));
    // The lone yellow dot at the end of the dashed part stands apart from the two red fitted
    // points.
    p.drawEllipse(QPointF(54, 14), 4, 4);
}

void drawHelp(QPainter& p)
{
    QRadialGradient g(QPointF(26, 22), 34);
    g.setColorAt(0, QColor(110, 170, 255));
    g.setColorAt(1, QColor(25, 80, 180));
    p.setPen(outlinePen(2, QColor(20, 50, 120)));
    p.setBrush(g);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    QFont f(u"DejaVu Sans"_s);
    f.setBold(true);
    f.setPixelSize(38);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 6, 52, 54), Qt::AlignCenter, u"?"_s);
}

// The tick is stroked twice, thick and dark, then thinner and light, so the dark stroke shows as
// an outline 2.5 units wide on each side.
void drawAccept(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(8, 34);
    tick.lineTo(25, 52);
    tick.lineTo(57, 12);
    QPen pen = outlinePen(13, QColor(20, 110, 40));
    p.setPen(pen);
    p.drawPath(tick);
    pen = outlinePen(8, QColor(60, 185, 80));
    p.setPen(pen);
    p.drawPath(tick);
}

// The pencil is drawn lying along the x axis around (31, 33). rotate(-45) turns it so that +x
// points up and to the right, putting the tip (x = 30) at the upper right.
void drawEdit(QPainter& p)
{
    p.save();
    p.translate(31, 33);
    p.rotate(-45);
    // Body.
    p.setPen(outlinePen(1.8, QColor(140, 100, 0)));
    p.setBrush(verticalGradient(-8, 8, QColor(255, 215, 70), QColor(230, 160, 20)));
    p.drawRect(QRectF(-20, -8, 34, 16));
    p.setPen(outlinePen(1.2, QColor(200, 140, 20)));
    p.drawLine(QPointF(-20, 0), QPointF(14, 0));
    // Eraser and ferrule.
    p.setPen(outlinePen(1.8, QColor(140, 100, 0)));
    p.setBrush(QColor(235, 130, 150));
    p.drawRoundedRect(QRectF(-31, -8, 9, 16), 3, 3);
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(-23, -8, 4, 16));
    // Wood and graphite tip.
    QPainterPath wood;
    wood.moveTo(14, -8);
    wood.lineTo(30, 0);
    wood.lineTo(14, 8);
    wood.closeSubpath();
    p.setBrush(QColor(245, 215, 170));
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(24, -3);
    lead.lineTo(30, 0);
    lead.lineTo(24, 3);
    lead.closeSubpath();
    p.setBrush(QColor(50, 50, 60));
    p.setPen(Qt::NoPen);
    p.drawPath(lead);
    p.restore();
}

void drawDelete(QPainter& p)
{
    QPen pen = outlinePen(13, QColor(140, 20, 20));
    p.setPen(pen);
    p.drawLine(QPointF(14, 14), QPointF(50, 50));
    p.drawLine(QPointF(50, 14), QPointF(14, 50));
    pen = outlinePen(8, QColor(225, 55, 45));
    p.setPen(pen);
    p.drawLine(QPointF(14, 14), QPointF(50, 50));
    p.drawLine(QPointF(50, 14), QPointF(14, 50));
}

// A value outside the listed cases draws nothing, and the pixmap stays transparent.
void drawPicture(QPainter& p, ButtonPicture picture)
{
    switch (picture) {
    case ButtonPicture::New: drawNew(p); break;
    case ButtonPicture::Open: drawOpen(p); break;
    case ButtonPicture::Save: drawSave(p); break;
    case ButtonPicture::Import: drawImport(p); break;
    case ButtonPicture::Options: drawOptions(p); break;
    case ButtonPicture::Notes: drawNotes(p); break;
    case ButtonPicture::Relative: drawRelative(p); break;
    case ButtonPicture::Reduction: drawReduction(p); break;
    case ButtonPicture::Probit: drawProbit(p); break;
    case ButtonPicture::FitLine: drawFitLine(p); break;
    case ButtonPicture::Help: drawHelp(p); break;
    case ButtonPicture::Accept: drawAccept(p); break;
    case ButtonPicture::Edit: drawEdit(p); break;
    case ButtonPicture::Delete: drawDelete(p); break;
    }
}

} // namespace

// The pixmap has size x ratio physical pixels. Setting the ratio makes the painter work in
// device-independent pixels, and the scale maps the 64-unit canvas onto them. For size 24 at ratio
// 2: 48 x 48 pixels, scale 0.375.
QPixmap buttonPixmap(ButtonPicture picture, int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 64.0, size / 64.0);
    drawPicture(p, picture);
    return pixmap;
}

// Builds an icon from pictures at six sizes, each drawn at ratio 1.0, in the Normal mode with a
// greyed copy in the Disabled mode.
QIcon buttonIcon(ButtonPicture picture)
{
    QIcon icon;
    for (int size : {16, 20, 24, 28, 32, 48}) {
        const QPixmap normal = buttonPixmap(picture, size);
        icon.addPixmap(normal, QIcon::Normal);
        // A greyed, faded picture for a disabled button.
        QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int g = qGray(line[x]);
                // Grey levels 0 to 255 map to 150 to 240, and alpha drops to 60%. A white opaque
                // pixel (g 255, alpha 255) becomes 240 grey with alpha 153; a transparent pixel
                // stays transparent.
                const int light = 150 + g * 90 / 255;
                line[x] = qRgba(light, light, light, qAlpha(line[x]) * 6 / 10);
            }
        }
        icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    }
    return icon;
}

} // namespace zem
