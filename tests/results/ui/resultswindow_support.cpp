/*
 * Prepares the results window tests' shared state and a results window filled from a fitted line.
 * startResultsWindowTest clears the shared records and the window registry, then sets the labels
 * and registers the results window. fittedResultsWindow looks that window up by the name "OutPut",
 * so it needs the start call first. endResultsWindowTest restores the print folder and end handler
 * and empties the registry.
 */
#include "resultswindow_support.h"

#include "platform/printer.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QCoreApplication>
#include <QEvent>

namespace zem::test {

const DosePercents& standardLine()
{
    static const DosePercents line{{"2.5", "10"}, {"5", "24"}, {"10", "48"}, {"20", "72"}, {"40", "90"}};
    return line;
}

void startResultsWindowTest()
{
    resetShared();
    resetWindowRegistry();
    LineLabels& labels = shared().lineLabels;
    labels.FactorName = QStringLiteral("Dose");
    labels.FactorUnit = QStringLiteral("mg");
    labels.LineAbbreviation = QStringLiteral("LD");
    OutPutWindow::setEndProgramHandler([] {});
    registerResultsWindow();
}

void endResultsWindowTest()
{
    setPrintFolderForTesting(QString());
    OutPutWindow::setEndProgramHandler(nullptr);
    resetWindowRegistry();
    // processEvents does not run deferred deletions, so they are sent explicitly and windows
    // closed in one test are gone before the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

OutPutWindow* fittedResultsWindow(const DosePercents& doses, LineFitResult* fitOut)
{
    std::vector<FitDoseRow> rows;
    // Each dose becomes a row of 50 individuals with its percent in two places.
    for (const auto& [dose, pct] : doses)
        rows.push_back({QString::fromLatin1(dose), QStringLiteral("50"), QString::fromLatin1(pct), {},
                        QString::fromLatin1(pct), false});
    LineFitOptions options;
    options.acceptReverseSlope = true;
    const LineFitResult fit = CalculateLine(rows, options);
    // fitOut gets the result even when the fit fails, so a caller can inspect it.
    if (fitOut)
        *fitOut = fit;
    if (!fit.fitted())
        return nullptr;
    auto* w = qobject_cast<OutPutWindow*>(zem::window(QStringLiteral("OutPut")));
    if (!w)
        return nullptr;
    w->hide(); // a new line is shown afresh, which redraws its graph
    w->fillFromFit(fit);
    return w;
}

} // namespace zem::test
