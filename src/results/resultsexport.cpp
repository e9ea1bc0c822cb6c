// The results window's tables as text: copy to the clipboard and save into
// an ".xls" file that a spreadsheet program opens in columns.

#include "platform/grid.h"
#include "results/exportsave.h"
#include "results/outputwindow.h"
#include "results/resultstext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace zem {

void OutPutWindow::BuildResultsText()
{
    m_resultsText.clear();
    m_resultsText = buildResultsText(m_columnTitles, tableTexts(*m_grid1), tableTexts(*m_grid22),
                                     tableTexts(*m_grid2));
}

void OutPutWindow::CopyTables()
{
    BuildResultsText();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_resultsText);
}

void OutPutWindow::SaveResultsAsSpreadsheet()
{
    const auto chosen = AskSavePath(this, u"Save results as spreadsheet"_s, u"Excel files (*.xls)|*.xls"_s);
    if (!chosen)
        return;
    BuildResultsText();
    writeExportFile(this, chosen->path, m_resultsText.toUtf8());
}

void OutPutWindow::Command10_Click()
{
    if (m_tab1->currentIndex() == 1)
        CopyGraphic();
    else
        CopyTables();
}

void OutPutWindow::Command5_Click()
{
    // The tables first, then the bitmap file of the graph (asked whatever
    // the first save did).
    SaveResultsAsSpreadsheet();
    SaveChartAsBitmap();
}

} // namespace zem
