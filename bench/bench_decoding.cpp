// How much the strict record decoders cost on top of simdjson itself.
//
// For a history page of 999 operations and an account with 200 chips it times
// decodeRecord<QList<...>> against the lower bound: simdjson parsing the same bytes and
// walking every element (every key and value touched, nothing kept). At the end it
// prints decode time / bare parse time for each pair; the aim is to stay within 2x.
//
// On a shared machine prefer medians of interleaved repetitions:
//   bench_decoding --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "BareParse.h"
#include "RecordDecoding.h"
#include "SampleBodies.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <map>
#include <string>

namespace {

void bareParse(benchmark::State &state, const QByteArray &json, int count)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(json.constData(), size_t(json.size())).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the input");
            return;
        }
        benchmark::DoNotOptimize(walk(root));
    }
    state.SetBytesProcessed(state.iterations() * json.size());
    state.SetItemsProcessed(state.iterations() * count);
}

// With `timeTheFree`, the decoded list is dropped inside the timed loop: freeing its
// texts is part of what a decoding costs the application, even if it is paid later.
// Without, the clock stops while the list is freed: decodeRecord alone.
template <typename List>
void decode(benchmark::State &state, const QByteArray &json, int count, bool timeTheFree)
{
    const auto check = decodeRecord<List>(json);
    if (!check || check->size() != count) {
        state.SkipWithError("the decoder refused the input");
        return;
    }
    for (auto _ : state) {
        auto decoded = decodeRecord<List>(json);
        benchmark::DoNotOptimize(decoded);
        if (!timeTheFree) {
            state.PauseTiming();
            decoded.reset();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * json.size());
    state.SetItemsProcessed(state.iterations() * count);
}

// Keeps the real time per iteration of every run so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred)
                realTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const std::string &decodeName, const std::string &bareName) const
    {
        for (const std::string suffix : {"", "_median"}) {
            const auto decoded = realTimes.find(decodeName + suffix);
            const auto bare = realTimes.find(bareName + suffix);
            if (decoded == realTimes.end() || bare == realTimes.end() || bare->second <= 0)
                continue;
            std::printf("%s%s / %s%s = %.2fx\n", decodeName.c_str(), suffix.c_str(),
                        bareName.c_str(), suffix.c_str(), decoded->second / bare->second);
        }
    }

private:
    std::map<std::string, double> realTimes;
};

} // namespace

int main(int argc, char **argv)
{
    const int operationCount = 999;
    const int cardCount = 200;
    const QByteArray operations = operationsJson(operationCount);
    const QByteArray cards = cardsJson(cardCount);
    std::printf("operations: %d records, %lld bytes; cards: %d records, %lld bytes\n",
                operationCount, qlonglong(operations.size()), cardCount, qlonglong(cards.size()));

    benchmark::RegisterBenchmark("Operations/bare_parse", bareParse, operations, operationCount);
    benchmark::RegisterBenchmark("Operations/decodeRecord", decode<QList<Operation>>, operations,
                                 operationCount, true);
    benchmark::RegisterBenchmark("Operations/decodeRecord_untimed_free", decode<QList<Operation>>,
                                 operations, operationCount, false);
    benchmark::RegisterBenchmark("Cards/bare_parse", bareParse, cards, cardCount);
    benchmark::RegisterBenchmark("Cards/decodeRecord", decode<QList<CardItem>>, cards, cardCount,
                                 true);
    benchmark::RegisterBenchmark("Cards/decodeRecord_untimed_free", decode<QList<CardItem>>, cards,
                                 cardCount, false);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("Operations/decodeRecord", "Operations/bare_parse");
    reporter.printRatio("Operations/decodeRecord_untimed_free", "Operations/bare_parse");
    reporter.printRatio("Cards/decodeRecord", "Cards/bare_parse");
    reporter.printRatio("Cards/decodeRecord_untimed_free", "Cards/bare_parse");
    benchmark::Shutdown();
    return 0;
}
