/*
 * Checks the print jobs through global test hooks. With a test folder set, each finished job
 * becomes its own PDF file, and a job's landscape flag decides whether its page is wider than
 * tall. With no printer, a PrintSession gathers its jobs into one PDF whose name comes from an
 * injected chooser. If the chooser returns no name, the jobs in that session fail to start and the
 * session reports itself cancelled. The folder, no-printer and chooser hooks are global, so each
 * test resets them before it returns.
 */
#include "platform/printer.h"
#include "support/qtprint.h"

#include <QFile>
#include <optional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zem;

TEST(PrintJob, TestFolderReceivesEachDocumentAsPdf)
{
    QTemporaryDir dir;
    // The empty path at the end of the test clears this setting again, so it does not carry into
    // later tests.
    setPrintFolderForTesting(dir.path());
    for (bool landscape : {false, true}) {
        auto job = PrintJob::start(nullptr, landscape, QStringLiteral("Zem Line"));
        ASSERT_TRUE(job);
        EXPECT_EQ(job->landscape(), landscape);
        const QSizeF page = job->pageSizeTwips();
        EXPECT_EQ(page.width() > page.height(), landscape);
        job->painter().drawText(QPointF(100, 100), QStringLiteral("Slope"));
        job->newPage();
        EXPECT_TRUE(job->finish());
    }
    const QStringList files = printedFilesForTesting();
    // There is one file per job of the loop, even though each job called newPage before it
    // finished.
    ASSERT_EQ(files.size(), 2);
    for (const QString& f : files) {
        QFile pdf(f);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    }
    setPrintFolderForTesting(QString());
}

// Without a printer, the documents of one session are the pages of one PDF:
// its name asked once, the file written only when the session ends (until
// then an earlier file of that name is untouched), and nothing asked again
// once the name was refused.
TEST(PrintSession, WithoutAPrinterAllDocumentsGoIntoOnePdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.pdf"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // No test folder is set, so the jobs go into the session's single PDF.
    setPrintFolderForTesting(QString());
    setNoPrinterForTesting(true);
    int asked = 0;
    std::optional<QString> answer = path;
    // The chooser counts its calls, which lets the test show that the name is asked once per
    // session, however many jobs run.
    setPdfNameChooser([&](QWidget*) {
        ++asked;
        return answer;
    });
    {
        PrintSession session(nullptr);
        for (bool landscape : {false, false, true}) {
            auto job = PrintJob::start(nullptr, landscape, QStringLiteral("Zem Line"));
            ASSERT_TRUE(job);
            EXPECT_EQ(job->landscape(), landscape);
            const QSizeF page = job->pageSizeTwips();
            EXPECT_EQ(page.width() > page.height(), landscape);
            job->painter().drawText(QPointF(100, 100), QStringLiteral("Slope"));
            EXPECT_TRUE(job->finish());
        }
        QFile unchanged(path);
        ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
        EXPECT_EQ(unchanged.readAll(), QByteArray("earlier"));
        EXPECT_TRUE(session.finish());
    }
    EXPECT_EQ(asked, 1);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The jobs ran portrait, portrait, landscape, so the one file holds two pages with one media
    // box and one page with width and height swapped.
    EXPECT_EQ(bytes.count("/MediaBox [0 0 595.000000 842.000000]"), 2);
    EXPECT_EQ(bytes.count("/MediaBox [0 0 842.000000 595.000000]"), 1);

    // Cancelled: no document, no second question in the same session.
    answer = std::nullopt;
    asked = 0;
    {
        PrintSession session(nullptr);
        // Both starts fail, the second one without calling the chooser again.
        EXPECT_FALSE(PrintJob::start(nullptr, false, QStringLiteral("Zem Line")));
        EXPECT_FALSE(PrintJob::start(nullptr, true, QStringLiteral("Zem Line")));
        EXPECT_TRUE(session.cancelled());
    }
    EXPECT_EQ(asked, 1);
    // Restores the global hooks so other tests do not inherit them.
    setNoPrinterForTesting(false);
    setPdfNameChooser({});
}
