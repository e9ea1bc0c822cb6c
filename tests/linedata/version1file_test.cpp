#include "linedata/version1file.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zem;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(ZEM_TEST_DATA_DIR "/version1/") + QString::fromLatin1(name);
}

struct Expected {
    const char* dose;
    const char* value1;
    const char* value2;
};

void expectEntries(const Version1Conversion& c, const std::vector<Expected>& expected)
{
    ASSERT_EQ(c.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.entries[i].dose, QString::fromLatin1(expected[i].dose)) << "entry " << i;
        EXPECT_EQ(c.entries[i].value1, QString::fromLatin1(expected[i].value1)) << "entry " << i;
        EXPECT_EQ(c.entries[i].value2, QString::fromLatin1(expected[i].value2)) << "entry " << i;
    }
}

// A block from rows of cells.
TextBlock block(const std::vector<std::vector<const char*>>& rows)
{
    TextBlock b(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            b.set(static_cast<int>(r), static_cast<int>(c), QString::fromLatin1(rows[r][c]));
    return b;
}

} // namespace

TEST(Version1File, CommonControl)
{
    const auto r = readVersion1File(fixture("common_control.zem"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const Version1File& f = *r.file;
    EXPECT_EQ(f.options.InputDataType, 0);
    EXPECT_EQ(f.options.Unit1, QStringLiteral("mg"));
    EXPECT_EQ(f.options.Unit2, QString());
    EXPECT_EQ(f.options.FactorCode, 1);
    EXPECT_EQ(f.options.TreatedLastRow, 7);
    EXPECT_EQ(f.options.TreatedLastColumn, 5);
    EXPECT_EQ(f.options.FactorType, QStringLiteral("Dose"));
    EXPECT_EQ(f.options.Abbreviation, QStringLiteral("LD"));
    EXPECT_EQ(f.options.CustomUnit, QString());
    EXPECT_EQ(f.options.ControlEachTreatment, 0);
    EXPECT_EQ(f.options.Alpha, QStringLiteral("0.05"));
    EXPECT_EQ(f.options.ReplicatesWeighting, 1);
    EXPECT_EQ(f.treated.rows(), 8);
    EXPECT_EQ(f.treated.cols(), 6);
    EXPECT_EQ(f.control.rows(), 4);
    EXPECT_EQ(f.control.cols(), 2);
    EXPECT_EQ(f.info.TreatmentName, QStringLiteral("Line A"));
    EXPECT_EQ(f.info.TreatedTarget, QStringLiteral("Insects"));
    EXPECT_EQ(f.info.ExperimentDate, QStringLiteral("01 / 02 / 2003"));
    EXPECT_EQ(f.info.MoreInformation, QStringLiteral("two\nlines"));

    // Pair by pair, rows from 5; the texts of rows 1 to 4 are never read;
    // "control" is dose 0.
    const auto treated = version1Entries(f.treated, Version1TreatedFirstRow, true);
    EXPECT_FALSE(treated.error.has_value());
    expectEntries(treated, {{"0", "1", "19"}, {"0", "2", "18"}, {"1", "3", "17"},
                            {"1", "4", "16"}, {"10", "12", "8"}, {"10", "13", "7"}});
    EXPECT_EQ(treated.entries[3].row, 7);
    EXPECT_EQ(treated.entries[3].column, 2);
}

TEST(Version1File, ControlForEachDoseWithAnOddColumnCount)
{
    const auto r = readVersion1File(fixture("control_per_dose.zem"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const Version1File& f = *r.file;
    EXPECT_EQ(f.options.InputDataType, 2);
    EXPECT_EQ(f.options.FactorCode, 3);
    EXPECT_EQ(f.options.ControlEachTreatment, 1);
    EXPECT_EQ(f.options.CustomUnit, QStringLiteral("h"));
    EXPECT_EQ(f.options.Alpha, QStringLiteral("0.01"));
    EXPECT_EQ(f.options.ReplicatesWeighting, 0);
    EXPECT_EQ(f.treated.cols(), 3);
    EXPECT_EQ(f.info.TreatedTarget, QStringLiteral("Mites"));

    // The last pair has no second column: its second value is empty, and no
    // cell beyond the block is looked at.
    expectEntries(version1Entries(f.treated, Version1TreatedFirstRow, false), {{"1", "15", ""}, {"10", "60", ""}});
    // Control block from row 3 ("x" and "y" in rows 1 and 2 are not read).
    const auto control = version1Entries(f.control, Version1ControlFirstRow, false);
    EXPECT_FALSE(control.error.has_value());
    expectEntries(control, {{"1", "5", ""}, {"1", "6", ""}, {"10", "7", ""}});
}

TEST(Version1File, DamagedFilesAreRefusedBeforeAnythingIsAllocated)
{
    const std::string options = R"(0,"mg",0,"",1,0.05,"x",%R,%C,"","Dose","LD","",0,"0.05","","",1,0,0,"","")";
    const auto file = [&](const std::string& r, const std::string& c, const std::string& rest) {
        std::string o = options;
        o.replace(o.find("%R"), 2, r);
        o.replace(o.find("%C"), 2, c);
        return QByteArray::fromStdString("1,0,0,0,0,0\r\n" + o + "\r\n" + rest);
    };
    const std::string tail = "0,0,\"\",\"a\",\"b\",\"c\",\"d\"\r\n"; // a 1 x 1 control block and the texts
    const struct {
        const char* what;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"empty file", QByteArray(), "Input past end of file"},
        {"not version 1", QByteArray("2,0,0,0,0,0"), "Type mismatch"},
        {"options cut short", QByteArray("1,0,0,0,0,0,0,\"mg\",0"), "Input past end of file"},
        {"a count that is no number", file("x", "1", ""), "Type mismatch"},
        {"a count beyond 16 bits", file("40000", "1", ""), "Overflow"},
        {"a negative count", file("-1", "1", tail), "Invalid property value"},
        {"huge block announced", file("32767", "32767", "\"1\",\"2\"\r\n" + tail), "Input past end of file"},
        {"treated block one cell short", file("1", "1", "\"1\",\"2\",\"3\"\r\n"), "Input past end of file"},
        {"control block short", file("0", "0", "\"1\",2,3,\"a\"\r\n"), "Input past end of file"},
        {"information cut short", file("0", "0", "\"1\",0,0,\"\",\"a\",\"b\""), "Input past end of file"},
    };
    for (const auto& c : cases) {
        const auto r = parseVersion1File(c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error, QString::fromLatin1(c.error)) << c.what;
    }
    // The same layout in full reads.
    const auto whole = parseVersion1File(file("0", "0", "\"1\",\r\n" + tail));
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    EXPECT_EQ(whole.file->info.MoreInformation, QStringLiteral("d"));

    const auto missing = readVersion1File(QStringLiteral(ZEM_TEST_DATA_DIR "/version1/none.zem"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, QStringLiteral("File not found"));
}

TEST(Version1File, ConversionStopsAtACellInUseThatHoldsNoNumber)
{
    // An empty dose skips its pair whatever it holds; blank dose cells count as empty.
    const auto b = block({
        {"2", "", "", "", " ", ""},
        {"", "", "", "", "", ""},
        {"3", "1", "zz", "zz", "zz", "zz"},
        {"4", "", "", "", "", ""},
    });
    auto c = version1Entries(b, 2, true);
    EXPECT_FALSE(c.error.has_value());
    expectEntries(c, {{"2", "3", "1"}, {"2", "4", ""}});

    // A dose that is no number.
    c = version1Entries(block({{"1", "", "abc", ""}, {"5", "6", "7", "8"}}), 1, true);
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(*c.error, QStringLiteral("Type mismatch"));
    expectEntries(c, {{"1", "5", "6"}}); // the entries before it are kept

    // A first value that is no number.
    c = version1Entries(block({{"1", ""}, {"5", "6"}, {"n", "6"}}), 1, true);
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(c.entries.size(), 1u);

    // A second value that is no number: an error only where the line uses it.
    const auto second = block({{"1.50", ""}, {"5", "text"}});
    EXPECT_TRUE(version1Entries(second, 1, true).error.has_value());
    c = version1Entries(second, 1, false);
    EXPECT_FALSE(c.error.has_value());
    expectEntries(c, {{"1.5", "5", ""}});

    // Numbers come out as plain number text; "Control" in any case is dose 0.
    expectEntries(version1Entries(block({{" Control ", ""}, {"2.50", "1e1"}}), 1, true), {{"0", "2.5", "10"}});
}

TEST(Version1File, KeptEntriesAreThoseTheBulkCheckAccepts)
{
    // Treated: dose 1 with 3 and 17, 0 and 0, 4 and 16; dose 5 with 30 and 2.
    Version1File f;
    f.treated = block({{"1", "", "5", ""},
                       {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""},
                       {"3", "17", "30", "2"},
                       {"0", "0", "", ""},
                       {"4", "16", "", ""}});
    // Control block: two replicates of dose 1.
    f.control = block({{"1", ""}, {"", ""}, {"", ""}, {"2", "18"}, {"1", "19"}});

    EntryBoxes responded; // responded and non-responded, common control
    EXPECT_EQ(version1KeptEntries(f, responded, 100), 3); // the nil total is refused

    EntryBoxes totals; // total and responded: only 2 of 30 fits its total
    totals.inputDataType = 1;
    EXPECT_EQ(version1KeptEntries(f, totals, 100), 1);

    EntryBoxes perDose; // each dose its own control: the control block counts
    perDose.controlBoxShown = true;
    EXPECT_EQ(version1KeptEntries(f, perDose, 100), 5);
    // Counting ends once the limit is passed.
    EXPECT_EQ(version1KeptEntries(f, perDose, 1), 2);
    EXPECT_EQ(version1KeptEntries(f, perDose, 3), 4);

    // A replicate that is no number ends the count there.
    f.treated.set(7, 0, QStringLiteral("x"));
    EXPECT_EQ(version1KeptEntries(f, responded, 100), 1);
}
