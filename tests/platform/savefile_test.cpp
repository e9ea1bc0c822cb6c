// The atomic write of every file the program saves, on real file systems:
// a full disk and a read-only one keep the earlier file and give the
// system's reason.

#include "platform/savefile.h"

#include "support/qtprint.h"
#include "support/smallfilesystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zem;
using zem::test::SmallFileSystem;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(not readable)");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(AtomicWrite, ReplacesTheFileOrLeavesTheEarlierOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zem"));
    ASSERT_FALSE(writeFileAtomically(path, "first"));
    ASSERT_FALSE(writeFileAtomically(path, "second"));
    EXPECT_EQ(readAll(path), QByteArray("second"));
    const auto error = writeFileAtomically(dir.filePath(QStringLiteral("no such folder/b.zem")), "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, QStringLiteral("No such file or directory"));
}

// A full disk: whether the new bytes stay in the write buffer until the end
// (a small file, the case a plain commit() let through as a success) or
// fail on their way (a large one), the earlier file keeps every byte, no
// temporary file stays behind and the reason is the system's.
TEST(AtomicWrite, AFullDiskKeepsTheEarlierFile)
{
    const struct {
        const char* what;
        qint64 freeBytes;
        qsizetype newBytes;
    } cases[] = {
        {"nothing free, a small file", 0, 300},
        {"nothing free, a file larger than the write buffer", 0, 40 * 1024},
        {"16 KB free, 40 KB to write", 16 * 1024, 40 * 1024},
        {"48 KB free, 16 KB more than fits", 48 * 1024, 64 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFileSystem fs;
        if (!fs.mount(1024 * 1024))
            GTEST_SKIP() << fs.error().toStdString();
        const QString path = fs.filePath(QStringLiteral("line.zem"));
        const QByteArray earlier(5000, 'e');
        writeBytes(path, earlier);
        fs.fill(c.freeBytes);
        const auto error = writeFileAtomically(path, QByteArray(c.newBytes, 'n'));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, QStringLiteral("No space left on device"));
        EXPECT_EQ(readAll(path), earlier);
        EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("line.zem")});
    }
}

// Many small writes, as a PDF is written, the last of them on a full disk.
TEST(AtomicWrite, ACommitChecksTheLastBufferedPiece)
{
    SmallFileSystem fs;
    if (!fs.mount(1024 * 1024))
        GTEST_SKIP() << fs.error().toStdString();
    const QString path = fs.filePath(QStringLiteral("print.pdf"));
    writeBytes(path, "earlier");
    fs.fill(8 * 1024);
    {
        SaveFile file(path);
        ASSERT_FALSE(openSaveFile(file));
        for (int i = 0; i < 100; ++i)
            file.write(QByteArray(100, 'p')); // 10,000 bytes in pieces
        const auto error = commitSaveFile(file);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, QStringLiteral("No space left on device"));
        EXPECT_EQ(readAll(path), QByteArray("earlier"));
    }
    EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("print.pdf")});

    // The same pieces with room for them are written whole.
    ::unlink(QFile::encodeName(fs.filePath(QStringLiteral(".filler-0"))).constData());
    ::unlink(QFile::encodeName(fs.filePath(QStringLiteral(".filler-1"))).constData());
    SaveFile again(path);
    ASSERT_FALSE(openSaveFile(again));
    for (int i = 0; i < 100; ++i)
        again.write(QByteArray(100, 'p'));
    EXPECT_FALSE(commitSaveFile(again));
    EXPECT_EQ(readAll(path), QByteArray(10000, 'p'));
}

// A piece larger than the write buffer goes to the disk at once; a disk
// with room for part of it takes that part and reports no error. The write
// fails all the same, as do the writes after it (a writer that does not look
// at the count, as the PDF writer, goes on), and the commit keeps the
// earlier file.
TEST(AtomicWrite, APieceTheDiskTakesInPartFailsTheWholeFile)
{
    SmallFileSystem fs;
    if (!fs.mount(1024 * 1024))
        GTEST_SKIP() << fs.error().toStdString();
    const QString path = fs.filePath(QStringLiteral("print.pdf"));
    writeBytes(path, "earlier");
    fs.fill(24 * 1024);
    {
        SaveFile file(path);
        ASSERT_FALSE(openSaveFile(file));
        EXPECT_EQ(file.write(QByteArray(8 * 1024, 'a')), 8 * 1024); // into the buffer
        EXPECT_EQ(file.write(QByteArray(40 * 1024, 'b')), -1);      // 16 KB of it fit
        EXPECT_EQ(file.failure(), QStringLiteral("No space left on device"));
        EXPECT_EQ(file.write(QByteArray(100, 'c')), -1);
        const auto error = commitSaveFile(file);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, QStringLiteral("No space left on device"));
    }
    EXPECT_EQ(readAll(path), QByteArray("earlier"));
    EXPECT_EQ(fs.entries(), QStringList{QStringLiteral("print.pdf")});
}

TEST(AtomicWrite, AReadOnlyDiskKeepsTheEarlierFile)
{
    SmallFileSystem fs;
    if (!fs.mount(1024 * 1024))
        GTEST_SKIP() << fs.error().toStdString();
    const QString path = fs.filePath(QStringLiteral("line.zem"));
    writeBytes(path, "earlier");
    ASSERT_TRUE(fs.makeReadOnly());
    const auto error = writeFileAtomically(path, "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, QStringLiteral("Read-only file system"));
    EXPECT_EQ(readAll(path), QByteArray("earlier"));
}

} // namespace
