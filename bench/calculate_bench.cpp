// The whole Calculate path in the real windows (offscreen, or under X with
// QT_QPA_PLATFORM=xcb): a 40-dose line in the main window, the Calculate
// button pressed, the fit, the results window made, filled (per-dose table,
// statistics, LD table, column widths), shown in the main window's place and
// painted. The clock stops when that first paint of the results window has
// completed. Between runs the back button returns to the main window, so each
// run makes a fresh results window as a Calculate after going back does.
//
//   BM_CalculateCold   the first Calculate of a fresh process, click to the
//                      painted results (every iteration a new process)
//   BM_CalculateWarm   a later Calculate, click to the painted results

#include "linedata/calculateline.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/desktop.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "results/calculatehandover.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"

#include "benchsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

zembench::BenchPrompts* g_prompts = nullptr;
zem::MainWindow* g_main = nullptr;

// Doses 1..40, percentage input (100 individuals each), the smooth line
// with a wiggle of the fit benchmark.
void enterFortyDoseLine()
{
    zem::LineOptions o;
    o.InputDataType = 2;
    o.UnitsMode = 1;
    o.FactorType = QStringLiteral("Dose");
    o.Abbreviation = QStringLiteral("LD");
    o.CustomUnit = QStringLiteral("mg");
    zem::FileOptions::instance()->setOptions(o);
    zem::commandChannel(QStringLiteral("FileOptionsCommand")).send(QStringLiteral("1"));
    g_main->MarkNewFile();
    auto* dose = g_main->findChild<QLineEdit*>(QStringLiteral("TextDose"));
    auto* value = g_main->findChild<QLineEdit*>(QStringLiteral("Text1input"));
    for (int d = 1; d <= 40; ++d) {
        const double z = -2.3 + 3.2 * std::log10(d);
        double p = 50 * std::erfc(-z / std::sqrt(2.0)) + 3 * std::sin(d);
        p = std::min(99.5, std::max(0.5, p));
        dose->setText(QString::number(d));
        value->setText(zem::formatPattern(p, QStringLiteral("0.000")));
        g_main->CommandAccept_Click();
    }
}

zem::OutPutWindow* resultsWindow()
{
    return qobject_cast<zem::OutPutWindow*>(zem::existingWindow(QStringLiteral("OutPut")));
}

void goBack(benchmark::State& state)
{
    zem::OutPutWindow* results = resultsWindow();
    if (!results || !results->isVisible() || g_main->isVisible() || g_prompts->shown != 0) {
        state.SkipWithError("Calculate did not end in the results window");
        return;
    }
    // Back, and the main window painted again before the next click.
    zembench::PaintWatch shown([](QWidget* w) { return w->window() == g_main; });
    results->findChild<QToolButton*>(QStringLiteral("Command11"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!zembench::waitForPaint({&shown}))
        state.SkipWithError("the main window did not paint again");
}

bool isResultsWindow(QWidget* w) { return qobject_cast<zem::OutPutWindow*>(w) != nullptr; }

// One Calculate, click to the painted results window; seconds, or a
// negative value when the results window did not paint.
double calculateToPaint()
{
    return zembench::clickToPaint(g_main->findChild<QPushButton*>(QStringLiteral("CommandCalc")), isResultsWindow);
}

void BM_CalculateCold(benchmark::State& state)
{
    zembench::runCold(state, QStringLiteral("BM_CalculateCold"), QString());
}

void BM_CalculateWarm(benchmark::State& state)
{
    // One Calculate first, so that every measured one is a later one.
    if (calculateToPaint() < 0) {
        state.SkipWithError("the results window did not paint");
        return;
    }
    goBack(state);
    for (auto _ : state) {
        const double seconds = calculateToPaint();
        if (seconds < 0) {
            state.SkipWithError("the results window did not paint");
            break;
        }
        state.SetIterationTime(seconds);
        goBack(state);
    }
}

} // namespace

BENCHMARK(BM_CalculateCold)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::optional<QApplication> app;
    g_prompts = zembench::startApplication(app, argc, argv);

    zem::registerLineDataWindows();
    zem::registerStatisticsWindows();
    zem::registerResultsWindow();
    zem::connectCalculateToResultsWindow();
    zem::OutPutWindow::setEndProgramHandler([] {});
    g_main = static_cast<zem::MainWindow*>(zem::window(QStringLiteral("main")));
    g_main->endProgram = [] {};
    enterFortyDoseLine();
    g_main->resize(1000, 700);
    {
        zembench::PaintWatch shown([](QWidget* w) { return w->window() == g_main; });
        g_main->show();
        zembench::waitForPaint({&shown});
    }
    if (g_prompts->shown != 0) {
        std::fprintf(stderr, "the 40-dose line was not entered\n");
        return 1;
    }

    if (const auto cold = zembench::coldRequest(argc, argv)) {
        // The child of BM_CalculateCold: the process's first Calculate.
        const double seconds = calculateToPaint();
        if (seconds < 0 || g_prompts->shown != 0)
            return 1;
        zembench::reportCold(seconds);
        return 0;
    }

    return zembench::runBenchmarks(argc, argv);
}
