#include "platform/savefile.h"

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

SaveFile::SaveFile(const QString& name)
    : QSaveFile(name)
{
}

SaveFile::~SaveFile() = default;

qint64 SaveFile::writeData(const char* data, qint64 len)
{
    if (m_failure)
        return -1;
    qint64 written = 0;
    while (written < len) {
        errno = 0;
        const qint64 n = QSaveFile::writeData(data + written, len - written);
        if (n > 0) {
            written += n;
            continue;
        }
        // A piece the write buffer passed on and the system took only in
        // part shows no error of its own: the errno of the refused rest is
        // the reason.
        const int code = errno;
        m_failure = code != 0 ? systemReason(code) : reasonOf(*this, 0);
        return -1;
    }
    return written;
}

std::optional<QString> openSaveFile(SaveFile& file)
{
    errno = 0;
    if (file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // The toolkit words some refusals its own way ("Existing file ... is not
    // writable"); the system's reason says why.
    const int code = errno;
    return code != 0 ? systemReason(code) : reasonOf(file, 0);
}

std::optional<QString> commitSaveFile(SaveFile& file)
{
    if (!file.isOpen())
        return QStringLiteral("The file could not be written");
    // A write that failed earlier (the device keeps its error).
    if (const auto failure = file.failure())
        return cancel(file, *failure);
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
    SaveFile file(path);
    if (auto error = openSaveFile(file))
        return error;
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return cancel(file, file.failure().value_or(reasonOf(file, errno)));
    return commitSaveFile(file);
}

} // namespace zem
