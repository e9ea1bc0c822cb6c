// The results window's tables as text: the text of a filled window, the copy
// button, and saving into a file through the save dialog and the program's
// overwrite question.
//
// The line is the one of outputwindow_test.cpp (LD values and limits
// computed independently there).

#include "platform/grid.h"
#include "results/exportsave.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/linefit.h"
#include "support/qtprint.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zem;
using namespace Qt::StringLiterals;

namespace {

const QString kOverwrite = u"File with the same name \"%1\" already exist.\nDo you want to replace the existing file?"_s;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ResultsExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShared();
        resetWindowRegistry();
        LineLabels& labels = shared().lineLabels;
        labels.FactorName = u"Dose"_s;
        labels.FactorUnit = u"mg"_s;
        labels.LineAbbreviation = u"LD"_s;
        FittedLine& l = shared().fittedLine;
        l.MeanProbit = 5;
        l.MeanLogDose = 1;
        l.Slope = 2;
        l.Sxx = 10;
        l.SumNW = 100;
        l.HeterogeneityFactor = 1;
        l.TValue = 1.96;
        l.GValue = 1.96 * 1.96 / 40;
        l.DoseScaleFactor = 1;
        registerResultsWindow();
        w = qobject_cast<OutPutWindow*>(zem::window(u"OutPut"_s));
        ASSERT_NE(w, nullptr);

        LineFitResult r;
        r.caption = u"Results, New file"_s;
        r.line = l;
        r.doseTable.push_back({u"1"_s, u"1"_s, u"0.0000"_s, u"20"_s, u"5"_s, u"4.906"_s, u"3.3000"_s});
        r.doseTable.push_back({u"10"_s, u"10"_s, u"1.0000"_s, u"20"_s, u"55"_s, u"out of scale"_s, u"5.0000"_s});
        r.statistics[0][1] = {u"2.0000"_s, false};
        r.statistics[0][2] = {u"+/-  0.3162"_s, false};
        r.statistics[1][1] = {u"9.1000"_s, false};
        r.statistics[1][2] = {u"tabulated  3.841"_s, false};
        r.statistics[4][1] = {u"0.0960"_s, false};
        w->fillFromFit(r);

        // One LD row added by the dose calculator.
        w->findChild<QLineEdit*>(u"Text3"_s)->setText(u"90"_s);
        w->Command3_Click();
        w->Command4_Click();
    }

    void TearDown() override
    {
        resetWindowRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::PromptsScope prompts;
    OutPutWindow* w = nullptr;
};

const QString kWindowText =
    u"Dose\tDose * 1\tLog (Dose * 1)\tTreated\tObserved response %\tLinear response %\tLinear probit\n"
    u"1\t1\t0.0000\t20\t5\t4.906\t3.3000\n"
    u"10\t10\t1.0000\t20\t55\tout of scale\t5.0000\n"
    u"\n\n"
    u"Slope\t2.0000\t+/-  0.3162\t\n"
    u"Chi\t9.1000\ttabulated  3.841\t\n"
    u"p\t\t\t\n"
    u"h\t\t\t\n"
    u"g\t0.0960\t\t\n"
    u"r\t\t\t\n"
    u"\t\t\t\n"
    u"\n\n"
    u"LD\tDose\tLower limit\tUpper limit\t\n"
    u"\tmg\tmg\tmg\t\n"
    u"25\t4.5999\t2.965\t6.0508\t\n"
    u"50\t10\t7.8872\t12.6787\t\n"
    u"75\t21.7395\t16.5267\t33.7267\t\n"
    u"90\t43.7321\t29.2562\t89.4426\t\n"
    u"95\t66.4431\t40.7025\t162.1956\t\n"
    u"99\t145.5962\t74.9653\t499.5679\t\n"
    u"90\t43.7321\t29.2562\t89.4426\t"_s;

} // namespace

TEST_F(ResultsExportTest, TextOfTheFilledWindow)
{
    EXPECT_TRUE(w->resultsText().isEmpty());
    w->BuildResultsText();
    EXPECT_EQ(w->resultsText(), kWindowText);
    w->BuildResultsText();
    EXPECT_EQ(w->resultsText(), kWindowText);
}

TEST_F(ResultsExportTest, CopyButtonCopiesTheTablesOrTheFigureByTab)
{
    auto* copy = w->findChild<QToolButton*>(u"Command10"_s);
    auto* save = w->findChild<QToolButton*>(u"Command5"_s);
    QGuiApplication::clipboard()->setText(u"earlier"_s);
    ASSERT_TRUE(copy->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kWindowText);

    // On the Graph tab the same button copies the figure as a picture.
    auto* tabs = w->findChild<QTabWidget*>(u"Tab1"_s);
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    QGuiApplication::clipboard()->setText(u"earlier"_s);
    w->Command10_Click();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_NE(QGuiApplication::clipboard()->text(), kWindowText);
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(save->isEnabled());
}

// The "Save results into files" button: the tables under an .xls name, then
// the chart under a .bmp name. Each saved name ends with its dialog's
// extension, added unless the typed name ends with it in some letter case;
// every other dot belongs to the name.
TEST_F(ResultsExportTest, SavedNamesEndWithTheTypesExtension)
{
    const struct {
        QString tables, chart;           // typed in the two dialogs
        QString tablesSaved, chartSaved; // the files written
    } cases[] = {
        {u"results"_s, u"chart"_s, u"results.xls"_s, u"chart.bmp"_s},
        {u"Deltamethrin 2.5EC"_s, u"Imidacloprid 0.5G"_s, u"Deltamethrin 2.5EC.xls"_s, u"Imidacloprid 0.5G.bmp"_s},
        {u"Bt 3.2WP.XLS"_s, u"Lambda-cyhalothrin 2.5CS.Bmp"_s, u"Bt 3.2WP.XLS"_s, u"Lambda-cyhalothrin 2.5CS.Bmp"_s},
        {u"table.txt"_s, u"chart.xls"_s, u"table.txt.xls"_s, u"chart.xls.bmp"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tablesSaved.toStdString());
        QTemporaryDir dir;
        prompts->clear();
        prompts->push(test::Reply::file(dir.filePath(c.tables)));
        prompts->push(test::Reply::file(dir.filePath(c.chart)));
        QTest::mouseClick(w->findChild<QToolButton*>(u"Command5"_s), Qt::LeftButton);

        ASSERT_EQ(prompts->shown().size(), 2u);
        const test::Shown& tables = prompts->shown().at(0);
        EXPECT_EQ(tables.kind, test::Shown::SaveFile);
        EXPECT_EQ(tables.text, u"Save results as spreadsheet"_s);
        EXPECT_EQ(tables.filter, u"Excel files (*.xls)|*.xls"_s);
        EXPECT_EQ(tables.fileName, QString());
        EXPECT_EQ(prompts->shown().at(1).filter, u"Bitmap files (*.bmp)|*.bmp"_s);
        EXPECT_EQ(readAll(dir.filePath(c.tablesSaved)), kWindowText.toUtf8());
        EXPECT_TRUE(readAll(dir.filePath(c.chartSaved)).startsWith("BM"));
        QStringList both{c.tablesSaved, c.chartSaved};
        both.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), both);
        EXPECT_EQ(w->resultsText(), kWindowText);
    }
}

TEST_F(ResultsExportTest, CancelEndsTheSaveSilently)
{
    prompts->push(test::Reply::cancel());
    w->SaveResultsAsSpreadsheet();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_TRUE(w->resultsText().isEmpty()); // nothing built
}

// The overwrite question of both saves of the "Save results into files"
// button comes exactly when a save replaces a file, and names it. In a
// folder that tells letter cases apart (as this one does), "TWIN" after
// "Twin" is a file of its own.
TEST_F(ResultsExportTest, OverwriteQuestionOnlyForTheFileTheSaveReplaces)
{
    QTemporaryDir dir;
    const auto press = [&](std::initializer_list<test::Reply> replies) {
        prompts->clear();
        for (const test::Reply& r : replies)
            prompts->push(r);
        QTest::mouseClick(w->findChild<QToolButton*>(u"Command5"_s), Qt::LeftButton);
    };
    const auto file = [&](const QString& name) { return test::Reply::file(dir.filePath(name)); };
    press({file(u"Twin"_s), file(u"Twin"_s)});
    ASSERT_FALSE(QFile::exists(dir.filePath(u"TWIN.xls"_s))) << "this folder ignores letter case";
    writeFile(dir.filePath(u"Twin.xls"_s), "old table");
    writeFile(dir.filePath(u"Twin.bmp"_s), "old chart");

    // Other letter cases: new files beside them, nothing asked.
    press({file(u"TWIN"_s), file(u"twin.BMP"_s)});
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{u"TWIN.xls"_s, u"Twin.bmp"_s, u"Twin.xls"_s, u"twin.BMP"_s}));
    EXPECT_EQ(readAll(dir.filePath(u"Twin.xls"_s)), "old table");
    EXPECT_EQ(readAll(dir.filePath(u"Twin.bmp"_s)), "old chart");
    EXPECT_EQ(readAll(dir.filePath(u"TWIN.xls"_s)), kWindowText.toUtf8());

    // The very names: the tables' question, No, the dialog again with no
    // name, Cancel; the chart's question, Yes, replaced.
    press({file(u"Twin"_s), test::Reply::answer(Answer::No), test::Reply::cancel(), file(u"Twin.bmp"_s),
           test::Reply::answer(Answer::Yes)});
    const auto& shown = prompts->shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].kind, test::Shown::Message);
    EXPECT_EQ(shown[1].text, kOverwrite.arg(u"Twin.xls"_s));
    EXPECT_EQ(shown[1].title, u"Zem Line"_s);
    EXPECT_EQ(shown[1].buttons, Buttons::YesNo);
    EXPECT_EQ(shown[1].icon, Icon::Critical);
    EXPECT_EQ(shown[1].defaultAnswer, Answer::No);
    EXPECT_EQ(shown[2].kind, test::Shown::SaveFile);
    EXPECT_EQ(shown[2].text, u"Save results as spreadsheet"_s);
    EXPECT_EQ(shown[2].fileName, QString());
    EXPECT_EQ(shown[4].text, kOverwrite.arg(u"Twin.bmp"_s));
    EXPECT_EQ(readAll(dir.filePath(u"Twin.xls"_s)), "old table");
    EXPECT_TRUE(readAll(dir.filePath(u"Twin.bmp"_s)).startsWith("BM"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// Names as long as the folder takes, through the button's two save
// dialogs: one byte too many is refused with a message and the dialog asks
// again; the name that fits is written, and written over again.
TEST_F(ResultsExportTest, ANameTooLongForItsFolderIsRefusedAndOneThatFitsIsSavedOverAgain)
{
    QTemporaryDir dir;
    const QString cyrillic(125, QChar(0x0436)); // 250 bytes
    const QString tables = dir.filePath(QString(252, u't'));
    const QString chart = dir.filePath(cyrillic + u"b"_s);
    const QString tooLong = u"This file name is too long for its folder: with its extension it takes 256 bytes, "
                            u"and the folder holds names of at most 255 bytes.\nPlease choose a shorter name."_s;
    prompts->push(test::Reply::file(tables));
    prompts->pushAnswer(Answer::Ok);
    prompts->push(test::Reply::file(dir.filePath(QString(251, u't'))));
    prompts->push(test::Reply::file(chart + u"c"_s));
    prompts->pushAnswer(Answer::Ok);
    prompts->push(test::Reply::file(chart));
    QTest::mouseClick(w->findChild<QToolButton*>(u"Command5"_s), Qt::LeftButton);
    EXPECT_EQ(prompts->messages(), (QStringList{tooLong, tooLong}));
    ASSERT_EQ(prompts->shown().size(), 6u);
    EXPECT_EQ(prompts->shown()[1].icon, Icon::Exclamation);
    EXPECT_EQ(prompts->shown()[2].kind, test::Shown::SaveFile);
    EXPECT_EQ(prompts->shown()[2].text, u"Save results as spreadsheet"_s);
    EXPECT_EQ(prompts->shown()[5].text, u"Save chart as bmp file"_s);
    const QString tablesFile = dir.filePath(QString(251, u't') + u".xls"_s);
    const QString chartFile = chart + u".bmp"_s;
    EXPECT_EQ(readAll(tablesFile), kWindowText.toUtf8());
    EXPECT_TRUE(readAll(chartFile).startsWith("BM"));

    // Both again over the files just written.
    writeFile(tablesFile, "old");
    writeFile(chartFile, "old");
    prompts->clear();
    prompts->push(test::Reply::file(tablesFile));
    prompts->pushAnswer(Answer::Yes);
    prompts->push(test::Reply::file(chartFile));
    prompts->pushAnswer(Answer::Yes);
    QTest::mouseClick(w->findChild<QToolButton*>(u"Command5"_s), Qt::LeftButton);
    EXPECT_EQ(prompts->messages().size(), 2);
    EXPECT_EQ(readAll(tablesFile), kWindowText.toUtf8());
    EXPECT_TRUE(readAll(chartFile).startsWith("BM"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(ResultsExportTest, OverwriteQuestionWhateverTheExtension)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"table"_s), "old");
    writeFile(dir.filePath(u"table.xls.bak"_s), "old");
    // "table.xls" is free although "table" and "table.xls.bak" exist.
    prompts->push(test::Reply::file(dir.filePath(u"table.xls"_s)));
    w->SaveResultsAsSpreadsheet();
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(readAll(dir.filePath(u"table.xls"_s)), kWindowText.toUtf8());

    // "table" typed without an extension is "table.xls", the file just
    // written: the question names the final name.
    prompts->clear();
    prompts->push(test::Reply::file(dir.filePath(u"table"_s)));
    prompts->pushAnswer(Answer::No);
    prompts->push(test::Reply::cancel());
    w->SaveResultsAsSpreadsheet();
    EXPECT_EQ(prompts->messages(), QStringList{kOverwrite.arg(u"table.xls"_s)});
    EXPECT_EQ(readAll(dir.filePath(u"table"_s)), "old");

    // "TABLE.TXT" is "TABLE.TXT.xls": another type's extension is part of
    // the name, and that name is free.
    prompts->clear();
    prompts->push(test::Reply::file(dir.filePath(u"TABLE.TXT"_s)));
    w->SaveResultsAsSpreadsheet();
    EXPECT_TRUE(prompts->messages().isEmpty());
    EXPECT_EQ(readAll(dir.filePath(u"TABLE.TXT.xls"_s)), kWindowText.toUtf8());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"TABLE.TXT"_s)));
}

TEST_F(ResultsExportTest, FailedWriteShowsTheSaveError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"no such folder/results.xls"_s);
    prompts->push(test::Reply::file(path));
    w->SaveResultsAsSpreadsheet();
    ASSERT_EQ(prompts->messages().size(), 1);
    const QString message = prompts->lastMessage();
    EXPECT_TRUE(message.startsWith(u"An error occurred while saving this file.\n"_s)) << message.toStdString();
    EXPECT_GT(message.size(), QString(u"An error occurred while saving this file.\n"_s).size());
    EXPECT_EQ(prompts->shown().back().buttons, Buttons::Ok);
    EXPECT_EQ(prompts->shown().back().title, u"Zem Line"_s);
    EXPECT_FALSE(QFile::exists(path));
}
