// The comparison graph without a window: the axes of the common dose scale
// for sets of lines, the plot coordinates of the lines, what is drawn for
// the options, and the colours and styles by row position.

#include "comparison/comparisongraph.h"
#include "comparison/linelook.h"
#include "comparison/palette.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

// Labels 100 twips per character wide and 200 high.
QSizeF sizer(const QString& caption) { return QSizeF(100.0 * caption.size(), 200); }

ComparisonAxisInput axisInput(double f, double logMin, double logMax)
{
    ComparisonAxisInput in;
    in.plotWidth = 6000;
    in.plotHeight = 4665;
    in.picture3Height = 4775;
    in.graphLogMin = logMin;
    in.graphLogMax = logMax;
    in.doseScaleFactor = f;
    return in;
}

} // namespace

TEST(ComparisonAxes, ShiftOriginAndDecadesOfLineSets)
{
    struct Case {
        double f, logMin, logMax;
        double shift;
        const char* origin;
        int cycles;
        bool tooWide;
    };
    const Case cases[] = {
        {1, 0.3, 2, 0, "1", 2, false},
        {1, -0.3, 2, 1, "0.1", 4, false},
        {1, 2.3, 4, 0, "100", 2, false},     // F = 1: a range above 10 is not shifted
        {100, 0.5, 3, 0, "0.01", 3, false},
        {10, 2.3, 4, -2, "10", 2, false},
        {10, -1.5, 2, 2, "0.001", 4, false},
        {1, -10, 8, 11, "1E-10", 15, true},
        {1, -1, 2, 2, "0.1", 5, false},      // -1 steps to exactly 1: a shift of 2
        {1, 0.2, 0.9, 0, "1", 2, false},     // within one decade: held at 2
        {1, 0.1, 5.5, 0, "1", 6, false},     // 5.5 rounds to the even 6
        {1, 0.1, 4.5, 0, "1", 4, false},     // 4.5 rounds to the even 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "F " << c.f << " min " << c.logMin << " max " << c.logMax);
        bool tooWide = false;
        const FigureAxes a = LayoutComparisonAxes(axisInput(c.f, c.logMin, c.logMax), sizer, &tooWide);
        EXPECT_EQ(a.decadeShift, c.shift);
        EXPECT_EQ(a.label10.caption, QString::fromLatin1(c.origin));
        EXPECT_EQ(a.cycles, c.cycles);
        EXPECT_EQ(a.comboCyclesText, QString::number(c.cycles));
        EXPECT_EQ(tooWide, c.tooWide);
        EXPECT_DOUBLE_EQ(a.twipsPerDecade, 6000.0 / c.cycles);
    }
}

TEST(ComparisonAxes, TicksValuesAndEndValuesForEveryNumberOfDecades)
{
    for (int cycles = 2; cycles <= 15; ++cycles) {
        SCOPED_TRACE(cycles);
        ComparisonAxisInput in = axisInput(1, 0.3, 2);
        in.autoCycles = false;
        in.comboCyclesText = QString::number(cycles);
        const FigureAxes a = LayoutComparisonAxes(in, sizer);
        EXPECT_EQ(a.cycles, cycles);
        const double decade = 6000.0 / cycles;
        for (int i = 0; i < 14; ++i) {
            if (i <= cycles - 2) {
                EXPECT_TRUE(a.tickInUse(i));
                EXPECT_DOUBLE_EQ(a.label7[i].left, (i + 1) * decade - 10);
                if (!a.label8[i].caption.isEmpty()) {
                    EXPECT_DOUBLE_EQ(a.label8[i].left,
                                     (i + 1) * decade - 100.0 * a.label8[i].caption.size() / 2 + 700);
                }
                // Above 9 decades only every second decade keeps its value.
                EXPECT_EQ(a.label8[i].caption.isEmpty(), cycles > 9 && i % 2 == 0);
            } else {
                EXPECT_FALSE(a.tickInUse(i));
                EXPECT_EQ(a.label8[i].left, -2000);
            }
        }
        // The right end value is always there: 10 to the number of decades.
        EXPECT_FALSE(a.label11.caption.isEmpty());
        if (cycles <= 5) {
            EXPECT_EQ(a.label11.caption, u"1"_s + QString(cycles, u'0'));
        }
        EXPECT_DOUBLE_EQ(a.label11.left, 6000 - 100.0 * a.label11.caption.size() / 2 + 700);
        EXPECT_DOUBLE_EQ(a.label10.left, 700 - 50);
    }
}

TEST(ComparisonAxes, ChosenDecadesBeyondTheListAreHeldInside)
{
    ComparisonAxisInput in = axisInput(1, 0.3, 2);
    in.autoCycles = false;
    in.comboCyclesText = u"40"_s;
    EXPECT_EQ(LayoutComparisonAxes(in, sizer).cycles, 15);
    in.comboCyclesText = u"1"_s;
    EXPECT_EQ(LayoutComparisonAxes(in, sizer).cycles, 2);
}

TEST(ComparisonCoordinates, HeightsOfTheProbitsAndPositionsOfTheLines)
{
    // Two lines on a common scale of 1, the origin at 0.1 (log -1) with a
    // shift of 1: AxisLogOrigin = log10(0.1) + 1 = 0.
    const double h = 4665;
    const double tpd = 1500;
    const std::vector<CoordinateRow> grid2 = {
        {u"3.7184"_s, u"6.2816"_s, u"5"_s},
        {u"-0.25"_s, u"1.5"_s, u"0.6"_s},
        {u"0.5"_s, u"2"_s, u""_s},
    };
    const auto grid4 = ComputeLineCoordinates(grid2, h, tpd, 0, 1);
    ASSERT_EQ(grid4.size(), 3u);
    const auto at = [](const QString& t) { return t.toDouble(); };
    EXPECT_NEAR(at(grid4[0][0]), (3.7184 - 2.67) / 4.66 * h, 1e-9);
    EXPECT_NEAR(at(grid4[0][1]), (6.2816 - 2.67) / 4.66 * h, 1e-9);
    EXPECT_NEAR(at(grid4[0][2]), (5 - 2.67) / 4.66 * h, 1e-9);
    // A log dose x lies (x - log10(0.1)) decades right of the left edge.
    EXPECT_NEAR(at(grid4[1][0]), (-0.25 + 1) * tpd, 1e-9);
    EXPECT_NEAR(at(grid4[1][1]), (1.5 + 1) * tpd, 1e-9);
    EXPECT_NEAR(at(grid4[1][2]), (0.6 + 1) * tpd, 1e-9);
    EXPECT_NEAR(at(grid4[2][1]), 3 * tpd, 1e-9);
    EXPECT_EQ(grid4[2][2], QString()); // no number, no position
}

namespace {

std::vector<CoordinateRow> twoLines()
{
    // Heights 1000 (From), 3000 (To), 2000 (LD); line 1 rises left to right,
    // line 2 falls (its From point right of its To point).
    return {{u"1000"_s, u"3000"_s, u"2000"_s},
            {u"500"_s, u"2500"_s, u"1500"_s},
            {u"4000"_s, u"3000"_s, u"3500"_s}};
}

std::vector<ComparedLine> linesByPosition(int n)
{
    std::vector<ComparedLine> lines;
    for (int k = 1; k <= n; ++k)
        lines.push_back({u"Line %1"_s.arg(k), u"%1.5"_s.arg(k), defaultLineColor(k), defaultLineStyle(k)});
    return lines;
}

const GraphStroke* findText(const std::vector<GraphStroke>& s, const QString& text, int nth = 0)
{
    for (const GraphStroke& g : s)
        if (g.kind == GraphStroke::Text && g.text == text && nth-- == 0)
            return &g;
    return nullptr;
}

} // namespace

TEST(ComparisonDrawing, LinesNumbersAndMarksWithTheirColoursAndStyles)
{
    const double h = 4000;
    GraphOptions o;
    o.ldMarks = true;
    o.ldValues = true;
    const auto strokes = DrawGraphLines(twoLines(), linesByPosition(2), o, h, Qt::black);

    // Per line: the line, its two numbers, the mark, the drop line, the value.
    ASSERT_EQ(strokes.size(), 12u);
    const GraphStroke& l1 = strokes[0];
    EXPECT_EQ(l1.a, QPointF(500, h - 1000));
    EXPECT_EQ(l1.b, QPointF(2500, h - 3000));
    EXPECT_EQ(l1.color, QColor(128, 128, 128));
    EXPECT_EQ(l1.style, 0);
    const GraphStroke& l2 = strokes[6];
    EXPECT_EQ(l2.a, QPointF(4000, h - 1000)); // the falling line from its From point
    EXPECT_EQ(l2.b, QPointF(3000, h - 3000));
    EXPECT_EQ(l2.color, QColor(0, 0, 255));
    EXPECT_EQ(l2.style, 1);

    // Numbers: 100 above the From end, 50 left of the To end, with a blank
    // in the sign position.
    const GraphStroke* from1 = findText(strokes, u" 1"_s, 0);
    const GraphStroke* to1 = findText(strokes, u" 1"_s, 1);
    ASSERT_TRUE(from1 && to1);
    EXPECT_EQ(from1->a, QPointF(500, h - 1000 - 100));
    EXPECT_EQ(to1->a, QPointF(2500 - 50, h - 3000));

    // LD mark: solid horizontal part in the base colour, the drop line in the
    // line's own style and colour, the value just above the bottom edge.
    const GraphStroke& mark2 = strokes[9];
    EXPECT_EQ(mark2.a, QPointF(0, h - 2000));
    EXPECT_EQ(mark2.b, QPointF(3500, h - 2000));
    EXPECT_EQ(mark2.color, QColor(Qt::black));
    EXPECT_EQ(mark2.style, 0);
    const GraphStroke& drop2 = strokes[10];
    EXPECT_EQ(drop2.a, QPointF(3500, h - 2000));
    EXPECT_EQ(drop2.b, QPointF(3500, h));
    EXPECT_EQ(drop2.color, QColor(0, 0, 255));
    EXPECT_EQ(drop2.style, 1);
    const GraphStroke* value2 = findText(strokes, u"2.5"_s);
    ASSERT_TRUE(value2);
    EXPECT_EQ(value2->a, QPointF(3530, h - 230));
    EXPECT_EQ(value2->color, QColor(0, 0, 255));
}

TEST(ComparisonDrawing, OptionsDecideWhatIsDrawn)
{
    struct Case {
        bool allBlack, numbers, marks, values;
        int strokes;
    };
    const Case cases[] = {
        {false, true, false, false, 6},  // lines and numbers
        {false, false, false, false, 2}, // lines only
        {false, false, true, false, 6},  // marks without values
        {false, false, false, true, 2},  // values without marks: nothing more
        {true, true, true, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allBlack << c.numbers << c.marks << c.values);
        GraphOptions o{c.allBlack, c.numbers, c.marks, c.values};
        const auto strokes = DrawGraphLines(twoLines(), linesByPosition(2), o, 4000, QColor(10, 20, 30));
        EXPECT_EQ(static_cast<int>(strokes.size()), c.strokes);
        if (c.allBlack) {
            for (const GraphStroke& s : strokes)
                EXPECT_EQ(s.color, QColor(10, 20, 30)); // every element in the base colour
            EXPECT_EQ(strokes[6].style, 1);             // each line keeps its own style
        }
    }
}

TEST(LinePalette, ColoursAndStylesByRowPosition)
{
    // Rows take the palette entries 8..13 then 0..7 in turn and the styles
    // 0..4 in turn.
    struct Case {
        int k, color, style;
    };
    const Case cases[] = {{1, 8, 0},  {2, 9, 1},  {5, 12, 4}, {6, 13, 0}, {7, 0, 1},
                          {14, 7, 3}, {15, 8, 4}, {16, 9, 0}, {29, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(defaultLineColor(c.k), PaletteColor(c.color));
        EXPECT_EQ(defaultLineStyle(c.k), c.style);
    }
    EXPECT_EQ(PaletteColor(0), QColor(0, 0, 0));
    EXPECT_EQ(PaletteColor(7), QColor(192, 192, 192));
    EXPECT_EQ(PaletteColor(9), QColor(0, 0, 255));
    EXPECT_EQ(PaletteColor(14), QColor(255, 255, 0));
    EXPECT_EQ(PaletteColor(15), QColor(255, 255, 255));
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(linePen(Qt::red, s).style(), styles[s]);
}
