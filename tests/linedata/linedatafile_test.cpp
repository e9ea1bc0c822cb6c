/*
 * Tests the line data file reader and writer together. They cover the exact bytes written, which
 * variants the reader accepts and which it refuses, and round trips through disk for every data
 * type. They also check that a refused write leaves the earlier file untouched and that a killed
 * save leaves a whole file. The helpers build one reference line whose written form is exactly
 * kExample, and expectSameFile compares a read line with the expected one field by field.
 * writeLineDataFile returns an empty optional on success and the error text otherwise;
 * parseLineDataFile and readLineDataFile return a status, an error text and the line read.
 */
#include "linedata/linedatafile.h"
#include "linedata/readerlimits.h"

#include "support/killedsaves.h"
#include "support/qtprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace zem;

namespace {

// Builds one sheet entry, converting each UTF-8 cell to a QString in the given order.
QStringList row(std::initializer_list<const char*> cells)
{
    QStringList out;
    for (const char* c : cells)
        out << QString::fromUtf8(c);
    return out;
}

// The four fields set here are the ones that differ from the defaults; together they give
// kExample's second line, 0,0,"mg","",1 followed by the defaults.
LineOptions exampleOptions()
{
    LineOptions o;
    o.InputDataType = 0;
    o.UnitsMode = 0;
    o.Unit1 = QStringLiteral("mg");
    o.FactorChoice = 1;
    return o; // the rest are the defaults: "Dose", "LD", "", 0, "0.05", 1, 0
}

// The row count is the entry count plus 2: here 3 entries give 5. The same rule gives 2 for an
// empty sheet and 32767 for 32765 entries, and a count of 6 for these entries is refused on write.
// 7 columns is data type 0's layout.
StoredSheet exampleSheet()
{
    StoredSheet s;
    s.rows = 5;
    s.cols = 7;
    // Each entry's last cell ends with the entry's own marker letter, C or T.
    s.entries = {row({"C", "0", "1", "19", "20", "5.000", "0.00000000000C"}),
                 row({"T", "1", "3", "17", "20", "15.000", "1.00000000000T"}),
                 row({"T", "10", "12", "8", "20", "60.000", "1.02329299228T"})};
    return s;
}

// Three texts filled and the last one left empty, matching the four trailing fields of kExample.
InfoSheet exampleInfo()
{
    return InfoSheet{QStringLiteral("Line A"), QStringLiteral("Insects"), QStringLiteral("01 / 02 / 2003"), QString()};
}

// Layout: a header line starting with the version 2 and five empty texts, then the options line,
// then "rows,cols", then every cell of every entry followed by the four information texts on one
// comma-separated line. Texts are quoted and each line ends in CRLF.
const QByteArray kExample = "2,\"\",\"\",\"\",\"\",\"\"\r\n"
                            "0,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n"
                            "5,7\r\n"
                            "\"C\",\"0\",\"1\",\"19\",\"20\",\"5.000\",\"0.00000000000C\","
                            "\"T\",\"1\",\"3\",\"17\",\"20\",\"15.000\",\"1.00000000000T\","
                            "\"T\",\"10\",\"12\",\"8\",\"20\",\"60.000\",\"1.02329299228T\","
                            "\"Line A\",\"Insects\",\"01 / 02 / 2003\",\"\"\r\n";

// The leading number of LineDataFile, which is 2 in the braces used below, is not compared.
void expectSameFile(const LineDataFile& a, const LineDataFile& b)
{
    EXPECT_EQ(a.options, b.options);
    EXPECT_EQ(a.sheet.rows, b.sheet.rows);
    EXPECT_EQ(a.sheet.cols, b.sheet.cols);
    EXPECT_EQ(a.sheet.entries, b.sheet.entries);
    EXPECT_EQ(a.info.TreatmentName, b.info.TreatmentName);
    EXPECT_EQ(a.info.TreatedTarget, b.info.TreatedTarget);
    EXPECT_EQ(a.info.ExperimentDate, b.info.ExperimentDate);
    EXPECT_EQ(a.info.MoreInformation, b.info.MoreInformation);
}

} // namespace

TEST(LineDataFile, WritesTheExampleByteForByte)
{
    EXPECT_EQ(lineDataFileBytes(exampleOptions(), exampleSheet(), exampleInfo()), kExample);

    // A sheet without entries: its counts, then only the four texts.
    StoredSheet empty;
    empty.rows = 2;
    empty.cols = 7;
    // With no entries the counts line is followed directly by the four information texts, all
    // empty here.
    const QByteArray bytes = lineDataFileBytes(exampleOptions(), empty, InfoSheet{});
    EXPECT_TRUE(bytes.endsWith("\r\n2,7\r\n\"\",\"\",\"\",\"\"\r\n")) << bytes.toStdString();
}

TEST(LineDataFile, ReadsTheExampleAndItsVariants)
{
    LineDataReadResult r = parseLineDataFile(kExample);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    expectSameFile(r.file, LineDataFile{2, exampleOptions(), exampleSheet(), exampleInfo()});

    // LF line ends, unquoted numbers where texts are stored, no line end at
    // the end, and whatever follows the information sheet: all read alike.
    QByteArray variant = kExample;
    // The first replacement gives LF line ends, the second leaves 19 unquoted, and the third drops
    // the final line end while appending one extra field after the information sheet.
    variant.replace("\r\n", "\n");
    variant.replace("\"19\"", "19");
    variant.replace("\"Insects\",\"01 / 02 / 2003\",\"\"\n", "\"Insects\",\"01 / 02 / 2003\",\"\",\"extra\"");
    r = parseLineDataFile(variant);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    expectSameFile(r.file, LineDataFile{2, exampleOptions(), exampleSheet(), exampleInfo()});

    // Versions other than 1 are read with this layout; 1 is handed on.
    for (const char* version : {"0", "3"}) {
        QByteArray other = kExample;
        // Byte 0 is the version in the header line: 0 and 3 parse as this layout, while 1 gives
        // the OlderVersion status instead of a read line.
        other.replace(0, 1, version);
        EXPECT_TRUE(parseLineDataFile(other).ok()) << version;
    }
    QByteArray older = kExample;
    older.replace(0, 1, "1");
    EXPECT_EQ(parseLineDataFile(older).status, LineDataReadResult::OlderVersion);

    // Windows-1252 bytes from an older program.
    QByteArray latin = kExample;
    // Bytes E0 and 80 are not valid UTF-8 here; the expected text shows them read as Windows-1252,
    // giving à and the euro sign.
    latin.replace("Insects", "Mosquitoes \xE0 \x80");
    r = parseLineDataFile(latin);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.file.info.TreatedTarget, QStringLiteral("Mosquitoes \u00E0 \u20AC"));
}

TEST(LineDataFile, RoundTripsEveryDataTypeAndControlMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One case for each of data types 0, 1 and 2, with and without a control for each dose. The
    // column counts are 7, 6 and 4, and the rows are always entries plus 2.
    const struct {
        int dataType;
        bool perDose;
        StoredSheet sheet;
    } cases[] = {
        {0, false, exampleSheet()},
        {0, true, StoredSheet{4, 7, {row({"C", "2", "1", "9", "10", "10.000", "1.00695555006C"}),
                                     row({"T", "2", "5", "5", "10", "50.000", "1.00695555006T"})}}},
        {1, false, StoredSheet{4, 6, {row({"C", "0", "10", "1", "10.000", "0.00000000000C"}),
                                     row({"T", "2.5E-06", "20", "18", "90.000", "0.87882712567T"})}}},
        {1, true, StoredSheet{3, 6, {row({"T", "1000", "40", "2", "5.000", "1.07151930524T"})}}},
        {2, false, StoredSheet{3, 4, {row({"T", "3", "99.990", "1.01104669194T"})}}},
        {2, true, StoredSheet{2, 4, {}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        LineDataFile f;
        f.options.InputDataType = c.dataType;
        f.options.UnitsMode = c.perDose ? 1 : 0;
        f.options.ControlEachTreatment = c.perDose ? 1 : 0;
        f.options.FactorType = c.perDose ? QStringLiteral("Temp.") : QStringLiteral("Dose");
        f.options.CustomUnit = QStringLiteral("\u00B0C");
        f.options.FactorChoice = 3;
        f.options.Alpha = QStringLiteral("0.01");
        // Data type 2 is written with replicate weighting 0 and the other types with 1.
        f.options.ReplicatesWeighting = c.dataType == 2 ? 0 : 1;
        f.options.AlwaysUseLastState = 1;
        f.sheet = c.sheet;
        // Texts holding quotes, commas, line breaks and non-ASCII characters, so that the quoting
        // is exercised on both write and read.
        f.info = InfoSheet{QStringLiteral("Deltamethrin \"EC 2.5\""), QStringLiteral("Culex, field strain"),
                           QStringLiteral("07 / 11 / 2024"),
                           QStringLiteral("Line one\nLine two, with a comma\n\"quoted\" and \u00E9")};
        const QString path = dir.filePath(QStringLiteral("line%1.zem").arg(n++));
        // An empty optional means the write succeeded.
        ASSERT_FALSE(writeLineDataFile(path, f.options, f.sheet, f.info));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // On disk, an LF inside a text becomes CRLF, inner quotes are doubled and é is stored as
        // the UTF-8 bytes C3 A9. The reader still gives back the original LF text, which
        // expectSameFile checks.
        EXPECT_TRUE(bytes.contains("\"Line one\r\nLine two, with a comma\r\n\"\"quoted\"\" and \xC3\xA9\""));
        const LineDataReadResult r = readLineDataFile(path);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        expectSameFile(r.file, f);
    }
}

TEST(LineDataFile, RefusesMalformedFiles)
{
    // Joined with a counts line and entries, these three pieces make a readable file; each case
    // below breaks exactly one part.
    const QByteArray head = "2,\"\",\"\",\"\",\"\",\"\"\r\n";
    const QByteArray options = "0,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n";
    const QByteArray info = "\"\",\"\",\"\",\"\"\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"ends in the options", head + "0,0,\"mg\""},
        {"data type beyond the list", head + "3,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n2,7\r\n" + info},
        {"tab other than 0 and 1", head + "0,2,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n2,7\r\n" + info},
        {"alpha not in the list", head + "0,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.5\",1,0\r\n2,7\r\n" + info},
        {"check box value 3", head + "0,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",3,0\r\n2,7\r\n" + info},
        {"columns that do not match the data type", head + options + "2,6\r\n" + info},
        {"fewer than 2 rows", head + options + "1,7\r\n" + info},
        {"negative rows", head + options + "-5,7\r\n" + info},
        {"rows beyond 16 bits", head + options + "40000,7\r\n" + info},
        {"no number for the rows", head + options + "\"many\",7\r\n" + info},
        {"more rows announced than held", head + options + "4,7\r\n\"C\",\"0\",\"1\",\"19\",\"20\",\"5.000\",\"0.00000000000C\"," + info},
        {"a huge sheet announced in a short file", head + options + "32767,7\r\n" + info},
        {"information sheet missing", head + options + "2,7\r\n\"a\",\"b\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineDataReadResult r = parseLineDataFile(c.bytes);
        // Every refusal gives the Failed status, a reason, and a line without entries.
        EXPECT_EQ(r.status, LineDataReadResult::Failed);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.file.sheet.entries.isEmpty());
    }

    QTemporaryDir dir;
    EXPECT_EQ(readLineDataFile(dir.filePath(QStringLiteral("missing.zem"))).status, LineDataReadResult::Failed);
    // A folder that does not exist makes the write return an error text.
    EXPECT_TRUE(writeLineDataFile(dir.filePath(QStringLiteral("no folder/x.zem")), exampleOptions(), exampleSheet(),
                                  exampleInfo())
                    .has_value());
}

TEST(LineDataFile, OlderVersionNotice)
{
    EXPECT_EQ(OlderVersionNotice(QStringLiteral("old.zem")),
              QStringLiteral("\"old.zem\" file belongs to older version.\n"
                             "When you save this file, it'll be saved according to current version format.\n"
                             "So it'll not be accessible by the older version."));
}

namespace {

// The columns of each input data type's sheet.
constexpr int kColumns[] = {7, 6, 4};

// `count` entries of a sheet of `cols` columns, each cell its own text.
QVector<QStringList> entries(int count, int cols)
{
    // Entry r is marked C when r is a multiple of 5 and T otherwise. Cell c holds r*10+c, and the
    // last cell also gets the marker appended. With 4 columns, r=0 gives "C","1","2","3C" and r=1
    // gives "T","11","12","13T".
    QVector<QStringList> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList cells{r % 5 == 0 ? QStringLiteral("C") : QStringLiteral("T")};
        for (int c = 1; c < cols; ++c)
            cells << QString::number(r * 10 + c) + (c == cols - 1 ? cells.first() : QString());
        rows.append(cells);
    }
    return rows;
}

} // namespace

// What the writer stores, the reader gives back: every data type, a sheet
// empty, cleared (no layout yet), with entries and at the row limit, with
// options and texts of every kind. A sheet without entries comes back laid
// out for its data type.
TEST(LineDataFile, WhatItWritesReadsBackAsTheSameLine)
{
    // Covers 3 data types times 5 sheets times 3 information sheets, which is 45 writes each read
    // back.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Sheet {
        const char* name;
        int rows;
        int cols; // -1: the data type's
        int entries;
    };
    // cols -1 stands for the data type's own column count from kColumns. The row-limit sheet has
    // 32767 rows, which is 32765 entries plus 2.
    const Sheet sheets[] = {
        {"empty", 2, -1, 0},
        {"cleared", 2, 3, 0},
        {"a cleared sheet of no columns", 2, 0, 0},
        {"entries", 9, -1, 7},
        {"at the row limit", 32767, -1, 32765},
    };
    // Infos: all empty; quotes, commas, a blank line and a character outside the BMP; and a
    // 300-character name with a 100000-character Cyrillic text of two UTF-8 bytes each.
    const InfoSheet infos[] = {
        InfoSheet{},
        InfoSheet{QStringLiteral(" Deltamethrin \"2.5\" EC, lot 7 "), QStringLiteral("Culex \u00E9t\u00E9 \u20AC \U0001F99F"),
                  QStringLiteral("01 / 02 / 2003"),
                  QStringLiteral("Line one\nLine two, \"quoted\"\n\n,\",\"\nlast")},
        InfoSheet{QString(300, QLatin1Char('n')), QStringLiteral("\"\""), QStringLiteral(","),
                  QString(100000, QChar(0x0416))},
    };
    // Every field differs from exampleOptions, including the check box value 2 and the alpha 0.10.
    LineOptions custom;
    custom.UnitsMode = 1;
    custom.FactorChoice = 0;
    custom.FactorType = QStringLiteral("Temp.");
    custom.Abbreviation = QStringLiteral("RT \"x\"");
    custom.CustomUnit = QStringLiteral("\u00B0C, day");
    custom.ControlEachTreatment = 2;
    custom.Alpha = QStringLiteral("0.10");
    custom.ReplicatesWeighting = 2;
    custom.AlwaysUseLastState = 1;

    int n = 0;
    for (int type = 0; type <= 2; ++type)
        for (const Sheet& sheet : sheets)
            for (const InfoSheet& info : infos) {
                SCOPED_TRACE(::testing::Message() << "data type " << type << ", " << sheet.name << ", info "
                                                  << (&info - infos));
                // Even writes use exampleOptions and odd writes use custom, so both sets of
                // options meet every sheet and info.
                LineOptions options = (n % 2 == 0) ? exampleOptions() : custom;
                options.InputDataType = type;
                const int cols = sheet.cols < 0 ? kColumns[type] : sheet.cols;
                const StoredSheet stored{sheet.rows, cols, entries(sheet.entries, cols)};
                const QString path = dir.filePath(QStringLiteral("line%1.zem").arg(n++));
                const auto error = writeLineDataFile(path, options, stored, info);
                ASSERT_FALSE(error) << error->toStdString();

                const LineDataReadResult back = readLineDataFile(path);
                ASSERT_TRUE(back.ok()) << back.error.toStdString();
                LineDataFile expected{2, options, stored, info};
                // The expected column count is always the data type's, even for sheets stored with
                // 3 or 0 columns.
                expected.sheet.cols = kColumns[type];
                expectSameFile(back.file, expected);
            }
}

// A line the reader would refuse, or read back as another line, is not
// written: the save fails with the reason and the earlier file stays.
TEST(LineDataFile, WritesNothingItCouldNotReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("line.zem"));
    // A valid file is written first; each refused save must leave exactly these bytes in place.
    ASSERT_FALSE(writeLineDataFile(path, exampleOptions(), exampleSheet(), exampleInfo()));
    const QByteArray earlier = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(earlier.isEmpty());

    auto withOptions = [](std::function<void(LineOptions&)> change) {
        LineOptions o = exampleOptions();
        change(o);
        return o;
    };
    StoredSheet shortRow = exampleSheet();
    // The second entry loses its last cell, so it has 6 cells against 7 columns.
    shortRow.entries[1].removeLast();
    StoredSheet wrongCount = exampleSheet();
    // Six rows announced against three entries; the rule needs 5.
    wrongCount.rows = 6;
    // A More information text of more bytes than the reader takes (three
    // bytes a character in UTF-8).
    InfoSheet huge;
    // Each euro sign is three UTF-8 bytes, so M/3+1 of them take at least M+1 bytes, with M being
    // MaxLineFileBytes. For M = 30, that is 11 signs or 33 bytes.
    huge.MoreInformation = QString(MaxLineFileBytes / 3 + 1, QChar(0x20AC));

    const struct {
        const char* name;
        LineOptions options;
        StoredSheet sheet;
        InfoSheet info;
    } cases[] = {
        {"entries of another data type's columns", withOptions([](LineOptions& o) { o.InputDataType = 1; }),
         exampleSheet(), exampleInfo()},
        {"more entries than a file can count", exampleOptions(), StoredSheet{32768, 7, entries(32766, 7)},
         exampleInfo()},
        {"a row with a cell missing", exampleOptions(), shortRow, exampleInfo()},
        {"a row count that is not the entries'", exampleOptions(), wrongCount, exampleInfo()},
        {"a data type beyond the list", withOptions([](LineOptions& o) { o.InputDataType = 3; }),
         StoredSheet{2, 3, {}}, exampleInfo()},
        {"a tab other than 0 and 1", withOptions([](LineOptions& o) { o.UnitsMode = 2; }), exampleSheet(),
         exampleInfo()},
        {"a check box value 3", withOptions([](LineOptions& o) { o.ReplicatesWeighting = 3; }), exampleSheet(),
         exampleInfo()},
        {"an alpha not in the list", withOptions([](LineOptions& o) { o.Alpha = QStringLiteral("0.5"); }),
         exampleSheet(), exampleInfo()},
        {"a factor beyond 16 bits", withOptions([](LineOptions& o) { o.FactorChoice = 40000; }), exampleSheet(),
         exampleInfo()},
        {"a file larger than the reader takes", exampleOptions(), exampleSheet(), huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must return a non-empty reason, and the file on disk must still hold the
        // earlier bytes.
        const auto error = writeLineDataFile(path, c.options, c.sheet, c.info);
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), earlier);
    }
}

// A save of a line killed at a random moment (kill -9, a crash of the
// program) leaves the earlier file or the new one, whole, and no copy
// beside it but from a kill within the rename itself (killSavesAtRandom).
// Real saves in a child process, killed at random moments, in a folder of
// the system's temporary folder (on a disk where it is one).
TEST(LineDataFile, AKilledSaveLeavesTheFileWholeAndNoCopyOutsideTheRename)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The test is skipped when holdsUnnamedFiles reports false for the temporary folder.
    if (!zem::test::holdsUnnamedFiles(dir.path()))
        GTEST_SKIP() << "the file system cannot hold a file without a name";
    const QString path = dir.filePath(QStringLiteral("Line A.zem"));
    const StoredSheet three = exampleSheet();
    // Removing the last entry together with one row keeps the rows-equal-entries-plus-2 rule, so
    // both versions stay valid.
    StoredSheet two = three;
    two.entries.removeLast();
    two.rows -= 1;
    // The two byte strings a killed save may leave behind; any other content counts as not whole.
    const QList<QByteArray> contents{lineDataFileBytes(exampleOptions(), two, exampleInfo()),
                                     lineDataFileBytes(exampleOptions(), three, exampleInfo())};
    const zem::test::KilledSaves killed = zem::test::killSavesAtRandom(path, contents, [&](int round) {
        // Odd rounds save three entries and even rounds save two, so every save changes the file.
        return writeLineDataFile(path, exampleOptions(), round % 2 ? three : two, exampleInfo());
    });
    // At least one save must actually have been killed, or the checks below prove nothing.
    EXPECT_GT(killed.kills, 0);
    EXPECT_EQ(killed.leftBehindOutsideTheRename(), QStringList());
    EXPECT_EQ(killed.notWhole, QStringList());
    EXPECT_EQ(killed.failures, QStringList());
}
