#pragma once
// A real small file system for one test: a tmpfs mounted on a fresh folder
// (the tests run as root), unmounted when the object goes. A full disk is a
// tmpfs filled to its last page; a read-only folder is a tmpfs mounted
// read-only (root writes into a folder whatever its permission bits).
//
//   SmallFileSystem fs;
//   if (!fs.mount(1 << 20))
//       GTEST_SKIP() << fs.error();

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zem::test {

class SmallFileSystem {
public:
    SmallFileSystem() = default;
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem() { unmount(); }

    // Mounts a tmpfs of `bytes` (read-only when asked). False, with error(),
    // when the system does not let this process mount.
    bool mount(qint64 bytes, bool readOnly = false)
    {
        if (!m_base.isValid()) {
            m_error = QStringLiteral("no temporary folder for the mount point");
            return false;
        }
        m_path = m_base.path() + QStringLiteral("/fs");
        QDir().mkpath(m_path);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        unsigned long flags = readOnly ? MS_RDONLY : 0;
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", flags, options.constData()) != 0) {
            m_error = QStringLiteral("a tmpfs cannot be mounted here (%1); run the tests as root")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        m_mounted = true;
        return true;
    }

    // Mounts it again read-only, keeping what it holds.
    bool makeReadOnly()
    {
        return m_mounted
            && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    QString error() const { return m_error; }

    // Fills the file system with page-sized files until it is full, then
    // frees `leaveBytes` (rounded up to whole pages) again.
    void fill(qint64 leaveBytes = 0)
    {
        const qint64 page = ::sysconf(_SC_PAGESIZE);
        QByteArray chunk(static_cast<qsizetype>(page), 'f');
        int count = 0;
        for (;; ++count) {
            const QByteArray name = QFile::encodeName(filePath(QStringLiteral(".filler-%1").arg(count)));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                break;
            const ssize_t n = ::write(fd, chunk.constData(), static_cast<size_t>(chunk.size()));
            ::close(fd);
            if (n != chunk.size()) {
                ::unlink(name.constData());
                break;
            }
        }
        for (qint64 freed = 0; freed < leaveBytes && count > 0; freed += page)
            ::unlink(QFile::encodeName(filePath(QStringLiteral(".filler-%1").arg(--count))).constData());
    }

    // Bytes free for files.
    qint64 freeBytes() const
    {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(m_path).constData(), &st) != 0)
            return -1;
        return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
    }

    // The names in the folder other than the fillers (a save must leave no
    // temporary file behind).
    QStringList entries() const
    {
        QStringList names;
        const QStringList all = QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : all)
            if (!name.startsWith(QStringLiteral(".filler-")))
                names << name;
        return names;
    }

private:
    void unmount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        m_mounted = false;
    }

    QTemporaryDir m_base;
    QString m_path;
    QString m_error;
    bool m_mounted = false;
};

} // namespace zem::test
