#include "AppDelegate.h"
#include "AutomationServer.h"
#include "ScriptedServer.h"
#include "Step0ViewController.h"
#include "TestContext.h"
#include "Window.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include <sys/stat.h>

// The automation interface as a script sees it: a handshake file, then one JSON object
// per line each way.
class TestAutomation : public QObject {
    Q_OBJECT
private slots:
    void answersEveryLineAndKeepsRunning();
};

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

QTEST_MAIN(TestAutomation)
#include "tst_automation.moc"
