/*
 * Builds the calculation sheet from the data sheet. readDataSheetEntries reads each entry's
 * marker, dose, total and response. computeCalcSheet groups the entries into dose rows, each with
 * a pooled total, a pooled response percentage and an Abbott-corrected percentage. This is done
 * either with one common control row (dose "0") or, per treatment, with the entries not marked "T"
 * as each dose's own control. RebuildCalcSheet writes that model into the calculation grid,
 * stripes the data sheet's treated rows, and colours red each corrected value that is not a number
 * or lies outside 0.1 to 99.9. It returns whether calculation may start. ResetCalcSheet leaves the
 * sheet with one empty, control-coloured row below the captions.
 */
#include "calcsheet.h"

#include "platform/grid.h"
#include "platform/numbertext.h"
#include "shared/records.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace zem {

namespace {

const QString kPercentPattern = QStringLiteral("0.000");

// Running sums of one group of entries. A group with an entry whose cells
// hold no number, or whose weights add up to nothing, has no pooled value.
struct Pool {
    // sumWP over sumW is the weighted mean response; sumN is the total shown. Example, weighted by
    // counts: a response of 20 with a total of 10 and a response of 50 with a total of 30 give
    // (200 + 1500) / 40 = 42.500. Unweighted they give 35.000.
    double sumWP = 0;
    double sumN = 0;
    double sumW = 0;
    bool any = false;
    bool valid = true;

    void add(const DataSheetEntry& e, const CalcSheetOptions& o)
    {
        any = true;
        const std::optional<double> p = readNumber(e.response);
        std::optional<double> n;
        // Input type 2 reads no total; every entry counts as 100.
        if (o.inputDataType == 2)
            n = 100.0;
        else
            n = readNumber(e.total);
        if (!p || !n) {
            valid = false;
            return;
        }
        const double w = o.weightingCounts ? *n : 1.0;
        sumWP += w * *p;
        sumN += *n;
        sumW += w;
    }
    QString totalText() const { return valid ? plainText(sumN) : QString(); }
    QString pooledText() const
    {
        // sumW is 0 only when counts are the weights and they add up to 0.
        if (!valid || sumW == 0)
            return QString();
        return formatPattern(sumWP / sumW, kPercentPattern); // empty when not finite
    }
};

// The bounds themselves count as inside: 0.1 and 99.9 are not red.
bool outsideRange(double v) { return v < 0.1 || v > 99.9; }

// Abbott's correction of the shown percentages P and C, as the sheet shows
// it; nullopt where the formula has no value.
std::optional<QString> abbott(const QString& pText, const QString& cText)
{
    // The shown, already rounded texts are used, so the rounding goes into the correction.
    // Example: P 60 and C 20 give 40 / 80 × 100 = 50.000; C 100 gives no value.
    const std::optional<double> p = readNumber(pText);
    const std::optional<double> c = readNumber(cText);
    if (!p || !c || 100.0 - *c == 0)
        return std::nullopt;
    const QString text = formatPattern((*p - *c) / (100.0 - *c) * 100.0, kPercentPattern);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Red when the text as shown is no number or lies outside 0.1 .. 99.9.
bool shownRed(const QString& text)
{
    const std::optional<double> v = readNumber(text);
    return !v || outsideRange(*v);
}

CalcSheetModel computeCommon(const QVector<DataSheetEntry>& entries, const CalcSheetOptions& o)
{
    CalcSheetModel m;
    m.perTreatment = false;
    // In the common layout, only entries marked "T" get a stripe; the rest stay at -1.
    m.entryStripe.fill(-1, entries.size());
    CalcSheetRow control;
    // Row 0 is kept for the control and stays empty if there is no dose "0".
    control.cells = QStringList(4, QString());
    m.rows.append(control);
    bool hasControl = false;
    bool controlUsable = false;

    QString d;
    Pool pool;
    int stripe = 0;
    const qsizetype n = entries.size();
    // The extra pass at i == n closes the last group.
    for (qsizetype i = 0; i <= n; ++i) {
        const QString dose = i < n ? entries.at(i).dose : QString(); // the input row is empty
        // Groups are runs of equal dose text, so a dose that comes back after another dose starts
        // a new row.
        if (dose != d && !d.isEmpty()) {
            CalcSheetRow row;
            row.cells = QStringList{d, pool.totalText(), pool.pooledText(), QString()};
            // Only non-control rows take turns on the stripe. Example: doses 1, 1, 2 give the two
            // dose-1 entries stripe 0 and their row no stripe, then the dose-2 entry stripe 1 and
            // its row the second stripe.
            if (d != QLatin1String("0")) {
                row.secondStripe = stripe == 1;
                stripe = 1 - stripe;
                m.rows.append(row);
            } else {
                // A later group with dose "0" replaces an earlier one.
                m.rows[0] = row;
                hasControl = true;
                controlUsable = !row.cells.at(2).isEmpty();
            }
            pool = Pool();
        }
        if (i == n)
            break;
        pool.add(entries.at(i), o);
        d = dose;
        if (entries.at(i).marker == QLatin1String("T"))
            m.entryStripe[i] = stripe;
    }

    if (!hasControl) {
        // No control: the corrected value is the response as it stands.
        for (qsizetype j = 1; j < m.rows.size(); ++j) {
            CalcSheetRow& row = m.rows[j];
            row.cells[3] = row.cells.at(2);
            row.correctedRed = shownRed(row.cells.at(3));
        }
    } else {
        const QString c = m.rows.at(0).cells.at(2);
        for (qsizetype j = 0; j < m.rows.size(); ++j) {
            CalcSheetRow& row = m.rows[j];
            // With an unusable control, no row gets a correction, and every row below the control
            // turns red.
            const std::optional<QString> corrected = controlUsable ? abbott(row.cells.at(2), c) : std::nullopt;
            row.cells[3] = corrected.value_or(QString());
            // The control row's own cell is never red: the fit does not read it.
            row.correctedRed = j >= 1 && (!corrected || shownRed(*corrected));
        }
    }
    // Enabled with at least 4 model rows, the control row included: the grid then has at least 5
    // rows with its caption row.
    m.calculateEnabled = n > 0 && m.rows.size() + 1 >= 5;
    return m;
}

CalcSheetModel computePerTreatment(const QVector<DataSheetEntry>& entries, const CalcSheetOptions& o)
{
    CalcSheetModel m;
    m.perTreatment = true;
    m.entryStripe.fill(-1, entries.size());
    struct DoseRow {
        QString text;
        std::optional<double> value;
        Pool treated;
        Pool control;
    };
    QVector<DoseRow> doses;
    // Rows by dose value (texts that are no number match by text).
    QHash<double, qsizetype> byValue;
    QHash<QString, qsizetype> byText;
    for (const DataSheetEntry& e : entries) {
        const std::optional<double> value = readNumber(e.dose);
        // A dose that is no number matches only the same text.
        const double key = value ? *value + 0.0 : 0.0; // -0 and 0 are one dose
        qsizetype at = value ? byValue.value(key, -1) : byText.value(e.dose, -1);
        if (at < 0) {
            doses.append(DoseRow{e.dose, value, Pool(), Pool()});
            at = doses.size() - 1;
            if (value)
                byValue.insert(key, at);
            else
                byText.insert(e.dose, at);
        }
        // An entry not marked "T" pools as the control of its dose.
        if (e.marker == QLatin1String("T"))
            doses[at].treated.add(e, o);
        else
            doses[at].control.add(e, o);
    }
    for (const DoseRow& r : doses) {
        CalcSheetRow row;
        row.cells = QStringList(5, QString());
        row.cells[0] = r.text;
        if (r.treated.any) {
            row.cells[1] = r.treated.totalText();
            row.cells[2] = r.treated.pooledText();
        }
        if (r.control.any)
            row.cells[3] = r.control.pooledText();
        if (r.treated.any) {
            // Without control entries the correction uses C = 0.
            const QString c = r.control.any ? row.cells.at(3) : QStringLiteral("0");
            const std::optional<QString> corrected = abbott(row.cells.at(2), c);
            row.cells[4] = corrected.value_or(QString());
            row.correctedRed = !corrected || shownRed(*corrected);
        }
        m.rows.append(row);
    }
    // Enabled with at least 3 dose rows; rows are in the order their doses first appear.
    m.calculateEnabled = !entries.isEmpty() && m.rows.size() + 1 >= 4;
    return m;
}

// Hides a grid's repaints while it is rewritten; shows it again at the end.
class QuietGrid {
public:
    // The data sheet is made first and so restored last. The destructor does not show a grid that
    // is a top-level window or that was asked to stay hidden.
    explicit QuietGrid(Grid& g, bool staysHidden = false)
        : m_grid(g)
        , m_staysHidden(staysHidden)
    {
        m_grid.setUpdatesEnabled(false);
    }
    ~QuietGrid()
    {
        m_grid.setUpdatesEnabled(true);
        if (!m_grid.isWindow() && !m_staysHidden)
            m_grid.setVisible(true);
    }

private:
    Grid& m_grid;
    bool m_staysHidden;
};

// A row kept from the last rebuild made like a new one, before the rebuild
// writes it: no texts beyond the layout's columns, and no colours but those
// the rebuild sets again.
void clearCalcRowLook(Grid& calcSheet, int r, bool perTreatment, int columns)
{
    // Only cells that hold something are written.
    for (int c = 0; c < calcSheet.cols(); ++c) {
        if (c >= columns && !calcSheet.textMatrix(r, c).isEmpty())
            calcSheet.setTextMatrix(r, c, QString());
        // Back colours the rebuild sets are kept: column 3 per treatment, columns 1 up to the last
        // layout column otherwise.
        const bool painted = perTreatment ? c == 3 : (c >= 1 && c < columns);
        if (!painted && calcSheet.cellBackColor(r, c).isValid())
            calcSheet.setCellBackColor(r, c, QColor());
        // The corrected column's fore colour is set by the rebuild on every row, so it is skipped
        // here.
        if (c != columns - 1 && calcSheet.cellForeColor(r, c).isValid())
            calcSheet.setCellForeColor(r, c, QColor());
    }
}

} // namespace

// The column layout comes from the shared data sheet layout; the caller gives the rest.
CalcSheetOptions currentCalcSheetOptions(int inputDataType, bool weightingTickedAndEnabled,
                                         const QColor& defaultCellBackColor)
{
    const DataSheetLayout& layout = shared().dataSheetLayout;
    CalcSheetOptions o;
    o.inputDataType = inputDataType;
    o.weightingCounts = weightingTickedAndEnabled;
    o.controlPerTreatment = layout.ControlPerTreatmentMode;
    o.totalColumn = layout.TotalColumn;
    o.responseColumn = layout.ResponseColumn;
    o.defaultCellBackColor = defaultCellBackColor;
    return o;
}

QVector<DataSheetEntry> readDataSheetEntries(const Grid& dataSheet, const CalcSheetOptions& options)
{
    QVector<DataSheetEntry> entries;
    entries.reserve(std::max(0, dataSheet.rows() - 2));
    // Row 0 and the last row are not read; with fewer than 3 rows there are no entries.
    for (int r = 1; r <= dataSheet.rows() - 2; ++r) {
        DataSheetEntry e;
        e.marker = dataSheet.textMatrix(r, 0);
        e.dose = dataSheet.textMatrix(r, 1);
        // For input type 2 the total stays empty; Pool.add uses 100 instead.
        if (options.inputDataType != 2)
            e.total = dataSheet.textMatrix(r, options.totalColumn);
        e.response = dataSheet.textMatrix(r, options.responseColumn);
        entries.append(e);
    }
    return entries;
}

CalcSheetModel computeCalcSheet(const QVector<DataSheetEntry>& entries, const CalcSheetOptions& options)
{
    return options.controlPerTreatment ? computePerTreatment(entries, options) : computeCommon(entries, options);
}

void ResetCalcSheet(Grid& calcSheet, bool perTreatment) { ResetCalcSheet(calcSheet, perTreatment, true); }

void ResetCalcSheet(Grid& calcSheet, bool perTreatment, bool cutRows)
{
    // Row count 2 leaves the caption row and one control row.
    if (cutRows)
        calcSheet.setRows(2);
    for (int c = 0; c < calcSheet.cols(); ++c) {
        calcSheet.setTextMatrix(1, c, QString());
        calcSheet.setCellForeColor(1, c, QColor());
    }
    // Per treatment, only the control column is coloured; in the common layout the whole row
    // except its first column is.
    if (perTreatment) {
        calcSheet.setCellBackColor(1, 3, calcControlColor());
    } else {
        for (int c = 1; c < calcSheet.cols(); ++c)
            calcSheet.setCellBackColor(1, c, calcControlColor());
    }
}

bool RebuildCalcSheet(Grid& dataSheet, Grid& calcSheet, const CalcSheetOptions& options)
{
    const QVector<DataSheetEntry> entries = readDataSheetEntries(dataSheet, options);
    const CalcSheetModel model = computeCalcSheet(entries, options);
    // The corrected column is the last one: 3 in the common layout, 4 per treatment.
    const int columns = model.perTreatment ? 5 : 4;
    const int corrected = columns - 1;

    QuietGrid quietData(dataSheet, options.dataSheetStaysHidden && dataSheet.isHidden());
    QuietGrid quietCalc(calcSheet);
    // Columns are added but never removed; clearCalcRowLook empties any beyond the layout.
    if (calcSheet.cols() < columns)
        calcSheet.setCols(columns);

    // Row 1 as the reset leaves it.
    const int keptRows = calcSheet.rows();
    // The row count is kept and row 1 is reset; model row 0 is written there and keeps the reset's
    // colours.
    ResetCalcSheet(calcSheet, model.perTreatment, false);

    if (!entries.isEmpty()) {
        // Stripes of the treated entries (common layout only), the data
        // sheet's views told once at the end.
        {
            // Grid row i + 1 holds entry i. Columns from 2 on take the stripe colour or the
            // default colour.
            const Grid::Batch stripes(dataSheet);
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const int stripe = model.entryStripe.at(i);
                if (stripe < 0)
                    continue;
                const QColor back = stripe == 1 ? calcStripeColor() : options.defaultCellBackColor;
                for (int c = 2; c < dataSheet.cols(); ++c)
                    dataSheet.setCellBackColor(static_cast<int>(i) + 1, c, back);
            }
        }

        // The rows after row 1 are written as new ones: rows kept from the
        // last rebuild lose what a new row would not have.
        calcSheet.setRows(static_cast<int>(model.rows.size()) + 1);
        const Grid::Batch rows(calcSheet);
        // Example: 4 kept rows and 5 model rows make a grid of 6 rows. Rows 2 and 3 existed before
        // and are cleared; rows 4 and 5 are new.
        const int reused = std::min(keptRows, calcSheet.rows());
        const QColor normal; // the reset's fore colour
        for (qsizetype k = 0; k < model.rows.size(); ++k) {
            const int r = static_cast<int>(k) + 1;
            const CalcSheetRow& row = model.rows.at(k);
            if (k >= 1) {
                if (r < reused)
                    clearCalcRowLook(calcSheet, r, model.perTreatment, columns);
                if (model.perTreatment) {
                    calcSheet.setCellBackColor(r, 3, calcControlColor());
                } else {
                    const QColor back = row.secondStripe ? calcStripeColor() : options.defaultCellBackColor;
                    for (int c = 1; c < columns; ++c)
                        calcSheet.setCellBackColor(r, c, back);
                }
            }
            for (int c = 0; c < row.cells.size() && c < columns; ++c)
                calcSheet.setTextMatrix(r, c, row.cells.at(c));
            // The fore colour is set on every row, red or default, so an earlier red does not
            // remain.
            calcSheet.setCellForeColor(r, corrected, row.correctedRed ? rejectedTextColor() : normal);
        }
    } else {
        // Without entries, only the reset control row stays.
        calcSheet.setRows(2);
    }

    // The data sheet's current column goes back to column 2 if that column exists.
    if (dataSheet.cols() > 2)
        dataSheet.setCol(2);
    return model.calculateEnabled;
}

} // namespace zem
