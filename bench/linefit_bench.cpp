// The cost of one Calculate: the probit fit of a line and its LD table
// (the dose with fiducial limits at 1, 25, 50, 75, 90, 95 and 99 %).

#include "platform/numbertext.h"
#include "shared/records.h"
#include "statistics/linecalculators.h"
#include "statistics/linefit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using zem::FitDoseRow;

std::vector<FitDoseRow> sixDoses()
{
    const char* rows[6][3] = {{"1", "50", "8.500"},   {"2", "50", "20.400"},  {"4", "50", "38.200"},
                              {"8", "50", "61.700"}, {"16", "50", "80.300"}, {"32", "50", "93.100"}};
    std::vector<FitDoseRow> out;
    for (const auto& r : rows) {
        FitDoseRow row;
        row.dose = QString::fromLatin1(r[0]);
        row.total = QString::fromLatin1(r[1]);
        row.corrected = QString::fromLatin1(r[2]);
        out.push_back(row);
    }
    return out;
}

// Doses 1..40, 20 individuals each, a smooth line with a wiggle.
std::vector<FitDoseRow> fortyDoses()
{
    std::vector<FitDoseRow> out;
    for (int d = 1; d <= 40; ++d) {
        const double z = -2.3 + 3.2 * std::log10(d);
        double p = 50 * std::erfc(-z / std::sqrt(2.0)) + 3 * std::sin(d);
        p = std::min(99.5, std::max(0.5, p));
        FitDoseRow row;
        row.dose = QString::number(d);
        row.total = QStringLiteral("20");
        row.corrected = zem::formatPattern(p, QStringLiteral("0.000"));
        out.push_back(row);
    }
    return out;
}

void fitWithLdTable(benchmark::State& state, const std::vector<FitDoseRow>& rows)
{
    zem::LineFitOptions options;
    options.alphaIndex = 1;
    for (auto _ : state) {
        const zem::LineFitResult result = zem::CalculateLine(rows, options);
        if (!result.fitted())
            state.SkipWithError("the line was refused");
        zem::CalcRegisters& r = zem::shared().calcRegisters;
        for (double percent : {1.0, 25.0, 50.0, 75.0, 90.0, 95.0, 99.0}) {
            r.WorkValue = percent;
            zem::DoseForResponse();
            benchmark::DoNotOptimize(r.UpperLimit);
        }
        benchmark::DoNotOptimize(result.doseTable.data());
    }
}

// The LD table alone, on the six-dose line.
void BM_LdTableOnly(benchmark::State& state)
{
    zem::LineFitOptions options;
    options.alphaIndex = 1;
    if (!zem::CalculateLine(sixDoses(), options).fitted())
        state.SkipWithError("the line was refused");
    zem::CalcRegisters& r = zem::shared().calcRegisters;
    for (auto _ : state) {
        for (double percent : {1.0, 25.0, 50.0, 75.0, 90.0, 95.0, 99.0}) {
            r.WorkValue = percent;
            zem::DoseForResponse();
            benchmark::DoNotOptimize(r.UpperLimit);
        }
    }
}

void BM_FitSixDoses(benchmark::State& state) { fitWithLdTable(state, sixDoses()); }
void BM_FitFortyDoses(benchmark::State& state) { fitWithLdTable(state, fortyDoses()); }

} // namespace

BENCHMARK(BM_FitSixDoses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitFortyDoses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LdTableOnly)->Unit(benchmark::kMicrosecond);
