/*
 * Tests the extrapolation tool's arithmetic against fixed expectations: how a figure is written,
 * the base-10 log of a dose, lines through two points or through one point with a slope, doses
 * predicted from responses and back, and the range check on a point's response. Table cases run
 * under SCOPED_TRACE, so a failure names its case.
 */
#include "tools/extrapolation.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace zem::extrapolation;

namespace {
// Turns UTF-8 literals into QString for comparison with the tool's output.
QString s(const char* text) { return QString::fromUtf8(text); }
}

TEST(Extrapolation, FigureTextFollowsTheResultsRule)
{
    // Up to 99999 a figure is written with three decimals; 123456 becomes a five-digit mantissa
    // with an exponent (12346 × 10¹); small values keep two significant digits until 0.000005,
    // which turns to exponent form, as the negative −2.5 does too.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {12.34567, "12.346"},    {99999, "99999.000"}, {123456, "12346E+1"},
        {0.005, "0.0050"},  {0.00005, "0.000050"},   {0.000005, "50000E-10"}, {-2.5, "-25000E-4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(figureText(c.value), s(c.text)) << c.value;
}

TEST(Extrapolation, LogDoseIsNaturalLogOverLnTen)
{
    // Zero and negative doses have no log and yield an empty optional.
    EXPECT_DOUBLE_EQ(*logDose(1000), std::log(1000.0) / std::log(10.0));
    EXPECT_FALSE(logDose(0));
    EXPECT_FALSE(logDose(-5));
}

TEST(Extrapolation, TwoPointLines)
{
    // With doses 1 and 10, log doses are 0 and 1, and 16 % and 84 % are probits 4.0055 and 5.9945,
    // so slope = 5.9945 − 4.0055 = 1.989 and intercept = 4.0055, the probit at log dose 0. In the
    // sub-0.1 % case, probit 1 at dose 1 and probit 5 at dose 10 give slope 4 and intercept 1.
    const struct {
        const char* name;
        const char *d1, *p1, *d2, *p2;
        Status status;
        double slope, intercept;
    } cases[] = {
        {"16 and 84 %", "1", "16", "10", "84", Status::Ok, 5.9945 - 4.0055, 4.0055},
        {"falling line", "1", "84", "10", "16", Status::Ok, 4.0055 - 5.9945, 5.9945},
        {"doses in either order", "10", "84", "1", "16", Status::Ok, 5.9945 - 4.0055, 4.0055},
        {"flat line", "1", "50", "10", "50", Status::Ok, 0, 5},
        {"response below 0.1 % is probit 1", "1", "0.05", "10", "50", Status::Ok, 4, 1},
        {"equal doses", "10", "16", "10", "84", Status::IllegalSlope, 0, 0},
        {"equal zero doses", "0", "16", "0", "84", Status::IllegalSlope, 0, 0},
        {"dose 0", "0", "16", "10", "84", Status::Invalid, 0, 0},
        {"lone point", ".", "16", "10", "84", Status::Invalid, 0, 0},
        {"two points", "1", "1.2.3", "10", "84", Status::Invalid, 0, 0},
        {"pasted text", "1", "16", "ten", "84", Status::Invalid, 0, 0},
        {"beyond a double", "1", "16", "1E+400", "84", Status::Invalid, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Line line = twoPointLine(s(c.d1), s(c.p1), s(c.d2), s(c.p2));
        // ASSERT_EQ ends the whole test at the first wrong status.
        ASSERT_EQ(line.status, c.status);
        if (c.status == Status::Ok) {
            EXPECT_NEAR(line.slope, c.slope, 1e-12);
            EXPECT_NEAR(line.intercept, c.intercept, 1e-12);
        }
    }
    // The rising slope 1.989 is written with three decimals; the falling −1.989 goes to exponent
    // form.
    EXPECT_EQ(figureText(twoPointLine(s("1"), s("16"), s("10"), s("84")).slope), s("1.989"));
    EXPECT_EQ(figureText(twoPointLine(s("1"), s("84"), s("10"), s("16")).slope), s("-19890E-4"));
    // The message is matched character for character, capitals and line breaks included.
    EXPECT_EQ(illegalSlopeMessage(), s("Your data Revealed an illegal slope\nit has an infinite or almost infinite "
                                       "value\nso your data can't be calculated"));
}

TEST(Extrapolation, OnePointLines)
{
    // Response 50 is probit 5 and log10(10) is 1, so intercept = 5 − 2 × 1 = 3.
    Line line = onePointLine(s("10"), s("50"), s("2"));
    ASSERT_EQ(line.status, Status::Ok);
    EXPECT_DOUBLE_EQ(line.intercept, 3);
    // With slope 0 the intercept is the response's own probit, 5.
    EXPECT_EQ(onePointLine(s("10"), s("50"), s("0")).intercept, 5);
    EXPECT_EQ(onePointLine(s("0"), s("50"), s("2")).status, Status::Invalid);
    EXPECT_EQ(onePointLine(s("10"), s("50"), s(".")).status, Status::Invalid);
    EXPECT_EQ(onePointLine(s("10"), s("5.0.0"), s("2")).status, Status::Invalid);
}

TEST(Extrapolation, PredictionsOnTheSixteenEightyFourLine)
{
    const Line line = twoPointLine(s("1"), s("16"), s("10"), s("84"));
    const double a = line.intercept;
    const double b = line.slope;
    EXPECT_EQ(doseForResponse(s("84"), a, b).text, s("10.000"));
    EXPECT_EQ(doseForResponse(s("16"), a, b).text, s("1.000"));
    // Probit 5 on this line is log dose (5 − 4.0055) / 1.989 = 0.5, so dose 10^0.5 ≈ 3.162.
    EXPECT_EQ(doseForResponse(s("50"), a, b).text, s("3.162"));
    // Responses are written without decimals where they are whole.
    EXPECT_EQ(responseForDose(s("10"), a, b).text, s("84"));
    EXPECT_EQ(responseForDose(s("1"), a, b).text, s("16"));
    // Percentages come as the probit tables write them: at most 7 characters.
    const Prediction mid = responseForDose(s("3.16227766"), a, b);
    EXPECT_EQ(mid.status, Status::Ok);
    EXPECT_LE(mid.text.size(), 7);
    EXPECT_TRUE(mid.text.startsWith(s("49.99")) || mid.text.startsWith(s("50"))) << mid.text.toStdString();
}

TEST(Extrapolation, PredictionLimitsAndUnguardedInputs)
{
    // Probits from 2.67 to 7.33 and responses from 1 to 99 are accepted, both ends included. With
    // slope 1e−300, response 84 gives a log dose near 1e299, whose power of ten is beyond a
    // double; with slope 0.001, response 16 gives log dose (4.0055 − 5) / 0.001 = −994.5, which
    // comes out as 0.
    const struct {
        const char* name;
        bool doseIn; // true: response for a dose; false: dose for a response
        const char* text;
        double a, b;
        Status status;
        const char* result; // nullptr: not checked
    } cases[] = {
        {"probit exactly 7.33", true, "1", 7.33, 1, Status::Ok, nullptr},
        {"probit exactly 2.67", true, "1", 2.67, 1, Status::Ok, nullptr},
        {"probit above 7.33", true, "1", 7.3301, 1, Status::OutOfScale, nullptr},
        {"probit below 2.67", true, "1", 2.6699, 1, Status::OutOfScale, nullptr},
        {"response 1", false, "1", 5, 1, Status::Ok, nullptr},
        {"response 99", false, "99", 5, 1, Status::Ok, nullptr},
        {"response 0.9", false, "0.9", 5, 1, Status::OutOfScale, nullptr},
        {"response 99.1", false, "99.1", 5, 1, Status::OutOfScale, nullptr},
        {"dose 0", true, "0", 5, 1, Status::Invalid, nullptr},
        {"dose no number", true, ".", 5, 1, Status::Invalid, nullptr},
        {"response no number", false, "1.2.3", 5, 1, Status::Invalid, nullptr},
        {"slope 0 for a dose", false, "84", 5, 0, Status::Invalid, nullptr},
        {"slope 0 at the line's own response", false, "50", 5, 0, Status::Invalid, nullptr},
        {"dose beyond a double", false, "84", 5, 1e-300, Status::Invalid, nullptr},
        {"dose too small for a double shows 0", false, "16", 5, 0.001, Status::Ok, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Prediction p = c.doseIn ? responseForDose(s(c.text), c.a, c.b) : doseForResponse(s(c.text), c.a, c.b);
        ASSERT_EQ(p.status, c.status);
        if (c.status == Status::Ok) {
            // An accepted prediction is never empty and never shows inf or nan; a rejected one has
            // empty text.
            EXPECT_FALSE(p.text.isEmpty());
            EXPECT_FALSE(p.text.contains(s("inf")) || p.text.contains(s("nan")));
        } else {
            EXPECT_TRUE(p.text.isEmpty());
        }
        if (c.result) {
            EXPECT_EQ(p.text, s(c.result));
        }
    }
}

TEST(Extrapolation, PointResponseRange)
{
    // Responses below 1 or above 99 are flagged, while empty text and text that is not a number
    // are not.
    for (const char* out : {"0.5", "0.99", "99.01", "100"})
        EXPECT_TRUE(pointResponseOutOfRange(s(out))) << out;
    for (const char* in : {"1", "50", "99", "", ".", "abc"})
        EXPECT_FALSE(pointResponseOutOfRange(s(in))) << in;
}
