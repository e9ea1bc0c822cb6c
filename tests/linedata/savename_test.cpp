// The name Save proposes for a new line, which file a save under a chosen
// name replaces (the program's own overwrite question), and whether the
// name fits its folder.

#include "linedata/savename.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/statvfs.h>

using namespace Qt::StringLiterals;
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

// The file a save replaces is the one the folder finds under the final
// name: on a folder that tells letter cases apart, another case is another
// file; a link is the file it names; a folder of that name is no file.
TEST(ReplacedFileName, TheEntryTheWriteReplaces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    for (const char* name : {"Line A.ZEM", "notes", "table.xls"}) {
        QFile f(d.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(d.mkdir(u"results.xls"_s));
    ASSERT_TRUE(QFile::link(d.filePath(u"notes"_s), d.filePath(u"link.zem"_s)));
    ASSERT_TRUE(QFile::link(d.filePath(u"gone"_s), d.filePath(u"dangling.zem"_s)));
    // The folder's own view of letter cases, found independently: a folder
    // that ignores them finds "LINE A.zem" too.
    const bool foldsCase = QFile::exists(d.filePath(u"line a.zem"_s));
    const struct {
        const char* chosen;
        std::optional<QString> replaced;
    } cases[] = {
        {"Line A.ZEM", u"Line A.ZEM"_s},
        {"line a.zem", foldsCase ? std::optional(u"Line A.ZEM"_s) : std::nullopt},
        {"NOTES", foldsCase ? std::optional(u"notes"_s) : std::nullopt},
        {"notes", u"notes"_s},
        {"table.xls", u"table.xls"_s},
        {"link.zem", u"link.zem"_s},     // the file it names is written
        {"dangling.zem", std::nullopt},  // a new file at the place it names
        {"results.xls", std::nullopt},   // a folder is never replaced
        {"Line A", std::nullopt},
        {"Line A.zem.bak", std::nullopt},
        {"new.zem", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zem::replacedFileName(d.filePath(QString::fromUtf8(c.chosen))), c.replaced) << c.chosen;
}

// A name is measured in bytes of the file system's encoding against the
// folder's own limit (read here from the file system's statistics).
TEST(NameTooLong, BytesAgainstTheFoldersLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct statvfs st {};
    ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &st), 0);
    const qint64 limit = static_cast<qint64>(st.f_namemax);
    const QString cyrillic(limit / 2, QChar(0x0416)); // two bytes each in UTF-8
    const struct {
        QString name;
        qint64 bytes; // 0: fits
    } cases[] = {
        {QString(limit, u'n'), 0},
        {QString(limit + 1, u'n'), limit + 1},
        {cyrillic, 0},
        {cyrillic + u"ab"_s, 2 * (limit / 2) + 2},
        {u"short.zem"_s, 0},
    };
    for (const auto& c : cases) {
        const auto result = zem::nameTooLong(QDir(dir.path()).filePath(c.name));
        if (c.bytes == 0) {
            EXPECT_FALSE(result.has_value()) << c.name.size();
        } else {
            ASSERT_TRUE(result.has_value()) << c.name.size();
            EXPECT_EQ(result->bytes, c.bytes);
            EXPECT_EQ(result->limit, limit);
        }
    }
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
