// The comparison run in the real windows (offscreen): 100 saved lines of 6
// to 12 doses each listed in the relative toxicity window, its Calculate
// button pressed, every file read again into the hidden main window, fitted
// and measured, and the relative results window made, filled, drawn, shown
// in its place and painted. The clock stops when that first paint of the
// relative results window has completed. Between runs the back button
// returns to the list, so each run makes a fresh relative results window as
// a Calculate after going back does.
//
//   BM_ComparisonCold/100   the first run of a fresh process, click to the
//                           painted window (every iteration a new process)
//   BM_Comparison/100       a later run, click to the painted window

#include "comparison/rtvinwindow.h"
#include "comparison/rtvoutwindow.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/desktop.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"

#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

namespace {

zembench::BenchPrompts* g_prompts = nullptr;
zem::RtvinWindow* g_rtvin = nullptr;

QString q(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// A saved line of `doses` doses (total and responded, 50 individuals each)
// whose LD50 and slope vary from line to line.
QByteArray lineFile(int index, int doses)
{
    const double ld50 = 2 + index * 0.37;
    const double slope = 1.6 + (index % 7) * 0.25;
    QStringList cells;
    for (int j = 0; j < doses; ++j) {
        const double dose = ld50 * std::pow(2.0, j - doses / 2.0);
        const double z = slope * std::log10(dose / ld50) + 0.1 * std::sin(index + j);
        const int responded = std::clamp(static_cast<int>(std::lround(25 * std::erfc(-z / std::sqrt(2.0)))), 1, 49);
        const QString d = zem::plainText(zem::roundTo15(dose));
        cells << q(QStringLiteral("T")) << q(d) << q(QStringLiteral("50"))
              << q(QString::number(responded)) << q(zem::formatPattern(responded * 2.0, QStringLiteral("0.000")))
              << q(zem::formatPattern(std::pow(dose, 0.01), QStringLiteral("0.00000000000")) + QStringLiteral("T"));
    }
    cells << q(QStringLiteral("Line %1").arg(index)) << q(QString()) << q(QString()) << q(QString());
    QString text = QStringLiteral("2,\"\",\"\",\"\",\"\",\"\"\r\n1,0,\"mg\",\"\",1,\"Dose\",\"LD\",\"\",0,\"0.05\",1,0\r\n");
    text += QStringLiteral("%1,6\r\n").arg(doses + 2) + cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    return text.toUtf8();
}

zem::RtvoutWindow* resultsWindow()
{
    return qobject_cast<zem::RtvoutWindow*>(zem::existingWindow(QStringLiteral("Rtvout")));
}

bool isRelativeResults(QWidget* w) { return qobject_cast<zem::RtvoutWindow*>(w) != nullptr; }

// One run, click to the painted relative results window; seconds, or a
// negative value when the run did not end there.
double comparisonToPaint()
{
    const double seconds =
        zembench::clickToPaint(g_rtvin->findChild<QPushButton*>(QStringLiteral("Command4")), isRelativeResults);
    zem::RtvoutWindow* out = resultsWindow();
    if (seconds < 0 || !out || !out->isVisible() || g_prompts->shown != 0)
        return -1;
    return seconds;
}

// Back to the list, painted again before the next click.
bool goBack()
{
    zembench::PaintWatch shown([](QWidget* w) { return w->window() == g_rtvin; });
    resultsWindow()->findChild<QToolButton*>(QStringLiteral("Command11"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return zembench::waitForPaint({&shown});
}

void BM_ComparisonCold(benchmark::State& state)
{
    zembench::runCold(state, QStringLiteral("BM_ComparisonCold"), QString::number(state.range(0)));
    state.counters["lines"] = static_cast<double>(state.range(0));
}

void BM_Comparison(benchmark::State& state)
{
    // One run first, so that every measured one is a later one.
    if (comparisonToPaint() < 0 || !goBack()) {
        state.SkipWithError("the comparison did not end in the relative results window");
        return;
    }
    for (auto _ : state) {
        const double seconds = comparisonToPaint();
        if (seconds < 0 || !goBack()) {
            state.SkipWithError("the comparison did not end in the relative results window");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["lines"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_ComparisonCold)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparison)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::optional<QApplication> app;
    g_prompts = zembench::startApplication(app, argc, argv);

    zem::registerLineDataWindows();
    zem::registerStatisticsWindows();
    zem::registerResultsWindow();
    zem::registerComparisonWindows();
    zem::OutPutWindow::setEndProgramHandler([] {});
    zem::RtvoutWindow::setEndProgramHandler([] {});
    zem::RtvinWindow::setEndProgramHandler([] {});
    auto* main = static_cast<zem::MainWindow*>(zem::window(QStringLiteral("main")));
    main->endProgram = [] {};
    main->resize(1000, 700);
    main->show();

    QTemporaryDir dir;
    for (int i = 0; i < 100; ++i) {
        const QString path = dir.filePath(QStringLiteral("line%1.zem").arg(i, 3, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(lineFile(i, 6 + i % 7)) < 0)
            return 1;
        g_prompts->files.push_back(path);
    }
    zembench::PaintWatch listShown(
        zembench::PaintWatch::inWindow([](QWidget* w) { return qobject_cast<zem::RtvinWindow*>(w) != nullptr; }));
    main->findChild<QToolButton*>(QStringLiteral("CommandRelative"))->click();
    g_rtvin = qobject_cast<zem::RtvinWindow*>(zem::existingWindow(QStringLiteral("rtvin")));
    if (!g_rtvin || g_prompts->shown != 0 || !zembench::waitForPaint({&listShown})) {
        std::fprintf(stderr, "the 100 lines were not listed\n");
        return 1;
    }

    if (zembench::coldRequest(argc, argv)) {
        // The child of BM_ComparisonCold: the process's first run.
        const double seconds = comparisonToPaint();
        if (seconds < 0)
            return 1;
        zembench::reportCold(seconds);
        return 0;
    }

    return zembench::runBenchmarks(argc, argv);
}
