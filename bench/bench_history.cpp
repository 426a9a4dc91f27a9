// The history with a full page of 999 operations: from the moment the answer has arrived
// at the client (the reply finished) until the first frame that shows the rows is drawn.
// That covers judging and decoding the body, filtering, refilling the table and the
// list view making its visible rows, laid out and rendered (software renderer,
// offscreen). It then scrolls the whole list and prints how many row views were ever
// made: the list reuses them, so the number stays near what one screen shows.

#include "OperationsViewController.h"
#include "RecordDecoding.h"
#include "SampleBodies.h"
#include "ScriptedServer.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "TestContext.h"
#include "ViewHarness.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Murvo_HistoryPlugin)

namespace {

CardItem benchChip()
{
    return *decodeRecord<CardItem>(
        R"({"id":"4000123","clientSpaceId":1001,"productName":"Браслет","createdTime":"2019-01-01",)"
        R"("expirationDate":"2021-01-01","smsNotify":true,"balance":10,"defaultCard":true,"walletId":1})");
}

// One history screen on a window, shown by the real views, with its first page loaded.
struct Shown {
    ScriptedServer server;
    std::unique_ptr<TestContext> t;
    std::unique_ptr<ShownScreen> s;
    OperationsViewController *screen = nullptr;
    std::unique_ptr<ViewHarness> views;

    Shown()
    {
        server.listen();
        server.on("GET", "/operations", ScriptedReply::json(operationsJson(999)));
        t = std::make_unique<TestContext>(testConfig(server.baseUrl(), server.baseUrl()));
        (**t).store().setString(Keys::AccessToken, "bench-token");
        screen = new OperationsViewController(**t, benchChip());
        s = std::make_unique<ShownScreen>(*t, screen);
        views = std::make_unique<ViewHarness>();
        views->show(s->nav);
    }
    ~Shown()
    {
        views.reset();
        s.reset();
    }
    // Loads again and returns the nanoseconds from the answer's arrival to the drawn frame.
    qint64 loadAndDraw()
    {
        QElapsedTimer sinceAnswer;
        const auto arrived = QObject::connect(&(**t).network(), &QNetworkAccessManager::finished,
                                              [&] { sinceAnswer.start(); });
        screen->loadOperations();
        while (screen->phase() == OperationsViewController::Phase::Loading)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The first frame after the list was refilled: polish, layout, sync and render.
        views->window()->grabWindow();
        const qint64 ns = sinceAnswer.nsecsElapsed();
        QObject::disconnect(arrived);
        return ns;
    }
};

Shown *shown = nullptr;

void answerToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        const qint64 ns = shown->loadAndDraw();
        if (shown->screen->tableView->numberOfRows() != 999)
            state.SkipWithError("the list did not get 999 rows");
        state.SetIterationTime(double(ns) / 1e9);
    }
}

// Scrolls the list from top to bottom and back, one screen at a time, counting the row
// views that ever existed.
void reportRowReuse()
{
    shown->loadAndDraw();
    QQuickItem *list = shown->views->find(QStringLiteral("tableView"));
    if (!list)
        return;
    QSet<QQuickItem *> made;
    const auto collect = [&] {
        const auto rows = list->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *row : rows)
            made.insert(row);
    };
    const double height = list->height();
    const double end = list->property("contentHeight").toDouble();
    for (double y = 0; y < end; y += height * 0.9) {
        list->setProperty("contentY", y);
        shown->views->settle(1);
        collect();
    }
    std::printf("rows: 999, row views made while scrolling through them all: %lld\n", qlonglong(made.size()));
}

} // namespace

BENCHMARK(answerToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    Shown s;
    shown = &s;
    benchmark::RunSpecifiedBenchmarks();
    reportRowReuse();
    benchmark::Shutdown();
    return 0;
}
