#pragma once
// What the window benchmarks share: prompts that never wait, the wait for a
// window's first paint after an action, the program's resident size, and
// cold runs, each in a fresh process of the benchmark itself.
//
// A cold benchmark runs every measured iteration in a child process started
// with "--zem-cold NAME ARG": the child sets up its windows, makes the one
// measurement and writes "SECONDS [COUNTER=VALUE ...]" on its standard
// output. The parent reports the children's times as manual time, so every
// repetition of a cold benchmark is cold as well.

#include "platform/desktop.h"
#include "platform/prompts.h"

#include <QApplication>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace zembench {

// No dialog may wait: the open dialog takes the queued files in turn (and
// notes when it gave one), every message box is counted and answered with
// Yes or OK (a refused line fails the run).
class BenchPrompts final : public zem::Prompts {
public:
    int shown = 0;
    std::deque<QString> files;
    QElapsedTimer fileChosen; // started when the open dialog returns a name
    // Seconds from the open dialog's return to the first message box after
    // it (negative until one is shown), and the text of the last message.
    double secondsToMessage = -1;
    QString lastMessage;

    zem::Answer message(QWidget*, const QString& text, zem::Buttons buttons, zem::Icon, const QString&) override
    {
        ++shown;
        lastMessage = text;
        if (secondsToMessage < 0 && fileChosen.isValid())
            secondsToMessage = static_cast<double>(fileChosen.nsecsElapsed()) * 1e-9;
        return buttons == zem::Buttons::YesNo ? zem::Answer::Yes : zem::Answer::Ok;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool openFile(QWidget*, zem::FileDialogRequest& request) override
    {
        if (files.empty())
            return false;
        request.fileName = files.front();
        files.pop_front();
        secondsToMessage = -1;
        fileChosen.start();
        return true;
    }
    bool saveFile(QWidget*, zem::FileDialogRequest&) override { return false; }
    std::optional<QColor> color(QWidget*, const QColor&) override { return {}; }
};

// Notes whether a widget the predicate picks has received a paint event
// (one filter on the whole application, so the widget may not exist yet).
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(std::function<bool(QWidget*)> picks)
        : m_picks(std::move(picks))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool painted = false;

    // Any widget of the top-level window for which `isWindow` holds.
    static std::function<bool(QWidget*)> inWindow(std::function<bool(QWidget*)> isWindow)
    {
        return [isWindow = std::move(isWindow)](QWidget* w) { return isWindow(w->window()); };
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && m_picks(static_cast<QWidget*>(watched)))
            painted = true;
        return false;
    }

private:
    std::function<bool(QWidget*)> m_picks;
};

// Runs the event loop until every watched widget has been painted; the
// paint that set the last flag has completed (its window drawn and flushed)
// when the event processing that delivered it returns. False after the
// time limit.
inline bool waitForPaint(std::initializer_list<PaintWatch*> watches, int limitMs = 10000)
{
    QElapsedTimer limit;
    limit.start();
    auto allPainted = [&] {
        for (const PaintWatch* w : watches)
            if (!w->painted)
                return false;
        return true;
    };
    while (!allPainted()) {
        if (limit.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Seconds from a click on the button until a window that `isWindow` picks
// has painted; a negative value when none did.
inline double clickToPaint(QAbstractButton* button, std::function<bool(QWidget*)> isWindow)
{
    PaintWatch watch(PaintWatch::inWindow(std::move(isWindow)));
    QElapsedTimer clock;
    clock.start();
    button->click();
    if (!waitForPaint({&watch}))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}

inline double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The child's answer: its time and counters, on standard output.
inline void reportCold(double seconds, const std::map<QString, double>& counters = {})
{
    std::printf("%.9f", seconds);
    for (const auto& [name, value] : counters)
        std::printf(" %s=%.3f", qPrintable(name), value);
    std::printf("\n");
    std::fflush(stdout);
}

// The parent's side: one fresh child per iteration, its time as the
// iteration's time, its counters averaged over the iterations.
inline void runCold(benchmark::State& state, const QString& name, const QString& arg)
{
    std::map<std::string, double> sums;
    int runs = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zem-cold"), name, arg});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError("the cold run failed");
            break;
        }
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        bool ok = false;
        const double seconds = parts.value(0).toDouble(&ok);
        if (!ok) {
            state.SkipWithError("the cold run gave no time");
            break;
        }
        state.SetIterationTime(seconds);
        for (int i = 1; i < parts.size(); ++i) {
            const int eq = parts[i].indexOf('=');
            if (eq > 0)
                sums[parts[i].left(eq).toStdString()] += parts[i].mid(eq + 1).toDouble();
        }
        ++runs;
    }
    for (const auto& [counter, sum] : sums)
        state.counters[counter] = runs > 0 ? sum / runs : 0;
}

// "--zem-cold NAME ARG" on the command line: the child's name and argument.
inline std::optional<std::pair<QString, QString>> coldRequest(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--zem-cold")
        return std::make_pair(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return std::nullopt;
}

// The program's application object in `app`: offscreen unless a platform is
// named (QT_QPA_PLATFORM=xcb under X), with the desktop's conventions and
// prompts that never wait, which it returns.
inline BenchPrompts* startApplication(std::optional<QApplication>& app, int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app.emplace(argc, argv);
    zem::applyDesktopConventions(*app);
    auto prompts = std::make_unique<BenchPrompts>();
    BenchPrompts* kept = prompts.get();
    zem::installPrompts(std::move(prompts));
    return kept;
}

// Runs the benchmarks the command line asks for; the program's exit code.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zembench
