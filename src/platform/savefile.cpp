#include "platform/savefile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zem {

namespace {

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The reason of a failure of `file`: the device's own error text while it
// names one, else the system's text for `code` (the errno of the failed
// call), else a plain statement.
QString reasonOf(const QFileDevice& file, int code)
{
    const QString text = file.errorString();
    const bool meaningful = !text.isEmpty() && text != QStringLiteral("Unknown error");
    if (file.error() != QFileDevice::NoError && meaningful)
        return text;
    if (code != 0)
        return systemReason(code);
    return meaningful ? text : QStringLiteral("The file could not be written");
}

std::optional<QString> cancel(QSaveFile& file, const QString& reason)
{
    file.cancelWriting();
    return reason;
}

} // namespace

std::optional<QString> openSaveFile(QSaveFile& file)
{
    errno = 0;
    if (file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // The toolkit words some refusals its own way ("Existing file ... is not
    // writable"); the system's reason says why.
    const int code = errno;
    return code != 0 ? systemReason(code) : reasonOf(file, 0);
}

std::optional<QString> commitSaveFile(QSaveFile& file)
{
    if (!file.isOpen())
        return QStringLiteral("The file could not be written");
    // A write that failed earlier (the device keeps its error).
    if (file.error() != QFileDevice::NoError)
        return cancel(file, reasonOf(file, 0));
    // The last buffered piece: commit() would write it while closing and
    // not look at the outcome.
    errno = 0;
    if (!file.flush())
        return cancel(file, reasonOf(file, errno));
#ifdef Q_OS_UNIX
    // On the disk before the name changes over: an error the file system
    // reports only when the data is written out shows here.
    const int fd = file.handle();
    if (fd >= 0) {
        int rc = 0;
        do {
            rc = ::fsync(fd);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0 && errno != EINVAL && errno != EROFS)
            return cancel(file, systemReason(errno));
    }
#endif
    errno = 0;
    if (!file.commit())
        return reasonOf(file, errno);
    return std::nullopt;
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (auto error = openSaveFile(file))
        return error;
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return cancel(file, reasonOf(file, errno));
    return commitSaveFile(file);
}

} // namespace zem
