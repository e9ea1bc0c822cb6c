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
