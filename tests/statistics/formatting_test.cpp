/*
 * Checks the three magnitude formatters against one table of values, and the register form that
 * reads WorkValue and writes WorkText in the shared calculator registers.
 */
#include "shared/records.h"
#include "support/qtprint.h"
#include "statistics/formatting.h"

#include <gtest/gtest.h>

using namespace zem;

TEST(FormatByMagnitude, PatternChosenByMagnitude)
{
    const struct {
        double value;
        const char* main;
        const char* results;
        const char* wide;
    } cases[] = {
        {12.3456, "12.346", "12.346", "12"},
        {0.01, "0.010", "0.010", "0.01"},
        {0.00999, "0.0100", "0.0100", "0.0100"},
        {0.00005, "0.00005", "0.000050", "0.000050"},
        {99999, "99999.000", "99999.000", "99999"},
        {123456, "12346E+1", "12346E+1", "123456"},
        {-5, "-50000E-4", "-50000E-4", "-5E+0"},
        {0.000003, "30000E-10", "30000E-10", "0.000003"},
        {0.5, "0.500", "0.500", "0.50"},
        {1, "1.000", "1.000", "1"},
        {999999, "10000E+2", "10000E+2", "999999"},
        {1000000, "10000E+2", "10000E+2", "1E+6"},
        {0.0000001, "10000E-11", "10000E-11", "1E-7"},
        {0.005, "0.0050", "0.0050", "0.0050"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatByMagnitude(c.value), QString::fromLatin1(c.main)) << c.value;
        EXPECT_EQ(formatByMagnitudeResults(c.value), QString::fromLatin1(c.results)) << c.value;
        EXPECT_EQ(formatByMagnitudeWide(c.value), QString::fromLatin1(c.wide)) << c.value;
    }
}

TEST(FormatByMagnitude, ZeroLeavesTheRegisterText)
{
    resetShared();
    CalcRegisters& r = shared().calcRegisters;
    r.WorkValue = 2.5;
    FormatByMagnitude();
    EXPECT_EQ(r.WorkText, QStringLiteral("2.500"));
    // Zero writes nothing, so WorkText keeps the 2.500 from the call before. The wide form does
    // the same, and 1000 then gives a plain integer.
    r.WorkValue = 0;
    FormatByMagnitude();
    EXPECT_EQ(r.WorkText, QStringLiteral("2.500"));
    EXPECT_EQ(r.WorkValue, 0.0);
    FormatByMagnitudeWide();
    EXPECT_EQ(r.WorkText, QStringLiteral("2.500"));
    r.WorkValue = 1000;
    FormatByMagnitudeWide();
    EXPECT_EQ(r.WorkText, QStringLiteral("1000"));
}
