/*
 * Registers the line data windows with the window registry under their names: the main window and
 * the file options dialog by factories here, the other dialogs by their own registration
 * functions.
 */
#include "linedatawindows.h"

#include "linedata/changeoptions.h"
#include "linedata/fileoptions.h"
#include "linedata/helpwindow.h"
#include "linedata/infosheet.h"
#include "linedata/mainwindow.h"
#include "shared/windowregistry.h"

namespace zem {

void registerLineDataWindows()
{
    registerWindowFactory(QStringLiteral("main"), [] { return new MainWindow; });
    registerWindowFactory(QStringLiteral("FileOptions"), [] { return new FileOptions; });
    registerInfoSheetWindow(); // "Inf_form"
    registerHelpWindow();      // "Help1"
    registerChangeOptionsWindow(); // "ChangeOptions"
}

} // namespace zem
