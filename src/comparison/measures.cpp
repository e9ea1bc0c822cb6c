/*
 * Plain functions for a comparison run: the column layout, the log dose and dose at a percentage,
 * the fiducial limits, the row sort key and order, the reference row, the overlap marks, and the
 * measure texts.
 */
#include "measures.h"

#include "platform/numbertext.h"
#include "statistics/formatting.h"
#include "statistics/linecalculators.h"
#include "statistics/probittables.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace zem {

// Columns 0 to 2 are always No, Line name and the sorted LD. Each chosen column then takes the
// current header count as its index. For example, with limits, significance and three lines, the
// limits go to 3 and 4, the significance columns to 5 to 7, and Index to 8. The empty-headed
// sort-key column is always last.
ColumnLayout buildResultColumns(const ComparisonOptions& o, int lineCount)
{
    ColumnLayout l;
    ComparisonColumns& c = l.columns;
    l.headers << u"No"_s << u"Line name"_s << o.abbreviation + o.sortedText;
    if (o.limits) {
        c.LowerLimitColumn = 3;
        c.UpperLimitColumn = 4;
        l.headers << u"Lower limit"_s << u"Upper limit"_s;
    }
    // The overlap marks need the limits; without them there is no block.
    if (o.significance && o.limits) {
        for (int k = 1; k <= lineCount; ++k) {
            c.SignificanceColumns << l.count();
            l.headers << QString::number(k);
        }
    }
    auto single = [&l](bool chosen, int& column, const QString& header) {
        if (!chosen)
            return;
        column = l.count();
        l.headers << header;
    };
    single(o.index, c.IndexColumn, u"Index"_s);
    single(o.resistanceRatio, c.RrColumn, u"RR"_s);
    single(o.slope, c.SlopeColumn, u"Slope"_s);
    single(o.slopeSE, c.SlopeSEColumn, u"Slope +/-"_s);
    for (const QString& extra : o.extraTexts) {
        c.ExtraLdColumns << l.count();
        l.headers << o.abbreviation + extra;
    }
    c.SortKeyColumn = l.count();
    l.headers << QString();
    return l;
}

std::optional<double> logDoseForPercent(const FittedLine& line, double percent)
{
    // Solves y = MeanProbit + b(x - MeanLogDose) for x. With MeanProbit 5, MeanLogDose 1, b 2 and
    // y 6, x = (6 - 5 + 2) / 2 = 1.5. A zero or NaN slope gives nothing.
    const std::optional<double> y = readNumber(PercentToProbit(plainText(percent), true));
    const double b = line.Slope;
    if (!y || !(b != 0) || !std::isfinite(b))
        return std::nullopt;
    const double x = (*y - line.MeanProbit + b * line.MeanLogDose) / b;
    if (!std::isfinite(x))
        return std::nullopt;
    return x;
}

namespace {

// 10^v / F as the table shows it: formatted, and the number that reads as.
DoseText doseText(double logDose, double factor)
{
    DoseText out;
    // The dose is read back from its own formatted text, so the value equals what the table shows.
    // For example, log dose 2 with factor 10 gives 10. A text that reads as 0 counts as no dose.
    const std::optional<double> d = shownDose(std::pow(10.0, logDose) / factor);
    if (!d)
        return out;
    out.text = formatDoseByMagnitude(*d);
    const std::optional<double> shown = readNumber(out.text);
    if (!shown || *shown == 0) {
        out.text.clear();
        return out;
    }
    out.value = *shown;
    out.defined = true;
    return out;
}

} // namespace

DoseText doseTextAtLogDose(const FittedLine& line, double logDose)
{
    return doseText(logDose, line.DoseScaleFactor);
}

std::optional<DoseLimits> comparisonLimits(const FittedLine& line, double m)
{
    // A g of 0.4 or more, or a NaN g, gives no limits. Both limit doses must be defined for any to
    // be returned.
    if (!(line.GValue < 0.4))
        return std::nullopt;
    const std::optional<LogLimits> log = fiducialLogLimits(line, m);
    if (!log)
        return std::nullopt;
    const DoseText upper = doseText(log->upper, line.DoseScaleFactor);
    const DoseText lower = doseText(log->lower, line.DoseScaleFactor);
    if (!upper.defined || !lower.defined)
        return std::nullopt;
    return DoseLimits{lower.value, upper.value};
}

QString sortKey(double ld)
{
    if (!(ld > 0))
        return QString();
    // For LDs from just above 0 up to below 1e100, the hundredth root lies between 0 and 10, with
    // one integer digit. With twelve fixed decimals, the text order then follows the numeric
    // order; for example, 1 gives "1.000000000000" and 100 gives about 1.047.
    return formatPattern(std::pow(ld, 0.01), u"0.000000000000"_s);
}

bool ldKeyLess(const QString& a, const QString& b)
{
    // Empty keys sort after non-empty ones, and two empty keys compare equal, so a stable sort
    // keeps their order.
    if (a.isEmpty() || b.isEmpty())
        return !a.isEmpty() && b.isEmpty();
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

int referenceRow(int chosenIndex, int itemCount, const QString& chosenText, const QStringList& names,
                 const std::vector<bool>& hasLd)
{
    const int rows = static_cast<int>(names.size());
    if (rows == 0 || chosenIndex < 0)
        return 0;
    const auto withLd = [&hasLd](int k) {
        const auto i = static_cast<std::size_t>(k - 1);
        return i < hasLd.size() && hasLd[i];
    };
    // By position: the first or the last line that has an LD.
    if (chosenIndex == 0) {
        for (int k = 1; k <= rows; ++k)
            if (withLd(k))
                return k;
        return 0;
    }
    if (chosenIndex == itemCount - 1) {
        for (int k = rows; k >= 1; --k)
            if (withLd(k))
                return k;
        return 0;
    }
    // The last row with a matching name wins. With names A, B, A and text "A", the row is 3. A
    // name with no match gives 0.
    int row = 0;
    for (int k = 1; k <= rows; ++k)
        if (names.at(k - 1) == chosenText)
            row = k;
    return row;
}

std::vector<std::vector<bool>> overlapMarks(const std::vector<std::optional<DoseLimits>>& limits)
{
    const std::size_t n = limits.size();
    std::vector<std::vector<bool>> marks(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < n; ++i) {
        if (!limits[i])
            continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (!limits[j])
                continue;
            // For j < i the mark needs upper_j >= lower_i, otherwise lower_j <= upper_i. With row
            // 1 at [1, 3] and row 2 at [2, 5], both marks[0][1] and marks[1][0] are true. On the
            // diagonal the test is lower <= upper.
            if (j < i)
                marks[j][i] = limits[j]->upper >= limits[i]->lower;
            else
                marks[j][i] = limits[j]->lower <= limits[i]->upper;
        }
    }
    return marks;
}

double raiseToWhole(double v)
{
    // Rounds to nearest and then steps up when that fell below v. For -0.5 the rounding gives -0,
    // and the zero test returns a plain 0.0 instead of negative zero.
    double r = std::nearbyint(v);
    if (r < v)
        r += 1;
    return r == 0 ? 0.0 : r;
}

QString toxicityIndexText(double ref, double ld)
{
    // A zero, negative or NaN value gives an empty text. For example, ref 2 and ld 4 give index 50
    // and ratio 2.
    if (!(ref > 0) || !(ld > 0))
        return QString();
    return formatByMagnitude(ref / ld * 100);
}

QString resistanceRatioText(double ref, double ld)
{
    if (!(ref > 0) || !(ld > 0))
        return QString();
    return formatByMagnitude(ld / ref);
}

} // namespace zem
