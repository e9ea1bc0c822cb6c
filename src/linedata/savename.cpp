#include "linedata/savename.h"

#include <QDir>
#include <QFileInfo>

namespace zem {

QString proposedFileName(const QString& treatmentName)
{
    static const QString refused = QStringLiteral("\"|<>*?:\\/");
    QString name;
    name.reserve(treatmentName.size());
    for (const QChar c : treatmentName)
        if (!refused.contains(c))
            name.append(c);
    return name;
}

bool fileNameTaken(const QString& path)
{
    const QFileInfo chosen(path);
    const QString name = chosen.fileName();
    if (name.isEmpty())
        return false;
    if (chosen.exists())
        return true;
    // On a file system that tells letter cases apart, a name that differs
    // only in case is still the same name to the user.
    const QDir folder = chosen.absoluteDir();
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace zem
