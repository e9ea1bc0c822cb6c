// The results print dialog "print1": its first state, the "Print" boxes and
// orientation options, the copies boxes, the codes its Print button sends
// (counted by a stand-in for the results window's channel), Cancel and the
// close box; and printing a fitted line's tables into PDF files.

#include "platform/printer.h"
#include "results/outputwindow.h"
#include "results/printdialog.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "resultswindow_support.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShared();
        resetWindowRegistry();
        commandChannel(u"OutPutCommand"_s).clear();
        registerPrintDialog();
        // A stand-in for the results window: its channel records the codes.
        registerWindowFactory(u"OutPut"_s, [] { return new QWidget(); });
        results = zem::window(u"OutPut"_s);
        for (const QString& code : {u"3"_s, u"4"_s})
            commandChannel(u"OutPutCommand"_s).on(code, [this, code] {
                sent += code;
                // Each copy is sent while the dialog stands, with the busy
                // pointer, over the disabled results window.
                disabledWhileSent = disabledWhileSent && !results->isEnabled() && dialog->isVisible() &&
                                    QApplication::overrideCursor() != nullptr;
            });
        results->show();
        PrintDialog::openFor(results);
        dialog = qobject_cast<PrintDialog*>(existingWindow(u"print1"_s));
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override
    {
        commandChannel(u"OutPutCommand"_s).clear();
        resetWindowRegistry();
        processDeferredDeletes();
    }

    template <class T> T* child(const char* name) const
    {
        T* c = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    bool shown(const char* name) const { return !child<QLabel>(name)->isHidden(); }

    void leave(QLineEdit* box)
    {
        box->setFocus();
        QApplication::processEvents();
        child<QPushButton>("Command2")->setFocus();
        QApplication::processEvents();
    }

    test::PromptsScope prompts;
    QWidget* results = nullptr;
    PrintDialog* dialog = nullptr;
    QString sent;
    bool disabledWhileSent = true;
};

TEST_F(PrintDialogTest, FirstStateAndOpeningDisablesTheResultsWindow)
{
    EXPECT_EQ(dialog->windowTitle(), u"print"_s);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(results->isEnabled());
    EXPECT_EQ(child<QWidget>("Frame1")->property("title").toString(), u"Tables"_s);
    EXPECT_EQ(child<QWidget>("Frame2")->property("title").toString(), u"Graphic"_s);
    EXPECT_EQ(child<QLabel>("Label1")->text(), u"no. of copies:"_s);
    for (const char* check : {"Check1", "Check2"}) {
        EXPECT_TRUE(child<QCheckBox>(check)->isChecked()) << check;
        EXPECT_EQ(child<QCheckBox>(check)->text(), u"Print"_s);
    }
    for (const char* box : {"Text1", "Text2"}) {
        EXPECT_EQ(child<QLineEdit>(box)->text(), u"1"_s);
        EXPECT_EQ(child<QLineEdit>(box)->maxLength(), 2);
    }
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_EQ(child<QRadioButton>("Option4")->text(), u"Portrait"_s);
    EXPECT_EQ(child<QRadioButton>("Option3")->text(), u"Landscape"_s);
    EXPECT_TRUE(shown("Picture2"));
    EXPECT_FALSE(shown("Picture1"));
    EXPECT_TRUE(shown("Picture4"));
    EXPECT_FALSE(shown("Picture3"));
    EXPECT_EQ(child<QPushButton>("Command1")->text(), u"Print"_s);
    EXPECT_EQ(child<QPushButton>("Command2")->text(), u"Cancel"_s);
}

TEST_F(PrintDialogTest, PrintBoxesAndOrientationOptions)
{
    EXPECT_TRUE(tablesPrintPortrait());
    EXPECT_FALSE(graphPrintPortrait());
    child<QLineEdit>("Text1")->setText(u"4"_s);
    child<QRadioButton>("Option2")->click();
    EXPECT_TRUE(shown("Picture1"));
    EXPECT_FALSE(shown("Picture2"));
    child<QRadioButton>("Option4")->click();
    EXPECT_TRUE(shown("Picture3"));
    EXPECT_FALSE(shown("Picture4"));
    EXPECT_FALSE(tablesPrintPortrait());
    EXPECT_TRUE(graphPrintPortrait());

    // Clearing "Print" disables the frame's box and options, keeping their
    // values; ticking it again brings them back as they were.
    child<QCheckBox>("Check1")->click();
    for (const char* name : {"Text1", "Option1", "Option2"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(child<QWidget>("Text2")->isEnabled());
    child<QCheckBox>("Check1")->click();
    for (const char* name : {"Text1", "Option1", "Option2"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), u"4"_s);
    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
    child<QCheckBox>("Check2")->click();
    for (const char* name : {"Text2", "Option3", "Option4"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(PrintDialogTest, CopiesBoxesTakeDigitsOnly)
{
    QLineEdit* box = child<QLineEdit>("Text1");
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), u"1"_s); // the whole text is selected on focus
    QTest::keyClicks(box, u"a-3.x"_s);
    EXPECT_EQ(box->text(), u"3"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(dialog->isVisible()); // Enter is dropped, it prints nothing
    EXPECT_TRUE(sent.isEmpty());

    leave(box); // an empty box reads "0" once left
    EXPECT_EQ(box->text(), u"0"_s);
    box->setText(u"07"_s);
    leave(box);
    EXPECT_EQ(box->text(), u"7"_s);
    box->setText(u"x1"_s); // pasted text that is no number counts no copy
    leave(box);
    EXPECT_EQ(box->text(), u"0"_s);
    EXPECT_TRUE(prompts->shown().empty());

    EXPECT_EQ(copiesCount(u"2.6"_s), 3);
    EXPECT_EQ(copiesCount(u"-4"_s), 0);
    EXPECT_EQ(copiesCount(u"250"_s), 99);
}

TEST_F(PrintDialogTest, PrintSendsOneCodePerCopyTablesFirst)
{
    struct Case {
        bool tables;
        const char* tableCopies;
        bool graph;
        const char* graphCopies;
        const char* codes;
    };
    const Case cases[] = {
        {true, "3", true, "2", "33344"},
        {true, "1", true, "1", "34"},
        {true, "0", true, "2", "44"},
        {true, "2", false, "5", "33"},
        {false, "2", true, "1", "4"},
        {false, "9", false, "9", ""},
    };
    for (const Case& c : cases) {
        sent.clear();
        disabledWhileSent = true;
        PrintDialog::openFor(results);
        child<QCheckBox>("Check1")->setChecked(c.tables);
        child<QCheckBox>("Check2")->setChecked(c.graph);
        child<QLineEdit>("Text1")->setText(QString::fromLatin1(c.tableCopies));
        child<QLineEdit>("Text2")->setText(QString::fromLatin1(c.graphCopies));
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        EXPECT_EQ(sent, QString::fromLatin1(c.codes)) << c.codes;
        EXPECT_TRUE(disabledWhileSent) << c.codes;
        EXPECT_FALSE(dialog->isVisible()) << c.codes;
        EXPECT_TRUE(results->isEnabled()) << c.codes;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(PrintDialogTest, CancelAndCloseBoxHideTheDialogAndKeepItsSettings)
{
    child<QRadioButton>("Option2")->click();
    child<QLineEdit>("Text2")->setText(u"3"_s);
    child<QPushButton>("Command2")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(results->isEnabled());
    EXPECT_TRUE(sent.isEmpty());

    PrintDialog::openFor(results);
    EXPECT_FALSE(results->isEnabled());
    EXPECT_FALSE(dialog->close()); // the close box is refused and works as Cancel
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(results->isEnabled());
    EXPECT_EQ(existingWindow(u"print1"_s), dialog);
    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), u"3"_s);
    EXPECT_TRUE(sent.isEmpty());
}

// The results window of a fitted line, printed through its Print button and
// the dialog into PDF files.
class PrintTablesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::startResultsWindowTest();
        w = test::fittedResultsWindow(test::standardLine(), &fit);
        ASSERT_NE(w, nullptr);
        w->show();
        ASSERT_TRUE(folder.isValid());
        setPrintFolderForTesting(folder.path());
    }

    void TearDown() override { test::endResultsWindowTest(); }

    // Width and height of the first page of a PDF file (points).
    static QSizeF mediaBox(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromLatin1(f.readAll());
        const auto m = QRegularExpression(u"/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"_s).match(text);
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }

    QTemporaryDir folder;
    LineFitResult fit;
    OutPutWindow* w = nullptr;
};

TEST_F(PrintTablesEndToEnd, TwoCopiesAreTwoDocumentsInTheChosenOrientation)
{
    test::PromptsScope prompts;
    // Before the dialog is first opened its first state counts.
    ASSERT_EQ(existingWindow(u"print1"_s), nullptr);
    EXPECT_TRUE(tablesPrintPortrait());
    EXPECT_FALSE(graphPrintPortrait());
    auto* print = w->findChild<QToolButton*>(u"Command9"_s);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->click();
    auto* dialog = qobject_cast<PrintDialog*>(existingWindow(u"print1"_s));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(w->isEnabled());

    dialog->findChild<QCheckBox*>(u"Check2"_s)->setChecked(false); // tables only
    dialog->findChild<QLineEdit*>(u"Text1"_s)->setText(u"2"_s);
    dialog->findChild<QPushButton*>(u"Command1"_s)->click();
    QStringList files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        const QSizeF page = mediaBox(file);
        EXPECT_GT(page.height(), page.width()) << qPrintable(file); // portrait
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(w->isEnabled());

    // Landscape, one more document through the channel itself.
    print->click();
    dialog->findChild<QRadioButton*>(u"Option2"_s)->click();
    dialog->findChild<QLineEdit*>(u"Text1"_s)->setText(u"1"_s);
    dialog->findChild<QPushButton*>(u"Command1"_s)->click();
    files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 3);
    const QSizeF page = mediaBox(files.back());
    EXPECT_GT(page.width(), page.height());

    // The dialog outlives the results window: the next line's window finds
    // it as it was left and prints in landscape again.
    delete w;
    processDeferredDeletes();
    w = qobject_cast<OutPutWindow*>(zem::window(u"OutPut"_s));
    ASSERT_NE(w, nullptr);
    w->fillFromFit(fit);
    w->show();
    w->findChild<QToolButton*>(u"Command9"_s)->click();
    EXPECT_EQ(existingWindow(u"print1"_s), dialog);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(u"Option2"_s)->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(u"Check2"_s)->isChecked());
    dialog->findChild<QPushButton*>(u"Command1"_s)->click();
    files = printedFilesForTesting();
    ASSERT_EQ(files.size(), 4);
    const QSizeF next = mediaBox(files.back());
    EXPECT_GT(next.width(), next.height());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(prompts->shown().empty());
}

} // namespace
