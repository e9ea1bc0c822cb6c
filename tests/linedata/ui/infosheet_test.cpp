// The information sheet window: its boxes, their limits, the "days ago"
// date, and what OK and Cancel store.

#include "linedata/infosheet.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zem;

namespace {

// A stand-in for the main window: its treatment-name box (which marks the
// line changed when its text changes, as the real one does) and Save.
class FakeMain : public QWidget {
public:
    FakeMain()
    {
        setObjectName(QStringLiteral("main"));
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("TextName"));
        save = new QPushButton(this);
        save->setObjectName(QStringLiteral("CommandSave"));
        save->setEnabled(false);
        connect(name, &QLineEdit::textChanged, this, [this] {
            ++nameChanges;
            shared().DataChanged = true;
            save->setEnabled(true);
        });
    }
    QLineEdit* name;
    QPushButton* save;
    int nameChanges = 0;
};

class InfoSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWindowRegistry();
        resetShared();
        resetInfoEditedForTesting();
        registerWindowFactory(QStringLiteral("main"), [] { return new FakeMain; });
        registerInfoSheetWindow();
        main = static_cast<FakeMain*>(window(QStringLiteral("main")));
    }
    void TearDown() override { resetWindowRegistry(); }

    // A closed sheet is destroyed once the event loop gets to it.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    InfoSheetWindow* open()
    {
        flush();
        showInfoSheet(main);
        return qobject_cast<InfoSheetWindow*>(existingWindow(QStringLiteral("Inf_form")));
    }

    FakeMain* main = nullptr;
};

} // namespace

TEST_F(InfoSheetTest, OpensWithTheLineTextsAndLocksTheMainWindow)
{
    InfoSheet& info = shared().infoSheet;
    info.TreatmentName = QStringLiteral("A name longer than thirty characters, from a file");
    info.TreatedTarget = QStringLiteral("Culex pipiens");
    info.ExperimentDate = QStringLiteral("01 / 02 / 2003");
    info.MoreInformation = QStringLiteral("Line one\nLine two");
    InfoSheetWindow* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Information sheet"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(main->isEnabled());
    // A long name read from a file is shown whole.
    EXPECT_EQ(sheet->Text1->text(), info.TreatmentName);
    EXPECT_EQ(sheet->Text2->text(), info.TreatedTarget);
    EXPECT_EQ(sheet->Text3->text(), info.ExperimentDate);
    EXPECT_EQ(sheet->Text4->toPlainText(), info.MoreInformation);
    EXPECT_EQ(sheet->Text5->text(), QStringLiteral("0"));

    // Typing cannot make it longer; deleting works.
    sheet->Text1->setFocus();
    sheet->Text1->end(false);
    QTest::keyClicks(sheet->Text1, QStringLiteral("xyz"));
    EXPECT_EQ(sheet->Text1->text(), info.TreatmentName);
    QTest::keyClick(sheet->Text1, Qt::Key_Backspace);
    EXPECT_EQ(sheet->Text1->text(), info.TreatmentName.chopped(1));

    // Cancel stores nothing, closes the sheet (destroying it) and unlocks.
    QPointer<InfoSheetWindow> guard(sheet);
    sheet->Text2->setText(QStringLiteral("changed"));
    QTest::mouseClick(sheet->Command2, Qt::LeftButton);
    flush();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(info.TreatedTarget, QStringLiteral("Culex pipiens"));
    EXPECT_FALSE(shared().DataChanged);
}

TEST_F(InfoSheetTest, TypingLimits)
{
    InfoSheetWindow* sheet = open();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->Text1, QString(40, QLatin1Char('a')));
    EXPECT_EQ(sheet->Text1->text().size(), 30);
    QTest::keyClicks(sheet->Text2, QString(120, QLatin1Char('b')));
    EXPECT_EQ(sheet->Text2->text().size(), 100);
    QTest::keyClicks(sheet->Text4, QString(300, QLatin1Char('c')));
    EXPECT_EQ(sheet->Text4->toPlainText().size(), 300);

    // Days ago: digits only, two at most.
    sheet->Text5->clear();
    QTest::keyClicks(sheet->Text5, QStringLiteral("a1b-2.3"));
    EXPECT_EQ(sheet->Text5->text(), QStringLiteral("12"));
    sheet->close();
}

TEST_F(InfoSheetTest, DaysAgoWritesTheDate)
{
    InfoSheetWindow* sheet = open();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->Command3, Qt::LeftButton);
    EXPECT_EQ(sheet->Text3->text(), QDate::currentDate().toString(QStringLiteral("dd / MM / yyyy")));

    sheet->Text5->clear();
    QTest::keyClicks(sheet->Text5, QStringLiteral("7"));
    QTest::keyClick(sheet->Text5, Qt::Key_Return); // Enter runs "OK >>"
    EXPECT_EQ(sheet->Text3->text(), QDate::currentDate().addDays(-7).toString(QStringLiteral("dd / MM / yyyy")));
    EXPECT_EQ(InfoSheetWindow::dateDaysAgo(0).size(), 14);

    // An empty box counts as 0 and gets "0" when it is left.
    sheet->Text5->clear();
    QTest::mouseClick(sheet->Command3, Qt::LeftButton);
    EXPECT_EQ(sheet->Text3->text(), InfoSheetWindow::dateDaysAgo(0));
    sheet->Text5->setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(sheet->Text5, &out);
    EXPECT_EQ(sheet->Text5->text(), QStringLiteral("0"));
    sheet->close();
}

TEST_F(InfoSheetTest, OkStoresAndMarksTheLineChanged)
{
    // A sheet opened on empty texts and left by OK without edits changes
    // nothing.
    InfoSheetWindow* sheet = open();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->Command1, Qt::LeftButton);
    EXPECT_FALSE(infoEdited());
    EXPECT_FALSE(shared().DataChanged);
    EXPECT_FALSE(main->save->isEnabled());
    EXPECT_TRUE(main->isEnabled());

    // Edits are stored; the name goes to the main window's box.
    sheet = open();
    QTest::keyClicks(sheet->Text1, QStringLiteral("Deltamethrin"));
    QTest::keyClicks(sheet->Text4, QStringLiteral("first"));
    QTest::keyClick(sheet->Text4, Qt::Key_Return);
    QTest::keyClicks(sheet->Text4, QStringLiteral("second"));
    QTest::mouseClick(sheet->Command1, Qt::LeftButton);
    EXPECT_EQ(shared().infoSheet.TreatmentName, QStringLiteral("Deltamethrin"));
    EXPECT_EQ(shared().infoSheet.MoreInformation, QStringLiteral("first\nsecond"));
    EXPECT_EQ(main->name->text(), QStringLiteral("Deltamethrin"));
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(main->save->isEnabled());

    // Once the sheet has been edited in this run, every OK marks the line
    // changed, even without edits.
    shared().DataChanged = false;
    main->save->setEnabled(false);
    const int changes = main->nameChanges;
    sheet = open();
    QTest::mouseClick(sheet->Command1, Qt::LeftButton);
    EXPECT_EQ(main->nameChanges, changes); // the same name is not written again
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(main->save->isEnabled());
}

TEST_F(InfoSheetTest, OpeningOnANamedLineCountsAsAnEdit)
{
    shared().infoSheet.TreatmentName = QStringLiteral("Line A");
    main->name->setText(QStringLiteral("Line A"));
    shared().DataChanged = false;
    main->save->setEnabled(false);
    InfoSheetWindow* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(infoEdited());
    QTest::mouseClick(sheet->Command1, Qt::LeftButton);
    EXPECT_TRUE(shared().DataChanged);
    EXPECT_TRUE(main->save->isEnabled());
}
