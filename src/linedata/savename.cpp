#include "linedata/savename.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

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

namespace {

// The extensions of a file type's patterns: ".zem" of "*.zem", ".xls",
// ".xlsx" and ".ods" of "*.xls;*.xlsx;*.ods"; none for "*.*" or "*".
QStringList patternExtensions(const QString& patterns)
{
    QStringList extensions;
    for (const QString& part : patterns.split(QLatin1Char(';'))) {
        const QString pattern = part.trimmed();
        if (!pattern.startsWith(QStringLiteral("*.")))
            continue;
        const QString extension = pattern.mid(1);
        if (extension.size() < 2 || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
            continue;
        extensions << extension;
    }
    return extensions;
}

} // namespace

QString withTypeExtension(const QString& path, const QString& filter, int filterIndex)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return path;
    const QStringList parts = filter.split(QLatin1Char('|'));
    const qsizetype patternAt = 2 * static_cast<qsizetype>(std::max(filterIndex, 1)) - 1;
    if (patternAt >= parts.size())
        return path;
    const QStringList extensions = patternExtensions(parts.at(patternAt));
    if (extensions.isEmpty())
        return path;
    for (const QString& extension : extensions)
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return path;
    // A name that ends in a dot ("trial.") takes the extension after it.
    if (path.endsWith(QLatin1Char('.')))
        return path + extensions.first().mid(1);
    return path + extensions.first();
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
