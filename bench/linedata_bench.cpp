// The line's data in the real main window (offscreen): opening and saving
// a data file, the text import and the worksheet import.
//
//   BM_OpenFile/20000          the first Open of a fresh process (every
//                              iteration a new one): a 20,000-entry data
//                              file, from the name the open dialog returns
//                              to the repainted sheets; counters
//                              "rss_before_mb" and "rss_mb": the process's
//                              resident size before and after the open
//   BM_SaveFile/20000          Save of that line over its file
//   BM_TextImport/10000        a text file of 10,000 records into an empty line
//   BM_WorksheetImport/N       a 2,000- and a 20,000-row worksheet, the whole
//                              import as the user waits for it: its 10 ms
//                              timer running, from the start to the last row
//                              in the sheet; counters "per_row": the work of
//                              one row beside the timer's wait (the same for
//                              both sizes when the import grows linearly),
//                              "wait_per_row": the time between two ticks
//   BM_FileAtLimitCold/K       a file of the largest size the readers take
//                              (64 MB), opened or imported in a fresh process
//                              (every iteration a new one), from the name the
//                              open dialog returns to the message that
//                              answers it; K picks the file (its label):
//                              0 a data file of one field of letters, 1 a
//                              data file of digits, 2 a sparse text file of
//                              NUL bytes, 3 a text file of one field of
//                              letters, 4 a text file of digits, 5 a text
//                              file of one-letter words between blanks
//   BM_FileAtLimit/K           the same again in a warm process
//
// The entries are drawn once with a fixed seed: 200 doses (and the control
// dose 0) in random order, 20 individuals each.

#include "comparison/rtvoutwindow.h"
#include "linedata/datasheet.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "linedata/readerlimits.h"
#include "platform/desktop.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "results/calculatehandover.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"
#include "tools/toolwindows.h"

#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

zembench::BenchPrompts* g_prompts = nullptr;
zem::MainWindow* g_main = nullptr;
QTemporaryDir* g_dir = nullptr;

struct Entry {
    double dose;
    int total;
    int responded;
};

std::vector<Entry> randomEntries(int count)
{
    std::mt19937_64 rng(4242);
    std::uniform_int_distribution<int> pick(0, 200), responded(0, 20);
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) {
        const int k = pick(rng);
        out.push_back({k == 0 ? 0.0 : 0.01 * k, 20, responded(rng)});
    }
    return out;
}

// A new line of total and responded counts with a common control.
void layOutLine()
{
    zem::LineOptions o;
    o.InputDataType = 1;
    o.UnitsMode = 1;
    o.FactorType = QStringLiteral("Dose");
    o.Abbreviation = QStringLiteral("LD");
    o.CustomUnit = QStringLiteral("mg");
    g_main->ClearDataSheet();
    zem::FileOptions::instance()->setOptions(o);
    zem::commandChannel(QStringLiteral("FileOptionsCommand")).send(QStringLiteral("1"));
    g_main->MarkNewFile();
}

bool checkNoPrompt(benchmark::State& state)
{
    if (g_prompts->shown == 0)
        return true;
    state.SkipWithError("a message box was shown");
    return false;
}

// --- Files ---------------------------------------------------------------------

// Writes a data file of `count` entries through the program's own writer
// from a sheet filled as the entries' validation fills it, in sort order.
QString dataFile(int count)
{
    const QString path = g_dir->filePath(QStringLiteral("line%1.zem").arg(count));
    if (QFile::exists(path))
        return path;
    std::vector<std::pair<QString, QStringList>> rows;
    for (const Entry& e : randomEntries(count)) {
        zem::EntryBoxes boxes;
        boxes.dose = zem::plainText(e.dose);
        boxes.value1 = QString::number(e.total);
        boxes.value2 = QString::number(e.responded);
        boxes.inputDataType = 1;
        const zem::EntryVerdict v = zem::checkBulkEntry(boxes);
        QStringList cells{v.marker};
        cells += v.cells;
        cells += v.sortKey;
        rows.emplace_back(v.sortKey, cells);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return zem::sortKeyLess(a.first, b.first); });
    zem::StoredSheet sheet;
    sheet.cols = 6;
    sheet.rows = count + 2;
    for (auto& r : rows)
        sheet.entries.append(r.second);
    zem::Grid grid;
    zem::fillDataSheet(grid, sheet);
    zem::LineOptions o;
    o.InputDataType = 1;
    o.UnitsMode = 1;
    o.FactorType = QStringLiteral("Dose");
    o.Abbreviation = QStringLiteral("LD");
    o.CustomUnit = QStringLiteral("mg");
    if (zem::WriteLineDataFile(path, o, grid, zem::InfoSheet()))
        return QString();
    return path;
}

void BM_OpenFile(benchmark::State& state)
{
    const QString path = dataFile(static_cast<int>(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("the data file was not written");
        return;
    }
    zembench::runCold(state, QStringLiteral("BM_OpenFile"), path);
}

// The child of BM_OpenFile: the Open button pressed, the file chosen, the
// clock from the dialog's return to the repainted sheets.
int openOnce(const QString& path)
{
    const double before = zembench::residentMegabytes();
    auto* sheet = g_main->findChild<zem::Grid*>(QStringLiteral("Grid1"));
    auto* calc = g_main->findChild<zem::Grid*>(QStringLiteral("Grid2"));
    if (!sheet || !calc)
        return 1;
    QWidget* sheetView = sheet->viewport();
    QWidget* calcView = calc->viewport();
    zembench::PaintWatch sheetPainted([sheetView](QWidget* w) { return w == sheetView; });
    zembench::PaintWatch calcPainted([calcView](QWidget* w) { return w == calcView; });
    g_prompts->files.push_back(path);
    g_main->findChild<QToolButton*>(QStringLiteral("CommandOpen"))->click();
    if (!g_prompts->fileChosen.isValid() || !zembench::waitForPaint({&sheetPainted, &calcPainted})
        || g_prompts->shown != 0 || sheet->rows() < 3)
        return 1;
    const double seconds = static_cast<double>(g_prompts->fileChosen.nsecsElapsed()) * 1e-9;
    zembench::reportCold(seconds, {{QStringLiteral("rss_before_mb"), before},
                                   {QStringLiteral("rss_mb"), zembench::residentMegabytes()}});
    return 0;
}

void BM_SaveFile(benchmark::State& state)
{
    const QString path = dataFile(static_cast<int>(state.range(0)));
    QString error;
    if (path.isEmpty() || !g_main->ReadLineDataFile(path, QStringLiteral("line"), &error)) {
        state.SkipWithError("the data file was not opened");
        return;
    }
    g_main->FilePath = path;
    for (auto _ : state)
        g_main->CommandSave_Click();
    checkNoPrompt(state);
}

// --- Imports ---------------------------------------------------------------------

void BM_TextImport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString path = g_dir->filePath(QStringLiteral("import%1.txt").arg(count));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the text file was not written");
            return;
        }
        for (const Entry& e : randomEntries(count))
            f.write(QStringLiteral("%1, %2, %3\r\n").arg(zem::plainText(e.dose)).arg(e.total).arg(e.responded).toUtf8());
    }
    for (auto _ : state) {
        state.PauseTiming();
        layOutLine();
        g_main->ImportPath = path;
        state.ResumeTiming();
        g_main->ImportTextFile();
    }
    checkNoPrompt(state);
}

// --- Files at the readers' limit -------------------------------------------------

struct LimitFile {
    const char* label;
    bool import;      // imported as a text file; otherwise opened as a data file
    const char* fill; // what the file repeats; empty for a sparse file of NUL bytes
};
const LimitFile kLimitFiles[] = {
    {"open_one_field", false, "x"},
    {"open_digits", false, "7"},
    {"import_nul_bytes", true, ""},
    {"import_one_field", true, "x"},
    {"import_digits", true, "7"},
    {"import_words", true, "x "},
};

// The file K of kLimitFiles, exactly as large as the readers allow; empty
// when it could not be written.
QString limitFile(int k)
{
    const LimitFile& f = kLimitFiles[k];
    const QString path = g_dir->filePath(QStringLiteral("limit%1.%2").arg(k).arg(f.import ? QStringLiteral("txt") : QStringLiteral("zem")));
    if (QFileInfo(path).size() == zem::MaxLineFileBytes)
        return path;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    if (!*f.fill)
        return out.resize(zem::MaxLineFileBytes) ? path : QString();
    const QByteArray chunk = QByteArray(f.fill).repeated((1 << 20) / static_cast<int>(qstrlen(f.fill)));
    for (qint64 written = 0; written < zem::MaxLineFileBytes; written += chunk.size())
        if (out.write(chunk) != chunk.size())
            return QString();
    return path;
}

// The file opened (Open button) or imported (the Import button's second
// phase, as the New Line dialog resumes it) as the user does; the seconds
// from the open dialog's return to the message that answers it, or a
// negative value when none was shown.
double answerToFile(bool import, const QString& path)
{
    g_prompts->shown = 0;
    g_prompts->files.push_back(path);
    if (import)
        zem::commandChannel(QStringLiteral("MainCommand")).send(QStringLiteral("4"));
    else
        g_main->findChild<QToolButton*>(QStringLiteral("CommandOpen"))->click();
    return g_prompts->shown == 1 ? g_prompts->secondsToMessage : -1;
}

void BM_FileAtLimitCold(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const QString path = limitFile(k);
    state.SetLabel(kLimitFiles[k].label);
    if (path.isEmpty()) {
        state.SkipWithError("the file was not written");
        return;
    }
    zembench::runCold(state, QStringLiteral("BM_FileAtLimitCold"),
                      (kLimitFiles[k].import ? QStringLiteral("import:") : QStringLiteral("open:")) + path);
}

// The child of BM_FileAtLimitCold: "open:PATH" or "import:PATH".
int answerOnce(const QString& request)
{
    const bool import = request.startsWith(QStringLiteral("import:"));
    const double seconds = answerToFile(import, request.mid(request.indexOf(QLatin1Char(':')) + 1));
    if (seconds < 0)
        return 1;
    zembench::reportCold(seconds);
    return 0;
}

void BM_FileAtLimit(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const QString path = limitFile(k);
    state.SetLabel(kLimitFiles[k].label);
    if (path.isEmpty() || answerToFile(kLimitFiles[k].import, path) < 0) {
        state.SkipWithError("the file was not answered with a message");
        return;
    }
    for (auto _ : state) {
        const double seconds = answerToFile(kLimitFiles[k].import, path);
        if (seconds < 0) {
            state.SkipWithError("the file was not answered with a message");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// A one-sheet .xlsx workbook of dose, total and responded rows.
bool writeWorkbook(const QString& path, const std::vector<Entry>& entries)
{
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    int r = 0;
    for (const Entry& e : entries) {
        ++r;
        sheet += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%2</v></c><c r=\"B%1\"><v>%3</v></c>"
                                "<c r=\"C%1\"><v>%4</v></c></row>")
                     .arg(r)
                     .arg(zem::plainText(e.dose))
                     .arg(e.total)
                     .arg(e.responded)
                     .toUtf8();
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    int error = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    std::vector<QByteArray> keep = {types, rels, workbook, workbookRels, sheet};
    const char* names[] = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                           "xl/worksheets/sheet1.xml"};
    for (std::size_t i = 0; i < keep.size(); ++i) {
        zip_source_t* src = zip_source_buffer(z, keep[i].constData(), static_cast<zip_uint64_t>(keep[i].size()), 0);
        if (!src || zip_file_add(z, names[i], src, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// Times the work of each of a timer's ticks: the filter delivers the tick
// itself.
class TickTimer final : public QObject {
public:
    explicit TickTimer(QTimer* timer)
        : m_timer(timer)
    {
        timer->installEventFilter(this);
    }
    ~TickTimer() override { m_timer->removeEventFilter(this); }
    qint64 workNs = 0;
    qint64 waitNs = 0; // from the end of one tick to the start of the next
    long count = 0;
    void restart() { m_lastEnd.invalidate(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_timer || event->type() != QEvent::Timer)
            return false;
        if (m_lastEnd.isValid())
            waitNs += m_lastEnd.nsecsElapsed();
        QElapsedTimer clock;
        clock.start();
        static_cast<QObject*>(m_timer)->event(event);
        workNs += clock.nsecsElapsed();
        ++count;
        m_lastEnd.start();
        return true;
    }

private:
    QTimer* m_timer;
    QElapsedTimer m_lastEnd;
};

void BM_WorksheetImport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString path = g_dir->filePath(QStringLiteral("import%1.xlsx").arg(count));
    if (!writeWorkbook(path, randomEntries(count))) {
        state.SkipWithError("the workbook was not written");
        return;
    }
    QTimer* timer = g_main->findChild<QTimer*>(QStringLiteral("Timer1"));
    TickTimer ticks(timer);
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        layOutLine();
        g_main->ImportPath = path;
        zem::shared().importState.ExcelSheetName = QStringLiteral("Sheet1");
        zem::shared().importState.ExcelHeaderRow = false;
        ticks.restart();
        state.ResumeTiming();
        g_main->StartExcelImport();
        while (g_main->excelImportRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        rows += count;
    }
    state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks.count), benchmark::Counter::kAvgIterations);
    state.counters["per_row"] = rows > 0 ? static_cast<double>(ticks.workNs) * 1e-9 / static_cast<double>(rows) : 0;
    state.counters["wait_per_row"] =
        rows > 0 ? static_cast<double>(ticks.waitNs) * 1e-9 / static_cast<double>(rows) : 0;
    checkNoPrompt(state);
}

} // namespace

BENCHMARK(BM_OpenFile)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextImport)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorksheetImport)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileAtLimitCold)->DenseRange(0, 5)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileAtLimit)->DenseRange(0, 5)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::optional<QApplication> app;
    g_prompts = zembench::startApplication(app, argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;

    // Every window registered as the program does, so that the resident
    // size is the whole program's.
    zem::registerLineDataWindows();
    zem::registerStatisticsWindows();
    zem::registerToolWindows();
    zem::registerResultsWindow();
    zem::registerComparisonWindows();
    zem::connectCalculateToResultsWindow();
    g_main = static_cast<zem::MainWindow*>(zem::window(QStringLiteral("main")));
    g_main->endProgram = [] {};
    g_main->resize(1000, 700);
    layOutLine();
    {
        zembench::PaintWatch shown([](QWidget* w) { return w->window() == g_main; });
        g_main->show();
        zembench::waitForPaint({&shown});
    }

    if (const auto cold = zembench::coldRequest(argc, argv))
    {
        if (cold->first == QStringLiteral("BM_OpenFile"))
            return openOnce(cold->second);
        if (cold->first == QStringLiteral("BM_FileAtLimitCold"))
            return answerOnce(cold->second);
        return 1;
    }

    return zembench::runBenchmarks(argc, argv);
}
