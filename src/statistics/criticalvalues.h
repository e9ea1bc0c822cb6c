#pragma once
// The critical-value tables the probit fit judges a line against: Student's
// t (two-tailed, levels 0.10 / 0.05 / 0.01), the 5 % chi-square table, the
// 5 % critical correlation coefficients, and the upper-tail probability of
// the chi-square distribution.
//
// The text forms behave like the hidden calculator windows: text in, text
// out. The numeric forms are for code that already holds a whole number.

#include <QString>

#include <array>

namespace zem {

// Positions of the Alpha level list: 0 "0.10", 1 "0.05", 2 "0.01".
enum TLevel { TLevel10 = 0, TLevel05 = 1, TLevel01 = 2 };

// t lookup. dfText is read as a whole number; levelIndex is the list
// position above (any other value counts as 0, the table's level after
// loading). An untabulated df gives the value of the nearest tabulated df
// below it (31..34 give 30, 101..119 give 100), 121 or more gives the
// infinity row ("130" is how the fit asks for it), df 0 gives the level's
// header text ("0.1", "0.05", "0.01") and an empty text an empty answer.
// Answers are the shortest decimal text of the table entry ("2.75", "2").
// A text that is no whole number of at least 0 gives an empty answer.
QString TCritical(const QString& dfText, int levelIndex);
// The same value as a number for df >= 1 (0 for df < 1).
double tCriticalValue(int df, int levelIndex);

// 5 % chi-square lookup. df 1..30 answer the program's table (3.8, 6,
// 7.8, ... 43.8); above 30 the true 5 % critical value, to three decimals
// (43.773 would be df 30's, 124.342 is df 100's). An empty text answers
// an empty text; a df below 1 (or a text that is no number) leaves the
// answer as it was: `previousAnswer` is returned.
QString ChiSquareCritical(const QString& dfText, const QString& previousAnswer = QString());
// The same value as a number for df >= 1 (0 for df < 1); above 30 it is
// the unrounded true critical value.
double chiSquareCriticalValue(int df);
// The true 5 % critical value of chi-square for any df >= 1 (unrounded).
double chiSquareCritical5Exact(int df);

// Upper-tail probability P(chi-square with df degrees of freedom > x).
// x <= 0 (or NaN) gives 1; df < 1 with x > 0 gives 0. Accurate for any
// df, and for large x it gives the true tiny probability (down to 0 when
// it underflows), never 1.
double chiSquareUpperTail(double x, int df);
// Register form: x from CalcRegisters.WorkValue, df from
// shared().DegreesOfFreedom, the probability back in WorkValue.
// DegreesOfFreedom is left as it was.
void ChiSquareUpperTail();

// 5 % critical values of the correlation coefficient, positions 0..31;
// positions 1..30 hold df 1..30, positions 0 and 31 hold 0.
const std::array<double, 32>& CriticalRTable();
// Entry df of the table; 0 outside 1..30.
double criticalR(int df);

} // namespace zem
