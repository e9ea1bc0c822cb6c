#include "probittables.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zem {

namespace {

// Probits of percentages: 5 + the standard normal deviate whose lower-tail
// probability is the percentage, to 4 decimals. Entry 0 of the low table
// and entry 10 of the high table are never filled and count as 0.
constexpr std::array<double, 11> kLow = {
    0.0,
    1.9098, 2.1218, 2.2522, 2.3479, 2.4242, 2.4879, 2.5427, 2.5911, 2.6344, 2.6737,
};

constexpr std::array<double, 100> kMid = {
    0.0,
    2.6737, 2.9463, 3.1192, 3.2493, 3.3551, 3.4452, 3.5242, 3.5949, 3.6592, 3.7184,
    3.7735, 3.825, 3.8736, 3.9197, 3.9636, 4.0055, 4.0458, 4.0846, 4.1221, 4.1584,
    4.1936, 4.2278, 4.2612, 4.2937, 4.3255, 4.3567, 4.3872, 4.4172, 4.4466, 4.4756,
    4.5041, 4.5323, 4.5601, 4.5875, 4.6147, 4.6415, 4.6681, 4.6945, 4.7207, 4.7467,
    4.7725, 4.7981, 4.8236, 4.849, 4.8743, 4.8996, 4.9247, 4.9498, 4.9749, 5.0,
    5.0251, 5.0502, 5.0753, 5.1004, 5.1257, 5.151, 5.1764, 5.2019, 5.2275, 5.2533,
    5.2793, 5.3055, 5.3319, 5.3585, 5.3853, 5.4125, 5.4399, 5.4677, 5.4959, 5.5244,
    5.5534, 5.5828, 5.6128, 5.6433, 5.6745, 5.7063, 5.7388, 5.7722, 5.8064, 5.8416,
    5.8779, 5.9154, 5.9542, 5.9945, 6.0364, 6.0803, 6.1264, 6.175, 6.2265, 6.2816,
    6.3408, 6.4051, 6.4758, 6.5548, 6.6449, 6.7507, 6.8808, 7.0537, 7.3263,
};

constexpr std::array<double, 11> kHigh = {
    7.3263, 7.3656, 7.4089, 7.4573, 7.5121, 7.5758, 7.6521, 7.7478, 7.8782, 8.0902,
    0.0,
};

// Expected probit Y, minimum working probit, range and weighting
// coefficient. With P = Phi(Y - 5), Q = 1 - P and Z = phi(Y - 5): minimum =
// Y - P/Z and range = 1/Z to 4 decimals, weight = Z^2/(PQ) to 5 decimals.
// The entries marked "stored" keep the values the table has always had,
// a few units off the rounding in their fourth decimal.
constexpr std::array<WorkingProbitRow, 81> kWorking = {{
    {0.0, 0.0, 0.0, 0.0},
    {1.1, 0.8579, 5033.8402, 0.00082},  // stored range
    {1.2, 0.9522, 3425.2797, 0.00118},  // stored range
    {1.3, 1.0462, 2354.1580, 0.00167},  // stored range
    {1.4, 1.14, 1634.2486, 0.00235},  // stored range
    {1.5, 1.2334, 1145.8917, 0.00327},  // stored range
    {1.6, 1.3266, 811.5439, 0.00451},
    {1.7, 1.4194, 580.5282, 0.00614},  // stored range
    {1.8, 1.5118, 419.4475, 0.00828},  // stored range
    {1.9, 1.6038, 306.1081, 0.01104},  // stored range
    {2.0, 1.6954, 225.6395, 0.01457},
    {2.1, 1.7866, 167.9957, 0.01903},
    {2.2, 1.8772, 126.3352, 0.02458},
    {2.3, 1.9673, 95.9607, 0.03143},
    {2.4, 2.0568, 73.6216, 0.03977},
    {2.5, 2.1457, 57.0506, 0.04979},
    {2.6, 2.2339, 44.6538, 0.06168},
    {2.7, 2.3214, 35.302, 0.07564},
    {2.8, 2.4081, 28.1892, 0.09179},
    {2.9, 2.4938, 22.7357, 0.11026},
    {3.0, 2.5786, 18.5216, 0.13112},
    {3.1, 2.6624, 15.2402, 0.15436},
    {3.2, 2.7449, 12.6662, 0.17994},
    {3.3, 2.8261, 10.6327, 0.20774},
    {3.4, 2.906, 9.0154, 0.23753},
    {3.5, 2.9842, 7.721, 0.26907},
    {3.6, 3.0606, 6.6788, 0.30199},
    {3.7, 3.1351, 5.8354, 0.33589},
    {3.8, 3.2074, 5.1497, 0.37031},
    {3.9, 3.2773, 4.5903, 0.40474},
    {4.0, 3.3443, 4.1327, 0.43863},
    {4.1, 3.4083, 3.7582, 0.47144},
    {4.2, 3.4687, 3.4519, 0.5026},
    {4.3, 3.5251, 3.2025, 0.53159},
    {4.4, 3.577, 3.001, 0.55788},
    {4.5, 3.6236, 2.8404, 0.58099},
    {4.6, 3.6643, 2.7154, 0.60052},
    {4.7, 3.6982, 2.622, 0.61609},
    {4.8, 3.7241, 2.5573, 0.62742},
    {4.9, 3.7407, 2.5192, 0.63431},
    {5.0, 3.7467, 2.5066, 0.63662},
    {5.1, 3.7401, 2.5192, 0.63431},
    {5.2, 3.7187, 2.5573, 0.62742},
    {5.3, 3.6798, 2.622, 0.61609},
    {5.4, 3.6203, 2.7154, 0.60052},
    {5.5, 3.536, 2.8404, 0.58099},
    {5.6, 3.422, 3.001, 0.55788},
    {5.7, 3.2724, 3.2025, 0.53159},
    {5.8, 3.0794, 3.4519, 0.5026},
    {5.9, 2.8335, 3.7582, 0.47144},
    {6.0, 2.5229, 4.1327, 0.43863},
    {6.1, 2.1325, 4.5903, 0.40474},
    {6.2, 1.6429, 5.1497, 0.37031},
    {6.3, 1.0295, 5.8354, 0.33589},
    {6.4, 0.2606, 6.6788, 0.30199},
    {6.5, -0.7051, 7.721, 0.26907},
    {6.6, -1.9214, 9.0154, 0.23753},
    {6.7, -3.4589, 10.6327, 0.20774},
    {6.8, -5.4111, 12.6662, 0.17994},
    {6.9, -7.9026, 15.2402, 0.15436},
    {7.0, -11.1002, 18.5216, 0.13112},
    {7.1, -15.2295, 22.7357, 0.11026},  // stored minimum
    {7.2, -20.5973, 28.1892, 0.09179},
    {7.3, -27.6234, 35.302, 0.07564},
    {7.4, -36.8877, 44.6538, 0.06168},
    {7.5, -49.1963, 57.0506, 0.04979},
    {7.6, -65.6784, 73.6216, 0.03977},
    {7.7, -87.928, 95.9607, 0.03143},
    {7.8, -118.2124, 126.3352, 0.02458},
    {7.9, -159.7823, 167.9957, 0.01903},
    {8.0, -217.3349, 225.6395, 0.01457},
    {8.1, -297.7119, 306.1081, 0.01104},  // stored range and minimum
    {8.2, -410.9593, 419.4475, 0.00828},  // stored range and minimum
    {8.3, -571.9476, 580.5282, 0.00614},  // stored range
    {8.4, -802.8705, 811.5439, 0.00451},
    {8.5, -1137.1251, 1145.8917, 0.00327},  // stored range and minimum
    {8.6, -1625.3886, 1634.2486, 0.00235},  // stored range and minimum
    {8.7, -2345.2042, 2354.1580, 0.00167},  // stored range and minimum
    {8.8, -3416.2319, 3425.2797, 0.00118},  // stored range and minimum
    {8.9, -5024.6981, 5033.8402, 0.00082},  // stored range and minimum
    {0.0, 0.0, 0.0, 0.0},
}};

QString outOfScale() { return QStringLiteral("out of scale"); }

// One step of linear interpolation between a table's entries, in the order
// the tables have always been read: the difference of the two table values,
// times the distance from the bucket's upper percentage, divided by the
// difference of the two percentages, plus the upper table value.
double interpolate(double upperValue, double lowerValue, double x, double upperX, double lowerX)
{
    return upperValue + (x - upperX) * (lowerValue - upperValue) / (lowerX - upperX);
}

} // namespace

const std::array<double, 11>& probitTableLow() { return kLow; }
const std::array<double, 100>& probitTableMid() { return kMid; }
const std::array<double, 11>& probitTableHigh() { return kHigh; }
const std::array<WorkingProbitRow, 81>& workingProbitTable() { return kWorking; }

namespace {

// The probit of a percentage as the calculator computes it, before it is
// written: 1 or 9 in engine mode beyond 0.1 .. 99.9, outOfScale otherwise.
struct RawProbit {
    std::optional<double> value;
    bool outOfScale = false;
};

RawProbit rawProbitOfPercent(double p, bool engineMode)
{
    if (engineMode) {
        if (p > 99.9)
            return {9.0};
        if (p < 0.1)
            return {1.0};
    }
    if (p < 0.1 || p > 99.9)
        return {std::nullopt, true};

    std::optional<double> probit;
    if (p >= 1 && p <= 99) {
        // Every bucket that holds p computes; the last one wins, so a whole
        // percentage is taken from the bucket above it.
        const int top = static_cast<int>(std::ceil(p));
        for (int i = std::max(2, top); i <= std::min(99, top + 1); ++i) {
            if (i - 1 <= p && p <= i)
                probit = interpolate(kMid[i], kMid[i - 1], p, i, i - 1);
        }
    } else if (p < 1) {
        const double t = p * 10;
        for (int i = 1; i <= 10; ++i) {
            if (i - 1 <= t && t <= i)
                probit = interpolate(kLow[i], kLow[i - 1], p, i / 10.0, (i - 1) / 10.0);
        }
    } else {
        // The bucket is chosen by t cut after its second decimal: the first
        // four characters of its text. So 99.9, whose t comes out a hair
        // above 9, still falls in the last bucket.
        const double rawT = (p - 99) * 10;
        const double t = cutPlainTextValue(rawT, 4).value_or(0.0);
        for (int i = 1; i <= 9; ++i) {
            if (i - 1 <= t && t <= i)
                probit = interpolate(kHigh[i], kHigh[i - 1], p, 99 + i / 10.0, 99 + (i - 1) / 10.0);
        }
    }
    return {probit};
}

// The working probit and weight before they are written.
struct RawWorking {
    bool found = false;
    double workingProbit = 0;
    double weight = 0;
};

RawWorking rawWorkingProbit(double y, double p)
{
    // The row whose Y holds y, closed below and open above; the empty row 80
    // leaves Y = 8.9 and everything outside 1.1 <= Y < 8.9 without a row.
    // The rows are 0.1 apart from 1.1 on: start the search just below.
    int row = 0;
    double start = std::floor((y - 1.0) * 10) - 1;
    if (!(start >= 1))
        start = 1;
    if (start > 79)
        start = 79;
    const int guess = static_cast<int>(start);
    for (int i = std::max(1, guess); i <= std::min(79, guess + 3); ++i) {
        if (kWorking[i].expectedProbit <= y && y < kWorking[i + 1].expectedProbit)
            row = i;
    }
    if (row == 0)
        return {};

    const WorkingProbitRow& lower = kWorking[row];
    const WorkingProbitRow& upper = kWorking[row + 1];
    const double f = (y - upper.expectedProbit) / (lower.expectedProbit - upper.expectedProbit);
    const double minimum = upper.minimumWorkingProbit + (lower.minimumWorkingProbit - upper.minimumWorkingProbit) * f;
    const double range = upper.range + (lower.range - upper.range) * f;
    const double weight = upper.weightingCoefficient + (lower.weightingCoefficient - upper.weightingCoefficient) * f;
    return {true, minimum + (p / 100) * range, weight};
}

} // namespace

QString PercentToProbit(const QString& percentText, bool engineMode)
{
    const QString text = percentText.left(kProbitBoxMaxLength);
    if (text.isEmpty())
        return QString();
    const std::optional<double> number = readNumber(text);
    if (!number)
        return QString();
    const RawProbit probit = rawProbitOfPercent(*number, engineMode);
    if (probit.outOfScale)
        return outOfScale();
    return probit.value ? plainText(*probit.value) : QString();
}

std::optional<double> probitOfPercentValue(double percent, bool engineMode)
{
    const RawProbit probit = rawProbitOfPercent(percent, engineMode);
    if (!probit.value)
        return std::nullopt;
    return roundTo15(*probit.value);
}

namespace {

// The percentage of a probit read from the box; the box's text as written.
QString percentOfProbit(double y)
{
    if (y < 1.9096 || y > 8.0902)
        return outOfScale();

    std::optional<double> r;
    if (y >= kMid[1] && y <= kMid[99]) {
        // The entries rise: only the bucket or two that hold y can answer;
        // the last one that holds it wins.
        const auto it = std::lower_bound(kMid.begin() + 1, kMid.begin() + 100, y);
        const int at = static_cast<int>(it - kMid.begin());
        for (int i = std::max(2, at); i <= std::min(99, at + 1); ++i) {
            if (kMid[i - 1] <= y && y <= kMid[i])
                r = (y - kMid[i]) * (-1) / (kMid[i - 1] - kMid[i]) + i;
        }
    } else if (y < kMid[1]) {
        // Below the first entry the unfilled entry 0 stands for probit 0 at 0 %.
        for (int i = 1; i <= 10; ++i) {
            if (kLow[i - 1] <= y && y <= kLow[i])
                r = ((y - kLow[i]) * (-1) / (kLow[i - 1] - kLow[i]) + i) / 10;
        }
    } else {
        for (int i = 1; i <= 10; ++i) {
            if (kHigh[i - 1] <= y && y <= kHigh[i])
                r = 99 + ((y - kHigh[i]) * (-1) / (kHigh[i - 1] - kHigh[i]) + i) / 10;
        }
    }
    if (!r)
        return QString();
    // Cut, not rounded.
    return plainTextCut(*r, kProbitBoxMaxLength);
}

} // namespace

QString ProbitToPercent(const QString& probitText)
{
    const QString text = probitText.left(kProbitBoxMaxLength);
    if (text.isEmpty())
        return QString();
    const std::optional<double> number = readNumber(text);
    if (!number)
        return QString();
    return percentOfProbit(*number);
}

QString ProbitToPercentOf(double probit)
{
    if (!std::isfinite(probit))
        return QString();
    const std::optional<double> number = cutPlainTextValue(probit, kProbitBoxMaxLength);
    if (!number)
        return QString();
    return percentOfProbit(*number);
}

QString RewriteWorkingPercentText(const QString& percentText)
{
    if (percentText.isEmpty())
        return percentText;
    const std::optional<double> p = readNumber(percentText);
    if (!p)
        return percentText;
    if (*p == 0)
        return QString();
    if (*p > 100)
        return QStringLiteral("100");
    if (*p > 0)
        return plainText(*p);
    return percentText;
}

WorkingProbitResult ComputeWorkingProbit(const QString& expectedProbitText, const QString& percentText)
{
    if (expectedProbitText.isEmpty())
        return {};
    const std::optional<double> yNumber = readNumber(expectedProbitText);
    if (!yNumber)
        return {};
    double p = 0;
    if (!percentText.isEmpty()) {
        const std::optional<double> pNumber = readNumber(percentText);
        if (!pNumber)
            return {};
        p = *pNumber;
    }
    const RawWorking w = rawWorkingProbit(*yNumber, p);
    if (!w.found)
        return {};
    auto resultText = [](double value) {
        const QString text = plainText(value);
        return text == QLatin1String("0") ? QString() : text;
    };
    return {resultText(w.workingProbit), resultText(w.weight)};
}

WorkingProbitValues workingProbitValues(double expectedProbit, double percent)
{
    const RawWorking w = rawWorkingProbit(expectedProbit, percent);
    if (!w.found)
        return {};
    // What reading the written texts gives: an empty text (for "0") counts as 0.
    auto read = [](double value) {
        const double r = roundTo15(value);
        return r == 0 ? 0.0 : r;
    };
    return {read(w.workingProbit), read(w.weight)};
}

WorkingProbitResult WorkingProbitAndWeight(const QString& expectedProbitText, const QString& percentText)
{
    return ComputeWorkingProbit(expectedProbitText, RewriteWorkingPercentText(percentText));
}

} // namespace zem
