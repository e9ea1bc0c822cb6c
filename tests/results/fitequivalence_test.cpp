// The fit computes on numbers where its rules read number texts (15
// significant digits, the fixed patterns, the converter's 7-character
// boxes). These tests hold it against the same fit computed through the
// texts (textroundtrip_support): every cell of the per-dose table, the
// statistics table and the LD table must come out the same text.
//
// ZEM_FIT_EQUIVALENCE_LINES sets the number of random lines (10,000 by
// default) for a longer run.

#include "results/ldcalc.h"
#include "results/resulttables.h"
#include "shared/records.h"
#include "statistics/linecalculators.h"
#include "statistics/linefit.h"
#include "statistics/probittables.h"
#include "platform/numbertext.h"
#include "textroundtrip_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace zem {
namespace {

namespace ref = reference;

// --- The number-text rules ------------------------------------------------------------

// Values that sit on the roundings: exact halves at the 15th digit and at
// the fourth decimal, their neighbours, powers of ten and their neighbours.
std::vector<double> roundingValues()
{
    std::vector<double> v = {0.5, 1.5, 2.5, 0.00005, 0.00015, 0.00025, 1.00005, 22.9165, 99.99995, 0.0001,
                             1e-5, 1e-4, 1e15, 1e-7, 1e-8, 9.99999999999999e14, 999999999999999.5,
                             1234567890123445.0, 1234567890123455.0, 123456789012345.5, 0.1, 0.7, 8.9, 1.1,
                             1e22, 1e-22, 1e37, 1e-300, 5e-324, 1.7976931348623157e308};
    for (int k = -25; k <= 40; ++k) {
        const double p = std::pow(10.0, k);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0));
        v.push_back(std::nextafter(p, 1e300));
    }
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> digits(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponent(-12, 20);
    for (int i = 0; i < 20000; ++i) {
        // A 16-digit decimal ending in 5, and its neighbours.
        const double d = (static_cast<double>(digits(rng)) * 10 + 5) * std::pow(10.0, exponent(rng) - 15);
        v.push_back(d);
        v.push_back(std::nextafter(d, 0));
        v.push_back(std::nextafter(d, 1e300));
        // A fourth-decimal half.
        const double h = (std::floor(d * 1e4) + 0.5) / 1e4;
        v.push_back(h);
    }
    std::uniform_real_distribution<double> mantissa(-10, 10);
    for (int i = 0; i < 20000; ++i)
        v.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(-v[i]);
    return v;
}

TEST(NumberTextOnNumbers, RoundingAndCutsGiveWhatTheTextsRead)
{
    const QStringList patterns = {QStringLiteral("0.0000"), QStringLiteral("0.000"), QStringLiteral("0.00000"),
                                  QStringLiteral("0.000000"), QStringLiteral("0.00"), QStringLiteral("0"),
                                  QStringLiteral("00000E+0"), QStringLiteral("0E+0"),
                                  QStringLiteral("0.00000000000")};
    int failures = 0;
    for (const double v : roundingValues()) {
        const QString text = ref::plainText(v);
        const bool same = plainText(v) == text && roundTo15(v) == ref::roundTo15(v)
            && std::signbit(roundTo15(v)) == std::signbit(ref::roundTo15(v))
            && fixedPatternValue(v, 4) == ref::readNumber(ref::formatPattern(v, QStringLiteral("0.0000"))).value_or(0)
            && cutPlainTextValue(v, 7) == ref::readNumber(text.left(7))
            && cutPlainTextValue(v, 4) == ref::readNumber(text.left(4)) && readNumber(text) == ref::readNumber(text)
            && plainTextCut(v, 7) == text.left(7);
        bool patternsSame = true;
        for (const QString& p : patterns)
            patternsSame = patternsSame && formatPattern(v, p) == ref::formatPattern(v, p);
        if (!same || !patternsSame) {
            ADD_FAILURE() << "value " << QString::number(v, 'g', 17).toStdString() << " text "
                          << text.toStdString() << " now " << plainText(v).toStdString();
            if (++failures > 10)
                return;
        }
    }
}

TEST(NumberTextOnNumbers, ReadingKeepsItsRules)
{
    // Texts the reader takes and refuses, read alike by both.
    for (const char* t : {" 12,5 ", "-0", "+3.", ".5", "1E+400", "1E-400", "2.5e-06", "1e", "1,2,3", "12a", "",
                          "   ", "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                  "000000000000000000001",
                          "-00012.50000", "1.5E-0", "7E+1"}) {
        const QString text = QString::fromLatin1(t);
        EXPECT_EQ(readNumber(text), ref::readNumber(text)) << t;
    }
}

TEST(NumberTextOnNumbers, ConverterAnswersReadAsTheirNumbers)
{
    // Every percentage of the converter's box from 0 to 100 in steps of
    // 0.001, and every probit text of four decimals from 1 to 9.
    for (int i = -100; i <= 100100; ++i) {
        const double p = i / 1000.0;
        const QString text = ref::plainText(p).left(kProbitBoxMaxLength);
        const std::optional<double> read = ref::readNumber(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(probitOfPercentValue(*read, true), ref::readNumber(ref::PercentToProbit(text, true))) << text.toStdString();
        EXPECT_EQ(PercentToProbit(text, false), ref::PercentToProbit(text, false)) << text.toStdString();
    }
    for (int i = 10000; i <= 90000; ++i) {
        const double y = i / 10000.0;
        const QString yText = ref::plainText(y);
        EXPECT_EQ(ProbitToPercent(yText), ref::ProbitToPercent(yText));
        // A probit with all its digits goes into the box cut to 7 characters.
        const double yLong = y + 0.0000123456789;
        EXPECT_EQ(ProbitToPercentOf(yLong), ref::ProbitToPercent(ref::plainText(yLong)));
        for (const double p : {0.0, 0.1, 37.5, 99.9, 100.0}) {
            const QString pText = ref::plainText(p);
            const WorkingProbitResult t = ref::ComputeWorkingProbit(yText, pText);
            const WorkingProbitValues v = workingProbitValues(y, p);
            ASSERT_EQ(v.workingProbit, ref::readNumber(t.workingProbit).value_or(0)) << i << " " << p;
            ASSERT_EQ(v.weightingCoefficient, ref::readNumber(t.weightingCoefficient).value_or(0)) << i << " " << p;
            EXPECT_EQ(ComputeWorkingProbit(yText, pText).workingProbit, t.workingProbit);
        }
    }
}

// --- Whole lines ---------------------------------------------------------------------------

struct RandomLine {
    std::vector<FitDoseRow> rows;
    LineFitOptions options;
};

// A random line as the calculation sheet hands it over: doses from micro
// doses to large ones, percentages from counts (two input types) or typed
// with up to three decimals, common or per-treatment control, weighting on
// (counts) or off (100 each), lines that settle, that do not, and
// heterogeneous ones.
RandomLine randomLine(std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> doseCount(3, 12), kind(0, 5), layout(0, 1), alpha(0, 2);
    std::uniform_real_distribution<double> unit(0, 1);
    RandomLine line;
    line.options.controlPerTreatment = layout(rng) == 1;
    line.options.alphaIndex = alpha(rng);
    line.options.acceptReverseSlope = unit(rng) < 0.9;
    const int n = doseCount(rng);
    const int inputType = kind(rng) % 3; // 0 counts, 1 counts, 2 typed %
    const bool weighting = kind(rng) != 0;
    const double firstDose = std::pow(10.0, -12 + 16 * unit(rng));
    const double step = std::pow(10.0, 0.05 + 0.6 * unit(rng));
    const double slope = (unit(rng) < 0.1 ? -1 : 1) * (0.5 + 6 * unit(rng));
    const double centre = 0.2 + 0.6 * unit(rng);
    const bool noisy = unit(rng) < 0.3;
    double dose = firstDose;
    for (int i = 0; i < n; ++i) {
        const double z = slope * (static_cast<double>(i) / (n - 1) - centre) * 3;
        double p = 0.5 * std::erfc(-z / std::sqrt(2.0));
        if (noisy)
            p = std::clamp(p + (unit(rng) - 0.5) * 0.6, 0.0, 1.0);
        FitDoseRow row;
        row.dose = plainText(dose);
        int total = 100;
        double percent = 0;
        if (inputType == 2) {
            percent = std::round(p * 100 * 1000) / 1000;
            if (weighting)
                total = 100;
        } else {
            total = 5 + static_cast<int>(unit(rng) * 60);
            std::binomial_distribution<int> draw(total, p);
            percent = draw(rng) * 100.0 / total;
        }
        percent = std::clamp(percent, 0.1, 99.9);
        row.total = weighting ? QString::number(total) : QStringLiteral("100");
        row.corrected = formatPattern(percent, QStringLiteral("0.000"));
        if (unit(rng) < 0.05)
            row.corrected = plainText(percent + unit(rng) * 1e-4); // a long text, cut by the box
        row.response = row.corrected;
        if (line.options.controlPerTreatment)
            row.control = QStringLiteral("5.000");
        line.rows.push_back(row);
        dose *= unit(rng) < 0.1 ? 1 : step;
    }
    return line;
}

std::string describe(const RandomLine& line)
{
    std::string out;
    for (const FitDoseRow& r : line.rows)
        out += r.dose.toStdString() + "/" + r.total.toStdString() + "/" + r.corrected.toStdString() + " ";
    return out;
}

// The LD table and the calculator's range on the line in shared().
struct LdTableTexts {
    std::vector<QString> cells;
    double at99 = 0, at1 = 0;
    bool operator==(const LdTableTexts&) const = default;
};

LdTableTexts ldTableNow()
{
    LdTableTexts t;
    for (const QString& p : ldTablePercents()) {
        const LdRowTexts r = ldRowTexts(doseAtPercent(readNumber(p).value_or(0)));
        t.cells.insert(t.cells.end(), {r.dose, r.lower, r.upper});
    }
    setResponseDoseRange();
    t.at99 = shared().responseDoseRange.DoseAt99Percent;
    t.at1 = shared().responseDoseRange.DoseAt1Percent;
    return t;
}

// The same through the texts: the reference calculator's numbers written
// by the program's own LD table texts.
LdTableTexts ldTableThroughTexts(const FittedLine& line)
{
    LdTableTexts t;
    for (const QString& p : ldTablePercents()) {
        const DoseEstimate e = ref::doseForResponse(line, ref::readNumber(p).value_or(0));
        DoseAnswer a;
        a.dose = std::isfinite(e.dose) ? e.dose : 0;
        a.limitsComputed = e.lower != 0 || e.upper != 0;
        a.lower = e.lower;
        a.upper = e.upper;
        const LdRowTexts r = ldRowTexts(a);
        t.cells.insert(t.cells.end(), {r.dose, r.lower, r.upper});
    }
    auto exactDose = [&line](double percent) {
        const DoseEstimate e = ref::doseForResponse(line, percent);
        const double dose = std::isfinite(e.dose) ? e.dose : 0;
        const double exact = std::pow(10.0, e.logDose) / line.DoseScaleFactor;
        return dose != 0 && std::isfinite(exact) ? exact : dose;
    };
    t.at99 = exactDose(99);
    t.at1 = exactDose(1);
    return t;
}

TEST(FitOnNumbers, EveryTableCellAsThroughTheTexts)
{
    int lines = 10000;
    if (const QByteArray env = qgetenv("ZEM_FIT_EQUIVALENCE_LINES"); !env.isEmpty())
        lines = env.toInt();
    std::mt19937_64 rng(1107);
    int fitted = 0, unsettled = 0, heterogeneous = 0, failures = 0;
    for (int i = 0; i < lines && failures < 5; ++i) {
        const RandomLine line = randomLine(rng);
        const LineFitResult now = fitLine(line.rows, line.options);
        const LineFitResult before = ref::fitLine(line.rows, line.options);
        const bool sameFit = now.status == before.status && now.message == before.message
            && now.doseTable == before.doseTable && now.passes == before.passes && now.gNote == before.gNote
            && now.convergenceNote == before.convergenceNote && now.probability == before.probability
            && now.chiSquare == before.chiSquare && std::memcmp(&now.line, &before.line, sizeof(FittedLine)) == 0;
        bool sameStatistics = true;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c)
                sameStatistics = sameStatistics && now.statistics[r][c].text == before.statistics[r][c].text
                    && now.statistics[r][c].red == before.statistics[r][c].red;
        if (!sameFit || !sameStatistics) {
            ++failures;
            ADD_FAILURE() << "line " << i << ": " << describe(line);
            continue;
        }
        if (!now.fitted())
            continue;
        ++fitted;
        unsettled += now.converged ? 0 : 1;
        heterogeneous += now.heterogeneous ? 1 : 0;
        shared().fittedLine = now.line;
        if (ldTableNow() != ldTableThroughTexts(before.line)) {
            ++failures;
            ADD_FAILURE() << "LD table of line " << i << ": " << describe(line);
        }
    }
    // The lines drawn reach every kind the comparison is meant for.
    EXPECT_GT(fitted, lines / 2);
    EXPECT_GT(unsettled, 0);
    EXPECT_GT(heterogeneous, 0);
}

} // namespace
} // namespace zem
