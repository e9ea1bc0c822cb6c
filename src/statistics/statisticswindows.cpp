/*
 * Registers a factory under the role "probit" that creates a new ProbitWindow.
 */
#include "statisticswindows.h"

#include "shared/windowregistry.h"
#include "statistics/probitwindow.h"

namespace zem {

void registerStatisticsWindows()
{
    registerWindowFactory(QStringLiteral("probit"), [] { return new ProbitWindow; });
}

} // namespace zem
