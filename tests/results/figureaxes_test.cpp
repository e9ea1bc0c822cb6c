// The axes of the line figure and the plot coordinates of its line, points
// and drop lines, with the checks of the graph options.
//
// Expected values are worked out by hand from the layout rules:
//  - a decade is W / Cycles twips wide; interior tick i sits at
//    p = (i + 1) * W / Cycles with Left p - 10 (ticks are 20 wide) and Top
//    H - 70; its value is centred 700 further right in the strip under the
//    plot; the end values are centred at 700 and W + 700;
//  - the height of a probit p is (p - 2.67) / 4.66 * H, so on a plot 4660
//    high it is (p - 2.67) * 1000;
//  - probits of percentages (table): 1 % 2.6737, 20 % 4.1584, 50 % 5,
//    80 % 5.8416, 90 % 6.2816, 99 % 7.3263.
// The sizer makes every label 100 twips wide per character and 200 high.

#include "platform/keyfilter.h"
#include "results/figureaxes.h"
#include "results/graphmodel.h"
#include "shared/records.h"
#include "statistics/formatting.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

QSizeF sizer(const QString& caption) { return QSizeF(100.0 * caption.size(), 200); }

// A rising line with LD50 = 10: MeanProbit 5, MeanLogDose 1.
AxisInput input(double slope, const QString& firstLogDose = u"0.3010"_s, double scale = 1)
{
    AxisInput in;
    in.plotWidth = 6000;
    in.plotHeight = 4660;
    in.picture3Height = 4770;
    in.slope = slope;
    in.meanLogDose = 1;
    in.meanProbit = 5;
    in.doseScaleFactor = scale;
    in.firstLogDoseText = firstLogDose;
    return in;
}

FittedLine line(double slope, double scale = 1)
{
    FittedLine l;
    l.Slope = slope;
    l.MeanLogDose = 1;
    l.MeanProbit = 5;
    l.DoseScaleFactor = scale;
    return l;
}

TEST(FigureAxes, CyclesFollowTheSlopeWithStrictBounds)
{
    const std::vector<std::pair<double, int>> cases = {{2, 3},     {0.96, 3}, {0.95, 5}, {0.51, 5},
                                                       {0.5, 7},   {0.3, 9},  {0.2, 11}, {0.16, 11},
                                                       {0.15, 15}, {0.1, 15}, {0, 15}};
    for (const auto& [slope, cycles] : cases)
        EXPECT_EQ(CyclesFromSlope(slope), cycles) << slope;
    // The automatic choice uses the slope's size and shows it in the combo.
    const FigureAxes a = LayoutLogDoseAxis(input(-0.4), sizer);
    EXPECT_EQ(a.cycles, 7);
    EXPECT_EQ(a.comboCyclesText, u"7"_s);
}

TEST(FigureAxes, ThreeDecadesFromDosesAboveOne)
{
    // Doses from 2 (log 0.301), scale factor 1, slope 2: 3 decades from 1.
    const FigureAxes a = LayoutLogDoseAxis(input(2), sizer);
    EXPECT_EQ(a.cycles, 3);
    EXPECT_EQ(a.decadeShift, 0);
    EXPECT_DOUBLE_EQ(a.twipsPerDecade, 2000);
    EXPECT_EQ(a.label10.caption, u"1"_s);
    EXPECT_DOUBLE_EQ(a.label10.left, 650); // 700 - 100 / 2
    EXPECT_EQ(a.label11.caption, u"1000"_s);
    EXPECT_DOUBLE_EQ(a.label11.left, 6500); // 6000 - 400 / 2 + 700
    // Two interior ticks at 2000 and 4000.
    EXPECT_DOUBLE_EQ(a.label7[0].left, 1990);
    EXPECT_DOUBLE_EQ(a.label7[1].left, 3990);
    EXPECT_DOUBLE_EQ(a.label7[0].top, 4590);
    EXPECT_EQ(a.label8[0].caption, u"10"_s);
    EXPECT_DOUBLE_EQ(a.label8[0].left, 2600); // 2000 - 100 + 700
    EXPECT_EQ(a.label8[1].caption, u"100"_s);
    EXPECT_DOUBLE_EQ(a.label8[1].left, 4550); // 4000 - 150 + 700
    // The others are parked but captioned.
    for (int i = 2; i < 14; ++i) {
        EXPECT_FALSE(a.tickInUse(i)) << i;
        EXPECT_DOUBLE_EQ(a.label7[i].left, -30);
        EXPECT_DOUBLE_EQ(a.label8[i].left, -900);
    }
    EXPECT_EQ(a.label8[5].caption, u"1E+6"_s);
    EXPECT_DOUBLE_EQ(axisLogOrigin(a.label10.caption, a.decadeShift, 1), 0);

    // The probit scale: 3 .. 7 in halves; 3 at height 330, 7 at 4330,
    // each centred (height 200).
    EXPECT_EQ(a.label13[0].caption, u"3"_s);
    EXPECT_EQ(a.label13[1].caption, u"3.5"_s);
    EXPECT_EQ(a.label13[8].caption, u"7"_s);
    EXPECT_NEAR(a.label13[0].top, 4230, 1e-9);
    EXPECT_NEAR(a.label13[8].top, 230, 1e-9);
    // The percent scale: "50" at probit 5 (height 2330) plus the strip's 75.
    EXPECT_EQ(a.label12[5].caption, u"50"_s);
    EXPECT_NEAR(a.label12[5].top, 2305, 1e-9);
    EXPECT_EQ(a.label12[1].caption, u"10"_s);
    EXPECT_EQ(a.label12[0].caption, u"1%"_s);
    EXPECT_DOUBLE_EQ(a.label12[0].top, 4605); // 4770 - 165
    EXPECT_EQ(a.label12[10].caption, u"99%"_s);
    EXPECT_DOUBLE_EQ(a.label12[10].top, 0);
}

TEST(FigureAxes, ManyDecadesKeepEverySecondValue)
{
    // Slope 0.1: 15 decades, all fourteen ticks, values under ticks 2, 4,
    // ... 14 (indices 1, 3, ... 13), no right end value.
    const FigureAxes a = LayoutLogDoseAxis(input(0.1), sizer);
    EXPECT_EQ(a.cycles, 15);
    for (int i = 0; i < 14; ++i) {
        EXPECT_TRUE(a.tickInUse(i)) << i;
        EXPECT_EQ(a.label8[i].caption.isEmpty(), i % 2 == 0) << i;
    }
    EXPECT_EQ(a.label8[1].caption, u"100"_s);
    EXPECT_EQ(a.label8[13].caption, u"1E+14"_s);
    EXPECT_EQ(a.label11.caption, QString());
    EXPECT_DOUBLE_EQ(a.label11.left, 6700); // an empty label centred on W + 700

    // Chosen by hand: 9 keeps all eight values and drops the end value; 10
    // shows the end value and drops the odd decades' values.
    AxisInput in = input(2);
    in.autoCycles = false;
    in.comboCyclesText = u"9"_s;
    FigureAxes nine = LayoutLogDoseAxis(in, sizer);
    EXPECT_EQ(nine.cycles, 9);
    EXPECT_EQ(nine.comboCyclesText, u"9"_s);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(nine.label8[i].caption.isEmpty()) << i;
    EXPECT_FALSE(nine.tickInUse(8));
    EXPECT_EQ(nine.label11.caption, QString());
    in.comboCyclesText = u"10"_s;
    FigureAxes ten = LayoutLogDoseAxis(in, sizer);
    EXPECT_DOUBLE_EQ(ten.twipsPerDecade, 600);
    EXPECT_EQ(ten.label11.caption, u"1E+10"_s);
    EXPECT_EQ(ten.label8[0].caption, QString());
    EXPECT_EQ(ten.label8[1].caption, u"100"_s);
    EXPECT_EQ(ten.label8[8].caption, QString());
    EXPECT_DOUBLE_EQ(ten.label7[8].left, 5390); // 9 * 600 - 10
}

TEST(FigureAxes, ScaledDosesStartAtTheFirstDosesDecade)
{
    // A first dose of 0.05 scaled by 100 (log 0.699): the origin is 0.01 in
    // the user's units, the scaled log axis starts at 0.
    const FigureAxes a = LayoutLogDoseAxis(input(2, u"0.6990"_s, 100), sizer);
    EXPECT_EQ(a.label10.caption, u"0.01"_s);
    EXPECT_EQ(a.label8[0].caption, u"0.10"_s);
    EXPECT_EQ(a.label8[1].caption, u"1"_s);
    EXPECT_DOUBLE_EQ(axisLogOrigin(a.label10.caption, a.decadeShift, 100), 0);
    // Doses from 25 (log 1.398): the origin is 10.
    const FigureAxes b = LayoutLogDoseAxis(input(2, u"1.3979"_s), sizer);
    EXPECT_EQ(b.label10.caption, u"10"_s);
    EXPECT_DOUBLE_EQ(axisLogOrigin(b.label10.caption, 0, 1), 1);
}

TEST(FigureAxes, AdjustRangeShiftsTheOrigin)
{
    struct Case {
        double slope;
        const char* text4;
        const char* text5;
        double shift;
        const char* origin;
    };
    // First dose 2 (decade 0); line left end xl = (Y - 5 + slope) / slope.
    const std::vector<Case> cases = {
        // slope 1, 1 %: xl = -1.3263, decade -2: two decades lower.
        {1, "1", "99", 2, "0.01"},
        // slope 2, 1 %: xl = -0.1632: one decade.
        {2, "1", "99", 1, "0.10"},
        // slope 2, 90 %: xl = 1.6408: the range starts above; origin 10.
        {2, "90", "99", -1, "10"},
        // falling, slope -2: the second percentage decides; 99 %:
        // xl = (7.3263 - 7) / -2 = -0.1632.
        {-2, "50", "99", 1, "0.10"},
        // an empty or unreadable box, or no slope: no shift.
        {2, "", "80", 0, "1"},
        {2, "1..", "80", 0, "1"},
        {0, "1", "99", 0, "1"},
    };
    for (const Case& c : cases) {
        AxisInput in = input(c.slope);
        in.adjustRange = true;
        in.text4 = QString::fromLatin1(c.text4);
        in.text5 = QString::fromLatin1(c.text5);
        const FigureAxes a = LayoutLogDoseAxis(in, sizer);
        EXPECT_EQ(a.decadeShift, c.shift) << c.slope << c.text4;
        EXPECT_EQ(a.label10.caption, QString::fromLatin1(c.origin)) << c.slope << c.text4;
        // With scale factor 1 the log origin is the first dose's decade.
        EXPECT_NEAR(axisLogOrigin(a.label10.caption, a.decadeShift, 1), 0, 1e-12) << c.slope << c.text4;
    }
}

TEST(GraphModel, PlotCoordinatesOfLinePointsAndRange)
{
    // Decades 2000 twips wide, plot 4660 high, origin 0, shift 1.
    const PlotFrame f{4660, 2000, 0, 1};
    const std::vector<GraphDoseRow> rows = {{u"0.3010"_s, u"20"_s, u"4.1584"_s},
                                            {u"1.0000"_s, u"50"_s, u"5.0000"_s},
                                            {u"x"_s, u"80"_s, u"5.8416"_s}};
    const auto line3 = actualRangeLine(rows, f);
    ASSERT_EQ(line3.size(), 3u);
    // Without the shift: 0.301 * 2000 = 602; v = (4.1584 - 2.67) * 1000.
    EXPECT_NEAR(*line3[0].x, 602, 1e-9);
    EXPECT_NEAR(*line3[0].v, 1488.4, 1e-9);
    EXPECT_NEAR(*line3[1].x, 2000, 1e-9);
    EXPECT_NEAR(*line3[1].v, 2330, 1e-9);
    EXPECT_FALSE(line3[2].x.has_value()); // a cell without a number
    EXPECT_NEAR(*line3[2].v, 3171.6, 1e-9);

    // The points carry the shift: (0.301 + 1) * 2000 = 2602; probit of 20 %.
    const auto points = observedPoints(rows, f);
    EXPECT_NEAR(*points[0].x, 2602, 1e-9);
    EXPECT_NEAR(*points[0].v, 1488.4, 1e-9);
    EXPECT_NEAR(*points[1].v, 2330, 1e-9);

    // Adjust range 20 to 80 on slope 2, LD50 10: m = (Y - 3) / 2, so
    // 0.5792 and 1.4208, shifted by one decade.
    const auto ends = adjustRangeLine(u"20"_s, u"80"_s, line(2), f);
    ASSERT_TRUE(ends.has_value());
    EXPECT_NEAR(*(*ends)[0].x, 3158.4, 1e-9);
    EXPECT_NEAR(*(*ends)[0].v, 1488.4, 1e-9);
    EXPECT_NEAR(*(*ends)[1].x, 4841.6, 1e-9);
    EXPECT_NEAR(*(*ends)[1].v, 3171.6, 1e-9);
    // 50 to 50: one point at LD50.
    const auto single = adjustRangeLine(u"50"_s, u"50"_s, line(2), f);
    EXPECT_NEAR(*(*single)[0].x, 4000, 1e-9);
    EXPECT_NEAR(*(*single)[1].x, 4000, 1e-9);
    // No slope, or a box without a number: no line.
    EXPECT_FALSE(adjustRangeLine(u"20"_s, u"80"_s, line(0), f).has_value());
    EXPECT_FALSE(adjustRangeLine(u""_s, u"80"_s, line(2), f).has_value());
}

TEST(GraphModel, DropLineAtAPercentage)
{
    // 50 % on slope 2, LD50 10: at log dose 1, x = 2000 without a shift.
    const PlotFrame f{4660, 2000, 0, 0};
    const auto d = dropLineFor(u"50"_s, line(2), f);
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(d->px, 2000, 1e-9);
    EXPECT_NEAR(d->v, 2330, 1e-9);
    EXPECT_EQ(d->doseText, formatByMagnitudeResults(10));
    EXPECT_EQ(d->percentText, u"50"_s);
    // Scaled by 100: the dose is shown in the user's units.
    EXPECT_EQ(dropLineFor(u"50"_s, line(2, 100), f)->doseText, formatByMagnitudeResults(0.1));
    EXPECT_FALSE(dropLineFor(u"50"_s, line(0), f).has_value());
}

TEST(GraphModel, OptionChecks)
{
    const std::vector<std::tuple<QString, QString, LineRangeCheck>> ranges = {
        {u"20"_s, u"80"_s, LineRangeCheck::Accepted},       {u"1"_s, u"99"_s, LineRangeCheck::Accepted},
        {u"50"_s, u"50"_s, LineRangeCheck::Accepted},       {u"0"_s, u"80"_s, LineRangeCheck::FirstOutOfScale},
        {u"20"_s, u"100"_s, LineRangeCheck::SecondOutOfScale}, {u"70"_s, u"30"_s, LineRangeCheck::FirstGreater},
        {u""_s, u"80"_s, LineRangeCheck::Incomplete},       {u"20"_s, u""_s, LineRangeCheck::Incomplete},
        {u"1.."_s, u"80"_s, LineRangeCheck::FirstNoNumber}, {u"20"_s, u","_s, LineRangeCheck::SecondNoNumber},
    };
    for (const auto& [a, b, expected] : ranges)
        EXPECT_EQ(checkLineRange(a, b), expected) << a.toStdString() << " " << b.toStdString();
    EXPECT_EQ(lineRangeMessage(LineRangeCheck::FirstOutOfScale), u"1st point is out of scale"_s);
    EXPECT_EQ(lineRangeMessage(LineRangeCheck::SecondOutOfScale), u"2nd point is out of scale"_s);
    EXPECT_EQ(lineRangeMessage(LineRangeCheck::FirstGreater), u"1st point is greater than 2nd point!"_s);

    for (const char* in : {"1", "99", "50", "2,5"})
        EXPECT_TRUE(dropLinePercentInScale(QString::fromLatin1(in))) << in;
    for (const char* out : {"0", "100", "0.5", "99.5", ""})
        EXPECT_FALSE(dropLinePercentInScale(QString::fromLatin1(out))) << out;

    // Text order: "5" follows "10"; a repeated entry goes after its twin.
    const QStringList list = {u"10"_s, u"50"_s};
    EXPECT_EQ(sortedInsertIndex(list, u"5"_s), 1);
    EXPECT_EQ(sortedInsertIndex(list, u"50"_s), 2);
    EXPECT_EQ(sortedInsertIndex(list, u"1"_s), 0);

    EXPECT_EQ(normalizedPercentText(u"20."_s), u"20"_s);
    EXPECT_EQ(normalizedPercentText(u",5"_s), u"0.5"_s);
    EXPECT_EQ(normalizedPercentText(QString()), QString());
    EXPECT_FALSE(normalizedPercentText(u"1..2"_s).has_value());

    for (QChar c : u"0123456789.,\b\r"_s)
        EXPECT_FALSE(numberKeyDropped(c, percentBoxKeys)) << int(c.unicode());
    for (QChar c : u"a- E+"_s)
        EXPECT_TRUE(numberKeyDropped(c, percentBoxKeys)) << int(c.unicode());
}

} // namespace
