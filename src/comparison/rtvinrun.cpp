// The comparison run behind the relative toxicity window's Calculate button:
// every listed line read again, fitted silently and measured, the table and
// graph data of the relative results window filled, sorted and measured,
// and that window shown in this one's place.

#include "comparison/lineloader.h"
#include "comparison/measures.h"
#include "comparison/palette.h"
#include "comparison/rtvinwindow.h"
#include "comparison/rtvoutwindow.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "shared/commandchannel.h"
#include "shared/handover.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/formatting.h"
#include "statistics/probittables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace zem {

namespace {

// One line of the comparison as the run finds it.
struct LineRow {
    QStringList cells;          // the comparison table's row
    QString ldFormatted;        // the LD as first formatted
    double ld = 0;              // 0: no LD
    std::optional<DoseLimits> limits;
    std::optional<double> logFrom, logTo, logSorted; // the line's own scale
    double factor = 1;
    QString key;
};

QString optionalText(const std::optional<double>& v) { return v ? plainText(*v) : QString(); }

// Whether a graph end at the scaled log dose is a dose within the number
// range (neither beyond it nor too small to tell from 0).
bool graphEndInRange(const FittedLine& line, const std::optional<double>& logDose)
{
    if (!logDose)
        return false;
    const double dose = std::pow(10.0, *logDose) / line.DoseScaleFactor;
    return std::isfinite(dose) && dose >= std::numeric_limits<double>::min();
}

} // namespace

void RtvinWindow::showProgress(bool shown)
{
    m_picture1->setVisible(shown);
    if (shown)
        m_picture1->raise();
}

void RtvinWindow::CheckLineLimitsOrder()
{
    const double a = std::nearbyint(readNumber(m_text4->text()).value_or(0));
    const double b = std::nearbyint(readNumber(m_text3->text()).value_or(0));
    if (a >= b) {
        showMessage(this, abbreviation() + u" value of the 1st point of lines limits ("_s + m_text4->text()
                              + u")\nmust be less than  2nd point ("_s + m_text3->text() + u")"_s);
        InputErrorFlag = 1;
    }
}

void RtvinWindow::Command4_Click()
{
    setEnabled(false);
    showProgress(true);
    // Every run works in a freshly made relative results window.
    if (auto* old = qobject_cast<RtvoutWindow*>(existingWindow(u"Rtvout"_s)))
        old->discard();
    auto* out = qobject_cast<RtvoutWindow*>(zem::window(u"Rtvout"_s));

    CheckLineLimitsOrder();
    if (InputErrorFlag == 1 || !out) {
        InputErrorFlag = 0;
        if (out)
            out->discard();
        showProgress(false);
        setEnabled(true);
        focusIfVisible(m_text4);
        return;
    }

    int lineCount = 0;
    for (int r = 1; r < m_grid1->rows(); ++r)
        if (!m_grid1->textMatrix(r, 0).isEmpty())
            lineCount = r;
    QStringList mismatches;
    bool unitsDiffer = false;
    if (!runLines(out, lineCount, &mismatches, &unitsDiffer)) {
        stopRun(out);
        return;
    }
    finishRun(out, lineCount, mismatches, unitsDiffer);
}

void RtvinWindow::stopRun(RtvoutWindow* out)
{
    showMessage(this, shared().batchStatus.BatchMessage);
    (void)out;
    commandChannel(u"RtvoutCommand"_s).send(u"7"_s);
    showProgress(false);
    setEnabled(true);
}

// The lines one by one; false when one could not be read or fitted. The
// rows go into the relative results window's tables, sorted, at the end.
bool RtvinWindow::runLines(RtvoutWindow* out, int lineCount, QStringList* mismatches, bool* unitsDiffer)
{
    const ComparisonOptions o = comparisonOptions();
    const ColumnLayout layout = buildResultColumns(o, lineCount);
    const ComparisonColumns& cols = layout.columns;
    shared().comparisonColumns = cols;

    Grid* g1 = out->grid1();
    g1->setCols(layout.count());
    for (int c = 2; c < layout.count() - 1; ++c) {
        g1->setTextMatrix(0, c, layout.headers.at(c));
        g1->setCellAlignment(0, c, Qt::AlignCenter);
    }
    for (int c : cols.SignificanceColumns)
        g1->setColWidthTwips(c, 300);
    if (cols.RrColumn >= 0)
        g1->setColWidthTwips(cols.RrColumn, 600);
    g1->setColWidthTwips(cols.SortKeyColumn, 0);

    BatchStatus& batch = shared().batchStatus;
    batch.BatchFailed = 0;
    batch.BatchMessage.clear();

    const QString a = abbreviation();
    const double sorted = readNumber(o.sortedText).value_or(50);
    const double from = readNumber(m_text4->text()).value_or(20);
    const double to = readNumber(m_text3->text()).value_or(80);
    std::vector<double> extras;
    for (const QString& t : o.extraTexts)
        extras.push_back(readNumber(t).value_or(0));
    // The graph's options carry the captions this window gave them last.
    applyResultsCaptions(out);

    // The list is disabled under the progress panel while the run works and
    // is not drawn again until it ends: following the current line through
    // it would repaint the whole list with every step of the progress bar.
    m_grid1->setUpdatesEnabled(false);
    const auto listDrawnAgain = qScopeGuard([this] { m_grid1->setUpdatesEnabled(true); });

    QElapsedTimer sinceDrawn;
    QString rememberedUnit;
    std::vector<LineRow> rows;
    rows.reserve(static_cast<std::size_t>(lineCount));
    for (int k = 1; k <= lineCount; ++k) {
        const QString name = m_grid1->textMatrix(k, 1);
        batch.BatchLineName = name;
        // The panel is drawn again at most every 40 ms, and for the last
        // line: faster than that nobody reads it, and each drawing costs
        // the run as much as loading a line.
        const bool draw = !sinceDrawn.isValid() || sinceDrawn.elapsed() >= 40 || k == lineCount;
        if (!draw)
            m_bar1->setUpdatesEnabled(false);
        m_command7->setText(u"Opening and calculating "_s + name);
        m_bar1->setValue(static_cast<int>(std::nearbyint(100.0 * k / lineCount)));
        if (draw)
            sinceDrawn.start();
        else
            m_bar1->setUpdatesEnabled(true); // drawn with the next drawing
        m_grid1->setCurrentCell(k, 2);

        LoadLineFile(m_grid1->textMatrix(k, 2));
        if (batch.BatchFailed == 1)
            return false;
        commandChannel(u"MainCommand"_s).send(u"6"_s);
        if (batch.BatchFailed == 1)
            return false;

        const LineLabels& labels = shared().lineLabels;
        if (a != labels.LineAbbreviation)
            *mismatches << name + u", "_s;
        if (!labels.FactorUnit.isEmpty()) {
            if (!rememberedUnit.isEmpty() && rememberedUnit != labels.FactorUnit)
                *unitsDiffer = true;
            rememberedUnit = labels.FactorUnit;
        }

        const FittedLine& line = shared().fittedLine;
        LineRow row;
        row.cells = QStringList(layout.count(), QString());
        row.cells[1] = name;
        const std::optional<double> m = logDoseForPercent(line, sorted);
        const DoseText ld = m ? doseTextAtLogDose(line, *m) : DoseText{};
        row.cells[2] = ld.text;
        row.ldFormatted = ld.text;
        row.ld = ld.defined ? ld.value : 0;
        if (o.limits && ld.defined && line.GValue < 0.4) {
            row.limits = comparisonLimits(line, *m);
            if (row.limits) {
                row.cells[cols.LowerLimitColumn] = plainText(row.limits->lower);
                row.cells[cols.UpperLimitColumn] = plainText(row.limits->upper);
            }
        }
        if (cols.SlopeColumn >= 0)
            row.cells[cols.SlopeColumn] = formatByMagnitude(line.Slope);
        if (cols.SlopeSEColumn >= 0)
            row.cells[cols.SlopeSEColumn] = formatByMagnitude(line.SlopeSE);
        for (std::size_t j = 0; j < extras.size(); ++j) {
            const std::optional<double> mj = logDoseForPercent(line, extras[j]);
            row.cells[cols.ExtraLdColumns.at(static_cast<int>(j))] = mj ? doseTextAtLogDose(line, *mj).text : QString();
        }
        // A line is drawn between its ends only when both are doses within
        // the number range; its LD mark only when it has an LD.
        row.logFrom = logDoseForPercent(line, from);
        row.logTo = logDoseForPercent(line, to);
        if (!graphEndInRange(line, row.logFrom) || !graphEndInRange(line, row.logTo))
            row.logFrom = row.logTo = std::nullopt;
        if (ld.defined)
            row.logSorted = m;
        row.factor = line.DoseScaleFactor;
        row.key = sortKey(row.ld);
        row.cells[cols.SortKeyColumn] = row.key;
        rows.push_back(std::move(row));
    }

    // Default colours and styles belong to row positions, so they are given
    // before the sort and stay where they are.
    ComparisonGraphData& graph = shared().comparisonGraphData;
    graph.LineColors = QVector<QColor>(lineCount + 2, PaletteColor(0));
    graph.LineStyles = QVector<int>(lineCount + 2, 0);
    for (int k = 1; k <= lineCount + 1; ++k) {
        graph.LineColors[k - 1] = defaultLineColor(k);
        graph.LineStyles[k - 1] = defaultLineStyle(k);
    }

    // Lines without an LD go after all the others.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LineRow& x, const LineRow& y) { return ldKeyLess(x.key, y.key); });

    // The common dose scale: the largest of the lines' factors.
    double common = rows.empty() ? 1 : rows.front().factor;
    for (const LineRow& r : rows)
        if (r.factor > common)
            common = r.factor;
    shared().fittedLine.DoseScaleFactor = common;
    const double commonLog = std::log10(common);

    Grid* g2 = out->grid2();
    g1->setRows(lineCount + 1);
    g2->setRows(lineCount + 1);
    // Both tables filled in one go, the views told once at the end.
    const Grid::Batch fill1(*g1);
    const Grid::Batch fill2(*g2);
    g2->setTextMatrix(0, 5, PercentToProbit(plainText(from)));
    g2->setTextMatrix(0, 6, PercentToProbit(plainText(to)));
    g2->setTextMatrix(0, 9, PercentToProbit(plainText(sorted)));
    auto onCommonScale = [commonLog](const std::optional<double>& v, double factor) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        return *v - std::log10(factor) + commonLog;
    };
    std::optional<double> lo, hi;
    std::vector<std::optional<DoseLimits>> limits;
    QStringList names;
    std::vector<bool> hasLd;
    for (int k = 1; k <= lineCount; ++k) {
        LineRow& r = rows[static_cast<std::size_t>(k - 1)];
        r.cells[0] = QString::number(k);
        if (r.ld > 0)
            r.cells[2] = plainText(r.ld);
        for (int c = 0; c < layout.count(); ++c)
            g1->setTextMatrix(k, c, r.cells.at(c));
        const std::optional<double> from5 = onCommonScale(r.logFrom, r.factor);
        const std::optional<double> to6 = onCommonScale(r.logTo, r.factor);
        g2->setTextMatrix(k, 1, r.ldFormatted);
        g2->setTextMatrix(k, 2, optionalText(r.logFrom));
        g2->setTextMatrix(k, 3, optionalText(r.logTo));
        g2->setTextMatrix(k, 4, plainText(r.factor));
        g2->setTextMatrix(k, 5, optionalText(from5));
        g2->setTextMatrix(k, 6, optionalText(to6));
        g2->setTextMatrix(k, 8, optionalText(r.logSorted));
        g2->setTextMatrix(k, 9, optionalText(onCommonScale(r.logSorted, r.factor)));
        g2->setTextMatrix(k, 10, r.key);
        for (const auto& v : {from5, to6}) {
            if (!v)
                continue;
            if (!lo || *v < *lo)
                lo = *v;
            if (!hi || *v > *hi)
                hi = *v;
        }
        limits.push_back(r.limits);
        names << r.cells.at(1);
        hasLd.push_back(r.ld > 0);
    }
    graph.GraphLogMin = lo.value_or(0);
    graph.GraphLogMax = raiseToWhole(hi.value_or(0));

    // The measures, each when chosen. Every significance cell is centred.
    for (int c : cols.SignificanceColumns)
        g1->setColAlignment(c, Qt::AlignCenter);
    if (!cols.SignificanceColumns.isEmpty()) {
        const auto marks = overlapMarks(limits);
        for (int j = 0; j < lineCount; ++j)
            for (int i = 0; i < lineCount; ++i)
                if (marks[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)])
                    g1->setTextMatrix(j + 1, cols.SignificanceColumns.at(i), u"*"_s);
    }
    QString caption;
    auto reference = [&](QComboBox* chooser) {
        const int row = referenceRow(chooser->currentIndex(), chooser->count(), chooser->currentText(), names, hasLd);
        const double ref = row > 0 ? rows[static_cast<std::size_t>(row - 1)].ld : 0;
        const QString refName = row > 0 ? names.at(row - 1) : QString();
        return std::make_pair(ref, refName);
    };
    if (cols.IndexColumn >= 0) {
        const auto [ref, refName] = reference(m_combo3);
        for (int k = 1; k <= lineCount; ++k)
            g1->setTextMatrix(k, cols.IndexColumn, toxicityIndexText(ref, rows[static_cast<std::size_t>(k - 1)].ld));
        caption += u" Index compared with "_s + refName;
    }
    if (cols.RrColumn >= 0) {
        const auto [ref, refName] = reference(m_combo4);
        for (int k = 1; k <= lineCount; ++k)
            g1->setTextMatrix(k, cols.RrColumn, resistanceRatioText(ref, rows[static_cast<std::size_t>(k - 1)].ld));
        if (!caption.isEmpty())
            caption += u"      "_s;
        caption += u" Resistance Ratio (RR) compared with "_s + refName;
    }
    out->label1()->setText(out->label1()->text() + caption);
    return true;
}

void RtvinWindow::finishRun(RtvoutWindow* out, int lineCount, const QStringList& mismatches, bool unitsDiffer)
{
    (void)lineCount;
    CommandChannel& channel = commandChannel(u"RtvoutCommand"_s);
    for (const QString& code : {u"1"_s, u"2"_s, u"3"_s, u"4"_s})
        channel.send(code);

    showProgress(false);
    setEnabled(true);
    showInPlaceOf(*this, *out);

    if (unitsDiffer)
        showMessage(out, u"units in your files are not similar, that may mean illogic comparison"_s);
    if (!mismatches.isEmpty())
        showMessage(out, u"The abbreviation of the file(s)\n"_s + mismatches.join(QString())
                             + u"\nis not the same as your suggested abbreviation "_s + abbreviation());
    out->text2()->setFocus(Qt::OtherFocusReason);
    out->text3()->setFocus(Qt::OtherFocusReason);
}

} // namespace zem
