/*
 * Reads a whole file into memory once it is known to be a regular file within a byte cap, and
 * reports each failure through the caller's FileReadError, filled by fail(). On Unix the file is
 * opened once without blocking, and the check and the read both use that descriptor. Elsewhere
 * QFileInfo checks the path and QFile then opens and reads it. Both branches read in 64 KiB chunks
 * and refuse the file as soon as the total passes the cap.
 */
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zem {

namespace {

// Size of the stack buffer each read fills: 65536 bytes.
constexpr qint64 kChunk = 64 * 1024;

// Sets both fields of the error and gives nullopt, so each failure is one return statement.
std::optional<QByteArray> fail(FileReadError& error, FileReadError::Kind kind, const QString& text)
{
    error.kind = kind;
    error.text = text;
    return std::nullopt;
}

} // namespace

QString notRegularFileText()
{
    return QStringLiteral("This is not a regular file (a folder, a device or a pipe): it is not read.");
}

bool isRegularFile(const QString& path)
{
    // An empty path is false without asking QFileInfo; isFile() follows links, so a link to a
    // regular file counts.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLargeText,
                                          FileReadError& error)
{
    // An empty path is reported as not found before any system call.
    if (path.isEmpty())
        return fail(error, FileReadError::NotFound, QStringLiteral("File not found"));
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe with no writer would hold the open),
    // then looked at through the descriptor: what is checked is what is read.
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        // O_NONBLOCK has no effect on reading a regular file; O_NOCTTY keeps a terminal from
        // becoming the controlling one.
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return fail(error, FileReadError::NotFound, QStringLiteral("File not found"));
        if (code == ENXIO) // a socket, or a device without its driver
            return fail(error, FileReadError::NotRegular, notRegularFileText());
        return fail(error, FileReadError::System, QString::fromLocal8Bit(std::strerror(code)));
    }
    // Closes the descriptor on every return from here on, failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(error, FileReadError::System, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(error, FileReadError::NotRegular, notRegularFileText());
    // The size is checked before reading and again while reading: a file can
    // grow in between, and a sparse file reports its whole length here.
    if (st.st_size > maxBytes)
        return fail(error, FileReadError::TooLarge, tooLargeText);
    QByteArray bytes;
    // At most cap plus one is reserved: a size of 10 under a cap of 100 reserves 11.
    bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes) + 1));
    char buffer[kChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, FileReadError::System, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (n == 0)
            break;
        // With a cap of 100000, 65536 bytes held and a chunk of 40000, the total 105536 is
        // refused; a file of exactly the cap passes, since the last read returns 0.
        if (bytes.size() + n > maxBytes)
            return fail(error, FileReadError::TooLarge, tooLargeText);
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    return bytes;
#else
    // Here the path is checked by QFileInfo and then opened separately by QFile.
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, FileReadError::NotFound, QStringLiteral("File not found"));
    if (!info.isFile())
        return fail(error, FileReadError::NotRegular, notRegularFileText());
    if (info.size() > maxBytes)
        return fail(error, FileReadError::TooLarge, tooLargeText);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, FileReadError::System, file.errorString());
    QByteArray bytes;
    char buffer[kChunk];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return fail(error, FileReadError::System, file.errorString());
        if (n == 0)
            break;
        // The same running cap check as on Unix.
        if (bytes.size() + n > maxBytes)
            return fail(error, FileReadError::TooLarge, tooLargeText);
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    return bytes;
#endif
}

} // namespace zem
