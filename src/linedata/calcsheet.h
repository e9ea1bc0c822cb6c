#pragma once
// The calculation sheet: the current line as the fit sees it, one row per
// dose with its replicates pooled and the response corrected for control
// mortality by Abbott's formula. It is derived data, rebuilt from the data
// sheet after every change.
//
// Two layouts:
//  - a common control (4 columns: dose, Total, Response %, Corrected %):
//    row 1 is reserved for the control group (dose "0"), rows 2 on hold the
//    treated doses, striped in two colours on both sheets;
//  - a control per treatment (5 columns: dose, Total, Treated response %,
//    Control response %, Corrected %): rows 1 on, one per dose value.
//
// A corrected value outside 0.1 .. 99.9, judged on its text as the sheet
// shows it (pattern "0.000"), is written in red, which makes the fit refuse
// the sheet. Where Abbott's formula has no value (a control at 100 %), or a
// group's pooled response cannot be formed, the corrected cell stays empty
// and is red, so the line cannot be fitted.
//
// computeCalcSheet() is the plain computation; RebuildCalcSheet() reads the
// data sheet grid, writes the calculation sheet grid and paints the stripes.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zem {

class Grid;

// What the rebuild needs besides the data sheet's cells.
struct CalcSheetOptions {
    int inputDataType = 0;        // 2: response percentage (100 individuals each)
    bool weightingCounts = true;  // "Replicates weighting" ticked and enabled
    bool controlPerTreatment = false;
    int totalColumn = 4;          // data sheet column of a replicate's total
    int responseColumn = 5;       // data sheet column of its response %
    QColor defaultCellBackColor;  // first stripe colour; invalid: the grid's own
    bool dataSheetStaysHidden = false; // a worksheet import keeps it hidden
};

// Options for the current line: the layout from the shared DataSheetLayout,
// the rest from the caller (the New Line dialog's data type and whether its
// "Replicates weighting" box is ticked and enabled).
CalcSheetOptions currentCalcSheetOptions(int inputDataType, bool weightingTickedAndEnabled,
                                         const QColor& defaultCellBackColor);

// One replicate entry of the data sheet, as its cells read.
struct DataSheetEntry {
    QString marker;   // "T" or "C"
    QString dose;
    QString total;    // unused for percentage input
    QString response; // "0.000"
};

struct CalcSheetRow {
    QStringList cells;          // 4 or 5 texts
    bool correctedRed = false;  // the corrected cell's text is red
    bool secondStripe = false;  // common layout, treated row: RGB(225,225,255)
};

struct CalcSheetModel {
    bool perTreatment = false;
    // Sheet rows from row 1 on. Common layout: rows[0] is the control row.
    QVector<CalcSheetRow> rows;
    // Per entry: -1 not painted (a control row), 0 first stripe, 1 second.
    QVector<int> entryStripe;
    bool calculateEnabled = false;
};

// The red colour of a rejected value and the stripe and control colours.
inline QColor rejectedTextColor() { return QColor(255, 0, 0); }
inline QColor calcControlColor() { return QColor(200, 255, 200); }
inline QColor calcStripeColor() { return QColor(225, 225, 255); }

// The entries of a data sheet grid: rows 1 to Rows - 2.
QVector<DataSheetEntry> readDataSheetEntries(const Grid& dataSheet, const CalcSheetOptions& options);

CalcSheetModel computeCalcSheet(const QVector<DataSheetEntry>& entries, const CalcSheetOptions& options);

// Cuts the sheet to its header and row 1, empties row 1 and shades its
// control cells.
void ResetCalcSheet(Grid& calcSheet, bool perTreatment);
// The same, keeping the rows after row 1 when cutRows is false.
void ResetCalcSheet(Grid& calcSheet, bool perTreatment, bool cutRows);

// Rebuilds the calculation sheet from the data sheet, repaints the data
// sheet's stripes and makes column 2 its current column. Returns whether
// Calculate is to be enabled; the caller applies it.
bool RebuildCalcSheet(Grid& dataSheet, Grid& calcSheet, const CalcSheetOptions& options);

} // namespace zem
