#include "figureaxes.h"

#include "platform/numbertext.h"
#include "shared/records.h"
#include "statistics/formatting.h"
#include "statistics/probittables.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Axis values go through the formatting service's register form, as the
// other windows use it: the value in WorkValue, the text from WorkText.
QString wide(double value)
{
    CalcRegisters& r = shared().calcRegisters;
    r.WorkValue = value;
    FormatByMagnitudeWide();
    return r.WorkText;
}

// The probit of a percentage given as a number (passed as its own text).
std::optional<double> probitOf(double percent)
{
    return readNumber(PercentToProbit(plainText(percent)));
}

// The decade shift of "Adjust range": how many decades the log dose of the
// line's low-dose end lies below the decade of the first dose. 0 when the
// percentage or the first dose cannot be read or the line has no slope.
double adjustedDecadeShift(const AxisInput& in)
{
    const QString& text = in.slope > 0 ? in.text4 : in.text5;
    const std::optional<double> percent = readNumber(text);
    const std::optional<double> x1 = readNumber(in.firstLogDoseText);
    if (!percent || !x1 || in.slope == 0)
        return 0;
    const std::optional<double> y = probitOf(*percent);
    if (!y)
        return 0;
    shared().calcRegisters.WorkValue = *y;
    const double xl = (*y - in.meanProbit + in.meanLogDose * in.slope) / in.slope;
    const double shift = std::floor(*x1) - std::floor(xl);
    // A shift beyond the range of doses a double can show is not taken.
    if (!std::isfinite(shift) || std::fabs(shift) > 250)
        return 0;
    return shift;
}

} // namespace

double probitHeight(double probit, double plotHeight)
{
    return (probit - kProbitAxisLow) / kProbitAxisSpan * plotHeight;
}

int CyclesFromSlope(double absSlope)
{
    if (absSlope > 0.95)
        return 3;
    if (absSlope > 0.5)
        return 5;
    if (absSlope > 0.3)
        return 7;
    if (absSlope > 0.2)
        return 9;
    if (absSlope > 0.15)
        return 11;
    return 15;
}

FigureAxes LayoutLogDoseAxis(const AxisInput& in, const LabelSizer& sizer)
{
    FigureAxes a;
    a.plotWidth = in.plotWidth;
    a.plotHeight = in.plotHeight;

    // 1-2. The shift of the axis' left end.
    a.decadeShift = in.adjustRange ? adjustedDecadeShift(in) : 0;

    // 3. The left end in the user's units.
    const double x1 = readNumber(in.firstLogDoseText).value_or(0);
    const auto originFor = [&](double shift) {
        if (in.doseScaleFactor < 2)
            return std::pow(10.0, std::floor(x1) - shift);
        return (1 / in.doseScaleFactor) / std::pow(10.0, shift);
    };
    a.axisOrigin = originFor(a.decadeShift);
    if (!std::isfinite(a.axisOrigin) || a.axisOrigin <= 0) {
        a.decadeShift = 0;
        a.axisOrigin = originFor(0);
    }

    // 4. The left end value.
    a.label10.caption = wide(a.axisOrigin);

    // 6. The number of decades.
    if (in.autoCycles) {
        a.cycles = CyclesFromSlope(std::fabs(in.slope));
        a.comboCyclesText = QString::number(a.cycles);
    } else {
        const int chosen = static_cast<int>(readNumber(in.comboCyclesText).value_or(3));
        a.cycles = std::clamp(chosen, 2, 15);
        a.comboCyclesText = in.comboCyclesText;
    }

    // 5, 7-12. Decade values, ticks and end values.
    placeDecadeLabels(a, DecadeLabelRules{}, sizer);

    // 13.
    LayoutProbitAxisLabels(a, in.picture3Height, sizer);
    return a;
}

void placeDecadeLabels(FigureAxes& a, const DecadeLabelRules& rules, const LabelSizer& sizer)
{
    for (int i = 0; i < 14; ++i)
        a.label8[i].caption = wide(a.axisOrigin * std::pow(10.0, i + 1));

    const double w = a.plotWidth;
    const double h = a.plotHeight;
    a.twipsPerDecade = w / a.cycles;

    // Park every tick and decade value.
    for (int i = 0; i < 14; ++i) {
        a.label7[i].caption = u"l"_s;
        a.label7[i].left = kTickParkedLeft;
        a.label7[i].top = h - 70;
        a.label8[i].left = rules.decadeValueParkedLeft;
        a.label8[i].top = kDecadeValueTop;
    }

    // The interior decade boundaries.
    double p = 0;
    for (int i = 0; i <= a.cycles - 2; ++i) {
        p += a.twipsPerDecade;
        a.label7[i].top = h - 70;
        a.label7[i].left = p - kTickWidth / 2;
        a.label8[i].left = p - sizer(a.label8[i].caption).width() / 2 + kValueStripOffset;
    }

    // The right end value.
    if (rules.rightEndAlways || a.cycles % 2 == 0 || a.cycles < 9)
        a.label11.caption = wide(a.axisOrigin * std::pow(10.0, a.cycles));
    else
        a.label11.caption.clear();

    // Many decades: only every second one keeps its value.
    if (a.cycles > 9) {
        for (int i = 0; i <= a.cycles - 2; i += 2)
            a.label8[i].caption.clear();
    }

    // The end values.
    a.label11.left = w - sizer(a.label11.caption).width() / 2 + kValueStripOffset;
    a.label11.top = kDecadeValueTop;
    a.label10.left = kValueStripOffset - sizer(a.label10.caption).width() / 2;
    a.label10.top = kDecadeValueTop;
}

QString formatWide(double value) { return wide(value); }

void LayoutProbitAxisLabels(FigureAxes& a, double picture3Height, const LabelSizer& sizer)
{
    const double h = a.plotHeight;
    for (int i = 1; i <= 9; ++i) {
        AxisLabel& l = a.label12[i];
        l.caption = QString::number(i * 10);
        const double y = probitOf(i * 10).value_or(5);
        l.top = h - probitHeight(y, h) - sizer(l.caption).height() / 2 + 75;
    }
    a.label12[0].caption = u"1%"_s;
    a.label12[0].top = picture3Height - 165;
    a.label12[10].caption = u"99%"_s;
    a.label12[10].top = 0;

    double p = 2.5;
    for (int i = 0; i < 9; ++i) {
        p += 0.5;
        AxisLabel& l = a.label13[i];
        l.caption = plainText(p);
        l.top = h - probitHeight(p, h) - sizer(l.caption).height() / 2;
    }
}

double axisLogOrigin(const QString& label10Caption, double decadeShift, double doseScaleFactor)
{
    if (doseScaleFactor != 1)
        return 0;
    const std::optional<double> origin = readNumber(label10Caption);
    if (!origin || *origin <= 0)
        return decadeShift;
    return std::log10(*origin) + decadeShift;
}

} // namespace zem
