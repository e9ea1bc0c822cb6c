// The help window: one window for every Help button, Back and Home, the
// About box, and the program's own help pages with their links.

#include "linedata/helpwindow.h"
#include "platform/appfolder.h"
#include "platform/twips.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        registerHelpWindow();
        ASSERT_TRUE(dir.isValid());
        write(QStringLiteral("Hmain.htm"), "<h1>Main page</h1><a href=\"Hnew.htm\">New</a>");
        write(QStringLiteral("Hnew.htm"), "<h1>New page</h1>");
        setApplicationFolderForTesting(dir.path());
    }
    void TearDown() override
    {
        resetWindowRegistry();
        // Clearing the override keeps the temporary path, which is deleted with the fixture, out
        // of later tests.
        setApplicationFolderForTesting(QString());
    }
    // ASSERT_TRUE in a void helper returns only from this helper, so a failed open records a
    // failure but SetUp still goes on.
    void write(const QString& name, const QByteArray& html)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    // Looks the window up by its registry name; the result is null when no such window exists, as
    // after the close in the second test.
    static HelpWindow* help() { return qobject_cast<HelpWindow*>(existingWindow(QStringLiteral("Help1"))); }
    // Keeps only the file name of the browser's source, so checks do not depend on the temporary
    // folder's path.
    static QString shownFile() { return QFileInfo(help()->WB1->source().toLocalFile()).fileName(); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(HelpWindowTest, OneWindowBackAndHome)
{
    test::PromptsScope prompts;
    ShowHelpPage(QStringLiteral("Hmain.htm"));
    HelpWindow* first = help();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(shownFile(), QStringLiteral("Hmain.htm"));
    EXPECT_TRUE(first->WB1->toPlainText().contains(QStringLiteral("Main page")));

    // Back on the first page does nothing and says nothing.
    QTest::mouseClick(first->Command1, Qt::LeftButton);
    // There is no earlier page, so Back stays on Hmain.htm.
    EXPECT_EQ(shownFile(), QStringLiteral("Hmain.htm"));

    // The New Line dialog's Help reuses the window; Home returns to its page.
    ShowHelpPage(QStringLiteral("Hnew.htm"));
    EXPECT_EQ(help(), first);
    EXPECT_EQ(shownFile(), QStringLiteral("Hnew.htm"));
    // The stored page is the full path inside the application folder, not the bare name given to
    // ShowHelpPage.
    EXPECT_EQ(shared().appSettings.CurrentHelpPage, QDir(dir.path()).filePath(QStringLiteral("Hnew.htm")));
    QTest::mouseClick(first->Command1, Qt::LeftButton);
    EXPECT_EQ(shownFile(), QStringLiteral("Hmain.htm"));
    // Home goes to the page last passed to ShowHelpPage, Hnew.htm, not to Hmain.htm, even though
    // Back has just shown Hmain.htm.
    QTest::mouseClick(first->Command2, Qt::LeftButton);
    EXPECT_EQ(shownFile(), QStringLiteral("Hnew.htm"));
    EXPECT_TRUE(prompts->shown().empty());

    // About: its own title, OK only, authorship, an empty line, a contact.
    QTest::mouseClick(first->Command3, Qt::LeftButton);
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("About"));
    EXPECT_EQ(prompts->shown()[0].buttons, Buttons::Ok);
    // Three parts after splitting on newlines means exactly two line breaks, and the empty middle
    // part is the blank line.
    EXPECT_EQ(prompts->shown()[0].text.split(QLatin1Char('\n')).size(), 3);
    EXPECT_TRUE(prompts->shown()[0].text.split(QLatin1Char('\n'))[1].isEmpty());
}

TEST_F(HelpWindowTest, SizesMissingPagesAndReopening)
{
    test::PromptsScope prompts;
    // No prompt is expected for the missing page; the browser's text only has to name the file.
    ShowHelpPage(QStringLiteral("Hrtvin.htm")); // not written
    HelpWindow* w = help();
    ASSERT_TRUE(w);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(w->WB1->toPlainText().contains(QStringLiteral("Hrtvin.htm")));

    // Never lower than 2500 twips; the browser follows the window.
    w->resize(w->width(), 20);
    // A height of 20 pixels is pushed back up to at least 2500 twips.
    EXPECT_GE(w->height(), twipsToPixels(2500));
    w->resize(twipsToPixels(9000), twipsToPixels(6000));
    // The browser's margins are fixed in twips: 150 twips narrower and 675 twips shorter than the
    // window, each converted to pixels on its own.
    EXPECT_EQ(w->WB1->width(), w->width() - twipsToPixels(150));
    EXPECT_EQ(w->WB1->height(), w->height() - twipsToPixels(675));

    // Closing destroys it; the next Help makes a new one at the start size.
    QPointer<HelpWindow> guard(w);
    w->close();
    // Deletion is deferred, so the posted DeferredDelete events are run before the guard is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    ShowHelpPage(QStringLiteral("Hmain.htm"));
    ASSERT_TRUE(help());
    // The new window has the start size of 11700 by 8400 twips, not the 9000 by 6000 the closed
    // one was given.
    EXPECT_EQ(help()->size(), twipsSize(11700, 8400));
}

TEST_F(HelpWindowTest, TheProgramsPagesLoadAndTheirLinksResolve)
{
    // Switches from the temporary pages to the program's shipped help folder for this test only.
    const QString helpFolder = QDir::cleanPath(QStringLiteral(ZEM_TEST_DATA_DIR "/../../help"));
    setApplicationFolderForTesting(helpFolder);
    test::PromptsScope prompts;
    const QStringList pages{QStringLiteral("Hmain.htm"),    QStringLiteral("Hnew.htm"),
                            QStringLiteral("Houtput.htm"),  QStringLiteral("Hrtvin.htm"),
                            QStringLiteral("Hrtvoutt.htm"), QStringLiteral("Hrtvoutg.htm")};
    // Matches only hrefs without '#' or ':', so anchors and links with a scheme are skipped and
    // only relative page links are checked.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        ShowHelpPage(page);
        const QString text = help()->WB1->toPlainText();
        EXPECT_FALSE(text.contains(QStringLiteral("Page not found")));
        EXPECT_GT(text.size(), 1500);
        QFile f(QDir(helpFolder).filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Each relative link must point to one of the six listed pages, and a failure names
            // the target it could not match.
            EXPECT_TRUE(pages.contains(target)) << target.toStdString();
        }
    }
    EXPECT_TRUE(prompts->shown().empty());
}
