#pragma once
// The values the windows share: one instance of each record for the whole
// program, reached through zem::shared().

#include <QColor>
#include <QString>
#include <QVector>

namespace zem {

// The fitted probit line, written by the fit and read by the results window,
// the calculators, the comparison and the graphs.
struct FittedLine {
    double DoseScaleFactor = 1;
    double GValue = 0;
    double HeterogeneityFactor = 1;
    double TValue = 0;
    double Slope = 0;
    double SumNW = 0;
    double MeanLogDose = 0;
    double Sxx = 0;
    double MeanProbit = 0;
    double SlopeSE = 0;
};

// Registers through which a caller hands a number to a service (formatting,
// calculators on the fitted line, chi-square tail) and reads its result.
struct CalcRegisters {
    double WorkValue = 0;
    QString WorkText;
    double UpperLimit = 0;
    double LowerLimit = 0;
    double LimitsLogDose = 0;
};

// Factor name, unit and abbreviation in effect for the current line.
struct LineLabels {
    QString FactorName;
    QString FactorUnit;
    QString LineAbbreviation;
};

// Where a replicate's total and response % stand in the data sheet, and
// whether each dose has its own control.
struct DataSheetLayout {
    int TotalColumn = 0;
    int ResponseColumn = 0;
    bool ControlPerTreatmentMode = false;
};

struct InfoSheet {
    QString TreatmentName;
    QString TreatedTarget;
    QString ExperimentDate;
    QString MoreInformation;
};

struct AppSettings {
    QString ApplicationFolder;
    QString QuoteChar = QStringLiteral("\"");
    int MinFormHeight = 8400; // twips
    int MinFormWidth = 11700; // twips
    QString CurrentHelpPage;
};

struct ImportState {
    QString ExcelSheetName;
    bool ExcelHeaderRow = false;
    bool ImportPending = false;
};

// Doses at 1 % and 99 % response of the current line (unrounded).
struct ResponseDoseRange {
    double DoseAt1Percent = 0;
    double DoseAt99Percent = 0;
};

// How the loading and fitting of the comparison's current line went: the
// run names the line and clears the flag; a failing reader or a refused
// silent fit sets the flag and its message.
struct BatchStatus {
    QString BatchLineName;
    int BatchFailed = 0;
    QString BatchMessage;
};

// Where the optional columns of the comparison table (Rtvout's Grid1) stand.
// Columns 0 ("No"), 1 ("Line name") and 2 (the measure, such as "LD50") are
// always there; an absent column or block is -1 (or an empty list). Line k
// of the comparison (k = 1..N) has its overlap column at
// SignificanceColumns[k - 1]; ExtraLdColumns[j - 1] holds the j-th listed
// extra percentage. The sort key is always the last column.
struct ComparisonColumns {
    int LowerLimitColumn = -1;
    int UpperLimitColumn = -1;
    QVector<int> SignificanceColumns;
    int IndexColumn = -1;
    int RrColumn = -1;
    int SlopeColumn = -1;
    int SlopeSEColumn = -1;
    QVector<int> ExtraLdColumns;
    int SortKeyColumn = 3;
};

// The comparison graph's range and each line's drawing: the common-scale log
// doses from GraphLogMin to GraphLogMax (raised to a whole number), and the
// colour and line style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot)
// of the line in row k at LineColors[k - 1] and LineStyles[k - 1]. Both
// lists hold N + 2 entries; the first N + 1 carry the defaults of their row
// position, the last stays black / solid.
struct ComparisonGraphData {
    double GraphLogMin = 0;
    double GraphLogMax = 0;
    QVector<QColor> LineColors;
    QVector<int> LineStyles;
};

struct SharedState {
    FittedLine fittedLine;
    CalcRegisters calcRegisters;
    LineLabels lineLabels;
    DataSheetLayout dataSheetLayout;
    InfoSheet infoSheet;
    AppSettings appSettings;
    ImportState importState;
    bool DataChanged = false;
    ResponseDoseRange responseDoseRange;
    // Degrees of freedom of the last fitted line (dose groups less 2).
    int DegreesOfFreedom = 0;
    BatchStatus batchStatus;
    ComparisonColumns comparisonColumns;
    ComparisonGraphData comparisonGraphData;
};

SharedState& shared();
// Back to the values at start-up (tests).
void resetShared();

} // namespace zem
