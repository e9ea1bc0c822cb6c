#pragma once

#include <QString>

namespace zem {

// Records the program folder (where the help pages and the defaults file
// live) in AppSettings::ApplicationFolder-like form; returns it.
QString initApplicationFolder();
QString applicationFolder();
void setApplicationFolderForTesting(const QString& folder);

} // namespace zem
