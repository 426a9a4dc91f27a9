// What the request executor adds to a plain HTTP GET and parse: for a history page of 999
// operations it times ApiPay::requestRecord (build the request, send, judge the body,
// decode every record, call back) against a bare QNetworkAccessManager GET of the same
// body from the same loopback server followed by a bare simdjson parse, in the same run,
// and prints the ratios from paired rounds. The aim is to stay within 1.3x of the GET and parse.

#include "ApiPay.h"
#include "BareParse.h"
#include "SampleBodies.h"
#include "ScriptedServer.h"
#include "SettingsKeys.h"
#include "TestContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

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

// One request through the executor, up to its decoded records; false if it failed.
bool oneRequestRecord(const APIRouter &router)
{
    QEventLoop loop;
    bool ok = false;
    ApiPay::requestRecord<QList<Operation>>(
        **fixture->t, router, true,
        [&](const QList<Operation> &ops) { ok = ops.size() == 999; loop.quit(); },
        [&](const QString &) { loop.quit(); });
    loop.exec();
    return ok;
}

// One bare GET of the same body, and with `parse` a bare walk of it; false if it failed.
bool oneBareGet(simdjson::dom::parser &parser, bool parse)
{
    QNetworkRequest request(fixture->server.url("/operations?cardId=4000123"));
    request.setRawHeader("Authorization", "Bearer bench-token");
    QNetworkReply *reply = fixture->bare.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    if (body.isEmpty())
        return false;
    if (parse) {
        simdjson::dom::element root;
        if (parser.parse(body.constData(), size_t(body.size())).get(root) != simdjson::SUCCESS)
            return false;
        benchmark::DoNotOptimize(walk(root));
    }
    benchmark::DoNotOptimize(body);
    return true;
}

APIRouter operationsRouter()
{
    return APIRouter::murvoGetOperations("4000123", "1001", "2026-01-01", "2026-01-31");
}

void requestRecord(benchmark::State &state)
{
    const APIRouter router = operationsRouter();
    for (auto _ : state) {
        if (!oneRequestRecord(router))
            state.SkipWithError("the request failed");
    }
}

void bareGet(benchmark::State &state, bool parse)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        if (!oneBareGet(parser, parse))
            state.SkipWithError("the bare GET failed");
    }
}

// The ratios come from paired rounds: each round times one request of each kind, in an
// order that alternates, so a slow spell of the machine (on this one, runs of the same
// benchmark differ by a fifth and more) falls on both sides of a round's ratio. The median ratio
// over the rounds is the figure, with its quartiles.
void printPairedRatios(int rounds)
{
    const APIRouter router = operationsRouter();
    simdjson::dom::parser parser;
    const auto timed = [](auto &&run) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            qFatal("a request of the paired rounds failed");
        return double(timer.nsecsElapsed());
    };
    std::vector<double> toGetAndParse, toGet;
    for (int i = -rounds / 20; i < rounds; ++i) { // the first twentieth warms up, uncounted
        double record = 0, getAndParse = 0, get = 0;
        const auto recordRun = [&] { record = timed([&] { return oneRequestRecord(router); }); };
        const auto bareRuns = [&] {
            getAndParse = timed([&] { return oneBareGet(parser, true); });
            get = timed([&] { return oneBareGet(parser, false); });
        };
        if (i % 2) {
            recordRun();
            bareRuns();
        } else {
            bareRuns();
            recordRun();
        }
        if (i >= 0) {
            toGetAndParse.push_back(record / getAndParse);
            toGet.push_back(record / get);
        }
    }
    for (auto [ratios, yardstick, aim] : {std::tuple{&toGetAndParse, "bareGet/getAndParse", " (aim: within 1.3x)"},
                                          std::tuple{&toGet, "bareGet/get", ""}}) {
        std::sort(ratios->begin(), ratios->end());
        const auto at = [&](double q) { return (*ratios)[size_t(q * double(ratios->size() - 1))]; };
        std::printf("requestRecord / %s: %.2fx (quartiles %.2f-%.2f over %d paired rounds)%s\n", yardstick,
                    at(0.5), at(0.25), at(0.75), rounds, aim);
    }
}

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
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // --rounds N: how many paired rounds (default 1000); 0 leaves them out.
    const QStringList args = app.arguments();
    const qsizetype flag = args.indexOf(QStringLiteral("--rounds"));
    const int rounds = flag >= 0 && flag + 1 < args.size() ? args[flag + 1].toInt() : 1000;
    if (rounds > 0)
        printPairedRatios(rounds);
    benchmark::Shutdown();
    return 0;
}
