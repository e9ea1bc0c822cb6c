#include "platform/savefile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

FolderSync& folderSync()
{
    static FolderSync sync = &::fsync;
    return sync;
}

// Retries a call the system interrupted; 0 or the errno of the failure.
template <typename Call>
int retried(Call call)
{
    for (;;) {
        if (call() == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

// A file system that cannot sync a file or a folder says so with these; the
// data is then as safe as that file system makes it, and the save goes on.
bool syncUnsupported(int code) { return code == EINVAL || code == EROFS; }

// The temporary file's name: short, of a fixed length whatever the target's
// name, hidden from the file lists, and not a name of any of the program's
// file types.
QByteArray temporaryName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".zem");
    for (int i = 0; i < 8; ++i)
        name.append(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

// Names tried before a folder counts as unable to take a temporary file.
constexpr int kNameAttempts = 100;

// Whether a file made without a name can be given one later (through its
// entry in /proc); where it cannot, the temporary file is named from the
// start.
bool unnamedFilesCanBeLinked()
{
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

QByteArray descriptorPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

} // namespace

FolderSync replaceFolderSync(FolderSync sync)
{
    const FolderSync previous = folderSync();
    folderSync() = sync ? sync : &::fsync;
    return previous;
}

SaveFile::SaveFile(const QString& name)
    : m_target(name)
{
}

SaveFile::~SaveFile()
{
    if (m_fd >= 0 || m_folder >= 0)
        cancelWriting();
}

bool SaveFile::open(OpenMode mode)
{
    m_openError.clear();
    if (isOpen() || m_fd >= 0) {
        m_openError = QStringLiteral("The file is already open");
        return false;
    }
    if (!(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        m_openError = QStringLiteral("The file can only be written whole");
        return false;
    }
    m_failure.reset();

    // A symbolic link stays: the file it names is the one replaced.
    QFileInfo target(m_target);
    for (int links = 0; target.isSymLink(); ++links) {
        if (links == 40) {
            m_openError = systemReason(ELOOP);
            return false;
        }
        target.setFile(target.symLinkTarget());
    }
    m_target = target.filePath();
    m_name = QFile::encodeName(target.fileName());
    if (m_name.isEmpty()) {
        m_openError = systemReason(EISDIR);
        return false;
    }

    // The earlier file: a folder is never replaced, a file the user may not
    // write is not replaced either, and the new file keeps its permissions.
    struct stat earlier {};
    bool exists = false;
    if (::stat(QFile::encodeName(m_target).constData(), &earlier) == 0) {
        if (S_ISDIR(earlier.st_mode)) {
            m_openError = systemReason(EISDIR);
            return false;
        }
        if (::access(QFile::encodeName(m_target).constData(), W_OK) != 0) {
            m_openError = systemReason(errno);
            return false;
        }
        exists = true;
    } else if (errno != ENOENT) {
        m_openError = systemReason(errno);
        return false;
    }

    m_folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        m_openError = systemReason(errno);
        return false;
    }
    // Unreadable to others until it has the earlier file's permissions.
    const mode_t creation = exists ? 0600 : 0666;
    if (unnamedFilesCanBeLinked())
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, creation);
    for (int attempt = 0; m_fd < 0 && attempt < kNameAttempts; ++attempt) {
        const QByteArray name = temporaryName();
        m_fd = ::openat(m_folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creation);
        if (m_fd >= 0) {
            m_tempName = name;
        } else if (errno != EEXIST) {
            m_openError = systemReason(errno);
            release();
            return false;
        }
    }
    if (m_fd < 0) {
        m_openError = systemReason(EEXIST);
        release();
        return false;
    }
    if (exists)
        ::fchmod(m_fd, earlier.st_mode & 07777);
    if (!QFile::open(m_fd, mode, DontCloseHandle)) {
        m_openError = reasonOf(*this, 0);
        release();
        return false;
    }
    return true;
}

void SaveFile::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_tempName.isEmpty() && m_folder >= 0)
        ::unlinkat(m_folder, m_tempName.constData(), 0);
    if (m_folder >= 0)
        ::close(m_folder);
    m_fd = -1;
    m_folder = -1;
    m_tempName.clear();
}

void SaveFile::cancelWriting()
{
    if (isOpen())
        QFile::close();
    release();
}

qint64 SaveFile::writeData(const char* data, qint64 len)
{
    if (m_failure)
        return -1;
    qint64 written = 0;
    while (written < len) {
        errno = 0;
        const qint64 n = QFile::writeData(data + written, len - written);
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

std::optional<QString> SaveFile::commit()
{
    const auto cancel = [this](const QString& reason) -> std::optional<QString> {
        cancelWriting();
        return reason;
    };
    if (!isOpen() || m_fd < 0)
        return cancel(QStringLiteral("The file could not be written"));
    // A write that failed earlier (the device keeps its error).
    if (m_failure)
        return cancel(*m_failure);
    if (error() != QFileDevice::NoError)
        return cancel(reasonOf(*this, 0));
    // The last buffered piece.
    errno = 0;
    if (!flush())
        return cancel(reasonOf(*this, errno));
    // On the disk before the name changes over: an error the file system
    // reports only when the data is written out shows here.
    if (const int code = retried([this] { return ::fsync(m_fd); }); code != 0 && !syncUnsupported(code))
        return cancel(systemReason(code));

    // The folder, while the earlier file is still whole: a folder the file
    // system cannot write out fails the save here.
    const FolderSync sync = folderSync();
    const int folder = m_folder;
    if (const int code = retried([&] { return sync(folder); }); code != 0 && !syncUnsupported(code))
        return cancel(systemReason(code));

    // A file made without a name gets its temporary name now, and the
    // rename follows at once: a kill between the two would leave the
    // complete file beside the target under that name, so nothing that
    // waits on the disk comes between them.
    for (int attempt = 0; m_tempName.isEmpty(); ++attempt) {
        if (attempt == kNameAttempts)
            return cancel(systemReason(EEXIST));
        const QByteArray name = temporaryName();
        if (::linkat(AT_FDCWD, descriptorPath(m_fd).constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            m_tempName = name;
        else if (errno != EEXIST)
            return cancel(systemReason(errno));
    }
    if (::renameat(m_folder, m_tempName.constData(), m_folder, m_name.constData()) != 0)
        return cancel(systemReason(errno));
    m_tempName.clear(); // it is the target now

    // The new name, so that a crash of the machine does not undo it. The
    // earlier file is gone from the folder whatever this gives: the save
    // has taken place.
    retried([&] { return sync(folder); });

    QFile::close();
    release();
    return std::nullopt;
}

std::optional<QString> openSaveFile(SaveFile& file)
{
    if (file.open(QIODevice::WriteOnly))
        return std::nullopt;
    return file.openError();
}

std::optional<QString> commitSaveFile(SaveFile& file) { return file.commit(); }

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    SaveFile file(path);
    if (auto error = openSaveFile(file))
        return error;
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.failure().value_or(reasonOf(file, errno));
        file.cancelWriting();
        return reason;
    }
    return commitSaveFile(file);
}

} // namespace zem
