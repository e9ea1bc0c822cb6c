// The cost of one fit as the results window asks for it: the probit fit of
// a line with its per-dose table texts, then the LD table (the dose with
// fiducial limits at 25, 50, 75, 90, 95 and 99 %, written as the table
// shows them) and the dose range of the response calculator.
//
//   BM_FitWithLdTable/<doses>   random binomial lines of that many doses
//
// The lines are drawn once with a fixed seed; a run cycles through them.
// The counter "passes" is the mean number of weighted passes per fit.

#include "platform/numbertext.h"
#include "results/ldcalc.h"
#include "results/resulttables.h"
#include "shared/records.h"
#include "statistics/linefit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using zem::FitDoseRow;

// A line of `doses` doses spread over two to three decades (so that its fit
// takes about 9 weighted passes, as a typical line does), 50 individuals
// each, responses drawn from a probit line with a random slope and LD50.
std::vector<FitDoseRow> randomLine(int doses, std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> slope(1.5, 4.0), centre(0.6, 1.4);
    const double span = doses <= 6 ? 2.0 : doses <= 40 ? 3.0 : 2.6;
    const double b = slope(rng), m = centre(rng) * span / 2;
    std::vector<FitDoseRow> out;
    for (int i = 0; i < doses; ++i) {
        const double x = span * i / (doses - 1);
        const double p = 0.5 * std::erfc(-(b * (x - m)) / std::sqrt(2.0));
        std::binomial_distribution<int> draw(50, p);
        int r = draw(rng);
        r = std::clamp(r, 1, 49);
        FitDoseRow row;
        row.dose = zem::plainText(std::pow(10.0, x));
        row.total = QStringLiteral("50");
        row.corrected = zem::formatPattern(r * 2.0, QStringLiteral("0.000"));
        out.push_back(row);
    }
    return out;
}

void BM_FitWithLdTable(benchmark::State& state)
{
    const int doses = static_cast<int>(state.range(0));
    std::mt19937_64 rng(20261214);
    std::vector<std::vector<FitDoseRow>> lines;
    for (int i = 0; i < 32; ++i)
        lines.push_back(randomLine(doses, rng));
    zem::LineFitOptions options;
    options.alphaIndex = 1;
    const QStringList percents = zem::ldTablePercents();
    std::vector<double> percentValues;
    for (const QString& p : percents)
        percentValues.push_back(zem::readNumber(p).value_or(0));

    std::size_t next = 0;
    long passes = 0, fits = 0;
    for (auto _ : state) {
        const auto& rows = lines[next++ % lines.size()];
        const zem::LineFitResult result = zem::CalculateLine(rows, options);
        if (!result.fitted()) {
            state.SkipWithError("a line was refused");
            break;
        }
        passes += result.passes;
        ++fits;
        for (double percent : percentValues) {
            const zem::LdRowTexts t = zem::ldRowTexts(zem::doseAtPercent(percent));
            benchmark::DoNotOptimize(t.upper.data());
        }
        zem::setResponseDoseRange();
        benchmark::DoNotOptimize(result.doseTable.data());
    }
    if (fits > 0)
        state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(fits);
}

} // namespace

BENCHMARK(BM_FitWithLdTable)->Arg(6)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);
