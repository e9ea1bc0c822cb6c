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

// A saved name ends with the extension of the dialog's file type, unless it
// already ends with it in some letter case; every other dot belongs to the
// name (dose and formulation figures of treatment names among them).
TEST(WithTypeExtension, ASavedNameEndsWithTheTypesExtension)
{
    const QString zem = u"Zem Line files (*.zem)|*.zem"_s;
    const QString pdf = u"PDF files (*.pdf)|*.pdf"_s;
    const QString bmp = u"Bitmap files (*.bmp)|*.bmp"_s;
    const QString xls = u"Excel files (*.xls)|*.xls"_s;
    const QString import = u"Excel Files (*.xls;*.xlsx;*.ods)|*.xls;*.xlsx;*.ods|Text Files (*.txt)|*.txt"_s;
    const struct {
        QString typed;
        QString filter;
        int index;
        QString written;
    } cases[] = {
        {u"/d/Insecticide A"_s, zem, 1, u"/d/Insecticide A.zem"_s},
        {u"/d/Deltamethrin 2.5EC"_s, zem, 1, u"/d/Deltamethrin 2.5EC.zem"_s},
        {u"/d/Imidacloprid 0.5G"_s, zem, 1, u"/d/Imidacloprid 0.5G.zem"_s},
        {u"/d/Bt 3.2WP"_s, zem, 1, u"/d/Bt 3.2WP.zem"_s},
        {u"/d/Lambda-cyhalothrin 2.5CS"_s, zem, 1, u"/d/Lambda-cyhalothrin 2.5CS.zem"_s},
        {u"/d/Line 0.5"_s, zem, 1, u"/d/Line 0.5.zem"_s},
        {u"/d/notes.txt"_s, zem, 1, u"/d/notes.txt.zem"_s},       // another type's extension is part of the name
        {u"/d/Line A.zem"_s, zem, 1, u"/d/Line A.zem"_s},
        {u"/d/x.ZEM"_s, zem, 1, u"/d/x.ZEM"_s},                   // any letter case
        {u"/d/Line A.zem.bak"_s, zem, 1, u"/d/Line A.zem.bak.zem"_s},
        {u"/d/Dr.Smith line"_s, zem, 1, u"/d/Dr.Smith line.zem"_s},
        {u"/d/trial."_s, zem, 1, u"/d/trial.zem"_s},             // a closing dot takes the extension
        {u"/d/.zem"_s, zem, 1, u"/d/.zem.zem"_s},                // a name that is all extension
        {u"/d/Bt 3.2WP"_s, pdf, 1, u"/d/Bt 3.2WP.pdf"_s},
        {u"/d/print.Pdf"_s, pdf, 1, u"/d/print.Pdf"_s},
        {u"/d/print.zem"_s, pdf, 1, u"/d/print.zem.pdf"_s},
        {u"/d.x/chart"_s, bmp, 1, u"/d.x/chart.bmp"_s},           // a dot in the folder is no extension
        {u"/d/Deltamethrin 2.5EC"_s, bmp, 1, u"/d/Deltamethrin 2.5EC.bmp"_s},
        {u"/d/chart.BMP"_s, bmp, 1, u"/d/chart.BMP"_s},
        {u"/d/Imidacloprid 0.5G"_s, xls, 1, u"/d/Imidacloprid 0.5G.xls"_s},
        {u"/d/results.txt"_s, xls, 1, u"/d/results.txt.xls"_s},
        {u"/d/results.xls"_s, xls, 1, u"/d/results.xls"_s},
        {u"/d/book"_s, import, 1, u"/d/book.xls"_s},             // the type's first pattern
        {u"/d/book.ods"_s, import, 1, u"/d/book.ods"_s},         // any of the type's patterns
        {u"/d/data"_s, import, 2, u"/d/data.txt"_s},
        {u"/d/data.xls"_s, import, 2, u"/d/data.xls.txt"_s},
        {u"/d/any.thing"_s, u"All files (*.*)|*.*"_s, 1, u"/d/any.thing"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zem::withTypeExtension(c.typed, c.filter, c.index), c.written) << c.typed.toStdString();
}
