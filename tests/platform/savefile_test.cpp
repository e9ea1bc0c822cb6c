// The atomic write of every file the program saves, on real file systems:
// a full disk and a read-only one keep the earlier file and give the
// system's reason.

#include "platform/savefile.h"

#include "support/killedsaves.h"
#include "support/qtprint.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace zem;
using namespace Qt::StringLiterals;
using zem::test::KilledSaves;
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

// Names that fill the folder's limit (255 bytes on both file systems):
// whatever the program wrote once, it writes again, and again, with nothing
// left beside it.
TEST(AtomicWrite, ANameThatFillsTheFoldersLimitIsSavedOverAgain)
{
    SmallFileSystem fs;
    const bool mounted = fs.mount(1024 * 1024);
    QTemporaryDir dir;
    const QString cyrillic(125, QChar(0x0436)); // 250 bytes
    for (const QString& folder : {mounted ? fs.path() : QString(), dir.path()}) {
        if (folder.isEmpty())
            continue;
        for (const QString& name : QStringList{QString(251, u'n') + u".zem"_s, cyrillic + u".zem"_s,
                                               QString(255, u'b')}) {
            SCOPED_TRACE(QString(folder + u' ' + QString::number(QFile::encodeName(name).size())).toStdString());
            QTemporaryDir inside(folder + u"/XXXXXX"_s);
            ASSERT_TRUE(inside.isValid());
            const QString path = inside.filePath(name);
            for (const char* bytes : {"first", "second", "third"}) {
                ASSERT_EQ(writeFileAtomically(path, bytes), std::nullopt);
                EXPECT_EQ(readAll(path), QByteArray(bytes));
            }
            EXPECT_EQ(QDir(inside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{name});
        }
    }
}

// What a save replaces: the earlier file keeps its permissions, a link
// keeps pointing at the file it names (which takes the bytes), and a folder
// is never replaced. While the bytes are being written the folder shows
// nothing new, so a save cut short leaves nothing behind.
TEST(AtomicWrite, PermissionsLinksAndFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"line.zem"_s);
    writeBytes(path, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        SaveFile file(path);
        ASSERT_EQ(openSaveFile(file), std::nullopt);
        ASSERT_EQ(file.write("new"), 3);
        ASSERT_TRUE(file.flush());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"line.zem"_s});
        ASSERT_EQ(commitSaveFile(file), std::nullopt);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readAll(path), QByteArray("new"));

    const QString link = dir.filePath(u"link.zem"_s);
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_EQ(writeFileAtomically(link, "through the link"), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(path), QByteArray("through the link"));

    // A file never committed leaves nothing.
    {
        SaveFile file(dir.filePath(u"dropped.zem"_s));
        ASSERT_EQ(openSaveFile(file), std::nullopt);
        file.write("x");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.zem"_s));
    EXPECT_EQ(writeFileAtomically(dir.filePath(u"folder.zem"_s), "x"), u"Is a directory"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"folder.zem"_s, u"line.zem"_s, u"link.zem"_s}));
}

// A save killed at a random moment (kill -9, a crash of the program) leaves
// the earlier file or the new one, whole, and nothing beside it: the new
// file has no name in the folder until it takes the target's, and nothing
// that waits on the disk (a folder sync) comes between its naming and its
// rename, so only a kill within those two calls could leave a copy. Real
// saves of an exported table in a child process, killed at random moments,
// in a folder of the system's temporary folder (on a disk where it is one).
TEST(AtomicWrite, AKilledSaveLeavesTheTargetWholeAndNoCopyOutsideTheRename)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (!zem::test::holdsUnnamedFiles(dir.path()))
        GTEST_SKIP() << "the file system cannot hold a file without a name";
    const QString path = dir.filePath(u"Results.xls"_s);
    QByteArray shorter, longer;
    for (int row = 0; row < 400; ++row) {
        const QByteArray line = "LD" + QByteArray::number(row) + "\t\t" + QByteArray::number(row * 1.25) + "\t"
                              + QByteArray::number(row * 0.75) + "\t" + QByteArray::number(row * 1.5) + "\r\n";
        longer += line;
        if (row < 250)
            shorter += line;
    }
    const KilledSaves killed = zem::test::killSavesAtRandom(path, {shorter, longer}, [&](int round) {
        return writeFileAtomically(path, round % 2 ? longer : shorter);
    });
    EXPECT_GT(killed.kills, 0);
    EXPECT_EQ(killed.leftBehindOutsideTheRename(), QStringList());
    EXPECT_EQ(killed.notWhole, QStringList());
    EXPECT_EQ(killed.failures, QStringList());
}

// The folder is synced around the commit: before the new file is named,
// while the earlier file is whole and a sync that fails fails the save;
// after the rename, so that the new name survives a crash of the machine.
// A failing sync after the rename finds the earlier file already replaced
// by the complete new one: the save stands.
struct FolderSyncSeen {
    QByteArray target;  // what the target held at the sync
    QStringList entries;
};
std::vector<FolderSyncSeen> g_syncs;
QString g_syncTarget;
int g_failingSync = -1; // the number of the sync that fails, counting from 0

int recordingSync(int folder)
{
    const int number = static_cast<int>(g_syncs.size());
    g_syncs.push_back({readAll(g_syncTarget),
                       QDir(QFileInfo(g_syncTarget).path()).entryList(QDir::Files | QDir::Hidden)});
    if (number == g_failingSync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(folder);
}

TEST(AtomicWrite, TheFolderIsSyncedBeforeTheNewFileIsNamedAndAfterTheRename)
{
    QTemporaryDir dir;
    // Where the new file can be without a name until the commit, the first
    // sync finds it still without one.
    const bool unnamed = zem::test::holdsUnnamedFiles(dir.path());
    g_syncTarget = dir.filePath(u"line.zem"_s);
    writeBytes(g_syncTarget, "earlier");
    const FolderSync previous = replaceFolderSync(&recordingSync);
    const struct {
        int failing;
        std::optional<QString> error;
        QByteArray after;
    } cases[] = {
        {-1, std::nullopt, "new"},
        {0, u"Input/output error"_s, "earlier"}, // the earlier file stays
        {1, std::nullopt, "new"},                 // already replaced: saved
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        writeBytes(g_syncTarget, "earlier");
        g_syncs.clear();
        g_failingSync = c.failing;
        EXPECT_EQ(writeFileAtomically(g_syncTarget, "new"), c.error);
        EXPECT_EQ(readAll(g_syncTarget), c.after);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"line.zem"_s});
        ASSERT_EQ(g_syncs.size(), c.failing == 0 ? 1u : 2u);
        // The first sync: the earlier file whole, and the new one not yet
        // named beside it (or, where it had a name from the start, under a
        // short name of its own).
        EXPECT_EQ(g_syncs[0].target, QByteArray("earlier"));
        if (unnamed)
            EXPECT_EQ(g_syncs[0].entries, QStringList{u"line.zem"_s});
        else
            EXPECT_EQ(g_syncs[0].entries.size(), 2);
        if (c.failing != 0) {
            EXPECT_EQ(g_syncs[1].target, QByteArray("new"));
            EXPECT_EQ(g_syncs[1].entries, QStringList{u"line.zem"_s});
        }
    }
    replaceFolderSync(previous);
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
