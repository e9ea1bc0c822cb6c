#include "comparison/comparisonfigure.h"

#include "comparison/palette.h"
#include "platform/numbertext.h"
#include "platform/twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zem {

int comparisonPrintScale(const PrintScaleInput& in, double pageWidth, double pageHeight)
{
    const double across = in.legendWidth + in.plotWidth + 400;
    const double down = in.stripHeight + in.plotHeight + in.captionHeight;
    // Halves go to the even number.
    const double sx = across > 0 ? std::nearbyint((pageWidth - 2000) / across) : 1;
    const double sy = down > 0 ? std::nearbyint((pageHeight - 1000) / down) : 1;
    const double s = std::min(sx, sy);
    if (!std::isfinite(s) || s < 1)
        return 1;
    return static_cast<int>(s);
}

ComparisonSurface comparisonPrinterSurface(const PrintScaleInput& in, double pageWidth, double pageHeight)
{
    ComparisonSurface c;
    FigureSurface& a = c.axes;
    a.scale = comparisonPrintScale(in, pageWidth, pageHeight);
    a.top = 800;
    a.left = std::nearbyint((pageWidth - a.scale * (in.legendWidth + in.plotWidth)) / 2);
    a.pixel = a.scale * pixelsToTwips(1);
    a.font = figureFont(8);
    a.tickLength = 50;
    a.percentLeftOffset = -450;
    a.percentTopOffset = 30;
    a.probitLeftOffset = 150;
    a.wholeTextWidths = true;
    c.captionFont = figureFont(11);
    c.numberFont = figureFont(9);
    c.legendFont = figureFont(11);
    c.toNumberLeft = 0;
    c.ldValueTop = 230;
    c.sampleLeft = 850;
    c.sampleTop = 130;
    c.legendTextLeft = 1700;
    c.imageScale = 1;
    c.leftImageLeft = -850;
    c.rightImageLeft = 450;
    return c;
}

ComparisonSurface comparisonCanvasSurface()
{
    ComparisonSurface c;
    FigureSurface& a = c.axes;
    a.scale = kCanvasScale;
    a.left = 1000;
    a.top = 200;
    a.pixel = kCanvasScale * pixelsToTwips(1);
    a.font = figureFont(12);
    a.tickLength = 50;
    a.percentLeftOffset = -450;
    a.percentTopOffset = 0;
    a.probitLeftOffset = 100;
    c.captionFont = a.font;
    c.numberFont = a.font;
    c.legendFont = a.font;
    c.toNumberLeft = -100;
    c.ldValueTop = 350;
    c.sampleLeft = 950;
    c.sampleTop = 150;
    c.legendTextLeft = 1850;
    c.imageScale = kCanvasScale;
    c.leftImageLeft = -900;
    c.rightImageLeft = 550;
    return c;
}

void ComparisonFigureReplay(QPainter& painter, const ComparisonFigureInput& in, const ComparisonSurface& surface)
{
    const FigureSurface& a = surface.axes;
    const double s = a.scale;
    const double L = a.left;
    const double T = a.top;
    // The frame's size in whole twips, halves to even.
    const double Ws = std::nearbyint(s * in.plotWidth);
    const double Hs = std::nearbyint(s * in.plotHeight);
    const double B = T + Hs;
    const QColor base = Qt::black;

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(figurePen(base, kScreenLinePixels, a.pixel));
    drawFigureAxes(painter, in, a, Ws, Hs);

    // Text by its top-left corner, in a colour.
    const auto text = [&painter](const QFont& font, double left, double top, const QString& t, const QColor& color) {
        if (t.isEmpty())
            return;
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(left, top + QFontMetricsF(font).ascent()), t);
    };
    // Lines keep their screen width, dashes and gaps at the figure's scale.
    const auto line = [&painter, &a](QPointF p, QPointF q, const QColor& color, int style) {
        painter.setPen(figurePen(color, kScreenLinePixels, a.pixel, lineStylePen(style)));
        painter.drawLine(p, q);
    };

    // The caption, left-aligned under the dose strip.
    text(surface.captionFont, L, B + 600, in.caption, base);

    // The lines with their numbers, LD marks and values.
    const auto number = [](const QString& t) { return readNumber(t); };
    std::optional<double> y0, y1, y2;
    if (!in.coordinates.empty()) {
        y0 = number(in.coordinates[0][0]);
        y1 = number(in.coordinates[0][1]);
        y2 = number(in.coordinates[0][2]);
    }
    const auto colourOf = [&](const ComparedLine& l) {
        return in.allBlack || !l.color.isValid() ? base : l.color;
    };
    // The lines, their numbers and LD marks are the plot's contents: kept
    // inside its frame, as on screen.
    painter.save();
    clipToFrame(painter, L, T, Ws, Hs);
    for (std::size_t k = 1; k < in.coordinates.size() && k <= in.lines.size(); ++k) {
        const ComparedLine& l = in.lines[k - 1];
        const QColor color = colourOf(l);
        const auto x1 = number(in.coordinates[k][0]);
        const auto x2 = number(in.coordinates[k][1]);
        const auto x3 = number(in.coordinates[k][2]);
        if (x1 && x2 && y0 && y1) {
            const QPointF from(L + s * *x1, B - s * *y0);
            const QPointF to(L + s * *x2, B - s * *y1);
            line(from, to, color, l.style);
            const QString n = lineNumberText(static_cast<int>(k));
            text(surface.numberFont, from.x(), from.y() - 100, n, color);
            text(surface.numberFont, to.x() + surface.toNumberLeft, to.y() - 100, n, color);
        }
        if (in.ldMarks && x3 && y2) {
            const QPointF corner(L + s * *x3, B - s * *y2);
            line(QPointF(L, corner.y()), corner, base, 0);
            line(corner, QPointF(corner.x(), B), color, l.style);
            if (in.ldValues)
                text(surface.numberFont, corner.x() + 30, B - surface.ldValueTop, l.ldText, color);
        }
    }
    painter.restore();

    // The legend: a sample of each line and its number and name.
    for (std::size_t k = 1; k <= in.lines.size(); ++k) {
        const ComparedLine& l = in.lines[k - 1];
        const double sampleY = T + surface.sampleTop + 300.0 * static_cast<double>(k);
        const double sampleX = L + Ws + surface.sampleLeft;
        line(QPointF(sampleX, sampleY), QPointF(sampleX + 750, sampleY), colourOf(l), l.style);
        text(surface.legendFont, L + Ws + surface.legendTextLeft, T + 300.0 * static_cast<double>(k),
             QString::number(k) + u"-"_s + l.name, base);
    }

    // The axis-title pictures, centred on the plot's height.
    const auto picture = [&](const QPixmap& pixmap, const QSizeF& size, double left) {
        const double w = size.width() * surface.imageScale;
        const double h = size.height() * surface.imageScale;
        if (pixmap.isNull() || w <= 0 || h <= 0)
            return;
        double top = T + (Hs - h) / 2;
        if (surface.imageScale == 1)
            top = T + std::nearbyint((Hs - h) / 2);
        painter.drawPixmap(QRectF(left, top, w, h), pixmap, QRectF(pixmap.rect()));
    };
    picture(in.leftTitle, in.leftTitleSize, L + surface.leftImageLeft);
    picture(in.rightTitle, in.rightTitleSize, L + Ws + surface.rightImageLeft);
    painter.restore();
}

} // namespace zem
