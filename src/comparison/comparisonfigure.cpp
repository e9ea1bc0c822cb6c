/*
 * Lays out and draws the comparison figure on a printer page or the off-screen canvas.
 * comparisonPrintScale picks a whole-number scale from the page size. comparisonPrinterSurface
 * builds the printer's surface at that scale, then measures it with comparisonFigureBounds: it
 * lowers the scale, moves the figure, or sets a whole-figure shrink until it lies within
 * kFigurePageMargin. comparisonCanvasSurface gives fixed canvas placements. ComparisonFigureReplay
 * draws at the same offsets the bounds measure, so a position changed in one must be changed in
 * the other.
 */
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
    // The figure's width and height in twips at scale 1; each axis's scale is the usable page room
    // divided by these.
    const double across = in.legendWidth + in.plotWidth + 400;
    const double down = in.stripHeight + in.plotHeight + in.captionHeight;
    // Halves go to the even number.
    const double sx = across > 0 ? std::nearbyint((pageWidth - 2000) / across) : 1;
    const double sy = down > 0 ? std::nearbyint((pageHeight - 1000) / down) : 1;
    // Example: across 6400 on a 12000-wide page gives 10000 / 6400 = 1.5625, rounded to 2; down
    // 3800 on a 16000-high page gives 15000 / 3800 ≈ 3.95, rounded to 4; the smaller, 2, is used.
    const double s = std::min(sx, sy);
    // Catches NaN or infinity from odd page sizes, and a page too small for even one unit,
    // returning 1 in both cases.
    if (!std::isfinite(s) || s < 1)
        return 1;
    return static_cast<int>(s);
}

namespace {

// The printer's surface at scale s, its plot and legend centred across the
// page as the whole-number scale places them.
ComparisonSurface printerSurfaceAt(double s, const PrintScaleInput& in, double pageWidth)
{
    // The scale may be fractional here, as the binary search below passes values in (0, 1).
    // Example for left: page 12000, s = 2, legend plus plot 5000 gives (12000 - 10000) / 2 = 1000.
    ComparisonSurface c;
    FigureSurface& a = c.axes;
    a.scale = s;
    a.top = 800;
    a.left = std::nearbyint((pageWidth - s * (in.legendWidth + in.plotWidth)) / 2);
    // One screen pixel in twips times the scale, used as the unit for pen widths.
    a.pixel = s * pixelsToTwips(1);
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

// The plot's frame on a surface: its size in whole twips, halves to even.
QRectF figureFrame(const ComparisonFigureInput& in, const FigureSurface& a)
{
    // At fractional scales the rounding can add up to half a twip to each side of the frame.
    return QRectF(a.left, a.top, std::nearbyint(a.scale * in.plotWidth), std::nearbyint(a.scale * in.plotHeight));
}

} // namespace

// Unites the boxes of every element that ComparisonFigureReplay draws outside the frame, at the
// same offsets. Empty texts and missing pictures add nothing. The result starts as the frame
// itself, so it is never smaller than the frame.
QRectF comparisonFigureBounds(const ComparisonFigureInput& in, const ComparisonSurface& surface)
{
    const FigureSurface& a = surface.axes;
    const double s = a.scale;
    const QRectF frame = figureFrame(in, a);
    const double L = frame.left();
    const double T = frame.top();
    const double Ws = frame.width();
    const double Hs = frame.height();
    const double B = T + Hs;
    QRectF box = frame;
    const auto add = [&box](double left, double top, double width, double height) {
        box |= QRectF(left, top, width, height);
    };
    // Texts are measured from their top-left corner by the font's advance and height, matching how
    // the replay places them.
    const auto text = [&add](const QFont& font, double left, double top, const QString& t) {
        if (t.isEmpty())
            return;
        const QFontMetricsF fm(font);
        add(left, top, fm.horizontalAdvance(t), fm.height());
    };
    const QFontMetricsF axisMetrics(a.font);
    // Bottom-axis labels are centred on x, 200 twips below the frame's bottom edge.
    const auto centred = [&](double x, const QString& t) {
        text(a.font, x - axisMetrics.horizontalAdvance(t) / 2, B + 200, t);
    };
    centred(L, in.leftEndValue);
    centred(L + Ws, in.rightEndValue);
    // Only ticks with a positive left position are measured; any other tick's value is left out of
    // the box.
    for (std::size_t i = 0; i < in.tickLeft.size(); ++i)
        if (in.tickLeft[i] > 0)
            centred((in.tickLeft[i] + 15) * s + L, in.decadeValue[i]);
    // Percent captions start percentLeftOffset from the frame's left edge, with their top moved up
    // 75 twips and then by percentTopOffset.
    for (std::size_t i = 0; i < in.percentCaption.size(); ++i)
        text(a.font, L + a.percentLeftOffset, s * in.percentTop[i] + T - 75 + a.percentTopOffset,
             in.percentCaption[i]);
    for (std::size_t i = 0; i < in.probitCaption.size(); ++i)
        text(a.font, L + Ws + a.probitLeftOffset, s * in.probitTop[i] + T, in.probitCaption[i]);
    text(surface.captionFont, L, B + 600, in.caption);
    // The lines, their numbers and LD marks stay inside the frame.
    for (std::size_t k = 1; k <= in.lines.size(); ++k) {
        // Legend rows are 300 twips apart, starting 300 below the frame's top: with three lines,
        // 300, 600 and 900.
        const double row = 300.0 * static_cast<double>(k);
        // The sample line is added as a zero-height box, so only its horizontal span widens the
        // bounds.
        add(L + Ws + surface.sampleLeft, T + surface.sampleTop + row, 750, 0);
        text(surface.legendFont, L + Ws + surface.legendTextLeft, T + row,
             QString::number(k) + u"-"_s + in.lines[k - 1].name);
    }
    // Pictures are centred on the frame's height and scaled by imageScale; a null pixmap or a
    // non-positive size adds nothing.
    const auto picture = [&](const QPixmap& pixmap, const QSizeF& size, double left) {
        const double w = size.width() * surface.imageScale;
        const double h = size.height() * surface.imageScale;
        if (!pixmap.isNull() && w > 0 && h > 0)
            add(left, T + (Hs - h) / 2, w, h);
    };
    picture(in.leftTitle, in.leftTitleSize, L + surface.leftImageLeft);
    picture(in.rightTitle, in.rightTitleSize, L + Ws + surface.rightImageLeft);
    return box;
}

// Tries the whole-number scale first, then smaller whole numbers, then a binary search below 1,
// and as a last resort a shrink of the scale-1 figure. Every path except the shrink ends by moving
// the figure inside the margins.
ComparisonSurface comparisonPrinterSurface(const PrintScaleInput& scaleInput, const ComparisonFigureInput& in,
                                           double pageWidth, double pageHeight)
{
    const double m = kFigurePageMargin;
    const double roomX = pageWidth - 2 * m;
    const double roomY = pageHeight - 2 * m;
    // Compares only the size with the room; the position is corrected afterwards by moving the
    // figure.
    const auto fits = [&](const ComparisonSurface& c) {
        const QRectF b = comparisonFigureBounds(in, c);
        return b.width() <= roomX && b.height() <= roomY;
    };
    const int whole = comparisonPrintScale(scaleInput, pageWidth, pageHeight);
    ComparisonSurface c = printerSurfaceAt(whole, scaleInput, pageWidth);
    if (!fits(c)) {
        // The largest whole number below, then a scale below 1.
        bool found = false;
        // Stops at the first smaller whole scale that fits; if none does, c is left at scale 1.
        for (int s = whole - 1; s >= 1 && !found; --s) {
            c = printerSurfaceAt(s, scaleInput, pageWidth);
            found = fits(c);
        }
        if (!found) {
            // Forty halvings of (0, 1) leave lo within about 1e-12 of the edge. lo only ever takes
            // scales that fitted, so it stays 0 if none did.
            double lo = 0, hi = 1;
            for (int i = 0; i < 40; ++i) {
                const double mid = (lo + hi) / 2;
                (fits(printerSurfaceAt(mid, scaleInput, pageWidth)) ? lo : hi) = mid;
            }
            // A thousandth below what fits, so that the rounding of the
            // frame's size cannot take it over.
            const double s = std::floor(lo * 1000) / 1000;
            // Example of the flooring above: lo = 0.73456 gives 0.734. The result is checked again
            // before use, because a scale of 0 or one that still fails falls through to the
            // shrink.
            if (s > 0 && fits(printerSurfaceAt(s, scaleInput, pageWidth))) {
                c = printerSurfaceAt(s, scaleInput, pageWidth);
            } else {
                // The legend or the labels alone are too large for the page:
                // the figure at scale 1 shrinks as a whole into the margins.
                c = printerSurfaceAt(1, scaleInput, pageWidth);
                const QRectF b = comparisonFigureBounds(in, c);
                // Example: room 11000 wide and bounds 13750 wide give 0.8, unless the height ratio
                // is smaller.
                c.shrink = std::min(roomX / b.width(), roomY / b.height());
                // Moves the figure so its bounds start at (m, m). A shrink about that same point
                // keeps this corner fixed and pulls the rest toward it.
                c.axes.left += m - b.left();
                c.axes.top += m - b.top();
                c.shrinkOrigin = QPointF(m, m);
                return c;
            }
        }
    }
    // Inside the margins: moved across and down only as far as needed.
    const QRectF b = comparisonFigureBounds(in, c);
    if (b.left() < m)
        c.axes.left += std::ceil(m - b.left());
    else if (b.right() > pageWidth - m)
        c.axes.left -= std::ceil(b.right() - (pageWidth - m));
    if (b.top() < m)
        c.axes.top += std::ceil(m - b.top());
    else if (b.bottom() > pageHeight - m)
        c.axes.top -= std::ceil(b.bottom() - (pageHeight - m));
    return c;
}

// Fixed placements for the canvas, with no page fitting: one font serves every text, and the
// pictures scale with the figure. shrink keeps its default of 1.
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

// Draws the axes, caption, clipped lines, legend and pictures in that order. The outer
// save/restore pair undoes the shrink transform and the pen and font changes for the caller.
void ComparisonFigureReplay(QPainter& painter, const ComparisonFigureInput& in, const ComparisonSurface& surface)
{
    const FigureSurface& a = surface.axes;
    const double s = a.scale;
    const QRectF frame = figureFrame(in, a);
    const double L = frame.left();
    const double T = frame.top();
    const double Ws = frame.width();
    const double Hs = frame.height();
    const double B = T + Hs;
    const QColor base = Qt::black;

    painter.save();
    // The translate, scale, translate sequence scales the whole drawing about shrinkOrigin, so
    // that point stays where it is.
    if (surface.shrink != 1) {
        painter.translate(surface.shrinkOrigin);
        painter.scale(surface.shrink, surface.shrink);
        painter.translate(-surface.shrinkOrigin);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setBrush(Qt::NoBrush);
    // The axes routine draws with this pen: the screen line width in black at the figure's pixel
    // size.
    painter.setPen(figurePen(base, kScreenLinePixels, a.pixel));
    drawFigureAxes(painter, in, a, Ws, Hs);

    // Text by its top-left corner, in a colour.
    const auto text = [&painter](const QFont& font, double left, double top, const QString& t, const QColor& color) {
        if (t.isEmpty())
            return;
        painter.setFont(font);
        painter.setPen(color);
        // drawText places a baseline, so adding the ascent puts the text's top at `top`, as the
        // bounds assume.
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
    // Row 0 holds the shared heights of the From, To and LD points. With no rows these stay empty
    // and no line or mark is drawn.
    std::optional<double> y0, y1, y2;
    if (!in.coordinates.empty()) {
        y0 = number(in.coordinates[0][0]);
        y1 = number(in.coordinates[0][1]);
        y2 = number(in.coordinates[0][2]);
    }
    const auto colourOf = [&](const ComparedLine& l) {
        // A line with an invalid colour is drawn in black, as are all lines when "All black" is
        // set.
        return in.allBlack || !l.color.isValid() ? base : l.color;
    };
    // The lines, their numbers and LD marks are the plot's contents: kept
    // inside its frame, as on screen.
    painter.save();
    // The clip is removed by the matching restore before the legend, which lies to the right of
    // the frame.
    clipToFrame(painter, L, T, Ws, Hs);
    // Row 0 is the heights, so line k reads row k and lines[k - 1]. The loop stops at the shorter
    // of the two lists.
    for (std::size_t k = 1; k < in.coordinates.size() && k <= in.lines.size(); ++k) {
        const ComparedLine& l = in.lines[k - 1];
        const QColor color = colourOf(l);
        const auto x1 = number(in.coordinates[k][0]);
        const auto x2 = number(in.coordinates[k][1]);
        const auto x3 = number(in.coordinates[k][2]);
        if (x1 && x2 && y0 && y1) {
            // Heights grow upward from the frame's bottom edge: with B = 5000, s = 2 and a height
            // of 1000, y is 3000.
            const QPointF from(L + s * *x1, B - s * *y0);
            const QPointF to(L + s * *x2, B - s * *y1);
            line(from, to, color, l.style);
            const QString n = lineNumberText(static_cast<int>(k));
            text(surface.numberFont, from.x(), from.y() - 100, n, color);
            // The line's number is drawn 100 twips above each end; the To end's number is also
            // shifted across by toNumberLeft.
            text(surface.numberFont, to.x() + surface.toNumberLeft, to.y() - 100, n, color);
        }
        if (in.ldMarks && x3 && y2) {
            const QPointF corner(L + s * *x3, B - s * *y2);
            // The LD mark is a solid black horizontal from the frame's left edge to the corner,
            // then a drop to the bottom edge in the line's colour and style.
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
        // Uses the same row spacing and offsets as the bounds, and the sample line is 750 twips
        // long.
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
        // At image scale 1 the vertical offset is rounded to whole twips; at other scales it stays
        // fractional.
        if (surface.imageScale == 1)
            top = T + std::nearbyint((Hs - h) / 2);
        painter.drawPixmap(QRectF(left, top, w, h), pixmap, QRectF(pixmap.rect()));
    };
    picture(in.leftTitle, in.leftTitleSize, L + surface.leftImageLeft);
    picture(in.rightTitle, in.rightTitleSize, L + Ws + surface.rightImageLeft);
    painter.restore();
}

} // namespace zem
