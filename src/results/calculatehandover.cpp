/*
 * Installs a writer that hands each line fit to the window registered as "OutPut", if it is an
 * OutPutWindow; otherwise the fit is dropped.
 */
#include "calculatehandover.h"

#include "linedata/calculateline.h"
#include "results/outputwindow.h"
#include "shared/windowregistry.h"

namespace zem {

void connectCalculateToResultsWindow()
{
    setResultsWindowWriter([](const LineFitResult& result) {
        if (auto* results = qobject_cast<OutPutWindow*>(window(QStringLiteral("OutPut"))))
            results->fillFromFit(result);
    });
}

} // namespace zem
