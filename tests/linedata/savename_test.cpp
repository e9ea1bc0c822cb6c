// The name Save proposes for a new line, and when a chosen name counts as
// taken (the program's own overwrite question).

#include "linedata/savename.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zem::fileNameTaken;
using zem::proposedFileName;

TEST(ProposedFileName, DropsEveryCharacterAFileNameCannotHold)
{
    const struct {
        QString treatment;
        QString proposed;
    } cases[] = {
        {u"Deltamethrin 2.5 EC"_s, u"Deltamethrin 2.5 EC"_s},
        {u"a//b\"c:d"_s, u"abcd"_s},                      // runs of them go too
        {u"\"|<>*?:\\/"_s, QString()},                     // nothing left
        {u"x<y>|z*?w\\v/"_s, u"xyzwv"_s},
        {QString(), QString()},                            // no name, no proposal
        {u"Malathion (50%) - field, 2003"_s, u"Malathion (50%) - field, 2003"_s},
        {u"Äpfel: Ernte"_s, u"Äpfel Ernte"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedFileName(c.treatment), c.proposed) << c.treatment.toStdString();
}

TEST(FileNameTaken, SameNameInAnyLetterCaseWhateverItsExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"Line A.ZEM", "notes", "table.xls"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QDir d(dir.path());
    const struct {
        const char* chosen;
        bool taken;
    } cases[] = {
        {"Line A.ZEM", true},  // exactly
        {"line a.zem", true},  // letter case only
        {"NOTES", true},       // a name without an extension
        {"Table.XLS", true},   // not a data file: asked all the same
        {"Line A", false},     // another name: "Line A.ZEM" is not "Line A"
        {"Line A.zem.bak", false},
        {"notes.zem", false},
        {"new.zem", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNameTaken(d.filePath(QString::fromUtf8(c.chosen))), c.taken) << c.chosen;
}

TEST(WithTypeExtension, ANameWithoutAnExtensionGetsTheDialogsType)
{
    const QString zem = u"Zem Line files (*.zem)|*.zem"_s;
    const QString import = u"Excel Files (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|Text Files (*.txt)|*.txt"_s;
    const struct {
        QString typed;
        QString filter;
        int index;
        QString written;
    } cases[] = {
        {u"/d/Insecticide A"_s, zem, 1, u"/d/Insecticide A.zem"_s},
        {u"/d/Line A.zem"_s, zem, 1, u"/d/Line A.zem"_s},
        {u"/d/Line A.ZEM"_s, zem, 1, u"/d/Line A.ZEM"_s},
        {u"/d/results.txt"_s, zem, 1, u"/d/results.txt"_s},       // an extension of its own
        {u"/d/Line 0.5"_s, zem, 1, u"/d/Line 0.5.zem"_s},         // a number is no extension
        {u"/d/Malathion 50%. lab"_s, zem, 1, u"/d/Malathion 50%. lab.zem"_s},
        {u"/d/Dr.Smith line"_s, zem, 1, u"/d/Dr.Smith line.zem"_s},
        {u"/d/trial."_s, zem, 1, u"/d/trial.zem"_s},
        {u"/d/.zem"_s, zem, 1, u"/d/.zem.zem"_s},                // a name that is all extension
        {u"/d.x/chart"_s, u"Bitmap files (*.bmp)|*.bmp"_s, 1, u"/d.x/chart.bmp"_s},
        {u"/d/book"_s, import, 1, u"/d/book.xls"_s},             // the first pattern
        {u"/d/data"_s, import, 2, u"/d/data.txt"_s},
        {u"/d/any"_s, u"All files (*.*)|*.*"_s, 1, u"/d/any"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zem::withTypeExtension(c.typed, c.filter, c.index), c.written) << c.typed.toStdString();
}
