// The line's data in the real main window (offscreen): opening and saving
// a data file, the text import and the worksheet import.
//
//   BM_OpenFile/20000          Open of a 20,000-entry data file to the filled
//                              sheets; counters "rss_before_mb" and "rss_mb":
//                              the resident size of a fresh process of this
//                              program before and after one open
//   BM_SaveFile/20000          Save of that line over its file
//   BM_TextImport/10000        a text file of 10,000 records into an empty line
//   BM_WorksheetImport/N       a 2,000- and a 20,000-row worksheet, its ticks
//                              run back to back: the work beside the 10 ms
//                              timer, in all and per row (per_row)
//
// The entries are drawn once with a fixed seed: 200 doses (and the control
// dose 0) in random order, 20 individuals each.

#include "linedata/datasheet.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatafile.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/grid.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <random>
#include <malloc.h>
#include <unistd.h>

namespace {

class SilentPrompts final : public zem::Prompts {
public:
    int shown = 0;
    zem::Answer message(QWidget*, const QString&, zem::Buttons buttons, zem::Icon, const QString&) override
    {
        ++shown;
        return buttons == zem::Buttons::YesNo ? zem::Answer::Yes : zem::Answer::Ok;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool openFile(QWidget*, zem::FileDialogRequest&) override { return false; }
    bool saveFile(QWidget*, zem::FileDialogRequest&) override { return false; }
    std::optional<QColor> color(QWidget*, const QColor&) override { return {}; }
};

SilentPrompts* g_prompts = nullptr;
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

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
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
    for (auto _ : state) {
        state.PauseTiming();
        g_main->ClearDataSheet();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QString error;
        if (!g_main->ReadLineDataFile(path, QStringLiteral("line"), &error))
            state.SkipWithError("the data file was refused");
    }
    checkNoPrompt(state);
    // Resident size: the open once in a fresh process of this program,
    // measured there after the open (this process has written the file).
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zem-open-once"), path});
    if (child.waitForFinished(60000) && child.exitCode() == 0) {
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() >= 2) {
            state.counters["rss_before_mb"] = figures[0].toDouble();
            state.counters["rss_mb"] = figures[1].toDouble();
            if (figures.size() > 2)
                state.counters["rss_trimmed_mb"] = figures[2].toDouble();
        }
    }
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

void BM_WorksheetImport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QString path = g_dir->filePath(QStringLiteral("import%1.xlsx").arg(count));
    if (!writeWorkbook(path, randomEntries(count))) {
        state.SkipWithError("the workbook was not written");
        return;
    }
    QTimer* timer = g_main->findChild<QTimer*>(QStringLiteral("Timer1"));
    long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        layOutLine();
        g_main->ImportPath = path;
        zem::shared().importState.ExcelSheetName = QStringLiteral("Sheet1");
        zem::shared().importState.ExcelHeaderRow = false;
        state.ResumeTiming();
        g_main->StartExcelImport();
        // The ticks back to back, without the timer's waits.
        while (g_main->excelImportRunning()) {
            timer->stop();
            g_main->Timer1_Timer();
            ++ticks;
        }
    }
    state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    // The work of one row beside the timer's wait: the same for 2,000 and
    // 20,000 rows when the import grows linearly.
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(ticks),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    checkNoPrompt(state);
}

} // namespace

BENCHMARK(BM_OpenFile)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextImport)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorksheetImport)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto prompts = std::make_unique<SilentPrompts>();
    g_prompts = prompts.get();
    zem::installPrompts(std::move(prompts));
    QTemporaryDir dir;
    g_dir = &dir;

    zem::registerLineDataWindows();
    g_main = static_cast<zem::MainWindow*>(zem::window(QStringLiteral("main")));
    g_main->endProgram = [] {};
    g_main->resize(1000, 700);
    g_main->show();
    layOutLine();
    QCoreApplication::processEvents();

    if (argc == 3 && QByteArray(argv[1]) == "--zem-open-once") {
        // The child of BM_OpenFile: the resident size before and after one open.
        const double before = residentMegabytes();
        QString error;
        if (!g_main->ReadLineDataFile(QString::fromLocal8Bit(argv[2]), QStringLiteral("line"), &error))
            return 1;
        QCoreApplication::processEvents();
        const double after = residentMegabytes();
        malloc_trim(0);
        std::printf("%.1f %.1f %.1f\n", before, after, residentMegabytes());
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
