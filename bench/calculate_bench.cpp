// The whole Calculate path in the real windows (offscreen, or under X with
// QT_QPA_PLATFORM=xcb): a 40-dose line
// in the main window, the Calculate button pressed, the fit, the results
// window made, filled (per-dose table, statistics, LD table, column widths)
// and shown in the main window's place. Between runs the back button
// returns to the main window, so each run makes a fresh results window as
// a Calculate after going back does.
//
//   BM_CalculateCold                 the first Calculate of the process, click
//                                    to the window shown (one run)
//   BM_CalculateWarm                 a later Calculate, click to the window shown
//   BM_CalculateToPaintedResults     a later one, then its first layout and paint

#include "linedata/calculateline.h"
#include "linedata/fileoptions.h"
#include "linedata/linedatawindows.h"
#include "linedata/mainwindow.h"
#include "platform/numbertext.h"
#include "platform/prompts.h"
#include "results/calculatehandover.h"
#include "results/outputwindow.h"
#include "shared/commandchannel.h"
#include "shared/records.h"
#include "shared/windowregistry.h"
#include "statistics/statisticswindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// No dialog may wait during a benchmark: every box is answered at once and
// counted (a refused line fails the run).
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
    results->findChild<QToolButton*>(QStringLiteral("Command11"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void calculate(benchmark::State& state, bool paint)
{
    auto* calc = g_main->findChild<QPushButton*>(QStringLiteral("CommandCalc"));
    for (auto _ : state) {
        calc->click();
        if (paint)
            QCoreApplication::processEvents();
        state.PauseTiming();
        goBack(state);
        state.ResumeTiming();
    }
}

void BM_CalculateCold(benchmark::State& state) { calculate(state, false); }
void BM_CalculateWarm(benchmark::State& state) { calculate(state, false); }
void BM_CalculateToPaintedResults(benchmark::State& state) { calculate(state, true); }

} // namespace

// Registered first, so that it runs first: nothing of the results window
// exists before it.
BENCHMARK(BM_CalculateCold)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateToPaintedResults)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb under X).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto prompts = std::make_unique<SilentPrompts>();
    g_prompts = prompts.get();
    zem::installPrompts(std::move(prompts));

    zem::registerLineDataWindows();
    zem::registerStatisticsWindows();
    zem::registerResultsWindow();
    zem::connectCalculateToResultsWindow();
    zem::OutPutWindow::setEndProgramHandler([] {});
    g_main = static_cast<zem::MainWindow*>(zem::window(QStringLiteral("main")));
    g_main->endProgram = [] {};
    enterFortyDoseLine();
    g_main->resize(1000, 700);
    g_main->show();
    QCoreApplication::processEvents();
    if (g_prompts->shown != 0) {
        std::fprintf(stderr, "the 40-dose line was not entered\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
