/*
 * Reads one import row from column 1 on, taking marker, dose, value1 and value2 in that order as
 * far as the options ask for them, and counts the cells asked for and filled so the caller can
 * tell complete, blank and partial rows apart.
 */
#include "linedata/worksheetrow.h"

namespace zem {

QString StripLineBreaks(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

WorksheetRow readWorksheetRow(Workbook& workbook, const QString& sheetName, int row, bool controlPerTreatment,
                              bool twoValues)
{
    WorksheetRow result;
    int col = 1;
    // Each call reads the next column; after the first workbook error no later cell is read, so
    // askedCells stops at the failing cell.
    const auto take = [&](QString& out) {
        if (result.error)
            return;
        const WorkbookCell cell = workbook.cell(sheetName, row, col++);
        ++result.askedCells;
        if (!cell.ok()) {
            result.error = cell.error;
            return;
        }
        out = StripLineBreaks(cell.text);
        if (!out.isEmpty())
            ++result.filledCells;
    };
    if (controlPerTreatment) {
        take(result.marker);
        result.control = result.marker == QStringLiteral("C") || result.marker == QStringLiteral("c");
    }
    take(result.dose);
    take(result.value1);
    if (twoValues)
        take(result.value2);
    return result;
}

} // namespace zem
