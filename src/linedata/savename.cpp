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

bool hasExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 1 || dot == name.size() - 1 || name.size() - dot - 1 > 8)
        return false;
    bool letter = false;
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!c.isLetterOrNumber())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

// ".zem" of "*.zem", the first of "*.xls;*.xlsx"; empty for "*.*" or "*".
QString patternExtension(const QString& pattern)
{
    const QString first = pattern.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QStringLiteral("*.")))
        return QString();
    const QString extension = first.mid(1);
    if (extension.size() < 2 || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return QString();
    return extension;
}

} // namespace

QString withTypeExtension(const QString& path, const QString& filter, int filterIndex)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || hasExtension(name))
        return path;
    const QStringList parts = filter.split(QLatin1Char('|'));
    const qsizetype patternAt = 2 * static_cast<qsizetype>(std::max(filterIndex, 1)) - 1;
    if (patternAt >= parts.size())
        return path;
    const QString extension = patternExtension(parts.at(patternAt));
    // A name that ends in a dot ("trial.") takes the extension after it.
    if (!extension.isEmpty() && path.endsWith(QLatin1Char('.')))
        return path + extension.mid(1);
    return path + extension;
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
