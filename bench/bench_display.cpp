// What the history pays per row: formatDateTime and formatAmount on one context, with the
// formatters the context keeps, and the same calls when every call has to build its
// formatters (the cache thrown away each time) for comparison. Timestamps of the
// backend's usual shape are read directly; a date alone goes through ICU's three
// patterns, the slowest way. `historyRows` is the whole of a 999-operation page.

#include "CardDisplay.h"
#include "FormatterCache.h"
#include "TestContext.h"
#include "TimestampDisplay.h"

#include <benchmark/benchmark.h>

namespace {

const QString timestamp = QStringLiteral("2019-03-01T10:05:00.000+03:00");
const QString timestampWithoutMs = QStringLiteral("2019-03-01T10:05:00+03:00");
const QString dateAlone = QStringLiteral("2019-03-01");

void formatDateTimeKept(benchmark::State &state, const QString &text)
{
    TestContext t;
    for (auto _ : state)
        benchmark::DoNotOptimize(formatDateTime(*t, text));
}

void formatDateTimeThroughIcuBuiltEachCall(benchmark::State &state)
{
    TestContext t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatDateTime(*t, dateAlone));
        delete &FormatterCache::of(*t);
    }
}

void formatAmountKept(benchmark::State &state)
{
    TestContext t;
    for (auto _ : state)
        benchmark::DoNotOptimize(formatAmount(*t, -1520.5f, 2));
}

void formatAmountBuiltEachCall(benchmark::State &state)
{
    TestContext t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatAmount(*t, -1520.5f, 2));
        delete &FormatterCache::of(*t);
    }
}

void historyRows(benchmark::State &state)
{
    TestContext t;
    QList<float> amounts;
    for (int i = 0; i < 999; ++i)
        amounts << (i % 3 == 0 ? 500.0f : -float(i) * 1.25f);
    for (auto _ : state) {
        for (const float amount : amounts) {
            benchmark::DoNotOptimize(formatDateTime(*t, timestamp));
            benchmark::DoNotOptimize(formatAmount(*t, amount, 2));
        }
    }
}

void formatCardNumberCall(benchmark::State &state)
{
    const QString id = QStringLiteral("4000123456789012");
    for (auto _ : state)
        benchmark::DoNotOptimize(formatCardNumber(id));
}

void balanceTextCall(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(balanceText(1520.5f));
}

} // namespace

BENCHMARK_CAPTURE(formatDateTimeKept, usualShape, timestamp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(formatDateTimeKept, withoutMs, timestampWithoutMs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(formatDateTimeKept, dateAloneThroughIcu, dateAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(formatDateTimeThroughIcuBuiltEachCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(formatAmountKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(formatAmountBuiltEachCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(historyRows)->Unit(benchmark::kMillisecond);
BENCHMARK(formatCardNumberCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(balanceTextCall)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
