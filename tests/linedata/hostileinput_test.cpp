// Files made to freeze the program or exhaust its memory, given to every
// reader of outside input: each is refused with the reader's own error, and
// what the limits allow is still read.

#include "linedata/defaultsfile.h"
#include "linedata/linedatafile.h"
#include "linedata/readerlimits.h"
#include "linedata/textimport.h"
#include "linedata/version1file.h"
#include "platform/regularfile.h"
#include "platform/workbook.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zem;

namespace {

// What each reader says about a path: its error text, or empty when it read
// the file.
struct Reader {
    const char* name;
    std::function<QString(const QString&)> error;
    QString tooLargeText;
};

std::vector<Reader> readers()
{
    return {
        {"data file", [](const QString& p) { return readLineDataFile(p).error; },
         QStringLiteral("The file is too large to be a Zem Line data file.")},
        {"version-1 file", [](const QString& p) { return readVersion1File(p).error; },
         QStringLiteral("The file is too large to be a Zem Line data file.")},
        {"defaults file",
         [](const QString& p) {
             const DefaultsRead r = readDefaultsFile(p);
             return r.status == DefaultsRead::Failed ? r.error : QString();
         },
         QStringLiteral("The file is too large to be a defaults file.")},
        {"text import", [](const QString& p) { return readTextImportFile(p, false, true).openError.value_or(QString()); },
         QStringLiteral("The file is too large to be imported.")},
        {"workbook",
         [](const QString& p) {
             Workbook book;
             const auto e = book.open(p);
             return e ? e->text : QString();
         },
         QStringLiteral("The workbook is too large to be read")},
    };
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(HostileInput, NoReaderTakesWhatIsNoRegularFileOrTooLarge)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        std::function<QString()> make;
        bool tooLarge; // otherwise refused as no regular file
    } cases[] = {
        {"a sparse file of 2 GB",
         [&] {
             const QString p = dir.filePath(QStringLiteral("sparse"));
             QFile f(p);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             EXPECT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
             return p;
         },
         true},
        {"one byte more than the data readers take",
         [&] { return writeFile(dir.filePath(QStringLiteral("big")), QByteArray(MaxLineFileBytes + 1, ',')); }, true},
        {"a link to /dev/zero",
         [&] {
             const QString p = dir.filePath(QStringLiteral("zero"));
             EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p));
             return p;
         },
         false},
        {"a named pipe nobody writes to",
         [&] {
             const QString p = dir.filePath(QStringLiteral("pipe"));
             EXPECT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
             return p;
         },
         false},
        {"a folder",
         [&] {
             const QString p = dir.filePath(QStringLiteral("folder.zem"));
             EXPECT_TRUE(QDir().mkdir(p));
             return p;
         },
         false},
    };
    for (const auto& c : cases) {
        const QString path = c.make();
        for (const Reader& r : readers()) {
            const QString expected = c.tooLarge ? r.tooLargeText : notRegularFileText();
            EXPECT_EQ(r.error(path), expected) << c.what << ", " << r.name;
        }
    }

    // The defaults file is one line: a few KB more is refused, while a file
    // at its limit is read.
    const QByteArray line = defaultsFileContent(LineOptions{});
    const QString defaults = dir.filePath(QStringLiteral("zeDef"));
    writeFile(defaults, line + QByteArray(MaxDefaultsFileBytes - line.size(), ' '));
    EXPECT_EQ(readDefaultsFile(defaults).status, DefaultsRead::Loaded);
    writeFile(defaults, line + QByteArray(MaxDefaultsFileBytes - line.size() + 1, ' '));
    EXPECT_EQ(readDefaultsFile(defaults).error, QStringLiteral("The file is too large to be a defaults file."));
}

// A version-1 block keeps only its filled cells: a block that announces
// millions of empty cells reads, its replicates found in one pass; one that
// fills more cells than any line can use is refused.
TEST(HostileInput, Version1BlocksCostWhatTheyHold)
{
    const auto file = [](int lastRow, int lastCol, const QByteArray& cells) -> QByteArray {
        return QByteArray("1,0,0,0,0,0\r\n0,\"mg\",0,\"\",1,0.05,\"x\",") + QByteArray::number(lastRow) + ','
            + QByteArray::number(lastCol) + ",\"\",\"Dose\",\"LD\",\"\",0,\"0.05\",\"\",\"\",1,0,0,\"\",\"\"\r\n" + cells
            + "0,0,\"\",\"a\",\"b\",\"c\",\"d\"\r\n";
    };

    // 2,048 x 8,192 cells, all empty but one pair in the far corner.
    const int lastRow = 2047;
    const int lastCol = 8191;
    QByteArray cells((qsizetype(lastRow) + 1) * (lastCol + 1), ',');
    const auto cellAt = [&](int row, int col) { return qsizetype(row) * (lastCol + 1) + col; };
    cells.replace(cellAt(0, 8190), 1, "4,");
    cells.replace(cellAt(5, 8190) + 1, 2, "20,7,");
    const auto read = parseVersion1File(file(lastRow, lastCol, cells));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.file->treated.rows(), 2048);
    EXPECT_EQ(read.file->treated.cols(), 8192);
    EXPECT_EQ(read.file->treated.filledCells(), 3);
    const auto entries = version1Entries(read.file->treated, Version1TreatedFirstRow, true);
    ASSERT_EQ(entries.entries.size(), 1u);
    EXPECT_EQ(entries.entries[0].dose, QStringLiteral("4"));
    EXPECT_EQ(entries.entries[0].value1, QStringLiteral("20"));
    EXPECT_EQ(entries.entries[0].value2, QStringLiteral("7"));
    EXPECT_EQ(entries.entries[0].row, 5);

    // One filled cell more than a block may hold.
    const int side = 1025; // 1,050,625 cells
    const auto full = parseVersion1File(file(side - 1, side - 1, QByteArray("1,").repeated(side * side)));
    EXPECT_FALSE(full.ok());
    EXPECT_EQ(full.error, QStringLiteral("A block of the file holds more cells than a line can use."));
}

TEST(HostileInput, TextImportStopsAtTheMostALineHolds)
{
    for (const int records : {MaxLineEntries, MaxLineEntries + 1, 3 * MaxLineEntries}) {
        const QByteArray bytes = QByteArray("1,20,3\n").repeated(records);
        const TextImportResult r = parseTextImport(bytes, false, true);
        ASSERT_EQ(r.records.size(), static_cast<size_t>(MaxLineEntries)) << records;
        EXPECT_EQ(r.records.back().value2, QStringLiteral("3"));
        if (records == MaxLineEntries) {
            EXPECT_FALSE(r.stopped());
        } else {
            EXPECT_EQ(r.stop, TextImportResult::Stop::EntryLimit);
            EXPECT_EQ(r.stoppedAtRecord, MaxLineEntries + 1);
        }
    }
    // The limit is what a data file can store: its row count, with the
    // header and input row, is a 16-bit number.
    EXPECT_EQ(MaxLineEntries + 2, 32767);
}
