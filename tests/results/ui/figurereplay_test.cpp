// The figure replay on a recording surface: what is drawn where for the
// printer's and the canvas's parameters, from a hand-made set of inputs.

#include "platform/twips.h"
#include "results/figurereplay.h"
#include "shared/records.h"
#include "support/qtprint.h"
#include "support/recordingdevice.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace zem;
using namespace Qt::StringLiterals;
using zem::test::Drawn;
using zem::test::RecordingDevice;

namespace {

// A plot 6000 x 3000 twips with three decades; the line through three
// points, one observed point, a drop line at 50 %.
FigureInput sampleInput()
{
    FigureInput in;
    in.plotWidth = 6000;
    in.plotHeight = 3000;
    in.tickLeft.fill(-30);
    in.tickLeft[0] = 1990;
    in.tickLeft[1] = 3990;
    in.decadeValue[0] = u"10"_s;
    in.decadeValue[1] = QString(); // a blanked decade value
    in.leftEndValue = u"1"_s;
    in.rightEndValue = u"1000"_s;
    for (int i = 0; i < 11; ++i) {
        in.percentTop[i] = 100.0 * i;
        in.percentCaption[i] = i == 0 ? u"1%"_s : i == 10 ? u"99%"_s : QString::number(i * 10);
    }
    for (int i = 0; i < 9; ++i) {
        in.probitTop[i] = 200.0 * i;
        in.probitCaption[i] = QString::number(3 + 0.5 * i);
    }
    in.axisCaption = u"Dose  (mg)"_s;
    in.lineRows = {{u"0"_s, u"100"_s}, {u"2000"_s, u"1000"_s}, {u"4000"_s, QString()}, {u"6000"_s, u"2900"_s}};
    in.actualPoints = true;
    in.pointRows = {{u"2000"_s, u"1100"_s}, {QString(), QString()}};
    in.dropLines = {u"50"_s};
    in.dropLineValues = true;
    QPixmap title(30, 100);
    title.fill(Qt::white);
    in.leftTitle = title;
    in.leftTitleSize = QSizeF(300, 2000);
    in.rightTitle = title;
    in.rightTitleSize = QSizeF(300, 1000);
    // probit = 5 + (x - 1) at x = log10 of the dose; 2000 twips per decade.
    in.line.Slope = 1;
    in.line.MeanLogDose = 1;
    in.line.MeanProbit = 5;
    in.line.DoseScaleFactor = 1;
    in.axisLogOrigin = 0;
    in.decadeShift = 0;
    in.twipsPerDecade = 2000;
    in.plotHeightAxis = 3000;
    return in;
}

Drawn replay(const FigureInput& in, const FigureSurface& s, std::vector<int>* visited = nullptr)
{
    RecordingDevice device;
    {
        QPainter painter(&device);
        FigureReplay(painter, in, s, [visited](int i) {
            if (visited)
                visited->push_back(i);
        });
    }
    return device.drawn;
}

bool hasText(const Drawn& d, const QString& t) { return std::any_of(d.texts.begin(), d.texts.end(), [&](auto& x) { return x.second == t; }); }
QPointF textAt(const Drawn& d, const QString& t)
{
    for (const auto& x : d.texts)
        if (x.second == t)
            return x.first;
    return {-1e9, -1e9};
}

bool hasLine(const Drawn& d, QPointF a, QPointF b)
{
    for (const QLineF& l : d.lines)
        if ((QLineF(l.p1(), a).length() < 0.01 && QLineF(l.p2(), b).length() < 0.01)
            || (QLineF(l.p1(), b).length() < 0.01 && QLineF(l.p2(), a).length() < 0.01))
            return true;
    return false;
}

} // namespace

TEST(FigureReplayTest, PrinterScaleAndMarginsFollowThePage)
{
    // Width limits: (12000 - 3000) / 6000 = 1.5 < (15000 - 3000) / 3000.
    FigureSurface s = printerSurface(6000, 3000, 12000, 15000);
    EXPECT_DOUBLE_EQ(s.scale, 1.5);
    EXPECT_DOUBLE_EQ(s.left, 1500);
    EXPECT_DOUBLE_EQ(s.top, 1000);
    // Height limits: (7500 - 3000) / 3000 = 1.5 < (16000 - 3000) / 6000; the
    // left margin grows.
    s = printerSurface(6000, 3000, 16000, 7500);
    EXPECT_DOUBLE_EQ(s.scale, 1.5);
    EXPECT_DOUBLE_EQ(s.left, (16000 - 9000) / 2.0);
    // One screen pixel of the figure is 1.5 of its twips on paper.
    EXPECT_DOUBLE_EQ(s.pixel, 1.5 * pixelsToTwips(1));
    EXPECT_EQ(s.font.pixelSize(), 180); // 9 points in twips
}

TEST(FigureReplayTest, PrinterReplayDrawsTheWholeFigure)
{
    const FigureInput in = sampleInput();
    const FigureSurface s = printerSurface(6000, 3000, 12000, 15000); // s 1.5, L 1500
    std::vector<int> visited;
    shared().calcRegisters = {};
    const Drawn d = replay(in, s, &visited);
    const double L = 1500, T = 1000, Ws = 9000, B = 1000 + 4500;

    // Frame: nine nested outlines, the outer one drawn eight times.
    ASSERT_EQ(d.rects.size(), 16u);
    EXPECT_EQ(std::count(d.rects.begin(), d.rects.end(), QRectF(QPointF(L, T), QPointF(L + Ws, B))), 8);
    EXPECT_TRUE(std::count(d.rects.begin(), d.rects.end(), QRectF(QPointF(L + 8, T + 8), QPointF(L + Ws - 8, B - 8))) == 1);

    // Two ticks (the parked ones draw nothing), 50 twips long.
    const double x0 = (1990 + 15) * 1.5 + L;
    const double x1 = (3990 + 15) * 1.5 + L;
    EXPECT_TRUE(hasLine(d, {x0, B}, {x0, B - 50}));
    EXPECT_TRUE(hasLine(d, {x1, B}, {x1, B - 50}));

    // Fitted line: a row without a probit breaks the line (no segment to it
    // and none from it down to the bottom edge).
    EXPECT_TRUE(hasLine(d, {L, B - 150}, {L + 3000, B - 1500}));
    EXPECT_FALSE(hasLine(d, {L + 3000, B - 1500}, {L + 6000, B}));
    EXPECT_FALSE(hasLine(d, {L + 6000, B}, {L + 9000, B - 4350}));

    // Drop line at 50 %: probit 5, log dose 1, plot x 2000, v = 2.33/4.66*3000.
    const double v = (5 - 2.67) / 4.66 * 3000;
    const QPointF corner(L + 1.5 * 2000, B - 1.5 * v);
    EXPECT_TRUE(hasLine(d, {L, corner.y()}, corner));
    EXPECT_TRUE(hasLine(d, corner, {corner.x(), B}));
    EXPECT_EQ(visited, std::vector<int>{0});
    // Its dose value right of the vertical line at B - 300; no percentage.
    ASSERT_TRUE(hasText(d, u"10.000"_s));
    const QPointF value = textAt(d, u"10.000"_s);
    EXPECT_NEAR(value.x(), corner.x() + 20, 0.01);
    EXPECT_GT(value.y(), B - 300);
    EXPECT_LT(value.y(), B - 300 + 180);
    EXPECT_EQ(std::count_if(d.texts.begin(), d.texts.end(), [](auto& t) { return t.second == u"50"_s; }), 1); // the percent label only
    EXPECT_DOUBLE_EQ(shared().calcRegisters.WorkValue, 10);
    EXPECT_EQ(shared().calcRegisters.WorkText, u"10.000"_s);

    // Labels: end values, the decade value, percent and probit labels, caption.
    for (const QString& t : {u"1"_s, u"1000"_s, u"10"_s, u"1%"_s, u"99%"_s, u"90"_s, u"3"_s, u"7"_s, u"Dose  (mg)"_s})
        EXPECT_TRUE(hasText(d, t)) << t.toStdString();
    EXPECT_NEAR(textAt(d, u"1%"_s).x(), L - 350, 0.01);
    EXPECT_NEAR(textAt(d, u"3"_s).x(), L + Ws + 150, 0.01);

    // One observed point with the point pen; the empty row draws none.
    ASSERT_EQ(d.points.size(), 1u);
    EXPECT_NEAR(d.points[0].first.x(), L + 3000, 0.01);
    EXPECT_NEAR(d.points[0].first.y(), B - 1650, 0.01);
    // Pens keep their screen widths at the figure's scale: lines one pixel,
    // points three.
    EXPECT_DOUBLE_EQ(d.points[0].second, 3 * 1.5 * pixelsToTwips(1));
    EXPECT_DOUBLE_EQ(d.linePens.front(), 1.5 * pixelsToTwips(1));

    // Title images at their screen size, centred on the frame.
    ASSERT_EQ(d.pixmaps.size(), 2u);
    EXPECT_EQ(d.pixmaps[0], QRectF(L - 800, T + (4500 - 2000) / 2, 300, 2000));
    EXPECT_EQ(d.pixmaps[1], QRectF(L + Ws + 500, T + (4500 - 1000) / 2, 300, 1000));
}

TEST(FigureReplayTest, OptionsLeaveTheirPartsOut)
{
    FigureInput in = sampleInput();
    in.dropLineValues = false;
    in.actualPoints = false;
    Drawn d = replay(in, canvasSurface(12000));
    EXPECT_TRUE(d.points.empty());
    EXPECT_FALSE(hasText(d, u"10.000"_s));
    const std::size_t withDropLine = d.lines.size();
    EXPECT_NEAR(shared().calcRegisters.WorkValue, 5, 1e-9); // the probit, no dose

    in.dropLines.clear();
    std::vector<int> visited;
    d = replay(in, canvasSurface(12000), &visited);
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(d.lines.size(), withDropLine - 2);

    // The canvas: frame at 1000, 200; images 1.5 times, the left one at 0.
    ASSERT_EQ(d.pixmaps.size(), 2u);
    EXPECT_EQ(d.pixmaps[0], QRectF(0, 200 + (4500 - 3000) / 2, 450, 3000));
    EXPECT_EQ(d.pixmaps[1], QRectF(1000 + 9000 + 650, 200 + (4500 - 1500) / 2, 450, 1500));
    EXPECT_DOUBLE_EQ(d.linePens.front(), 1.5 * pixelsToTwips(1));
}
