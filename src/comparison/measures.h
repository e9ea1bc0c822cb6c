#pragma once
// The calculations of a comparison of saved lines, as plain functions: the
// layout of the comparison table's columns, the dose and log dose of a line
// at a response percentage with the dose's fiducial limits, the sort key,
// the reference line, the toxicity index, the resistance ratio, the marks of
// overlapping limits and the graph's range.

#include "shared/records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zem {

// The options of the relative toxicity window that shape the table.
struct ComparisonOptions {
    QString abbreviation = QStringLiteral("LD"); // the measure, such as "LD"
    QString sortedText = QStringLiteral("50");   // the sorted percentage as typed
    QStringList extraTexts;                      // extra percentages, in list order
    bool limits = true;
    bool significance = true;
    bool index = true;
    bool resistanceRatio = true;
    bool slope = true;
    bool slopeSE = false;
};

// The columns of the comparison table for `lineCount` lines, with the
// header text of every column (the sort-key column's is empty).
struct ColumnLayout {
    ComparisonColumns columns;
    QStringList headers; // one per column, "No" and "Line name" first
    int count() const { return static_cast<int>(headers.size()); }
};
ColumnLayout buildResultColumns(const ComparisonOptions& options, int lineCount);

// The log10 of the scaled dose (dose x DoseScaleFactor) at which the line
// reaches `percent` (below 0.1 counts as 0.1's probit 1, above 99.9 as 9);
// nothing for a line without slope.
std::optional<double> logDoseForPercent(const FittedLine& line, double percent);

// A dose in the line's own unit from a scaled log dose, with its text; no
// dose (and an empty text) when the antilog is beyond the number range or
// reads 0.
struct DoseText {
    bool defined = false;
    double value = 0;  // the number the text reads as
    QString text;
};
DoseText doseTextAtLogDose(const FittedLine& line, double logDose);

// The fiducial limits of the dose at the scaled log dose m, as the table
// shows them (each the number its formatted text reads as); nothing when g
// is 0.4 or more or either limit has no representable, non-zero value.
struct DoseLimits {
    double lower = 0;
    double upper = 0;
};
std::optional<DoseLimits> comparisonLimits(const FittedLine& line, double m);

// The sort key of an LD: LD^0.01 with twelve decimals; empty for a line
// without an LD (0 stands for none).
QString sortKey(double ld);

// The order of the comparison's rows: ascending key text, case ignored, and
// every line without an LD (empty key) after all lines with one.
bool ldKeyLess(const QString& a, const QString& b);

// The reference row (1..rowCount) chosen in a reference list whose items are
// the first-line entry, the line names and the last-line entry: the first
// item is the first row that has an LD, the last item the last row that has
// one, any other item the last row whose name equals its text. 0 when no
// row is chosen. `hasLd` holds one flag per row.
int referenceRow(int chosenIndex, int itemCount, const QString& chosenText, const QStringList& names,
                 const std::vector<bool>& hasLd);

// Marks of overlapping limits: marks[j][i] is true when row j gets "*" in
// the column of line i. Rows are in ascending LD order; a line without
// limits gets no column marks and no marks in other lines' columns.
std::vector<std::vector<bool>> overlapMarks(const std::vector<std::optional<DoseLimits>>& limits);

// The next whole number at or above v (2 stays 2, 2.01 gives 3, -0.5 gives 0).
double raiseToWhole(double v);

// The measure texts: toxicity index ref / ld x 100 and resistance ratio
// ld / ref, formatted by magnitude; empty when either value is missing.
QString toxicityIndexText(double ref, double ld);
QString resistanceRatioText(double ref, double ld);

} // namespace zem
