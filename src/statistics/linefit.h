#pragma once
// The probit line fit: from the dose rows of the calculation sheet to the
// fitted line (probit against log10 of the scaled dose, iterated weighted
// regression on working probits), its heterogeneity test, the constants the
// fiducial limits need, and the texts of the results window's per-dose
// table and statistics table.
//
// fitLine() is the whole computation with no side effect. CalculateLine()
// runs it and stores the line in zem::shared() (fittedLine,
// DegreesOfFreedom). CalculateLineWithPrompts() is the Calculate button's
// conversation: refusals and the reverse-slope question go through
// zem::prompts(). CalculateLineSilently() is the comparison run's fit:
// no dialog, failures reported through shared().batchStatus.
//
// Every fit starts from a clean result: the red marks, the g note and the
// convergence note of a result describe that line only, so a window that
// copies a result into its grids must also clear what the result does not
// mark (see LineFitResult).

#include "shared/records.h"

#include <QString>

#include <array>
#include <vector>

class QWidget;

namespace zem {

// One dose row of the calculation sheet, as its cells read. In the
// common-control layout pass the rows from sheet row 2 on (the treated
// doses; the control row 1 is not a dose group); in the per-treatment
// layout the rows from sheet row 1 on.
struct FitDoseRow {
    QString dose;       // column 0, the dose as typed
    QString total;      // column 1, n, the number of treated individuals
    QString response;   // column 2, the (treated) response % (not used by the fit)
    QString control;    // per-treatment layout: column 3, the control response %
    QString corrected;  // the last column, the corrected response %
    bool rejected = false; // the corrected cell's text is red
};

// What the fit reads of the line's options.
struct LineFitOptions {
    bool controlPerTreatment = false; // DataSheetLayout.ControlPerTreatmentMode
    int alphaIndex = 0;               // Alpha list position: 0 "0.10", 1 "0.05", 2 "0.01"
    // false: a negative slope stops the fit with ReverseSlopeQuestion, so
    // that the caller can ask; true: the fit goes on with it (the answer Yes,
    // and the silent fit's rule).
    bool acceptReverseSlope = false;
    QString fileTitle;                // the main window's FileTitle, for the caption
};

enum class LineFitStatus {
    Fitted,
    TooFewDoses,           // fewer than three dose rows
    RejectedValues,        // a corrected % marked red (or unreadable / outside 0.1..99.9)
    MissingTreated,        // per-treatment layout: a dose with control replicates only
    InvalidDose,           // a dose that is no number, 0 or less, or below 1E-300
    IllegalSlope,          // Sxx' = 0 (every dose the same)
    FlatSlope,             // |b| < 0.0001
    LargeSlope,            // |b| > 1000
    ReverseSlopeQuestion,  // b < 0 and acceptReverseSlope is false: ask the user
    ReverseSlopeDeclined,  // the question answered No (CalculateLineWithPrompts)
    UndefinedLine,         // a weighted pass left no weight, no spread of dose, or slope 0
};

// A cell of the statistics table: its text and whether it is red.
struct StatisticsCell {
    QString text;
    bool red = false;
};

struct LineFitResult {
    LineFitStatus status = LineFitStatus::Fitted;
    bool fitted() const { return status == LineFitStatus::Fitted; }

    // The message of a refusal or the reverse-slope question, lines joined
    // with LF; empty after a successful fit.
    QString message;
    // MissingTreated: the sheet row number named in the message.
    int missingRow = 0;

    // The line: complete after a successful fit; after a refusal it holds
    // what the fit had written so far (see CalculateLine).
    FittedLine line;
    // The fit got past the sheet's refusals (too few doses, rejected
    // values, missing treated data) and started writing the line.
    bool lineStarted = false;
    // Set at the heterogeneity step: dose groups less 2 (-1 before).
    int degreesOfFreedom = -1;

    // "Results, " followed by the file title: the results window's caption.
    QString caption;

    // Per-dose table OutPut.Grid1: row j + 1 of the grid is doseTable[j],
    // columns 0..6 (dose, scaled dose, log10 scaled dose "0.0000", n,
    // corrected %, expected response % or "out of scale", expected probit
    // "0.0000"). The grid's row count is doseTable.size() + 1.
    std::vector<std::array<QString, 7>> doseTable;

    // Statistics table OutPut.Grid22, rows 0..5 (slope, chi-square, p, h, g,
    // r), columns 1 and 2 (column 0 holds the row titles, which the results
    // window writes itself; it stays empty here: copy columns 1 and 2
    // only). Cells not written by the fit are empty and not red, so copying
    // all of them clears the marks of an earlier line.
    std::array<std::array<StatisticsCell, 3>, 6> statistics;

    // Note box OutPut.Text8 and the LD table's tool tip: the g note (empty
    // when g <= 0.4). The convergence note is separate (empty when the
    // passes settled); notes() joins the two for the note box.
    QString gNote;
    QString convergenceNote;
    QString notes() const;

    // The numbers behind the texts.
    double chiSquare = 0;
    double tabulatedChiSquare = 0;
    bool heterogeneous = false;
    double chiSquarePerDf = 0;
    double probability = 0;    // p as shown (four decimals)
    double r = 0;              // correlation of the unweighted line
    int passes = 0;            // weighted passes run (1..21)
    bool converged = false;    // the last pass settled
};

// The message texts.
QString gNoteText();           // "Upper and lower limits will be calculated only ..."
QString notConvergedNoteText(); // "The line did not converge after 21 iterations; ..."

// The fit itself, without side effects. `start` is the line as it stands
// before the fit (the fields that the fit does not reach before a refusal
// keep their values from it).
LineFitResult fitLine(const std::vector<FitDoseRow>& rows, const LineFitOptions& options,
                      const FittedLine& start = FittedLine());

// Runs fitLine on shared().fittedLine and stores the result there: fewer
// than three dose rows change nothing; after a refusal of the sheet (red or
// missing values) only SumNW (set to 0 at the start of every fit) changes; after a later refusal or the reverse-slope question
// the partial line stays as the fit left it; after a successful fit the
// whole line and shared().DegreesOfFreedom describe the new line.
LineFitResult CalculateLine(const std::vector<FitDoseRow>& rows, const LineFitOptions& options);

// The Calculate button's fit: as CalculateLine, with every refusal shown
// in a message box with OK and the reverse slope asked with Yes/No (Yes
// fits the line with its negative slope, No gives ReverseSlopeDeclined).
// options.acceptReverseSlope is ignored.
LineFitResult CalculateLineWithPrompts(const std::vector<FitDoseRow>& rows, const LineFitOptions& options,
                                       QWidget* parent = nullptr);

// The comparison run's fit: as CalculateLine with negative slopes accepted
// without a question; every refusal sets shared().batchStatus.BatchFailed to
// 1 and BatchMessage to its text ("Can't calculate " and the line's name,
// or the four-line slope message "Data in the file " ...). BatchFailed is
// never set to 0 here.
LineFitResult CalculateLineSilently(const std::vector<FitDoseRow>& rows, const LineFitOptions& options);

// The silent fit's message for a refusal of line `lineName`.
QString silentFitMessage(LineFitStatus status, const QString& lineName);

} // namespace zem
