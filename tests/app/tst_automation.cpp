#include "AppDelegate.h"
#include "AutomationServer.h"
#include "ScriptedServer.h"
#include "Step0ViewController.h"
#include "TestContext.h"
#include "Window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/stat.h>

// The automation interface as a script sees it: a handshake file, then one JSON object
// per line each way.
class TestAutomation : public QObject {
    Q_OBJECT
private slots:
    void answersEveryLineAndKeepsRunning();
    void idleStrangersCannotStarveIt();
    void reachesCellsAndAgreementLabel();
    void measuresMainThreadBlocks();
};

namespace {

// An automation session on a fresh app at the welcome screen.
struct Session {
    ScriptedServer api;
    std::unique_ptr<TestContext> t;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<AutomationServer> automation;
    QByteArray token;

    Session()
    {
        api.listen();
        api.on("GET", "/cards", ScriptedReply::json(R"({"errorType":3})"));
        t = std::make_unique<TestContext>(testConfig(api.baseUrl(), api.baseUrl()));
        delegate = std::make_unique<AppDelegate>(**t);
        delegate->didFinishLaunching();
        automation = std::make_unique<AutomationServer>(**t, *delegate);
    }
    bool start()
    {
        QString error;
        const QString handshake = t->dir.filePath("automation.json");
        if (!automation->start(handshake, &error))
            return false;
        QFile file(handshake);
        file.open(QIODevice::ReadOnly);
        token = QJsonDocument::fromJson(file.readAll()).object().value("token").toString().toLatin1();
        return true;
    }
    QJsonObject run(QJsonObject c)
    {
        c.insert("token", QString::fromLatin1(token));
        return automation->handle(c);
    }
};

// Reads one answer line, keeping the event loop turning (server and client share it).
QJsonObject answer(QTcpSocket &socket)
{
    for (int waited = 0; !socket.canReadLine() && waited < 5000; waited += 5)
        QTest::qWait(5);
    return QJsonDocument::fromJson(socket.readLine()).object();
}

} // namespace

void TestAutomation::answersEveryLineAndKeepsRunning()
{
    ScriptedServer api;
    QVERIFY(api.listen());
    api.on("GET", "/cards", ScriptedReply::json(R"({"errorType":3})"));
    TestContext t(testConfig(api.baseUrl(), api.baseUrl()));
    AppDelegate delegate(*t);
    delegate.didFinishLaunching();
    AutomationServer automation(*t, delegate);
    automation.setVirtualClock(t.clock);
    const QString handshake = t.dir.filePath("automation.json");
    QString error;
    QVERIFY2(automation.start(handshake, &error), qPrintable(error));

    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(handshake).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QFile file(handshake);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    const QByteArray token = info.value("token").toString().toLatin1();
    QVERIFY(token.size() >= 16);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(info.value("port").toInt()));
    QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
    // Server and client share this thread, so waiting must keep the event loop turning.
    auto ask = [&](const QByteArray &line) {
        socket.write(line + '\n');
        for (int waited = 0; !socket.canReadLine() && waited < 5000; waited += 5)
            QTest::qWait(5);
        if (!socket.canReadLine())
            return QJsonObject{{"timeout", true}};
        return QJsonDocument::fromJson(socket.readLine()).object();
    };
    auto command = [&](QJsonObject c) {
        c.insert("token", QString::fromLatin1(token));
        return ask(QJsonDocument(c).toJson(QJsonDocument::Compact));
    };

    // Refusals, each with a reason; none of them ends the session.
    const QJsonObject garbage = ask("{not json");
    QCOMPARE(garbage.value("ok").toBool(true), false);
    QVERIFY(garbage.value("error").toString().contains("JSON"));
    QCOMPARE(ask(R"({"cmd":"window","token":"guess"})").value("error").toString(), QString("wrong token"));
    QCOMPARE(ask(R"({"cmd":"window"})").value("error").toString(), QString("wrong token"));
    QVERIFY(command({{"cmd", "fly"}}).value("error").toString().contains("unknown command"));
    QVERIFY(command({{"cmd", "tap"}, {"outlet", "nope"}}).value("error").toString().contains("nope"));
    QVERIFY(command({{"cmd", "type"}, {"outlet", "btnNext"}, {"text", "1"}}).value("error").toString().contains("btnNext"));
    QVERIFY(command({{"cmd", "alert"}, {"button", "ОК"}}).value("error").toString().contains("no alert"));

    // And the real thing still works: the welcome screen, then a tap through to onboarding.
    QTRY_VERIFY(!qobject_cast<Step0ViewController *>(Window::key(*t)->topViewController())->btnNext->isHidden());
    const QJsonObject window = command({{"cmd", "window"}});
    QVERIFY(window.value("ok").toBool());
    QCOMPARE(window.value("top").toString(), QString("Step0ViewController"));
    QCOMPARE(command({{"cmd", "outlets"}}).value("outlets").toObject().value("btnNext").toObject().value("title").toString(),
             QString("Начать"));
    QVERIFY(command({{"cmd", "tap"}, {"outlet", "btnNext"}}).value("ok").toBool());
    QCOMPARE(command({{"cmd", "window"}}).value("top").toString(), QString("StepNextViewController"));
    QVERIFY(command({{"cmd", "advance"}, {"ms", 1000}}).value("ok").toBool());
}

void TestAutomation::idleStrangersCannotStarveIt()
{
    Session s;
    s.automation->setHandshakeLimits(300, 4);
    QVERIFY(s.start());
    const quint16 port = s.automation->port();

    // Hundreds of connections that never say anything (made in batches the listen
    // queue can hold): only a few are let in, the rest are closed at once.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(),
                             [](const auto &c) { return c->state() == QAbstractSocket::UnconnectedState; });
    };
    for (int batch = 0; batch < 10; ++batch) {
        for (int i = 0; i < 20; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(idle.begin(), idle.end(),
                                              [](const auto &c) {
                                                  return c->state() == QAbstractSocket::ConnectingState
                                                         || c->state() == QAbstractSocket::HostLookupState;
                                              }),
                                 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(closed() >= qsizetype(idle.size()) - 4, 5000);
    // The ones let in are closed once their time is up without a valid line.
    QTRY_VERIFY_WITH_TIMEOUT(closed() == qsizetype(idle.size()), 5000);

    // A proper client still gets in and is served.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    client.write(QJsonDocument(QJsonObject{{"cmd", "window"}, {"token", QString::fromLatin1(s.token)}})
                     .toJson(QJsonDocument::Compact)
                 + '\n');
    QVERIFY(answer(client).value("ok").toBool());
    // Once it has shown its token it stays, well past the strangers' time.
    QTest::qWait(500);
    QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
}

void TestAutomation::reachesCellsAndAgreementLabel()
{
    Session s;
    QVERIFY(s.start());
    QTRY_VERIFY(!s.run({{"cmd", "outlets"}}).value("outlets").toObject().value("btnNext").toObject().value("hidden").toBool());
    QVERIFY(s.run({{"cmd", "tap"}, {"outlet", "btnNext"}}).value("ok").toBool());
    // Through the introduction pages to the agreements.
    for (int page = 0; page < 5; ++page)
        QVERIFY(s.run({{"cmd", "tap"}, {"outlet", "btnNext"}}).value("ok").toBool());
    QCOMPARE(s.run({{"cmd", "window"}}).value("top").toString(), QString("TermOfUse2ViewController"));
    // The label beside the check box takes taps like the box.
    QVERIFY(s.run({{"cmd", "tap"}, {"outlet", "btnLabel"}}).value("ok").toBool());
    const QJsonObject agree = s.run({{"cmd", "outlets"}}).value("outlets").toObject().value("btnAgree").toObject();
    QVERIFY(agree.value("selected").toBool());
    // A table that is not there, and a cell address without one, say so.
    QVERIFY(s.run({{"cmd", "tap"}, {"outlet", "btn"}, {"table", "tableView"}, {"row", 0}})
                .value("error").toString().contains("tableView"));
    QVERIFY(s.run({{"cmd", "pagerTab"}, {"index", 1}}).value("error").toString().contains("pager"));
    QVERIFY(s.run({{"cmd", "setDate"}, {"outlet", "btnLabel"}, {"date", "2019-03-01"}})
                .value("error").toString().contains("btnLabel"));
}

void TestAutomation::measuresMainThreadBlocks()
{
    Session s;
    QVERIFY(s.start());
    QVERIFY(s.run({{"cmd", "stalls"}, {"restart", true}}).value("watching").toBool());
    QTest::qWait(20);
    // Work that keeps the event loop from running for 40 ms, as a slow handler would.
    QTimer::singleShot(0, [] {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 40) {
        }
    });
    QTest::qWait(20);
    const QJsonObject measured = s.run({{"cmd", "stalls"}, {"stop", true}});
    QVERIFY2(measured.value("longestMs").toDouble() >= 35, qPrintable(QString::number(measured.value("longestMs").toDouble())));
    QVERIFY(!measured.value("watching").toBool());
    // A fresh start forgets it.
    QVERIFY(s.run({{"cmd", "stalls"}, {"restart", true}}).value("longestMs").toDouble() < 35);
}

QTEST_MAIN(TestAutomation)
#include "tst_automation.moc"

