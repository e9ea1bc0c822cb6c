/*
 * Replays the probit figure onto any painter working in twips, from the axis layout and grid rows
 * recorded for it. A FigureSurface fixes the scale, origin, font and offsets: printerSurface fits
 * the plot to a page, and canvasSurface uses a fixed scale for the off-screen bitmap.
 * figureAxesInput copies an axis layout's label positions and captions, drawFigureAxes draws the
 * frame and axis labels from them, and FigureReplay adds the caption, line, drop lines, points and
 * title images. Drop lines write into the shared calculation registers. The canvas is one shared
 * image that prepare sizes and whitens before beginPainting.
 */
#include "results/figurereplay.h"

#include "platform/desktop.h"
#include "platform/numbertext.h"
#include "platform/twips.h"
#include "results/figureaxes.h"
#include "results/graphmodel.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// A font whose size is given in twips, for painters that draw in twips.
QFont fontInTwips(double points)
{
    QFont f = programSansFont(points);
    // The pixel size is the point size times 20, so a painter scaled to twips draws the font at
    // its point size: 9 points gives 180, which is 180 twips.
    f.setPixelSize(static_cast<int>(std::lround(points * 20)));
    return f;
}

} // namespace

FigureSurface printerSurface(double plotWidth, double plotHeight, double pageWidth, double pageHeight)
{
    FigureSurface s;
    const double pw = std::round(pageWidth);
    const double ph = std::round(pageHeight);
    // The plot fills the page less 3000 twips on the tighter side: a 12000 by 16000 page with a
    // 6000 by 4000 plot gives 1.5 and 3.25, so scale 1.5 and left 1500. A plot size of 0 gives
    // scale 0.
    const double byWidth = plotWidth > 0 ? (pw - 3000) / plotWidth : 0;
    const double byHeight = plotHeight > 0 ? (ph - 3000) / plotHeight : 0;
    s.scale = std::min(byWidth, byHeight);
    s.left = (pw - s.scale * plotWidth) / 2;
    s.top = 1000;
    // One screen pixel in twips, scaled with the figure, so pen widths given in pixels grow and
    // shrink with it.
    s.pixel = s.scale * pixelsToTwips(1);
    s.font = fontInTwips(9);
    s.tickLength = 50;
    s.percentLeftOffset = -350;
    s.captionWidth = pw;
    s.captionTopOffset = 600;
    s.valueTopOffset = 300;
    s.imageScale = 1;
    s.leftImageOffset = -800;
    s.rightImageOffset = 500;
    return s;
}

FigureSurface canvasSurface(double canvasWidth)
{
    FigureSurface s;
    s.scale = kCanvasScale;
    s.left = 1000;
    s.top = 200;
    s.pixel = kCanvasScale * pixelsToTwips(1);
    s.font = OffscreenCanvas::font();
    s.tickLength = 100;
    s.percentLeftOffset = -450;
    s.captionWidth = canvasWidth;
    s.captionTopOffset = 700;
    s.valueTopOffset = 350;
    s.imageScale = kCanvasScale;
    s.leftImageOffset = -1000;
    s.rightImageOffset = 650;
    return s;
}

QFont figureFont(double points) { return fontInTwips(points); }

QPen figurePen(const QColor& color, int pixels, double pixel, Qt::PenStyle style)
{
    QPen pen(color);
    // A non-cosmetic pen takes its width in the painter's units, so the thickness follows the
    // surface scale; flat caps keep caps from lengthening each dash of a dashed style.
    pen.setCosmetic(false);
    pen.setWidthF(pixels * pixel);
    pen.setStyle(style);
    if (style != Qt::SolidLine)
        pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void clipToFrame(QPainter& painter, double left, double top, double Ws, double Hs)
{
    // IntersectClip keeps any clip the painter already has and narrows it to the frame.
    painter.setClipRect(QRectF(left, top, Ws, Hs), Qt::IntersectClip);
}

FigureAxesInput figureAxesInput(const FigureAxes& a, double plotWidth, double plotHeight)
{
    FigureAxesInput in;
    in.plotWidth = plotWidth;
    in.plotHeight = plotHeight;
    // Only the ticks' left positions are copied; the replay draws ticks and their values from the
    // frame's bottom edge, not from the layout's tops.
    for (int i = 0; i < 14; ++i) {
        in.tickLeft[i] = a.label7[i].left;
        in.decadeValue[i] = a.label8[i].caption;
    }
    in.leftEndValue = a.label10.caption;
    in.rightEndValue = a.label11.caption;
    for (int i = 0; i < 11; ++i) {
        in.percentTop[i] = a.label12[i].top;
        in.percentCaption[i] = a.label12[i].caption;
    }
    for (int i = 0; i < 9; ++i) {
        in.probitTop[i] = a.label13[i].top;
        in.probitCaption[i] = a.label13[i].caption;
    }
    return in;
}

void drawFigureAxes(QPainter& painter, const FigureAxesInput& in, const FigureSurface& surface, double Ws,
                    double Hs)
{
    const double s = surface.scale;
    const double L = surface.left;
    const double T = surface.top;
    const double B = T + Hs;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setFont(surface.font);
    const QPen linePen = painter.pen();
    const QFontMetricsF fm(surface.font);
    const auto textWidth = [&](const QString& t) {
        const double w = fm.horizontalAdvance(t);
        return surface.wholeTextWidths ? std::nearbyint(w) : w;
    };
    const auto text = [&](double left, double top, const QString& t) {
        if (t.isEmpty())
            return;
        painter.setPen(Qt::black);
        painter.drawText(QPointF(left, top + fm.ascent()), t);
        painter.setPen(linePen);
    };
    const auto box = [&painter](double x1, double y1, double x2, double y2) {
        painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    };

    // The frame: nine nested outlines one twip apart.
    for (int i = 1; i <= 8; ++i) {
        box(L, T, L + Ws, B);
        box(L + i, T + i, L + Ws - i, B - i);
    }

    // The values at the two ends of the dose axis.
    text(L - textWidth(in.leftEndValue) / 2, B + 200, in.leftEndValue);
    text(L + Ws - textWidth(in.rightEndValue) / 2, B + 200, in.rightEndValue);

    // Ticks in use and their decade values.
    for (int i = 0; i < 14; ++i) {
        // A tick is in use only when its left is above 0, as FigureAxes::tickInUse reads it; ticks
        // parked at -30 and NaN positions are both skipped.
        if (!(in.tickLeft[i] > 0))
            continue;
        // The layout's tick left, in unscaled plot twips, is offset by 15, scaled and moved onto
        // the surface's frame.
        const double x = (in.tickLeft[i] + 15) * s + L;
        painter.drawLine(QPointF(x, B), QPointF(x, B - surface.tickLength));
        text(x - textWidth(in.decadeValue[i]) / 2, B + 200, in.decadeValue[i]);
    }

    // Percent labels; probit labels.
    for (int i = 0; i < 11; ++i)
        text(L + surface.percentLeftOffset, s * in.percentTop[i] + T - 75 + surface.percentTopOffset,
             in.percentCaption[i]);
    // Percent tops above lose 75 twips because their strip starts that far above the plot; probit
    // tops need no offset, as their strip shares the plot's top.
    for (int i = 0; i < 9; ++i)
        text(L + Ws + surface.probitLeftOffset, s * in.probitTop[i] + T, in.probitCaption[i]);
    painter.restore();
}

void FigureReplay(QPainter& painter, const FigureInput& in, const FigureSurface& surface,
                  const DropLineVisit& visit)
{
    const double s = surface.scale;
    const double L = surface.left;
    const double T = surface.top;
    const double Ws = s * in.plotWidth;
    const double Hs = s * in.plotHeight;
    const double B = T + Hs;

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPen linePen = figurePen(Qt::black, kScreenLinePixels, surface.pixel);
    painter.setPen(linePen);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(surface.font);
    const QFontMetricsF fm(surface.font);
    const auto textWidth = [&fm](const QString& t) { return fm.horizontalAdvance(t); };
    // Text is placed by its top-left corner, in black.
    const auto text = [&](double left, double top, const QString& t) {
        if (t.isEmpty())
            return;
        painter.setPen(Qt::black);
        painter.drawText(QPointF(left, top + fm.ascent()), t);
        painter.setPen(linePen);
    };

    // 1-5. Frame, end values, ticks and decade values, percent and probit
    // labels.
    drawFigureAxes(painter, in, surface, Ws, Hs);

    // 6. The caption, centred on the caption width.
    text((surface.captionWidth - textWidth(in.axisCaption)) / 2, B + surface.captionTopOffset, in.axisCaption);

    // 7-9. The plot's contents stay inside its frame, as on screen.
    painter.save();
    clipToFrame(painter, L, T, Ws, Hs);

    // 7. The fitted line through the grid's points in row order.
    const auto at = [&](double x, double y) { return QPointF(L + s * x, B - s * y); };
    // Each row's two cells are read once; a cell that holds no number stays empty.
    std::vector<std::array<std::optional<double>, 2>> points;
    for (const auto& row : in.lineRows)
        points.push_back({readNumber(row[0]), readNumber(row[1])});
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A row with an empty second cell has no segment into it, and since that cell reads as no
        // number, the segment after it is left out too, so the line splits in two there.
        if (in.lineRows[i][1].isEmpty())
            continue;
        const auto& a = points[i - 1];
        const auto& b = points[i];
        // A cell that holds no number leaves that segment out.
        if (!a[0] || !a[1] || !b[0] || !b[1])
            continue;
        painter.drawLine(at(*a[0], *a[1]), at(*b[0], *b[1]));
    }

    // 8. Drop lines, with the dose value beside each when asked for.
    const PlotFrame frame{in.plotHeightAxis, in.twipsPerDecade, in.axisLogOrigin, in.decadeShift};
    // The visitor sees every drop line's index before it is tried, including those dropLineFor
    // turns down.
    for (int i = 0; i < in.dropLines.size(); ++i) {
        if (visit)
            visit(i);
        const std::optional<DropLine> d = dropLineFor(in.dropLines[i], in.line, frame);
        if (!d)
            continue;
        // The drop line runs from the left edge across to the point on the fitted line, then down
        // to the bottom edge.
        const QPointF corner = at(d->px, d->v);
        painter.drawLine(QPointF(L, corner.y()), corner);
        painter.drawLine(corner, QPointF(corner.x(), B));
        // The dose is read back from the corner's x: with 2000 twips per decade, px 3000, log
        // origin 0, shift 0 and scale factor 1 it is 10^1.5, about 31.6.
        const double dose = std::pow(10.0, (d->px / in.twipsPerDecade) + in.axisLogOrigin - in.decadeShift)
                            / in.line.DoseScaleFactor;
        // The registers keep the last drop line's probit, or its dose and
        // dose text when the values are written.
        CalcRegisters& r = shared().calcRegisters;
        // Height back to probit: half of plotHeightAxis gives 0.5 * 4.66 + 2.67 = 5. A zero axis
        // height leaves the register untouched.
        if (in.plotHeightAxis > 0)
            r.WorkValue = d->v / in.plotHeightAxis * kProbitAxisSpan + kProbitAxisLow;
        if (in.dropLineValues) {
            // When values are written, a finite dose replaces the probit just stored.
            if (std::isfinite(dose))
                r.WorkValue = dose;
            if (!d->doseText.isEmpty())
                r.WorkText = d->doseText;
            text(corner.x() + 20, B - surface.valueTopOffset, d->doseText);
        }
    }

    // 9. Observed points.
    if (in.actualPoints) {
        // Square marks, as the screen draws them.
        QPen pointPen = figurePen(Qt::black, kScreenPointPixels, surface.pixel);
        // A square cap makes each drawn point a square of the pen's width.
        pointPen.setCapStyle(Qt::SquareCap);
        painter.setPen(pointPen);
        for (const auto& row : in.pointRows) {
            const auto x = readNumber(row[0]);
            const auto y = readNumber(row[1]);
            if (x && y)
                painter.drawPoint(at(*x, *y));
        }
        painter.setPen(linePen);
    }
    // Restoring lifts the frame clip, so the title images can sit outside the frame.
    painter.restore();

    // 10. The axis-title images, centred vertically on the frame.
    const auto image = [&](const QPixmap& pixmap, const QSizeF& size, double left) {
        const double w = size.width() * surface.imageScale;
        const double h = size.height() * surface.imageScale;
        if (!pixmap.isNull() && w > 0 && h > 0)
            painter.drawPixmap(QRectF(left, T + (Hs - h) / 2, w, h), pixmap, QRectF(pixmap.rect()));
    };
    image(in.leftTitle, in.leftTitleSize, L + surface.leftImageOffset);
    image(in.rightTitle, in.rightTitleSize, L + Ws + surface.rightImageOffset);

    painter.restore();
}

// ---------------------------------------------------------------------------
// The off-screen canvas

void OffscreenCanvas::prepare(double widthTwips, double heightTwips)
{
    m_widthTwips = widthTwips;
    m_heightTwips = heightTwips;
    // At least one pixel each way, so a zero or tiny size still gives a valid image.
    const int w = std::max(1, twipsToPixels(widthTwips));
    const int h = std::max(1, twipsToPixels(heightTwips));
    m_image = QImage(w, h, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void OffscreenCanvas::beginPainting(QPainter& painter)
{
    // Needs prepare first; painting goes into its image until the caller ends the painter.
    painter.begin(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The ratio is taken over 14400 twips so twipsToPixels' whole-pixel result barely skews it; at
    // 96 pixels per inch it is 960 / 14400.
    const double pixelsPerTwip = twipsToPixels(14400) / 14400.0;
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    painter.setPen(Qt::black);
    painter.setFont(font());
}

QFont OffscreenCanvas::font() { return fontInTwips(8); }

OffscreenCanvas& offscreenCanvas()
{
    // One canvas for the program, built on the first call.
    static OffscreenCanvas canvas;
    return canvas;
}

QByteArray bitmapFileBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in BMP format into the returned array.
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace zem
