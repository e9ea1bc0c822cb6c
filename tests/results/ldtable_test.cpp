// The LD table's doses and fiducial limits on a line set up by hand, and the
// texts of the result tables.
//
// Expected values were computed independently in Python: the probit of each
// percentage is the normal deviate plus 5 to four decimals
// (round(statistics.NormalDist().inv_cdf(p / 100) + 5, 4)), the dose
// 10^m / DoseScaleFactor with m = ((Y - MeanProbit) + Slope * MeanLogDose) /
// Slope, and Fieller's limits with d = m - MeanLogDose,
// s = sqrt(h * (d^2 / Sxx + (1 - g) / SumNW)), w = t / ((1 - g) * Slope) * s,
// c = g / (1 - g) * d + m, limits 10^(c -+ w) / DoseScaleFactor (swapped for
// a negative slope), then rounded half up to four decimals with Decimal.

#include "results/ldcalc.h"
#include "results/resulttables.h"
#include "shared/records.h"
#include "statistics/formatting.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zem;

namespace {

// MeanProbit 5, MeanLogDose 1, Slope 2, Sxx 10, SumNW 100, h 1, t 1.96:
// g = 0.09604.
void setLine(double slope = 2, double meanLogDose = 1, double scale = 1, double t = 1.96)
{
    resetShared();
    FittedLine& l = shared().fittedLine;
    l.MeanProbit = 5;
    l.MeanLogDose = meanLogDose;
    l.Slope = slope;
    l.Sxx = 10;
    l.SumNW = 100;
    l.HeterogeneityFactor = 1;
    l.TValue = t;
    l.GValue = t * t / (slope * slope * 10);
    l.DoseScaleFactor = scale;
}

struct Row {
    double percent;
    const char* dose;
    const char* lower;
    const char* upper;
};

void expectRows(const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        const LdRowTexts t = ldRowTexts(doseAtPercent(r.percent));
        EXPECT_EQ(t.dose, QString::fromLatin1(r.dose)) << r.percent;
        EXPECT_EQ(t.lower, QString::fromLatin1(r.lower)) << r.percent;
        EXPECT_EQ(t.upper, QString::fromLatin1(r.upper)) << r.percent;
    }
}

} // namespace

TEST(LdTable, RisingLineRowsWithLimits)
{
    setLine();
    expectRows({{25, "4.5999", "2.965", "6.0508"},
                {50, "10", "7.8872", "12.6787"},
                {75, "21.7395", "16.5267", "33.7267"},
                {90, "43.7321", "29.2562", "89.4426"},
                {95, "66.4431", "40.7025", "162.1956"},
                {99, "145.5962", "74.9653", "499.5679"}});
}

TEST(LdTable, FallingLineDosesDecreaseAndLimitsStayOrdered)
{
    setLine(-2);
    expectRows({{25, "21.7395", "16.5267", "33.7267"},
                {50, "10", "7.8872", "12.6787"},
                {90, "2.2867", "1.118", "3.4181"},
                {99, "0.6868", "0.2002", "1.334"}});
    setResponseDoseRange();
    EXPECT_GT(shared().responseDoseRange.DoseAt1Percent, shared().responseDoseRange.DoseAt99Percent);
}

TEST(LdTable, LimitsWithheldFromGOfPointFourUp)
{
    // t = 4 gives g = 16 / 40 = 0.4 exactly.
    setLine(2, 1, 1, 4);
    EXPECT_DOUBLE_EQ(shared().fittedLine.GValue, 0.4);
    EXPECT_TRUE(limitsWithheld(0.4));
    EXPECT_FALSE(limitsWithheld(0.39999));
    expectRows({{25, "4.5999", "", ""}, {50, "10", "", ""}, {99, "145.5962", "", ""}});
    shared().fittedLine.GValue = 0.48;
    expectRows({{90, "43.7321", "", ""}});
}

TEST(LdTable, TinyDosesKeepTheirSignificantDigits)
{
    // MeanLogDose -3.5 with a scale factor of 1000: every dose and limit is
    // below 0.0001 and would read 0 at four decimals.
    setLine(2, -3.5, 1000);
    // Below 0.00001 the exponent pattern; from there up three significant
    // digits (the upper limit of LD99).
    const struct {
        double percent;
        double dose, lower, upper;
        const char* texts[3];
    } rows[] = {
        {25, 1.4546214920868403e-07, 9.376171018619957e-08, 1.9134324956678164e-07,
         {"14546E-11", "93762E-12", "19134E-11"}},
        {50, 3.162277660168379e-07, 2.494166517941331e-07, 4.009355401119704e-07,
         {"31623E-11", "24942E-11", "40094E-11"}},
        {99, 4.604155680259354e-06, 2.3706095863526347e-06, 1.5797724702030815e-05,
         {"46042E-10", "23706E-10", "0.0000158"}},
    };
    for (const auto& r : rows) {
        const DoseAnswer a = doseAtPercent(r.percent);
        EXPECT_NEAR(a.dose / r.dose, 1, 1e-9) << r.percent;
        EXPECT_NEAR(a.lower / r.lower, 1, 1e-9) << r.percent;
        EXPECT_NEAR(a.upper / r.upper, 1, 1e-9) << r.percent;
        const LdRowTexts t = ldRowTexts(a);
        EXPECT_EQ(t.dose, QString::fromLatin1(r.texts[0]));
        EXPECT_EQ(t.lower, QString::fromLatin1(r.texts[1]));
        EXPECT_EQ(t.upper, QString::fromLatin1(r.texts[2]));
    }

    // The range of the response calculator keeps the exact doses.
    setResponseDoseRange();
    EXPECT_NEAR(shared().responseDoseRange.DoseAt1Percent / 2.171950884040632e-08, 1, 1e-9);
    EXPECT_NEAR(shared().responseDoseRange.DoseAt99Percent / 4.604155680259354e-06, 1, 1e-9);
}

TEST(LdTable, ResponseDoseRangeOfAnOrdinaryLine)
{
    setLine();
    setResponseDoseRange();
    // The exact doses, not the four decimals the LD table shows.
    EXPECT_NEAR(shared().responseDoseRange.DoseAt1Percent, 0.6868311759584653, 1e-12);
    EXPECT_NEAR(shared().responseDoseRange.DoseAt99Percent, 145.596186516215, 1e-9);
}

TEST(LdTable, DoseBeyondTheNumberRangeIsZeroInTheRegistersAndAnEmptyCell)
{
    setLine(0.0001, 1);
    const DoseAnswer a = doseAtPercent(99); // m = 1 + 2.3263 / 0.0001
    EXPECT_EQ(a.dose, 0);
    EXPECT_FALSE(a.limitsComputed);
    const LdRowTexts t = ldRowTexts(a);
    EXPECT_EQ(t.dose, QString());
    EXPECT_EQ(t.lower, QString());
    EXPECT_EQ(t.upper, QString());
}

TEST(ResultTables, DoseTextKeepsFourDecimalsOrSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // From 0.01 up four decimals at most; below it three significant
    // digits; below 0.00001 the exponent pattern.
    for (const Case c : {Case{10, "10"}, Case{43.73206651696451, "43.7321"}, Case{0.01, "0.01"},
                         Case{0.012345, "0.0123"}, Case{0.0099996, "0.01"}, Case{0.0023, "0.0023"},
                         Case{0.0011834, "0.00118"}, Case{0.0001178, "0.000118"}, Case{0.0001, "0.0001"},
                         Case{0.00015, "0.00015"}, Case{0.00007, "0.00007"}, Case{0.0000104, "0.0000104"},
                         Case{0.000010004, "0.00001"}, Case{0.0000099, "99000E-10"}, Case{0, "0"}})
        EXPECT_EQ(resultDoseText(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(resultDoseText(std::numeric_limits<double>::infinity()), QString());
    EXPECT_EQ(resultDoseText(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST(ResultTables, PerDoseHeadingsAndTitles)
{
    const PerDoseHeadings one = perDoseHeadings(QStringLiteral("Dose"), 1);
    EXPECT_EQ(one.cells.at(1), QStringLiteral("Dose\n*  1"));
    EXPECT_EQ(one.cells.at(2), QStringLiteral("Log\n(Dose*1)"));
    EXPECT_EQ(one.headingLine2.at(1), QStringLiteral("* 1"));

    const PerDoseHeadings h = perDoseHeadings(QStringLiteral("Con."), 100);
    EXPECT_EQ(h.cells, (QStringList{QStringLiteral("Con."), QStringLiteral("Con.\n*  100"),
                                    QStringLiteral("Log\n(Con.*100)"), QStringLiteral("Treated"),
                                    QStringLiteral("Observed\nresponse %"), QStringLiteral("Linear\nresponse %"),
                                    QStringLiteral("Linear\nprobit")}));
    EXPECT_EQ(h.columnTitles.mid(0, 7),
              (QStringList{QStringLiteral("Con."), QStringLiteral("Con. * 100"), QStringLiteral("Log (Con. * 100)"),
                           QStringLiteral("Treated"), QStringLiteral("Observed response %"),
                           QStringLiteral("Linear response %"), QStringLiteral("Linear probit")}));
    EXPECT_EQ(h.headingLine1.mid(0, 7),
              (QStringList{QStringLiteral("Con."), QStringLiteral("Con."), QStringLiteral("Log"),
                           QStringLiteral("Treated"), QStringLiteral("Observed"), QStringLiteral("Linear"),
                           QStringLiteral("Linear")}));
    EXPECT_EQ(h.headingLine2.mid(0, 7),
              (QStringList{QString(), QStringLiteral("* 100"), QStringLiteral("(Con.*100)"), QString(),
                           QStringLiteral("response %"), QStringLiteral("response %"), QStringLiteral("probit")}));
    for (const QStringList* l : {&h.columnTitles, &h.headingLine1, &h.headingLine2}) {
        ASSERT_EQ(l->size(), 10);
        EXPECT_TRUE(l->at(7).isEmpty() && l->at(8).isEmpty() && l->at(9).isEmpty());
    }
}

TEST(ResultTables, ScaleFactorIsWrittenAsAWholeNumberAtAnySize)
{
    EXPECT_EQ(scaleFactorText(1), QStringLiteral("1"));
    EXPECT_EQ(scaleFactorText(1e9), QStringLiteral("1000000000"));
    // Doses down to 1E-50 scale by factors far beyond a 64-bit integer.
    EXPECT_EQ(scaleFactorText(std::pow(10.0, 20)), QStringLiteral("1") + QString(20, QLatin1Char('0')));
    const QString big = QStringLiteral("1") + QString(50, QLatin1Char('0'));
    EXPECT_EQ(scaleFactorText(std::pow(10.0, 50)), big);
    EXPECT_EQ(perDoseHeadings(QStringLiteral("Dose"), std::pow(10.0, 50)).cells.at(2),
              QStringLiteral("Log\n(Dose*") + big + QStringLiteral(")"));
}

TEST(ResultTables, AutoColumnWidth)
{
    const auto measure = [](const QString& t) { return t.size() * 100.0; };
    // An empty column gets the padding; the start value 100 survives only
    // without rows.
    EXPECT_DOUBLE_EQ(autoColumnWidth({QString(), QString()}, measure, 325), 325);
    EXPECT_DOUBLE_EQ(autoColumnWidth({}, measure, 325), 100);
    EXPECT_DOUBLE_EQ(autoColumnWidth({QStringLiteral("ab"), QStringLiteral("abcd"), QStringLiteral("a")}, measure,
                                     600),
                     1000);
    const auto fractional = [](const QString&) { return 12.4; };
    EXPECT_DOUBLE_EQ(autoColumnWidth({QStringLiteral("x")}, fractional, 300), 312);
}

TEST(LdTable, DosesAndLimitsBeyondTheNumberRangeLeaveTheirCellsEmpty)
{
    // A flat line (slope 0.003 through LD50 = 10, no limits as g is far
    // above 0.4): LD90, LD95 and LD99 lie at log doses 428, 549 and 776,
    // beyond the number range, so their cells are empty; LD75 (log 225.8)
    // and LD25 (log -223.8) can still be shown.
    setLine(0.003, 1);
    expectRows({{25, "14678E-228", "", ""},
                {50, "10", "", ""},
                {75, "6.81292069058021E+225", "", ""},
                {90, "", "", ""},
                {95, "", "", ""},
                {99, "", "", ""}});

    // Limits so wide (h = 1E7 around LD50 = 1E-20) that the lower one's
    // antilog is 0 (log -346) while the upper one's is 8.9E+305: the lower
    // cell is empty, not "0". Further out the upper limit overflows too, and
    // both limit cells stay empty.
    setLine(2, -20);
    shared().fittedLine.HeterogeneityFactor = 1e7;
    expectRows({{25, "45999E-25", "", ""},
                {50, "10000E-24", "", "8.91996062885261E+305"},
                {99, "14560E-23", "", ""}});
}
