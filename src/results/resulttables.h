#pragma once
// The texts of the results window's tables that need no window: the
// per-dose table's headings and title arrays, the LD table's fixed rows,
// the row titles of the statistics table, the automatic column widths, and
// how doses and limits are written.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zem {

// The dose scale factor written as a whole number ("1", "100").
QString scaleFactorText(double doseScaleFactor);

// Headings and titles of the per-dose table for a factor name and a dose
// scale factor. `cells` holds the seven two-line headings of row 0; the three
// title arrays hold 10 entries each, 7 to 9 empty.
struct PerDoseHeadings {
    QStringList cells;
    QStringList columnTitles; // one-line titles of the text export
    QStringList headingLine1; // first printed heading line
    QStringList headingLine2; // second printed heading line
};
PerDoseHeadings perDoseHeadings(const QString& factorName, double doseScaleFactor);

// The response percentages of the LD table's fixed rows 2 to 7.
QStringList ldTablePercents();

// Row titles of the statistics table (row 1, the chi-square, has a picture
// and no text; row 6 stays empty).
QStringList statisticsRowTitles();

// How a dose or a fiducial limit is written in the LD table and the
// calculators: its plain text, at most four decimals; below 0.01 the small
// dose rule (smallDoseText: three significant digits). NaN and infinities
// give an empty text.
QString resultDoseText(double value);
// The number that resultDoseText shows.
double shownDoseValue(double value);

// Automatic width of one grid column: 100 twips at least, else the widest
// text plus the padding, rounded to whole twips. `measure` gives a text's
// width in twips.
double autoColumnWidth(const QStringList& columnTexts, const std::function<double(const QString&)>& measure,
                       double padding);

// The note shown, and the LD table's tool tip, when g is too large for
// fiducial limits.
QString limitsWithheldNote();
// Fiducial limits are withheld from g = 0.4 up.
bool limitsWithheld(double g);

} // namespace zem
