// What the sandbox's application server spends on a chip with a long history: the
// history answer (GET /operations through the route's own handler, without the HTTP
// transport) for a chip with 999 operations, and a purchase on that chip, which checks
// the day and month limits. As in the app's own run, "now" is the system clock's local
// time and the zone is the system's (fixed here to Moscow).
//
// On a shared machine prefer medians of repetitions:
//   bench_sandbox --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "ApiRouteTable.h"
#include "BackendState.h"
#include "DemoData.h"
#include "OperationEndpoints.h"

#include <benchmark/benchmark.h>

#include <QLoggingCategory>

namespace {

constexpr int historySize = 999;
const QString band = QStringLiteral("4601234567890"); // the demo chip with limits

// The demo account, its band filled up to `historySize` operations over the two years
// before a fixed "now", with the kinds, texts and amounts the demo data has.
struct FilledSandbox {
    QTimeZone zone = QTimeZone::systemTimeZone();
    QDateTime now{QDate(2024, 5, 15), QTime(15, 0)};
    BackendState state{[this] { return now; }, zone};
    ApiRouteTable routes;
    OperationEndpoints endpoints{state};
    quint64 accountId = 0;

    FilledSandbox()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("murvo.sandbox*=false"));
        accountId = seedDemoData(state, QStringLiteral("9161234567"));
        endpoints.addRoutes(routes);
        const QStringList shops{QStringLiteral("Кофейня «Зерно»"), QStringLiteral("Метро"),
                                QStringLiteral("Супермаркет \"Корзина\""), QStringLiteral("Аптека «Здоровье»")};
        const qsizetype demoOperations = history().body.count("\"id\":");
        for (qsizetype i = 0; i < historySize - demoOperations; ++i) {
            const QDateTime when = now.addSecs(-qint64(i + 1) * 17 * 3600 - (i % 60) * 60);
            const bool in = i % 7 == 0;
            state.record(band, in ? 100000 + i : -(1000 + i * 37 % 90000), in ? QStringLiteral("DEPOSIT") : QStringLiteral("PURCHASE"),
                         in ? QStringLiteral("Пополнение с карты Visa •••• 4242") : shops[i % shops.size()], {}, when);
        }
        CardRecord *c = state.card(band);
        c->balance = Q_INT64_C(1) << 40;
        c->dayLimit = Q_INT64_C(1) << 40;
        c->monthLimit = Q_INT64_C(1) << 40;
    }

    SandboxReply history()
    {
        SandboxRequest request;
        request.method = "GET";
        request.url = QUrl(QStringLiteral("http://127.0.0.1/operations?cardId=%1&clientSpaceId=%2").arg(band).arg(accountId));
        request.path = QStringLiteral("/operations");
        const ApiRouteTable::Match match = routes.find(request.method, request.path);
        return match.route->handler(ApiCall{request, match.args, accountId});
    }
};

void historyOf999(benchmark::State &state)
{
    FilledSandbox sandbox;
    const SandboxReply check = sandbox.history();
    if (check.status != 200 || check.body.count("\"id\":") != historySize) {
        state.SkipWithError("the history answer is not the whole history");
        return;
    }
    for (auto _ : state) {
        SandboxReply reply = sandbox.history();
        benchmark::DoNotOptimize(reply.body.data());
    }
    state.SetBytesProcessed(state.iterations() * check.body.size());
    state.SetItemsProcessed(state.iterations() * historySize);
}
BENCHMARK(historyOf999)->Unit(benchmark::kMillisecond);

// Each purchase adds an operation, so the chip's history grows by the iteration count.
void purchaseOnLongHistory(benchmark::State &state)
{
    FilledSandbox sandbox;
    for (auto _ : state) {
        auto result = sandbox.state.debit(band, 100, QStringLiteral("PURCHASE"), QStringLiteral("Метро"));
        if (std::holds_alternative<ApiError>(result)) {
            state.SkipWithError("the purchase was refused");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(purchaseOnLongHistory)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

int main(int argc, char **argv)
{
    qputenv("TZ", "Europe/Moscow");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
