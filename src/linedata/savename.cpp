#include "linedata/savename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

std::optional<QString> replacedFileName(const QString& path)
{
    const QFileInfo chosen(path);
    const QString name = chosen.fileName();
    if (name.isEmpty())
        return std::nullopt;
    // What the file system finds under the name, following a link.
    struct stat found {};
    if (::stat(QFile::encodeName(path).constData(), &found) != 0 || S_ISDIR(found.st_mode))
        return std::nullopt;
    // Its name as the folder holds it: the name itself, or, in a folder
    // that does not tell letter cases apart, the one that differs in case.
    const QStringList entries = chosen.absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot);
    if (entries.contains(name))
        return name;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

std::optional<NameLength> nameTooLong(const QString& path)
{
    const QFileInfo chosen(path);
    const QByteArray name = QFile::encodeName(chosen.fileName());
    errno = 0;
    const long limit = ::pathconf(QFile::encodeName(chosen.absolutePath()).constData(), _PC_NAME_MAX);
    if (limit < 0 || name.size() <= limit)
        return std::nullopt;
    return NameLength{name.size(), limit};
}

} // namespace zem
