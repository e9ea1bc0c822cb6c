#pragma once
// One row of the worksheet import, read from a workbook. The columns follow
// the current line's options (columns count from 1):
//
//   each dose has its own control   two values   1       2      3        4
//   no                              yes          dose    value1 value2
//   no                              no (%)       dose    value1
//   yes                             yes          marker  dose   value1   value2
//   yes                             no (%)       marker  dose   value1
//
// Each cell is taken as its stored text with every CR and LF removed. A row
// is complete when every cell asked for is filled; a row with no filled cell
// ends the import quietly, and one with some filled cells ends it with the
// empty-cell message.

#include "platform/workbook.h"

#include <QString>
#include <optional>

namespace zem {

struct WorksheetRow {
    QString marker;       // empty without a control for each dose
    bool control = false; // the marker is "C" or "c"
    QString dose;
    QString value1;
    QString value2;       // empty for one-value rows
    int askedCells = 0;
    int filledCells = 0;
    std::optional<WorkbookError> error; // the workbook or the sheet could not be read

    bool complete() const { return !error && filledCells == askedCells; }
    bool blank() const { return !error && filledCells == 0; }
};

// The text with every CR and LF removed.
QString StripLineBreaks(const QString& text);

// The first worksheet row of the import: 2 when the first row holds headers.
inline int worksheetFirstRow(bool headerRow) { return headerRow ? 2 : 1; }

WorksheetRow readWorksheetRow(Workbook& workbook, const QString& sheetName, int row, bool controlPerTreatment,
                              bool twoValues);

} // namespace zem
