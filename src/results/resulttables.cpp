/*
 * Texts and small rules for the results tables. These cover the dose scale factor's text and the
 * per-dose headings built on it, fixed row titles for the LD and statistics tables, and dose
 * values rounded to four decimals for display. They also cover a column width taken from measured
 * texts and the g threshold above which confidence limits are withheld.
 */
#include "resulttables.h"

#include "platform/numbertext.h"
#include "statistics/formatting.h"

#include <cmath>

namespace zem {

// Below 1e15 the factor is rounded to a whole number, e.g. 1000 gives "1000" and 2.6 gives "3". At
// 1e20, log10 rounds to 20 and 10^20 equals the factor exactly, so the text is "1" followed by 20
// zeros. A factor that is not an exact power of ten, or is not finite, goes to QString::number
// with no decimals.
QString scaleFactorText(double doseScaleFactor)
{
    if (doseScaleFactor < 1e15)
        return QString::number(static_cast<qint64>(std::llround(doseScaleFactor)));
    // Beyond the range of a whole-number type: the factor is a power of ten,
    // written out as 1 and its zeros.
    const int zeros = static_cast<int>(std::lround(std::log10(doseScaleFactor)));
    if (std::isfinite(doseScaleFactor) && std::pow(10.0, zeros) == doseScaleFactor)
        return QStringLiteral("1") + QString(zeros, QLatin1Char('0'));
    return QString::number(doseScaleFactor, 'f', 0);
}

PerDoseHeadings perDoseHeadings(const QString& factorName, double doseScaleFactor)
{
    const QString d = scaleFactorText(doseScaleFactor);
    const QString lf = QStringLiteral("\n");
    PerDoseHeadings h;
    h.cells = {factorName,
               factorName + lf + QStringLiteral("*  ") + d,
               QStringLiteral("Log") + lf + QStringLiteral("(") + factorName + QStringLiteral("*") + d +
                   QStringLiteral(")"),
               QStringLiteral("Treated"),
               QStringLiteral("Observed") + lf + QStringLiteral("response %"),
               QStringLiteral("Linear") + lf + QStringLiteral("response %"),
               QStringLiteral("Linear") + lf + QStringLiteral("probit")};
    h.columnTitles = {factorName,
                      factorName + QStringLiteral(" * ") + d,
                      QStringLiteral("Log (") + factorName + QStringLiteral(" * ") + d + QStringLiteral(")"),
                      QStringLiteral("Treated"),
                      QStringLiteral("Observed response %"),
                      QStringLiteral("Linear response %"),
                      QStringLiteral("Linear probit")};
    h.headingLine1 = {factorName,
                      factorName,
                      QStringLiteral("Log"),
                      QStringLiteral("Treated"),
                      QStringLiteral("Observed"),
                      QStringLiteral("Linear"),
                      QStringLiteral("Linear")};
    h.headingLine2 = {QString(),
                      QStringLiteral("* ") + d,
                      QStringLiteral("(") + factorName + QStringLiteral("*") + d + QStringLiteral(")"),
                      QString(),
                      QStringLiteral("response %"),
                      QStringLiteral("response %"),
                      QStringLiteral("probit")};
    // The three lists are padded with empty strings to 10 entries, so columns 7 to 9 read as
    // blank; cells stays at 7 entries.
    for (QStringList* l : {&h.columnTitles, &h.headingLine1, &h.headingLine2})
        while (l->size() < 10)
            l->append(QString());
    return h;
}

QStringList ldTablePercents()
{
    return {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"),
            QStringLiteral("90"), QStringLiteral("95"), QStringLiteral("99")};
}

// Seven titles; row 1 is left empty, where the chi-square picture goes on screen, and so is the
// last row.
QStringList statisticsRowTitles()
{
    return {QStringLiteral("Slope"), QString(), QStringLiteral("p"), QStringLiteral("h"),
            QStringLiteral("g"),     QStringLiteral("r"), QString()};
}

// A non-finite value gives an empty text. Otherwise smallDoseText is tried first. If it returns
// nothing, the value is rounded through the "0.0000" pattern, read back and rewritten by
// plainText, and an unreadable result also gives an empty text.
QString resultDoseText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (const auto small = smallDoseText(value))
        return *small;
    const QString rounded = formatPattern(value, QStringLiteral("0.0000"));
    const auto v = readNumber(rounded);
    return v ? plainText(*v) : QString();
}

// The number the displayed dose text reads as; when that text is empty or unreadable, e.g. for a
// non-finite input, the input comes back unchanged.
double shownDoseValue(double value)
{
    const auto v = readNumber(resultDoseText(value));
    return v ? *v : value;
}

// The width starts at 100 and rises only for a text whose measure plus padding exceeds it, rounded
// to whole units. With padding 0 and measures 80 and 140.4, the result is 140; an empty list gives
// 100.
double autoColumnWidth(const QStringList& columnTexts, const std::function<double(const QString&)>& measure,
                       double padding)
{
    double w = 100;
    for (const QString& text : columnTexts) {
        const double s = measure(text) + padding;
        if (s > w)
            w = std::round(s);
    }
    return w;
}

QString limitsWithheldNote()
{
    return QStringLiteral("Upper and lower limits will be calculated only for the data of which g is less than "
                          "0.4.   See help for more details.");
}

// A g of exactly 0.4 already withholds the limits, in line with the note's "less than 0.4".
bool limitsWithheld(double g) { return g >= 0.4; }

} // namespace zem
