// The comparison figure replayed on a recording surface: the print scale for
// page sizes, and where the lines, numbers, LD marks, legend and pictures go
// on the canvas and on paper, with their colours and styles.

#include "comparison/comparisonfigure.h"
#include "comparison/palette.h"
#include "support/qtprint.h"
#include "support/recordingdevice.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zem;
using namespace Qt::StringLiterals;
using zem::test::Drawn;
using zem::test::RecordingDevice;

TEST(ComparisonPrintScale, WholeNumberScalesForPages)
{
    // Legend 1905 and plot 6000 x 4665 wide; strip 240 and caption 315 high.
    const PrintScaleInput in{1905, 6000, 4665, 240, 315};
    ComparisonFigureInput frameOnly;
    frameOnly.plotWidth = 6000;
    frameOnly.plotHeight = 4665;
    struct Case {
        double pw, ph;
        int scale;       // the whole-number scale of the page
        double printed;  // the scale the figure is printed at
        double left;
    };
    const Case cases[] = {
        // (12240 - 2000) / 8305 = 1.23 -> 1; (15840 - 1000) / 5220 = 2.84 -> 3.
        {12240, 15840, 1, 1, 2168}, // (12240 - 7905) / 2 = 2167.5, half to even
        // 13840 / 8305 = 1.67 -> 2; 11240 / 5220 = 2.15 -> 2. Centred, the
        // frame would start 15 twips from the page's edge: it is moved to
        // the margin.
        {15840, 12240, 2, 2, kFigurePageMargin},
        // A page far smaller than the figure: the ratio rounds to 0, held at
        // 1; the frame is printed as wide as the margins leave room for,
        // (4000 - 720) / 6000 = 0.5467.
        {4000, 4000, 1, 0.546, kFigurePageMargin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pw);
        EXPECT_EQ(comparisonPrintScale(in, c.pw, c.ph), c.scale);
        const ComparisonSurface s = comparisonPrinterSurface(in, frameOnly, c.pw, c.ph);
        EXPECT_EQ(s.axes.scale, c.printed);
        EXPECT_EQ(s.axes.left, c.left);
        EXPECT_EQ(s.axes.top, 800);
        EXPECT_EQ(s.shrink, 1);
    }
    // A ratio of exactly 2.5 gives 2: (12000 - 2000) / (600 + 3000 + 400).
    EXPECT_EQ(comparisonPrintScale({600, 3000, 1000, 0, 0}, 12000, 100000), 2);
}

namespace {

ComparisonFigureInput sample()
{
    ComparisonFigureInput in;
    in.plotWidth = 6000;
    in.plotHeight = 4000;
    in.tickLeft.fill(-30);
    in.tickLeft[0] = 2990;
    in.percentTop.fill(0);
    in.percentTop[0] = 100;
    in.percentCaption[0] = u"1%"_s;
    in.probitTop[0] = 200;
    in.probitCaption[0] = u"3"_s;
    in.caption = u"Dose (mg)"_s;
    in.coordinates = {{u"1000"_s, u"3000"_s, u"2000"_s},
                      {u"500"_s, u"2500"_s, u"1500"_s},
                      {u"4000"_s, u"3000"_s, u"3500"_s}};
    in.lines = {{u"Line A"_s, u"0.5"_s, PaletteColor(8), 0}, {u"Line B"_s, u"2.5"_s, PaletteColor(9), 1}};
    in.ldMarks = true;
    in.ldValues = true;
    QPixmap title(20, 100);
    title.fill(Qt::black);
    in.leftTitle = title;
    in.leftTitleSize = QSizeF(285, 2100);
    in.rightTitle = title;
    in.rightTitleSize = QSizeF(300, 690);
    return in;
}

Drawn replay(const ComparisonFigureInput& in, const ComparisonSurface& s)
{
    RecordingDevice device;
    {
        QPainter painter(&device);
        ComparisonFigureReplay(painter, in, s);
    }
    return device.drawn;
}

// The index of the line from a to b, or -1.
int lineIndex(const Drawn& d, QPointF a, QPointF b)
{
    for (std::size_t i = 0; i < d.lines.size(); ++i)
        if (QLineF(d.lines[i].p1(), a).length() < 0.01 && QLineF(d.lines[i].p2(), b).length() < 0.01)
            return static_cast<int>(i);
    return -1;
}

// The baseline origin and colour of the n-th text `t`.
std::pair<QPointF, QColor> textAt(const Drawn& d, const QString& t, int nth = 0)
{
    for (std::size_t i = 0; i < d.texts.size(); ++i)
        if (d.texts[i].second == t && nth-- == 0)
            return {d.texts[i].first, d.textColors[i]};
    return {QPointF(-1e9, -1e9), QColor()};
}

} // namespace

TEST(ComparisonFigureReplay, CanvasPlacesLinesMarksLegendAndPictures)
{
    const Drawn d = replay(sample(), comparisonCanvasSurface());
    // s 1.5, L 1000, T 200: W' 9000, H' 6000, B 6200.
    const double ascent = QFontMetricsF(figureFont(12)).ascent();

    const int line1 = lineIndex(d, {1750, 4700}, {4750, 1700});
    ASSERT_GE(line1, 0);
    EXPECT_EQ(d.lineColors[line1], QColor(128, 128, 128));
    EXPECT_EQ(d.lineStyles[line1], Qt::SolidLine);
    const int line2 = lineIndex(d, {7000, 4700}, {5500, 1700}); // falling: From right of To
    ASSERT_GE(line2, 0);
    EXPECT_EQ(d.lineColors[line2], QColor(0, 0, 255));
    EXPECT_EQ(d.lineStyles[line2], Qt::DashLine);

    // Numbers 100 above both ends, the To one 100 to the left; line colour.
    EXPECT_EQ(textAt(d, u" 1"_s, 0).first, QPointF(1750, 4600 + ascent));
    EXPECT_EQ(textAt(d, u" 1"_s, 1).first, QPointF(4650, 1600 + ascent));
    EXPECT_EQ(textAt(d, u" 2"_s, 0).second, QColor(0, 0, 255));

    // LD mark of line 2: solid black from the left edge, the drop line in the
    // line's style and colour; its value 350 above the bottom edge.
    const int mark = lineIndex(d, {1000, 3200}, {6250, 3200});
    ASSERT_GE(mark, 0);
    EXPECT_EQ(d.lineColors[mark], QColor(Qt::black));
    EXPECT_EQ(d.lineStyles[mark], Qt::SolidLine);
    const int drop = lineIndex(d, {6250, 3200}, {6250, 6200});
    ASSERT_GE(drop, 0);
    EXPECT_EQ(d.lineColors[drop], QColor(0, 0, 255));
    EXPECT_EQ(d.lineStyles[drop], Qt::DashLine);
    EXPECT_EQ(textAt(d, u"2.5"_s).first, QPointF(6280, 5850 + ascent));

    // Legend: samples 750 long, texts in black.
    const int sample2 = lineIndex(d, {10950, 950}, {11700, 950});
    ASSERT_GE(sample2, 0);
    EXPECT_EQ(d.lineStyles[sample2], Qt::DashLine);
    EXPECT_EQ(textAt(d, u"1-Line A"_s).first, QPointF(11850, 500 + ascent));
    EXPECT_EQ(textAt(d, u"2-Line B"_s).second, QColor(Qt::black));

    // Caption left-aligned at B + 600; probit labels 100 right of the plot.
    EXPECT_EQ(textAt(d, u"Dose (mg)"_s).first, QPointF(1000, 6800 + ascent));
    EXPECT_EQ(textAt(d, u"3"_s).first, QPointF(10100, 1.5 * 200 + 200 + ascent));

    // The pictures stretched to 1.5 times, centred on the plot's height.
    ASSERT_EQ(d.pixmaps.size(), 2u);
    EXPECT_EQ(d.pixmaps[0], QRectF(100, 200 + (6000 - 3150) / 2.0, 427.5, 3150));
    EXPECT_EQ(d.pixmaps[1], QRectF(10550, 200 + (6000 - 1035) / 2.0, 450, 1035));
}

TEST(ComparisonFigureReplay, PaperOffsetsAndAllBlack)
{
    ComparisonFigureInput in = sample();
    in.allBlack = true;
    in.ldValues = true;
    in.ldMarks = false; // values without marks: none drawn
    // Page 20000 x 12240 gives scale 2, L 2095: W' 12000, H' 8000, B 8800.
    const ComparisonSurface s = comparisonPrinterSurface({1905, 6000, 4000, 240, 315}, in, 20000, 12240);
    ASSERT_EQ(s.axes.scale, 2);
    const double left = s.axes.left;
    const Drawn d = replay(in, s);

    const int line2 = lineIndex(d, {left + 8000, 8800 - 2000}, {left + 6000, 8800 - 6000});
    ASSERT_GE(line2, 0);
    EXPECT_EQ(d.lineColors[line2], QColor(Qt::black));
    EXPECT_EQ(d.lineStyles[line2], Qt::DashLine); // each line keeps its style
    for (const QColor& c : d.textColors)
        EXPECT_EQ(c, QColor(Qt::black));
    EXPECT_EQ(textAt(d, u"2.5"_s).first.x(), -1e9);

    // The To number straight above the end on paper; percent labels 30 lower
    // than on the canvas; probit labels 150 right of the plot.
    const double numberAscent = QFontMetricsF(figureFont(9)).ascent();
    EXPECT_EQ(textAt(d, u" 2"_s, 1).first, QPointF(left + 6000, 8800 - 6000 - 100 + numberAscent));
    const double axisAscent = QFontMetricsF(figureFont(8)).ascent();
    EXPECT_EQ(textAt(d, u"1%"_s).first, QPointF(left - 450, 2 * 100 + 800 - 75 + 30 + axisAscent));
    EXPECT_EQ(textAt(d, u"3"_s).first, QPointF(left + 12000 + 150, 2 * 200 + 800 + axisAscent));
    // Legend samples and texts on paper.
    EXPECT_GE(lineIndex(d, {left + 12850, 800 + 130 + 300}, {left + 13600, 800 + 130 + 300}), 0);
    EXPECT_EQ(textAt(d, u"1-Line A"_s).first, QPointF(left + 13700, 1100 + QFontMetricsF(figureFont(11)).ascent()));
    // Pictures at their own size.
    ASSERT_EQ(d.pixmaps.size(), 2u);
    EXPECT_EQ(d.pixmaps[0], QRectF(left - 850, 800 + std::nearbyint((8000 - 2100) / 2.0), 285, 2100));
}

TEST(ComparisonPrintScale, FiguresTooLargeForThePageAreFittedInsideItsMargins)
{
    const PrintScaleInput scaleInput{1905, 6000, 4000, 240, 315};
    const auto inside = [](const QRectF& b, double pw, double ph) {
        const double m = kFigurePageMargin;
        return b.left() >= m && b.top() >= m && b.right() <= pw - m && b.bottom() <= ph - m;
    };
    // 13840 / 8305 rounds to 2, where the labels and the legend would run
    // past the right margin (W' 12000 with 850 left and the legend right of
    // it): printed at 1, the next whole number, where it fits.
    {
        const ComparisonFigureInput in = sample();
        ASSERT_EQ(comparisonPrintScale(scaleInput, 15840, 12240), 2);
        const ComparisonSurface s = comparisonPrinterSurface(scaleInput, in, 15840, 12240);
        EXPECT_EQ(s.axes.scale, 1);
        EXPECT_EQ(s.shrink, 1);
        EXPECT_TRUE(inside(comparisonFigureBounds(in, s), 15840, 12240));
    }
    // Sixty lines: the legend alone (300 twips a line, not scaled) is
    // taller than the page, so the figure shrinks as a whole; the shrunk
    // drawing stands inside the margins.
    {
        ComparisonFigureInput in = sample();
        in.lines.clear();
        for (int k = 1; k <= 60; ++k)
            in.lines.push_back({u"Line %1"_s.arg(k), u"1"_s, PaletteColor(k % 16), k % 5});
        const ComparisonSurface s = comparisonPrinterSurface(scaleInput, in, 12240, 15840);
        ASSERT_LT(s.shrink, 1);
        const QRectF b = comparisonFigureBounds(in, s);
        const QRectF shrunk(s.shrinkOrigin + (b.topLeft() - s.shrinkOrigin) * s.shrink, b.size() * s.shrink);
        EXPECT_TRUE(inside(shrunk, 12240, 15840)) << shrunk.left() << " " << shrunk.top() << " " << shrunk.right()
                                                  << " " << shrunk.bottom();
        // And it is drawn so: the last legend text's baseline is on the
        // page, inside the bottom margin.
        const Drawn d = replay(in, s);
        const QPointF at = textAt(d, u"60-Line 60"_s).first;
        EXPECT_GT(at.y(), 15840 / 2.0);
        EXPECT_LT(at.y(), 15840 - kFigurePageMargin);
    }
}
