// Zem Line: probit analysis of quantal dose-response bioassays.

#include "comparison/rtvoutwindow.h"
#include "linedata/linedatawindows.h"
#include "linedata/splash.h"
#include "platform/appfolder.h"
#include "platform/desktop.h"
#include "results/calculatehandover.h"
#include "results/outputwindow.h"
#include "statistics/statisticswindows.h"
#include "tools/toolwindows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zem Line"));
    zem::initApplicationFolder();
    zem::applyDesktopConventions(app);

    zem::registerLineDataWindows();
    zem::registerStatisticsWindows();
    zem::registerToolWindows();
    zem::registerResultsWindow();
    zem::registerComparisonWindows();
    zem::connectCalculateToResultsWindow();

    // The splash plays its frames, creates the main window and hands over
    // to it; closing the main window ends the program.
    auto* splash = new zem::Logo;
    splash->show();
    return QApplication::exec();
}
