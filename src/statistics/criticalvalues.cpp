#include "criticalvalues.h"

#include "platform/numbertext.h"
#include "shared/records.h"

#include <climits>
#include <cmath>
#include <optional>

namespace zem {

namespace {

// Two-tailed critical values of Student's t at 0.10, 0.05 and 0.01 for the
// tabulated degrees of freedom, as the program has always printed them.
struct TRow {
    int df;
    double value[3];
};

constexpr TRow kTRows[] = {
    {1, {6.314, 12.706, 63.657}},
    {2, {2.920, 4.303, 9.925}},
    {3, {2.353, 3.182, 5.841}},
    {4, {2.132, 2.776, 4.604}},
    {5, {2.015, 2.571, 4.032}},
    {6, {1.943, 2.447, 3.707}},
    {7, {1.895, 2.365, 3.499}},
    {8, {1.860, 2.306, 3.355}},
    {9, {1.833, 2.262, 3.250}},
    {10, {1.812, 2.228, 3.169}},
    {11, {1.796, 2.201, 3.106}},
    {12, {1.782, 2.179, 3.055}},
    {13, {1.771, 2.160, 3.012}},
    {14, {1.761, 2.145, 2.977}},
    {15, {1.753, 2.131, 2.947}},
    {16, {1.746, 2.120, 2.921}},
    {17, {1.740, 2.110, 2.898}},
    {18, {1.734, 2.101, 2.878}},
    {19, {1.729, 2.093, 2.861}},
    {20, {1.725, 2.086, 2.845}},
    {21, {1.721, 2.080, 2.831}},
    {22, {1.717, 2.074, 2.819}},
    {23, {1.714, 2.069, 2.807}},
    {24, {1.711, 2.064, 2.797}},
    {25, {1.708, 2.060, 2.787}},
    {26, {1.706, 2.056, 2.779}},
    {27, {1.703, 2.052, 2.771}},
    {28, {1.701, 2.048, 2.763}},
    {29, {1.699, 2.045, 2.756}},
    {30, {1.697, 2.042, 2.750}},
    {35, {1.690, 2.030, 2.724}},
    {40, {1.684, 2.021, 2.704}},
    {45, {1.68, 2.014, 2.690}},
    {50, {1.676, 2.008, 2.678}},
    {55, {1.673, 2.004, 2.669}},
    {60, {1.671, 2.000, 2.660}},
    {70, {1.667, 1.994, 2.648}},
    {80, {1.665, 1.989, 2.638}},
    {90, {1.662, 1.986, 2.631}},
    {100, {1.661, 1.982, 2.625}},
    {120, {1.658, 1.980, 2.617}},
};

// The row for infinitely many degrees of freedom (grid row 121).
constexpr double kTInfinity[3] = {1.6448, 1.96, 2.5758};
constexpr int kTInfinityRow = 121;

constexpr const char* kTLevelHeader[3] = {"0.1", "0.05", "0.01"};

// 5 % chi-square for df 1..30 (entry 0 unused).
constexpr double kChiSquareTable[31] = {
    0,
    3.8, 6, 7.8, 9.5, 11.1, 12.6, 14.1, 15.5, 16.9, 18.3,
    19.65, 21, 22.35, 23.7, 25, 26.3, 27.6, 28.9, 30.15, 31.4,
    32.65, 33.9, 35.15, 36.4, 37.65, 38.9, 40.1, 41.3, 42.55, 43.8,
};

constexpr std::array<double, 32> kCriticalR = {
    0,
    0.997, 0.95, 0.878, 0.811, 0.755, 0.707, 0.666, 0.632, 0.602, 0.576,
    0.553, 0.532, 0.514, 0.497, 0.482, 0.468, 0.456, 0.444, 0.433, 0.423,
    0.4146, 0.4062, 0.3978, 0.3894, 0.381, 0.3746, 0.3682, 0.3618, 0.3554, 0.349,
    0,
};

int column(int levelIndex)
{
    return (levelIndex >= 0 && levelIndex <= 2) ? levelIndex : 0;
}

// A degrees-of-freedom text as a whole number (halves to even); large
// values are held at INT_MAX.
std::optional<int> wholeNumber(const QString& text)
{
    const std::optional<double> v = readNumber(text);
    if (!v || std::isnan(*v))
        return std::nullopt;
    const double r = std::nearbyint(*v);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// The tabulated row at or below df (df 1..120).
const TRow& tRowAtOrBelow(int df)
{
    const TRow* found = &kTRows[0];
    for (const TRow& row : kTRows) {
        if (row.df > df)
            break;
        found = &row;
    }
    return *found;
}

double logGammaRatioPrefix(double a, double z, double lgammaTerm)
{
    return -z + a * std::log(z) - lgammaTerm;
}

// Regularised lower incomplete gamma P(a, z) by its series, for z < a + 1.
// The series terms stay below the sum's size, the prefactor is taken in
// logs, so nothing overflows or underflows early.
double lowerGammaSeries(double a, double z)
{
    double term = 1;
    double sum = 1;
    for (int k = 1; k < 100000; ++k) {
        term *= z / (a + k);
        sum += term;
        if (term <= sum * 1e-17)
            break;
    }
    return std::exp(logGammaRatioPrefix(a, z, std::lgamma(a + 1))) * sum;
}

// Regularised upper incomplete gamma Q(a, z) by its continued fraction
// (modified Lentz), for z >= a + 1.
double upperGammaFraction(double a, double z)
{
    constexpr double tiny = 1e-300;
    double b = z + 1 - a;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-16)
            break;
    }
    return std::exp(logGammaRatioPrefix(a, z, std::lgamma(a))) * h;
}

// Density of chi-square with df degrees of freedom at x > 0, in logs.
double chiSquareDensity(double x, int df)
{
    const double a = df / 2.0;
    return std::exp((a - 1) * std::log(x / 2) - x / 2 - std::lgamma(a)) / 2;
}

} // namespace

QString TCritical(const QString& dfText, int levelIndex)
{
    if (dfText.isEmpty())
        return QString();
    const std::optional<int> df = wholeNumber(dfText);
    if (!df || *df < 0)
        return QString();
    const int col = column(levelIndex);
    if (*df == 0)
        return QString::fromLatin1(kTLevelHeader[col]);
    if (*df >= kTInfinityRow)
        return plainText(kTInfinity[col]);
    return plainText(tRowAtOrBelow(*df).value[col]);
}

double tCriticalValue(int df, int levelIndex)
{
    if (df < 1)
        return 0;
    const int col = column(levelIndex);
    if (df >= kTInfinityRow)
        return kTInfinity[col];
    return tRowAtOrBelow(df).value[col];
}

double chiSquareCritical5Exact(int df)
{
    if (df < 1)
        return 0;
    // Wilson-Hilferty as the start, then Newton steps on the exact tail.
    const double n = df;
    const double z = 1.6448536269514722; // upper 5 % point of the normal
    const double v = 2 / (9 * n);
    double c = n * std::pow(1 - v + z * std::sqrt(v), 3);
    if (!(c > 0))
        c = n;
    for (int i = 0; i < 50; ++i) {
        const double f = chiSquareUpperTail(c, df) - 0.05;
        const double density = chiSquareDensity(c, df);
        if (!(density > 0))
            break;
        double next = c + f / density;
        if (!(next > 0))
            next = c / 2;
        const bool done = std::fabs(next - c) <= 1e-12 * c;
        c = next;
        if (done)
            break;
    }
    return c;
}

double chiSquareCriticalValue(int df)
{
    if (df < 1)
        return 0;
    if (df <= 30)
        return kChiSquareTable[df];
    return chiSquareCritical5Exact(df);
}

QString ChiSquareCritical(const QString& dfText, const QString& previousAnswer)
{
    if (dfText.isEmpty())
        return QString();
    const std::optional<int> df = wholeNumber(dfText);
    if (!df || *df < 1)
        return previousAnswer;
    if (*df <= 30)
        return plainText(kChiSquareTable[*df]);
    return plainText(readNumber(formatPattern(chiSquareCritical5Exact(*df), QStringLiteral("0.000"))).value_or(0));
}

double chiSquareUpperTail(double x, int df)
{
    if (!(x > 0))
        return 1;
    if (df < 1)
        return 0;
    if (std::isinf(x))
        return 0;
    const double a = df / 2.0;
    const double z = x / 2;
    if (z < a + 1) {
        const double p = 1 - lowerGammaSeries(a, z);
        return p < 0 ? 0 : p;
    }
    const double q = upperGammaFraction(a, z);
    return q > 1 ? 1 : q;
}

void ChiSquareUpperTail()
{
    CalcRegisters& r = shared().calcRegisters;
    r.WorkValue = chiSquareUpperTail(r.WorkValue, shared().DegreesOfFreedom);
}

const std::array<double, 32>& CriticalRTable()
{
    return kCriticalR;
}

double criticalR(int df)
{
    if (df < 1 || df > 30)
        return 0;
    return kCriticalR[df];
}

} // namespace zem
