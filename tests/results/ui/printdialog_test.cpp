// The results print dialog "print1" over the real results window of a
// fitted line: its first state, the "Print" boxes and orientation options,
// the copies boxes, the documents its Print button prints (into a folder of
// PDF files, as a printer receives them), Cancel and the close box; the one
// PDF of a Print press on a system without a printer; and the pages of the
// printed tables.

#include "platform/printer.h"
#include "results/exportsave.h"
#include "results/outputwindow.h"
#include "results/printdialog.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "resultswindow_support.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"
#include "support/smallfilesystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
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
#include <string>
#include <unistd.h>
#include <vector>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pages of a PDF file, in order: 'P' for a portrait page, 'L' for a
// landscape one (read from each page's media box).
QString pageOrientations(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    QString pages;
    auto it = QRegularExpression(u"/Type /Page\\b[^>]*?/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)"_s).globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        pages += m.captured(1).toDouble() > m.captured(2).toDouble() ? u'L' : u'P';
    }
    return pages;
}

// One letter per printed document, by the orientation of its first page:
// with the dialog's first orientations 'T' is a copy of the tables
// (portrait) and 'G' a copy of the graph (landscape).
QString printedDocuments()
{
    QString kinds;
    for (const QString& file : printedFilesForTesting())
        kinds += pageOrientations(file).startsWith(u'P') ? u'T' : u'G';
    return kinds;
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::startResultsWindowTest();
        results = test::fittedResultsWindow(test::standardLine());
        ASSERT_NE(results, nullptr);
        results->show();
        ASSERT_TRUE(folder.isValid());
        setPrintFolderForTesting(folder.path());
        openDialog();
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override
    {
        setNoPrinterForTesting(false);
        setPdfNameChooser([](QWidget* parent) { return AskPdfPath(parent); });
        test::endResultsWindowTest();
    }

    // The results window's Print button.
    void openDialog()
    {
        results->findChild<QToolButton*>(u"Command9"_s)->click();
        dialog = qobject_cast<PrintDialog*>(existingWindow(u"print1"_s));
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

    // Sets the dialog's two frames and presses Print.
    void print(bool tables, const char* tableCopies, bool graph, const char* graphCopies)
    {
        child<QCheckBox>("Check1")->setChecked(tables);
        child<QCheckBox>("Check2")->setChecked(graph);
        child<QLineEdit>("Text1")->setText(QString::fromLatin1(tableCopies));
        child<QLineEdit>("Text2")->setText(QString::fromLatin1(graphCopies));
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    }

    test::PromptsScope prompts;
    QTemporaryDir folder;
    OutPutWindow* results = nullptr;
    PrintDialog* dialog = nullptr;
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
    EXPECT_TRUE(printedFilesForTesting().isEmpty());
    // Ctrl shortcuts are keys like any other: Ctrl+V pastes nothing.
    QGuiApplication::clipboard()->setText(u"42"_s);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString());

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

TEST_F(PrintDialogTest, PrintMakesOneDocumentPerCopyTablesFirst)
{
    struct Case {
        bool tables;
        const char* tableCopies;
        bool graph;
        const char* graphCopies;
        const char* documents; // T: a copy of the tables, G: of the graph
    };
    const Case cases[] = {
        {true, "3", true, "2", "TTTGG"},
        {true, "1", true, "1", "TG"},
        {true, "0", true, "2", "GG"},
        {true, "2", false, "5", "TT"},
        {false, "2", true, "1", "G"},
        {false, "9", false, "9", ""},
    };
    for (const Case& c : cases) {
        setPrintFolderForTesting(folder.path());
        if (!dialog->isVisible())
            openDialog();
        EXPECT_FALSE(results->isEnabled());
        print(c.tables, c.tableCopies, c.graph, c.graphCopies);
        EXPECT_EQ(printedDocuments(), QString::fromLatin1(c.documents)) << c.documents;
        EXPECT_FALSE(dialog->isVisible()) << c.documents;
        EXPECT_TRUE(results->isEnabled()) << c.documents;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(PrintDialogTest, WithoutAPrinterOnePressWritesOnePdfAskedForOnce)
{
    setPrintFolderForTesting(QString());
    setNoPrinterForTesting(true);
    // The name is asked while the dialog stands over the disabled results
    // window with the busy pointer.
    bool askedWhilePrinting = false;
    setPdfNameChooser([&](QWidget* parent) {
        askedWhilePrinting = dialog->isVisible() && !results->isEnabled() && QApplication::overrideCursor();
        return AskPdfPath(parent);
    });
    const QString saved = QDir(folder.path()).filePath(u"line.pdf"_s);
    {
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier file");
    }
    const QString pdf = QDir(folder.path()).filePath(u"copies.pdf"_s);

    // "line" is "line.pdf", the earlier file's name: the overwrite question
    // (No the default); No asks again; a new name takes all five copies,
    // tables first.
    prompts->push(test::Reply::file(QDir(folder.path()).filePath(u"line"_s)));
    prompts->push(test::Reply::answer(Answer::No));
    prompts->push(test::Reply::file(pdf));
    print(true, "3", true, "2");
    EXPECT_TRUE(askedWhilePrinting);
    const auto& shown = prompts->shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, test::Shown::SaveFile);
    EXPECT_EQ(shown[1].kind, test::Shown::Message);
    EXPECT_TRUE(shown[1].text.startsWith(u"File with the same name \"line.pdf\""_s)) << qPrintable(shown[1].text);
    EXPECT_EQ(shown[1].defaultAnswer, Answer::No);
    EXPECT_EQ(shown[2].kind, test::Shown::SaveFile);
    EXPECT_EQ(readFile(saved), QByteArray("an earlier file"));
    EXPECT_EQ(pageOrientations(pdf), u"PPPLL"_s);
    EXPECT_TRUE(results->isEnabled());
    // Nothing but the PDF itself is left in the folder (no temporary file).
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);

    // Yes replaces the existing file with the press's PDF.
    prompts->clear();
    openDialog();
    prompts->push(test::Reply::file(saved));
    prompts->push(test::Reply::answer(Answer::Yes));
    print(true, "1", true, "1");
    EXPECT_EQ(prompts->shown().size(), 2u);
    EXPECT_TRUE(readFile(saved).startsWith("%PDF"));
    EXPECT_EQ(pageOrientations(saved), u"PL"_s);

    // "LINE" is another file in this folder, which tells letter cases
    // apart: written beside it, nothing asked.
    prompts->clear();
    openDialog();
    prompts->push(test::Reply::file(QDir(folder.path()).filePath(u"LINE"_s)));
    print(true, "1", false, "1");
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(pageOrientations(QDir(folder.path()).filePath(u"LINE.pdf"_s)), u"P"_s);
    EXPECT_EQ(pageOrientations(saved), u"PL"_s);

    // Cancel writes nothing and asks nothing more for the other copies.
    prompts->clear();
    openDialog();
    const QString cancelled = QDir(folder.path()).filePath(u"none.pdf"_s);
    prompts->push(test::Reply::cancel());
    print(true, "2", true, "2");
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(results->isEnabled());
}

// The largest stream of a PDF file (a page's drawing, a font): where its
// bytes start and how many there are. The PDF writer hands each stream to
// the file in one piece.
struct PdfPiece {
    qsizetype start = -1;
    qsizetype size = 0;
};
PdfPiece largestStream(const QByteArray& pdf)
{
    PdfPiece largest;
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 6)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        qsizetype begin = at + 6;
        if (pdf.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (pdf.mid(begin, 1) == "\n")
            begin += 1;
        else
            continue;
        const qsizetype stop = pdf.indexOf("endstream", begin);
        if (stop > begin && stop - begin > largest.size)
            largest = {begin, stop - begin};
    }
    return largest;
}

// A long line (3,000 doses): its printed graph is one drawing of some 40 KB,
// written in one piece, larger than the file's 16 KB write buffer.
const test::DosePercents& longLine()
{
    constexpr int kDoses = 3000;
    static std::vector<std::string> texts;
    static test::DosePercents line;
    if (line.empty()) {
        texts.reserve(2 * kDoses);
        for (int i = 0; i < kDoses; ++i) {
            texts.push_back(std::to_string(100 + i));
            texts.push_back(std::to_string(5 + (i * 90) / kDoses));
        }
        for (int i = 0; i < kDoses; ++i)
            line.emplace_back(texts[2 * i].c_str(), texts[2 * i + 1].c_str());
    }
    return line;
}

// Without a printer, a press's PDF written over an earlier print on a disk
// that fills up while it is written: the earlier PDF keeps every byte, no
// temporary file stays and the message names the system's reason. The disk
// fills either in the middle of a piece larger than the write buffer (the
// system takes part of it and reports no error) or while small pieces wait
// in the buffer.
TEST_F(PrintDialogTest, APdfOnAFullDiskKeepsTheEarlierPrint)
{
    setPrintFolderForTesting(QString());
    setNoPrinterForTesting(true);
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const struct {
        const char* what;
        bool longLine;
        bool inLargestPiece; // the free room ends halfway through the largest piece
        qint64 freeBytes;
    } cases[] = {
        {"a long line, the disk full halfway through a 40 KB piece", true, true, 0},
        {"a long line, 4 KB free", true, false, 4 * 1024},
        {"a short line, 8 KB free", false, false, 8 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton); // Cancel
        results = test::fittedResultsWindow(c.longLine ? longLine() : test::standardLine());
        ASSERT_NE(results, nullptr);
        results->show();

        // The earlier print: the same press onto a roomy disk.
        prompts->clear();
        openDialog();
        const QString earlierPath = QDir(folder.path()).filePath(u"earlier.pdf"_s);
        QFile::remove(earlierPath);
        prompts->push(test::Reply::file(earlierPath));
        print(true, "1", true, "1");
        ASSERT_TRUE(prompts->messages().isEmpty()) << qPrintable(prompts->messages().join(u'|'));
        const QByteArray earlier = readFile(earlierPath);
        ASSERT_TRUE(earlier.startsWith("%PDF"));
        ASSERT_TRUE(earlier.contains("%%EOF"));
        qint64 freeBytes = c.freeBytes;
        if (c.inLargestPiece) {
            const PdfPiece piece = largestStream(earlier);
            ASSERT_GT(piece.size, 16 * 1024);
            freeBytes = (piece.start + piece.size / 2) / page * page;
            ASSERT_GT(freeBytes, piece.start);
        }

        test::SmallFileSystem fs;
        if (!fs.mount(2 * 1024 * 1024))
            GTEST_SKIP() << fs.error().toStdString();
        const QString pdf = fs.filePath(u"print.pdf"_s);
        {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(earlier), earlier.size());
        }
        fs.fill(freeBytes);

        // The same press again, over the earlier print.
        prompts->clear();
        openDialog();
        prompts->push(test::Reply::file(pdf));
        prompts->push(test::Reply::answer(Answer::Yes));
        print(true, "1", true, "1");
        EXPECT_EQ(prompts->messages().size(), 2);
        EXPECT_EQ(prompts->messages().value(1),
                  u"An error occurred while saving this file.\nNo space left on device"_s);
        const QByteArray kept = readFile(pdf);
        EXPECT_EQ(kept.size(), earlier.size());
        EXPECT_TRUE(kept == earlier);
        EXPECT_EQ(fs.entries(), QStringList{u"print.pdf"_s});
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(results->isEnabled());
    }
}

TEST_F(PrintDialogTest, CancelAndCloseBoxHideTheDialogAndKeepItsSettings)
{
    child<QRadioButton>("Option2")->click();
    child<QLineEdit>("Text2")->setText(u"3"_s);
    child<QPushButton>("Command2")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(results->isEnabled());

    openDialog();
    EXPECT_FALSE(results->isEnabled());
    EXPECT_FALSE(dialog->close()); // the close box is refused and works as Cancel
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(results->isEnabled());
    EXPECT_EQ(existingWindow(u"print1"_s), dialog);
    EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), u"3"_s);
    EXPECT_TRUE(printedFilesForTesting().isEmpty());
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

// The tables printed on A4 portrait (11906 x 16838 twips, the whole sheet
// for a PDF): the printable width is 11906 - 1500 = 10406 twips, which
// holds the seven columns of a plain line; a page breaks once a dose row
// ends below 16838 - 1500 = 15338.
TEST(PrintedTablePages, PlainLinesPrintOnOnePageWidth)
{
    test::startResultsWindowTest();
    QTemporaryDir folder;
    setPrintFolderForTesting(folder.path());

    // 6 doses: 1700 + 800 + 6 x 400 = 4900, then the statistics (+1000,
    // 7 rows) and the LD table (+1000, 8 rows) end at 12100: one page.
    // 40 doses: the row ending at 2500 + 33 x 400 = 15700 breaks the page;
    // the second page holds the heading, 7 dose rows (5300), the statistics
    // (6300 to 9100) and the LD table (10100 to 13300): two pages.
    struct Case {
        int doses;
        const char* pages;
    };
    for (const Case c : {Case{6, "P"}, Case{40, "PP"}}) {
        std::vector<std::string> texts;
        for (int i = 0; i < c.doses; ++i) {
            texts.push_back(std::to_string(i + 1));
            texts.push_back(std::to_string(2 + 96 * i / (c.doses - 1)));
        }
        test::DosePercents line;
        for (int i = 0; i < c.doses; ++i)
            line.emplace_back(texts[2 * i].c_str(), texts[2 * i + 1].c_str());
        OutPutWindow* w = test::fittedResultsWindow(line);
        ASSERT_NE(w, nullptr) << c.doses;
        w->show();
        setPrintFolderForTesting(folder.path());
        w->commandBox()->setText(u"3"_s);
        const QStringList files = printedFilesForTesting();
        ASSERT_EQ(files.size(), 1);
        // The premise of the count: an A4 sheet, 595 x 842 points.
        EXPECT_TRUE(readFile(files[0]).contains("/MediaBox [0 0 595.000000 842.000000]"));
        EXPECT_EQ(pageOrientations(files[0]), QString::fromLatin1(c.pages)) << c.doses;
        w->close();
        processDeferredDeletes();
    }
    test::endResultsWindowTest();
}

} // namespace
