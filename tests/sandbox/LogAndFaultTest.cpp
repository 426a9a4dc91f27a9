/*
 * Checks the sandbox's HTTPS log server, its self-signed certificate generator, the switchable
 * faults of the API server and the test-only control endpoints. Most tests start a fresh
 * SandboxFixture and drive it over HTTP through f.http, addressing the API with f.api and the log
 * server with f.log. A request to the log server passes TLS verification only when it trusts
 * f.sandbox.logCertificate(). Each result is checked twice where possible: in the HTTP reply, and
 * in the sandbox's own state read through accessors such as loggedEvents, lastSmsCode or cardsOf.
 */
#include "LogAndFaultTest.h"

#include "LogServer.h"
#include "SandboxFixture.h"
#include "SelfSignedCertificate.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>

namespace {

// Builds one complete event carrying every field used here, with screen sizes and count as JSON
// numbers; logServerRefuses drops count or turns screenwidth into text to provoke 400, so these
// types matter.
QJsonObject sampleEvent(const QString &action)
{
    return {{QStringLiteral("action"), action},         {QStringLiteral("quary"), QStringLiteral("menu card")},
            {QStringLiteral("manufacturer"), QStringLiteral("Apple")}, {QStringLiteral("appVersion"), QStringLiteral("1.0")},
            {QStringLiteral("packagename"), QStringLiteral("ru.murvo.client")}, {QStringLiteral("model"), QStringLiteral("x86_64")},
            {QStringLiteral("osversion"), QStringLiteral("12")}, {QStringLiteral("screenwidth"), 390},
            {QStringLiteral("screenheight"), 844},      {QStringLiteral("tag"), QStringLiteral("3f2a")},
            {QStringLiteral("firstInstallTime"), QStringLiteral("2024-05-01 10:00:00")},
            {QStringLiteral("actiontime"), QStringLiteral("2024-05-15 15:00:00")},
            {QStringLiteral("androidID"), QStringLiteral("ID-1")}, {QStringLiteral("count"), 1}};
}

} // namespace

void LogAndFaultTest::logServerKeepsEventsPerDay()
{
    SandboxFixture f;
    // The log server wants Basic credentials for user logs with the fixture's configured password,
    // and the body is declared as JSON.
    const HttpProbe::Headers headers = basic(QStringLiteral("logs"), f.config().logsPassword)
        + HttpProbe::Headers{{"Content-Type", "application/json"}};
    // Only the sandbox's own certificate is trusted, so the handshake with the log server
    // succeeds.
    const QList<QSslCertificate> trusted{f.sandbox.logCertificate()};
    // Two events on two different days show that each day gets its own logs-<day> index.
    for (const auto &[day, action] : {std::pair{QStringLiteral("2024-05-15"), QStringLiteral("btn click")},
                                      std::pair{QStringLiteral("2024-05-16"), QStringLiteral("start app")}}) {
        // The path picks the day's index and the timestamper pipeline; the reply mirrors an
        // indexing answer, with the index name in _index and created in result.
        const HttpResult r = f.http.send("POST", f.log(QStringLiteral("/logs-%1/log/?pipeline=timestamper").arg(day)),
                                         json(sampleEvent(action)), headers, true, trusted);
        QCOMPARE(r.error, QNetworkReply::NoError);
        QCOMPARE(r.status, 201);
        QCOMPARE(r.object().value(QStringLiteral("_index")).toString(), QStringLiteral("logs-") + day);
        QCOMPARE(r.object().value(QStringLiteral("result")).toString(), QStringLiteral("created"));
    }
    // Reads the stored events straight from the sandbox: the event keeps its fields and gains a
    // timestamp from the pipeline.
    const QList<QJsonObject> first = f.sandbox.loggedEvents(QDate(2024, 5, 15));
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.at(0).value(QStringLiteral("action")).toString(), QStringLiteral("btn click"));
    QCOMPARE(first.at(0).value(QStringLiteral("quary")).toString(), QStringLiteral("menu card"));
    QVERIFY(first.at(0).contains(QStringLiteral("timestamp")));
    QCOMPARE(f.sandbox.loggedEvents(QDate(2024, 5, 16)).size(), 1);
    // The same events are also listed by date over the plain API's /sandbox/events, with no
    // credentials.
    const HttpResult listed = f.http.get(f.api(QStringLiteral("/sandbox/events?date=2024-05-16")));
    QCOMPARE(listed.array().size(), 1);
    QCOMPARE(listed.array().at(0).toObject().value(QStringLiteral("action")).toString(), QStringLiteral("start app"));
}

void LogAndFaultTest::logServerKeepsOnlyTheNewestEvents()
{
    // Straight to the handler: a thousand HTTPS posts would only add time.
    LogServer log(QStringLiteral("pw"), [] { return QDateTime(QDate(2024, 5, 15), QTime(15, 0), Qt::UTC); });
    // Builds the request as the HTTP layer would: the full URL with its query, plus the path
    // without the query or trailing slash, and Basic credentials matching the pw password given to
    // LogServer. Returns only the status.
    auto post = [&](const QString &day, int count) {
        QJsonObject event = sampleEvent(QStringLiteral("btn click"));
        event.insert(QStringLiteral("count"), count);
        SandboxRequest r;
        r.method = "POST";
        r.url = QUrl(QStringLiteral("https://127.0.0.1/logs-%1/log/?pipeline=timestamper").arg(day));
        r.path = QStringLiteral("/logs-%1/log").arg(day);
        r.headers = {{"Authorization", "Basic " + QByteArray("logs:pw").toBase64()}};
        r.body = json(event);
        return log.handle(r).status;
    };
    // One event on the 14th, then keptEvents events on the 15th with counts 1 to keptEvents: one
    // more than the cap in all, so exactly one event must be dropped.
    QCOMPARE(post(QStringLiteral("2024-05-14"), 0), 201);
    for (int i = 1; i <= LogServer::keptEvents; ++i)
        QCOMPARE(post(QStringLiteral("2024-05-15"), i), 201);
    // The oldest one, of another day, made room.
    QVERIFY(log.events(QDate(2024, 5, 14)).isEmpty());
    const QList<QJsonObject> kept = log.events(QDate(2024, 5, 15));
    QCOMPARE(kept.size(), LogServer::keptEvents);
    // Events are kept oldest first: the first kept has count 1 and the last has count keptEvents.
    QCOMPARE(kept.first().value(QStringLiteral("count")).toInt(), 1);
    QCOMPARE(kept.last().value(QStringLiteral("count")).toInt(), int(LogServer::keptEvents));
    // The timestamp comes from the injected clock, 15:00 UTC on the 15th, written with
    // milliseconds and a Z suffix.
    QCOMPARE(kept.last().value(QStringLiteral("timestamp")).toString(), QStringLiteral("2024-05-15T15:00:00.000Z"));
    // Numeric fields are stored as JSON numbers, so 390 reads back as 390.0.
    QCOMPARE(kept.last().value(QStringLiteral("screenwidth")).toDouble(), 390.0);
}

// Each row gives whether to trust the certificate, a password mode, the path, the body and the
// expected status; status 0 means no HTTP reply arrived at all.
void LogAndFaultTest::logServerRefuses_data()
{
    QTest::addColumn<bool>("trust");
    QTest::addColumn<QString>("password"); // "right", "none" or a literal
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    const QByteArray good = json(sampleEvent(QStringLiteral("btn click")));
    QJsonObject noCount = sampleEvent(QStringLiteral("x"));
    noCount.remove(QStringLiteral("count"));
    QJsonObject textWidth = sampleEvent(QStringLiteral("x"));
    textWidth.insert(QStringLiteral("screenwidth"), QStringLiteral("390"));
    QTest::newRow("untrusted certificate") << false << "right" << "/logs-2024-05-15/log/?pipeline=timestamper" << good << 0;
    QTest::newRow("wrong password") << true << "wrong-password" << "/logs-2024-05-15/log/?pipeline=timestamper" << good << 401;
    QTest::newRow("no credentials") << true << "none" << "/logs-2024-05-15/log/?pipeline=timestamper" << good << 401;
    QTest::newRow("missing count") << true << "right" << "/logs-2024-05-15/log/?pipeline=timestamper" << json(noCount) << 400;
    QTest::newRow("width as text") << true << "right" << "/logs-2024-05-15/log/?pipeline=timestamper" << json(textWidth) << 400;
    QTest::newRow("not JSON") << true << "right" << "/logs-2024-05-15/log/?pipeline=timestamper" << QByteArray("hello") << 400;
    QTest::newRow("unknown pipeline") << true << "right" << "/logs-2024-05-15/log/?pipeline=other" << good << 400;
    // Month 13 cannot form a date, so the path matches no day index and gets 404, like a path of
    // another shape.
    QTest::newRow("impossible day") << true << "right" << "/logs-2024-13-01/log/?pipeline=timestamper" << good << 404;
    QTest::newRow("other path") << true << "right" << "/other/?pipeline=timestamper" << good << 404;
}

void LogAndFaultTest::logServerRefuses()
{
    QFETCH(bool, trust);
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    SandboxFixture f;
    HttpProbe::Headers headers{{"Content-Type", "application/json"}};
    // none sends no Authorization header, right substitutes the configured password, and any other
    // value is sent as it stands.
    if (password != u"none")
        headers += basic(QStringLiteral("logs"), password == u"right" ? f.config().logsPassword : password);
    // An empty trusted list leaves the default CA configuration in force, and for the untrusted
    // row the test expects the handshake to fail.
    const HttpResult r = f.http.send("POST", f.log(path), body, headers, true,
                                     trust ? QList<QSslCertificate>{f.sandbox.logCertificate()} : QList<QSslCertificate>{});
    QVERIFY(r.finished);
    QCOMPARE(r.status, status);
    if (!trust)
        QCOMPARE(r.error, QNetworkReply::SslHandshakeFailedError);
    // Every row is refused, so nothing at all may be stored for the 15th.
    QVERIFY(f.sandbox.loggedEvents(QDate(2024, 5, 15)).isEmpty());
}

void LogAndFaultTest::certificateServesLocalhostAndAddress_data()
{
    QTest::addColumn<QString>("peerName");
    QTest::newRow("address") << "127.0.0.1";
    QTest::newRow("localhost") << "localhost";
}

void LogAndFaultTest::certificateServesLocalhostAndAddress()
{
    QFETCH(QString, peerName);
    const auto generated = SelfSignedCertificate::generate();
    QVERIFY(generated);
    const auto names = generated->certificate.subjectAlternativeNames();
    QVERIFY(names.values(QSsl::DnsEntry).contains(QStringLiteral("localhost")));
    QVERIFY(names.values(QSsl::IpAddressEntry).contains(QStringLiteral("127.0.0.1")));
    QVERIFY(generated->certificate.expiryDate() > QDateTime::currentDateTimeUtc().addDays(29));
    QVERIFY(!generated->privateKey.isNull());
    QVERIFY(SelfSignedCertificate::generate()->certificate != generated->certificate);

    // The sandbox's own certificate, checked under both names by a plain TLS client.
    SandboxFixture f;
    // A plain TLS client trusting only the sandbox certificate; peerName sets the name verified,
    // so one row checks the IP entry and the other the DNS entry.
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({f.sandbox.logCertificate()});
    socket.setSslConfiguration(tls);
    QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
    QSignalSpy failed(&socket, &QSslSocket::sslErrors);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(f.sandbox.logBaseUrl().port()), peerName);
    QVERIFY(encrypted.wait(5000));
    // No sslErrors signal means verification passed under that name.
    QCOMPARE(failed.size(), 0);
}

void LogAndFaultTest::certificateMadeOnWorker_data()
{
    QTest::addColumn<bool>("later");
    QTest::newRow("from the start") << false;
    QTest::newRow("when asked") << true;
}

// Runs the two start modes: the certificate made on the worker from the start, or made only when
// beginTls is called.
void LogAndFaultTest::certificateMadeOnWorker()
{
    QFETCH(bool, later);
    SandboxOptions options;
    options.certificateOnWorker = !later;
    options.certificateLater = later;
    SandboxFixture f(options);
    QVERIFY(f.started);
    QSignalSpy finished(&f.sandbox, &Sandbox::tlsFinished);
    // Connections made before the certificate exists wait in the backlog and are served,
    // the log server's with TLS, once it is in place.
    QSslSocket early;
    // Verification is switched off so that this socket's only check is whether encryption
    // completes once the certificate exists.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    early.setSslConfiguration(tls);
    early.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(f.sandbox.logBaseUrl().port()));
    // In the later mode, 50 event loop passes show that nothing happens without beginTls: no
    // signal, no encryption and no PEM in the configuration.
    if (later) {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        QVERIFY(finished.isEmpty());
        QVERIFY(!early.isEncrypted());
        QVERIFY(f.config().logCertificatePem.isEmpty());
        f.sandbox.beginTls();
        QVERIFY(finished.wait(10000));
    }
    // The plain API answers whatever the TLS state; 401 because no bearer token is sent.
    QCOMPARE(f.http.get(f.api(QStringLiteral("/templates"))).status, 401);

    // finishTls gives the PEM and gives the same PEM again on a second call, and the signal was
    // emitted only once, carrying that PEM.
    const QByteArray pem = f.sandbox.finishTls();
    QVERIFY(!pem.isEmpty());
    QCOMPARE(f.sandbox.finishTls(), pem);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toByteArray(), pem);
    f.sandbox.beginTls(); // already in place: said at once
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(1).at(0).toByteArray(), pem);
    QCOMPARE(f.config().logCertificatePem, pem);
    // The connection held in the backlog completes and shows the very certificate that the
    // configuration and logCertificate report.
    QTRY_VERIFY_WITH_TIMEOUT(early.isEncrypted(), 5000);
    QCOMPARE(early.peerCertificate(), QSslCertificate(pem));
    QCOMPARE(f.sandbox.logCertificate(), QSslCertificate(pem));
}

// Each row gives a fault posted to /sandbox/faults, the expected status, part of the expected
// body, whether the connection is dropped, a minimum delay in ms, and whether the fault still
// applies to a second request.
void LogAndFaultTest::faults_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bodyPart");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<bool>("lasts");

    QTest::newRow("error body") << QJsonObject{{QStringLiteral("path"), QStringLiteral("/templates")}, {QStringLiteral("status"), 500},
                                               {QStringLiteral("body"), QJsonObject{{QStringLiteral("errorType"), 500}}}}
                                << 500 << QByteArray("{\"errorType\":500}") << false << 0 << true;
    QTest::newRow("HTML error page") << QJsonObject{{QStringLiteral("path"), QStringLiteral("/templates")}, {QStringLiteral("status"), 502},
                                                    {QStringLiteral("html"), true}}
                                     << 502 << QByteArray("<html>") << false << 0 << true;
    // times set to 1 makes the fault fire once, so the second request gets 200; the method is
    // written in lower case.
    QTest::newRow("once only") << QJsonObject{{QStringLiteral("path"), QStringLiteral("/templates")}, {QStringLiteral("method"), QStringLiteral("get")},
                                              {QStringLiteral("status"), 503}, {QStringLiteral("times"), 1}}
                               << 503 << QByteArray() << false << 0 << false;
    // A dropped connection gives no status, so status is 0 and a network error is set.
    QTest::newRow("dropped") << QJsonObject{{QStringLiteral("path"), QStringLiteral("/templates")}, {QStringLiteral("drop"), true}}
                             << 0 << QByteArray() << true << 0 << true;
    QTest::newRow("delayed") << QJsonObject{{QStringLiteral("path"), QStringLiteral("/templates")}, {QStringLiteral("delayMs"), 150}}
                             << 200 << QByteArray("Оплата мобильной связи") << false << 150 << true;
    // A fault aimed at the auth server leaves the API's /templates alone, so the normal list with
    // its usual template text comes back.
    QTest::newRow("other server only") << QJsonObject{{QStringLiteral("server"), QStringLiteral("auth")}, {QStringLiteral("path"), QStringLiteral("/templates")},
                                                      {QStringLiteral("status"), 500}}
                                       << 200 << QByteArray("Оплата мобильной связи") << false << 0 << true;
}

void LogAndFaultTest::faults()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, bodyPart);
    QFETCH(bool, dropped);
    QFETCH(int, minMs);
    QFETCH(bool, lasts);
    SandboxFixture f;
    // Signing in first makes /templates normally answer 200, so any other outcome comes from the
    // fault; the fault itself is posted without credentials.
    const QString token = f.signIn(QStringLiteral("9161234567")).access;
    QCOMPARE(f.http.send("POST", f.api(QStringLiteral("/sandbox/faults")), json(fault), {{"Content-Type", "application/json"}}).status, 200);

    QElapsedTimer timer;
    timer.start();
    const HttpResult hit = f.http.get(f.api(QStringLiteral("/templates")), bearer(token));
    QVERIFY(hit.finished);
    // Elapsed time of at least minMs shows that the delay took place; 0 makes this check pass for
    // rows without a delay.
    QVERIFY(timer.elapsed() >= minMs);
    QCOMPARE(hit.status, status);
    QVERIFY(hit.body.contains(bodyPart));
    // dropped must be true exactly when a network error came with no HTTP status.
    QCOMPARE(hit.error != QNetworkReply::NoError && hit.status == 0, dropped);

    const HttpResult second = f.http.get(f.api(QStringLiteral("/templates")), bearer(token));
    QCOMPARE(second.status, lasts ? status : 200);
    // DELETE clears every fault and returns the remaining list, which must be empty; the next call
    // is back to 200.
    QCOMPARE(f.http.send("DELETE", f.api(QStringLiteral("/sandbox/faults"))).array().size(), 0);
    QCOMPARE(f.http.get(f.api(QStringLiteral("/templates")), bearer(token)).status, 200);
}

void LogAndFaultTest::smsCodesAreListed()
{
    SandboxFixture f;
    QSignalSpy sent(&f.sandbox, &Sandbox::smsSent);
    // One code request must emit smsSent once with an SmsCode carrying the same six-digit code, no
    // lower than 100000, and the same code through lastSmsCode and /sandbox/sms.
    const QString code = f.requestSms(f.clientToken(), QStringLiteral("9161234567"), QStringLiteral("CREATE_CARD"), QStringLiteral("q"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).at(0).value<SmsCode>().code, code);
    QVERIFY(code.size() == 6 && code.toInt() >= 100000);
    QCOMPARE(f.sandbox.lastSmsCode(QStringLiteral("9161234567")), code);
    const QJsonArray listed = f.http.get(f.api(QStringLiteral("/sandbox/sms?phone=9161234567"))).array();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.at(0).toObject().value(QStringLiteral("code")).toString(), code);
    QCOMPARE(listed.at(0).toObject().value(QStringLiteral("confirmationType")).toString(), QStringLiteral("CREATE_CARD"));
}

void LogAndFaultTest::chipsAreListedWithTheirLimits()
{
    SandboxFixture f;
    // /sandbox/cards lists the demo account's cards, as many as demoCardIds and cardsOf report,
    // each with numeric day and month limits.
    const QJsonArray chips = f.http.get(f.api(QStringLiteral("/sandbox/cards?phone=9161234567"))).array();
    QCOMPARE(chips.size(), f.sandbox.demoCardIds().size());
    QCOMPARE(chips.size(), f.sandbox.cardsOf(QStringLiteral("9161234567")).size());
    bool someLimit = false;
    for (const QJsonValue &chip : chips) {
        const QJsonObject o = chip.toObject();
        QVERIFY(f.sandbox.demoCardIds().contains(o.value(QStringLiteral("id")).toString()));
        QVERIFY(o.value(QStringLiteral("dayLimit")).isDouble());
        QVERIFY(o.value(QStringLiteral("monthLimit")).isDouble());
        // At least one card must have a day limit above zero.
        someLimit = someLimit || o.value(QStringLiteral("dayLimit")).toDouble() > 0;
    }
    QVERIFY(someLimit); // the main band has its limits
    // An unknown phone gets a JSON body with errorType 404.
    QCOMPARE(f.http.get(f.api(QStringLiteral("/sandbox/cards?phone=9030000000"))).object().value(QStringLiteral("errorType")).toInt(),
             404);
}

void LogAndFaultTest::configurationIsCompleteAndFresh()
{
    // Two fixtures side by side must get different secrets, state, certificates and ports, both
    // bound to 127.0.0.1.
    SandboxFixture a;
    SandboxFixture b;
    QVERIFY(a.started && b.started);
    const Config ca = a.config();
    const Config cb = b.config();
    QCOMPARE(ca.validate(QStringLiteral("sandbox")), QString());
    // Secret, password and state lengths are fixed at 8, 10, 14 and 112 characters.
    QCOMPARE(ca.murvoUserSecret.size(), 8);
    QCOMPARE(ca.murvoAppSecret.size(), 10);
    QCOMPARE(ca.logsPassword.size(), 14);
    QCOMPARE(ca.state.size(), 112);
    QVERIFY(ca.murvoUserSecret != cb.murvoUserSecret && ca.state != cb.state && ca.logCertificatePem != cb.logCertificatePem);
    QVERIFY(ca.apiBaseUrl.port() != cb.apiBaseUrl.port());
    QCOMPARE(ca.apiBaseUrl.host(), QStringLiteral("127.0.0.1"));
    // Every link the configuration hands out must answer 200 from the sandbox.
    QCOMPARE(a.http.get(QUrl(ca.redirectAddress())).status, 200);
    QCOMPARE(a.http.get(ca.helpCenterUrl).status, 200);
    QCOMPARE(a.http.get(QUrl(ca.documentsSiteUrl.toString() + QStringLiteral("/Corvane/UserDataPolicy"))).status, 200);
    QCOMPARE(a.http.get(ca.storeUrl).status, 200);
    // The return URL is served over HTTPS with the log certificate, so it loads only when that
    // certificate is trusted.
    const HttpResult returned = a.http.send("GET", ca.returnUrl, {}, {}, true, {a.sandbox.logCertificate()});
    QVERIFY2(returned.status == 200, qPrintable(QString::number(returned.error)));
    QCOMPARE(b.http.get(ca.returnUrl, {}).error, QNetworkReply::SslHandshakeFailedError); // not trusted without the certificate

    SandboxOptions outside;
    // Binding to all interfaces is refused, and the error text names loopback.
    outside.address = QHostAddress(QStringLiteral("0.0.0.0"));
    Sandbox refused;
    QVERIFY(!refused.start(outside));
    QVERIFY(refused.errorString().contains(QStringLiteral("loopback")));
}
