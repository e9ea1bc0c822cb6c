/*
 * Empties the window registry and the shared records, then registers the line data, statistics and
 * tool windows into that empty registry.
 */
#include "mainwindow_support.h"

#include "linedata/linedatawindows.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"
#include "tools/toolwindows.h"

namespace zem::test {

void startMainWindowTest()
{
    resetWindowRegistry();
    resetShared();
    registerLineDataWindows();
    registerStatisticsWindows();
    registerToolWindows();
}

} // namespace zem::test
