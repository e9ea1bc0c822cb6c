/*
 * Checks the defaults file. defaultsFileContent writes LineOptions as one CR LF line of twelve
 * comma-separated fields, with numbers bare and texts in quotes. writeDefaultsFile returns an
 * error text on failure and an empty optional on success. readDefaultsFile returns a DefaultsRead
 * whose status is Loaded, Failed or NoFile. The fixture gives each test its own temporary folder,
 * with the file named zeDef inside it.
 */
#include "linedata/defaultsfile.h"

#include "platform/appfolder.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zem;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Only four fields are set. The second field and the last seven keep their LineOptions defaults,
// which the expected line shows as 0 and "Dose","LD","",0,"0.05",1,0.
LineOptions example()
{
    LineOptions o;
    o.InputDataType = 1;
    o.Unit1 = s("mg");
    o.Unit2 = s("L");
    o.FactorChoice = 2;
    return o;
}

class DefaultsFileTest : public ::testing::Test {
protected:
    // Without a valid temporary folder every path would be meaningless, so the test stops at once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(s("zeDef")); }
    void write(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST(DefaultsFileFormat, OneLineOfTwelveFields)
{
    EXPECT_EQ(defaultsFileContent(example()), QByteArray("1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n"));
    // This sets process-wide state. The defaults path is the application folder with "/zeDef"
    // appended.
    setApplicationFolderForTesting(s("/some/folder"));
    EXPECT_EQ(defaultsFilePath(), s("/some/folder/zeDef"));
}

TEST_F(DefaultsFileTest, WritesAndReadsBack)
{
    LineOptions o = example();
    o.UnitsMode = 1;
    // A quote, a comma and a non-ASCII sign in text fields exercise quoting and encoding on the
    // way out and back in.
    o.FactorType = s("Temp. \"x\", y");
    o.CustomUnit = s("\u00B5g / L");
    o.ControlEachTreatment = 1;
    o.Alpha = s("0.01");
    o.ReplicatesWeighting = 0;
    o.AlwaysUseLastState = 1;
    ASSERT_FALSE(writeDefaultsFile(path(), o).has_value());
    // A second save replaces the first.
    ASSERT_FALSE(writeDefaultsFile(path(), o).has_value());
    const DefaultsRead r = readDefaultsFile(path());
    ASSERT_EQ(r.status, DefaultsRead::Loaded) << r.error.toStdString();
    EXPECT_EQ(r.options, o);
}

TEST_F(DefaultsFileTest, ReadsWhatOtherEditorsLeave)
{
    const LineOptions expected = example();
    // Each variant must load as the same options. The reader must accept LF, CR LF or no line end,
    // a UTF-8 byte order mark, blanks and quoted numbers, and a line break between fields. It must
    // ignore anything after the twelfth field.
    const QByteArray variants[] = {
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\n",             // LF
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0",               // no line end
        "\xEF\xBB\xBF" "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n", // byte order mark
        " 1, 0,\"mg\",\"L\",\"2\",\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",     // blanks, quoted number
        "1,0,\"mg\",\"L\",2,\r\n\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",       // fields over two lines
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\nmore,stuff\r\n", // extra lines ignored
    };
    for (const QByteArray& bytes : variants) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes);
        const DefaultsRead r = readDefaultsFile(path());
        ASSERT_EQ(r.status, DefaultsRead::Loaded) << r.error.toStdString();
        EXPECT_EQ(r.options, expected);
    }

    // Not UTF-8: Windows-1252.
    write("1,1,\"\",\"\",1,\"Dose\",\"LD\",\"\xB5g \x80\",0,\"0.05\",1,0\r\n");
    const DefaultsRead r = readDefaultsFile(path());
    ASSERT_EQ(r.status, DefaultsRead::Loaded);
    // Bytes that are not valid UTF-8 are read as Windows-1252, as the expected CustomUnit shows.
    EXPECT_EQ(r.options.CustomUnit, s("\u00B5g \u20AC"));
}

TEST_F(DefaultsFileTest, RefusesBrokenFiles)
{
    // Each must fail with a non-empty error: too few fields, text where a number belongs, a
    // fraction, a value beyond 16 bits, a data type or check value outside its range, or an alpha
    // outside the allowed list. Alpha is matched as text, so "0.050" fails although it equals 0.05
    // as a number.
    const QByteArray broken[] = {
        "",
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1\r\n",    // 11 fields
        "1,0,\"mg\",\"L\",x,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",  // a text for a number
        "1.5,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n", // not whole
        "99999,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n", // beyond 16 bits
        "-1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n",   // no such data type
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",3,\"0.05\",1,0\r\n",    // no such check value
        "1,0,\"mg\",\"L\",2,\"Dose\",\"LD\",\"\",0,\"0.050\",1,0\r\n",   // alpha not in the list
    };
    for (const QByteArray& bytes : broken) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes);
        const DefaultsRead r = readDefaultsFile(path());
        EXPECT_EQ(r.status, DefaultsRead::Failed);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // A missing file is reported as NoFile, not Failed, so it stays distinct from a file that
    // exists but cannot be read.
    EXPECT_EQ(readDefaultsFile(dir.filePath(s("none"))).status, DefaultsRead::NoFile);
    // A folder where the file should be cannot be read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(s("zeDef2")));
    EXPECT_EQ(readDefaultsFile(dir.filePath(s("zeDef2"))).status, DefaultsRead::Failed);
}

TEST_F(DefaultsFileTest, FailedWriteKeepsTheEarlierFile)
{
    write("earlier");
    // The target is a folder's place taken by a file: no temporary file can
    // be made beside it.
    const auto error = writeDefaultsFile(dir.filePath(s("zeDef/zeDef")), example());
    // The write must report a non-empty error, and the file already at zeDef must keep its bytes
    // unchanged.
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
}

} // namespace
