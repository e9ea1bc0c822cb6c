#include "platform/printer.h"
#include "support/qtprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zem;

TEST(PrintJob, TestFolderReceivesEachDocumentAsPdf)
{
    QTemporaryDir dir;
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
    ASSERT_EQ(files.size(), 2);
    for (const QString& f : files) {
        QFile pdf(f);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    }
    setPrintFolderForTesting(QString());
}
