// What the request executor adds to a plain HTTP GET and parse: for a history page of 999
// operations it times ApiPay::requestRecord (build the request, send, judge the body,
// decode every record, call back) against a bare QNetworkAccessManager GET of the same
// body from the same loopback server followed by a bare simdjson parse, in the same run,
// and prints the ratios. The aim is to stay within 1.3x of the GET and parse.

#include "ApiPay.h"
#include "BareParse.h"
#include "SampleBodies.h"
#include "ScriptedServer.h"
#include "SettingsKeys.h"
#include "TestContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>
#include <map>

namespace {

struct Fixture {
    ScriptedServer server;
    std::unique_ptr<TestContext> t;
    QNetworkAccessManager bare;
    Fixture()
    {
        server.listen();
        server.on("GET", "/operations", ScriptedReply::json(operationsJson(999)));
        t = std::make_unique<TestContext>(testConfig(server.baseUrl(), server.baseUrl()));
        (**t).store().setString(Keys::AccessToken, "bench-token");
    }
};

Fixture *fixture = nullptr;
std::map<std::string, double> meanNs;

void requestRecord(benchmark::State &state)
{
    AppContext &ctx = **fixture->t;
    const APIRouter router = APIRouter::murvoGetOperations("4000123", "1001", "2026-01-01", "2026-01-31");
    for (auto _ : state) {
        QEventLoop loop;
        qsizetype count = 0;
        ApiPay::requestRecord<QList<Operation>>(
            ctx, router, true, [&](const QList<Operation> &ops) { count = ops.size(); loop.quit(); },
            [&](const QString &error) { state.SkipWithError(qPrintable(error)); loop.quit(); });
        loop.exec();
        benchmark::DoNotOptimize(count);
    }
}

void bareGet(benchmark::State &state, bool parse)
{
    const QUrl url = fixture->server.url("/operations?cardId=4000123");
    simdjson::dom::parser parser;
    for (auto _ : state) {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer bench-token");
        QNetworkReply *reply = fixture->bare.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        if (parse) {
            simdjson::dom::element root;
            if (parser.parse(body.constData(), size_t(body.size())).get(root) != simdjson::SUCCESS) {
                state.SkipWithError("simdjson refused the body");
                return;
            }
            benchmark::DoNotOptimize(walk(root));
        }
        benchmark::DoNotOptimize(body);
        reply->deleteLater();
    }
}

// Keeps each benchmark's mean time so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text without colours: scripts/bench reads the ratio lines as they are.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // A repetition that stopped on an error has no time worth comparing.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // Keep the fastest repetition of each: the machine's noise only adds time.
            const std::string name = run.run_name.function_name;
            const double t = run.GetAdjustedRealTime();
            if (!meanNs.count(name) || t < meanNs[name])
                meanNs[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK_CAPTURE(bareGet, get, false)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_CAPTURE(bareGet, getAndParse, true)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(requestRecord)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[yardstick, aim] : {std::pair{"bareGet/getAndParse", " (aim: within 1.3x)"}, std::pair{"bareGet/get", ""}}) {
        if (meanNs.count(yardstick) && meanNs.count("requestRecord") && meanNs[yardstick] > 0)
            std::printf("requestRecord / %s: %.2fx%s\n", yardstick, meanNs["requestRecord"] / meanNs[yardstick], aim);
    }
    benchmark::Shutdown();
    return 0;
}
