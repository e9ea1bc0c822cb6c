/*
 * Turns the per-dose table's texts and the fitted line into plot coordinates in twips, and checks
 * the graph's percentage inputs. Each step returns none on a text that is no number or a result
 * that is not finite, so a bad cell leaves one coordinate missing instead of stopping the whole
 * line. Percentages become probits through the probit table's text interface, probits become log
 * doses through LogDoseAt, and xOf and vOf map both into the plot frame. LogDoseAt writes its
 * probit into the shared WorkValue register, so each line end and drop line computed leaves its
 * own probit there.
 */
#include "graphmodel.h"

#include "figureaxes.h"
#include "platform/numbertext.h"
#include "shared/records.h"
#include "statistics/formatting.h"
#include "statistics/probittables.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// Infinities and NaN become none, so an overflowing result counts as a missing coordinate.
std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The probit of a percentage, passed to the table as the text of its number.
std::optional<double> probitOfPercentText(const QString& text)
{
    const std::optional<double> percent = readNumber(text);
    if (!percent)
        return std::nullopt;
    return readNumber(PercentToProbit(plainText(*percent)));
}

// shifted adds decadeShift. With log dose 1.5, origin 0.5, no shift and 1440 twips per decade: x =
// (1.5 - 0.5) * 1440 = 1440.
std::optional<double> xOf(std::optional<double> logDose, const PlotFrame& f, bool shifted)
{
    if (!logDose)
        return std::nullopt;
    return finite((*logDose - f.axisLogOrigin + (shifted ? f.decadeShift : 0)) * f.twipsPerDecade);
}

std::optional<double> vOf(std::optional<double> probit, const PlotFrame& f)
{
    if (!probit)
        return std::nullopt;
    return finite(probitHeight(*probit, f.plotHeight));
}

} // namespace

// Solves probit = MeanProbit + Slope * (logDose - MeanLogDose) for logDose. With probit 5,
// MeanProbit 5.5, MeanLogDose 1 and Slope 2: (5 - 5.5 + 2) / 2 = 0.75.
std::optional<double> LogDoseAt(double probit, const FittedLine& line)
{
    // Set before the slope test, so a line without slope still leaves the probit in WorkValue.
    shared().calcRegisters.WorkValue = probit;
    if (line.Slope == 0)
        return std::nullopt;
    return finite((probit - line.MeanProbit + line.MeanLogDose * line.Slope) / line.Slope);
}

std::vector<PlotPoint> actualRangeLine(const std::vector<GraphDoseRow>& rows, const PlotFrame& f)
{
    std::vector<PlotPoint> points;
    points.reserve(rows.size());
    // Each row keeps its slot even when a coordinate is missing, so point i matches dose row i + 1
    // of the grid.
    for (const GraphDoseRow& r : rows)
        points.push_back({xOf(readNumber(r.logDose), f, false), vOf(readNumber(r.expectedProbit), f)});
    return points;
}

std::optional<std::vector<PlotPoint>> adjustRangeLine(const QString& text4, const QString& text5,
                                                      const FittedLine& line, const PlotFrame& f)
{
    std::vector<PlotPoint> ends;
    // Ends are made in box order; the first failure returns none for both, so no half line is
    // made.
    for (const QString& text : {text4, text5}) {
        const std::optional<double> y = probitOfPercentText(text);
        if (!y)
            return std::nullopt;
        const std::optional<double> m = LogDoseAt(*y, line);
        if (!m)
            return std::nullopt;
        ends.push_back({xOf(m, f, true), vOf(y, f)});
    }
    return ends;
}

std::vector<PlotPoint> observedPoints(const std::vector<GraphDoseRow>& rows, const PlotFrame& f)
{
    std::vector<PlotPoint> points;
    points.reserve(rows.size());
    for (const GraphDoseRow& r : rows)
        points.push_back({xOf(readNumber(r.logDose), f, true), vOf(probitOfPercentText(r.correctedPercent), f)});
    return points;
}

std::optional<DropLine> dropLineFor(const QString& percentText, const FittedLine& line, const PlotFrame& f)
{
    const std::optional<double> y = probitOfPercentText(percentText);
    if (!y)
        return std::nullopt;
    const std::optional<double> m = LogDoseAt(*y, line);
    const std::optional<double> px = xOf(m, f, true);
    // A missing or non-finite log dose ends here with no drop line.
    if (!px)
        return std::nullopt;
    DropLine d;
    d.px = *px;
    d.v = probitHeight(*y, f.plotHeight);
    // The dose is taken back from log10 and divided by DoseScaleFactor: m = 2 with a factor of
    // 1000 gives 0.1. A non-finite dose leaves the dose text empty while the line is still made.
    const double dose = std::pow(10.0, *m) / line.DoseScaleFactor;
    // smallDoseText is tried first; when it gives none, formatting by magnitude is used.
    d.doseText = std::isfinite(dose) ? smallDoseText(dose).value_or(formatByMagnitudeResults(dose)) : QString();
    d.percentText = percentText;
    return d;
}

// The order of the tests fixes which refusal wins: empty boxes, then the first box's number and
// range, then the second's, then their order. Both limits are inclusive, and equal values are
// accepted.
LineRangeCheck checkLineRange(const QString& text4, const QString& text5)
{
    if (text4.isEmpty() || text5.isEmpty())
        return LineRangeCheck::Incomplete;
    const std::optional<double> a = readNumber(text4);
    if (!a)
        return LineRangeCheck::FirstNoNumber;
    if (*a < 1 || *a > 99)
        return LineRangeCheck::FirstOutOfScale;
    const std::optional<double> b = readNumber(text5);
    if (!b)
        return LineRangeCheck::SecondNoNumber;
    if (*b < 1 || *b > 99)
        return LineRangeCheck::SecondOutOfScale;
    return *b >= *a ? LineRangeCheck::Accepted : LineRangeCheck::FirstGreater;
}

QString lineRangeMessage(LineRangeCheck check)
{
    switch (check) {
    case LineRangeCheck::FirstOutOfScale:
        return u"1st point is out of scale"_s;
    case LineRangeCheck::SecondOutOfScale:
        return u"2nd point is out of scale"_s;
    case LineRangeCheck::FirstGreater:
        return u"1st point is greater than 2nd point!"_s;
    // Incomplete, both no-number results and Accepted all give an empty message here.
    default:
        return {};
    }
}

bool dropLinePercentInScale(const QString& text)
{
    const std::optional<double> t = readNumber(text);
    return t && *t >= 1 && *t <= 99;
}

// Steps past every entry that compares case-insensitively lower or equal, so the order is textual,
// not numeric: with entries "10" and "50", text "5" goes at index 1.
int sortedInsertIndex(const QStringList& entries, const QString& text)
{
    int i = 0;
    while (i < entries.size() && QString::compare(entries[i], text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

std::optional<QString> normalizedPercentText(const QString& text)
{
    // An empty box gives an empty text, not none, so a cleared box is accepted.
    if (text.isEmpty())
        return QString();
    const std::optional<double> n = readNumber(text);
    if (!n)
        return std::nullopt;
    return plainText(*n);
}

} // namespace zem
