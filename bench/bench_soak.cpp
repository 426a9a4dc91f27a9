// Memory over a long session: thousands of usage events to the HTTPS log server and of
// requests to the authorization and application servers. Each run first warms up
// (connections, TLS, caches), then counts the heap in use and the resident size before
// and after the measured operations and reports the growth per thousand operations. The
// aim: near zero.
//
// Two set-ups: the sandbox as its own process, so that only the client's memory is
// counted; and the sandbox inside the process, as the app runs without a configuration
// file, so that the servers' side counts as well.
//
//   bench_soak                                   every run
//   bench_soak --benchmark_filter=events         one of them

#include "ApiPay.h"
#include "Config.h"
#include "LogServer.h"
#include "Sandbox.h"
#include "SettingsKeys.h"
#include "TestContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int warmUp = 300;
constexpr int measured = 3000;

struct Memory {
    double heapBytes; // what malloc has handed out and not got back
    double rssBytes;

    static Memory now()
    {
        const struct mallinfo2 m = mallinfo2();
        long pages = 0;
        long resident = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(f);
        }
        return {double(m.uordblks + m.hblkhd), double(resident) * double(sysconf(_SC_PAGESIZE))};
    }
};

// The sandbox as its own process on free loopback ports, and a client context for it.
struct SeparateSandbox {
    QTemporaryDir dir;
    QProcess process;
    std::unique_ptr<TestContext> client;
    QString error;

    SeparateSandbox()
    {
        const QString configPath = dir.filePath(QStringLiteral("config.json"));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(MURVO_SANDBOX_PATH),
                      {"--api-port", "0", "--auth-port", "0", "--log-port", "0", "--write-config", configPath});
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(configPath) && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            process.waitForReadyRead(100);
        auto loaded = Config::load(configPath);
        if (auto *problem = std::get_if<QString>(&loaded))
            error = QStringLiteral("the sandbox did not start: ") + *problem;
        else
            client = std::make_unique<TestContext>(std::get<Config>(loaded));
    }
    ~SeparateSandbox()
    {
        client.reset();
        process.terminate();
        process.waitForFinished(5000);
    }
};

// The sandbox inside this process, as the app starts it without a configuration file.
struct EmbeddedSandbox {
    Sandbox sandbox;
    std::unique_ptr<TestContext> client;
    QString error;

    EmbeddedSandbox()
    {
        if (sandbox.start())
            client = std::make_unique<TestContext>(sandbox.clientConfig());
        else
            error = sandbox.errorString();
    }
};

// Fire-and-forget calls report to nobody: wait until the network has no reply left, and
// let the finished ones be deleted.
void waitUntilIdle(AppContext &ctx)
{
    QNetworkAccessManager &network = ctx.network();
    QDeadlineTimer deadline(20000);
    while (!network.findChildren<QNetworkReply *>().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets connections that just went idle close in the network thread before memory is read.
Memory settledMemory()
{
    QDeadlineTimer pause(300);
    while (!pause.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return Memory::now();
}

// One tab switch's worth of reporting.
void sendEvent(AppContext &ctx, int i, benchmark::State *)
{
    ApiPay::sendStat(ctx, QStringLiteral("btn click"), i % 2 ? QStringLiteral("menu cards") : QStringLiteral("menu profile"));
    waitUntilIdle(ctx);
}

// A sign-up token from the authorization server, then the account lookup with it at the
// application server: the two calls a user makes before signing in.
void sendRequests(AppContext &ctx, int, benchmark::State *state)
{
    bool done = false;
    auto failed = [&](const QString &error) {
        if (state)
            state->SkipWithError(qPrintable(error));
        done = true;
    };
    ApiPay::requestRecord<AnswerToken1>(
        ctx, APIRouter::murvoGetToken1(), false,
        [&](const AnswerToken1 &token) {
            ctx.store().setString(Keys::SimpleAuthToken, token.access_token);
            ApiPay::requestAccount(ctx, APIRouter::murvoGetAccountByPhone(QStringLiteral("9161234567")),
                                   [&](const Account &) { done = true; }, failed);
        },
        failed);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    waitUntilIdle(ctx);
}

using Operation = void (*)(AppContext &, int, benchmark::State *);

void soak(benchmark::State &state, const char *name, TestContext *client, const QString &error,
          int operationsPerIteration, Operation operation, int warmUpOperations = warmUp)
{
    if (!client) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    AppContext &ctx = **client;
    for (int i = 0; i < warmUpOperations; ++i)
        operation(ctx, i, nullptr);
    const Memory before = settledMemory();
    int i = 0;
    for (auto _ : state)
        operation(ctx, i++, &state);
    const Memory after = settledMemory();
    const double thousands = double(i) * operationsPerIteration / 1000.0;
    const double heapGrowth = (after.heapBytes - before.heapBytes) / 1024.0 / thousands;
    const double rssGrowth = (after.rssBytes - before.rssBytes) / 1024.0 / thousands;
    state.counters["heap_kB_per_1000"] = heapGrowth;
    state.counters["rss_kB_per_1000"] = rssGrowth;
    std::printf("%s: heap %+.1f kB, resident %+.1f kB per thousand operations (heap in use %.1f MB)\n", name,
                heapGrowth, rssGrowth, after.heapBytes / 1048576.0);
}

SeparateSandbox &separate()
{
    static SeparateSandbox s;
    return s;
}

EmbeddedSandbox &embedded()
{
    static EmbeddedSandbox s;
    return s;
}

void events(benchmark::State &state)
{
    soak(state, "usage events", separate().client.get(), separate().error, 1, sendEvent);
}

void requests(benchmark::State &state)
{
    soak(state, "requests", separate().client.get(), separate().error, 2, sendRequests);
}

void eventsEmbedded(benchmark::State &state)
{
    // The warm-up fills the log server's store of recent events, which is bounded.
    soak(state, "usage events, sandbox inside", embedded().client.get(), embedded().error, 1, sendEvent,
         int(LogServer::keptEvents) + warmUp);
}

} // namespace

BENCHMARK(events)->Iterations(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(requests)->Iterations(measured / 2)->Unit(benchmark::kMillisecond);
BENCHMARK(eventsEmbedded)->Iterations(measured)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
