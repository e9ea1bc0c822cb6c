/*
 * Caches the program folder once a Qt application exists; applicationFolder retries the lookup
 * while the cache is still empty, and tests may set the folder directly.
 */
#include "appfolder.h"

#include <QCoreApplication>

namespace zem {

namespace {
QString& folder()
{
    static QString f;
    return f;
}
}

QString initApplicationFolder()
{
    if (folder().isEmpty() && QCoreApplication::instance())
        folder() = QCoreApplication::applicationDirPath();
    return folder();
}

QString applicationFolder()
{
    if (folder().isEmpty())
        initApplicationFolder();
    return folder();
}

void setApplicationFolderForTesting(const QString& f) { folder() = f; }

} // namespace zem
