/*
 * Exercises ScriptedServer, a local HTTP and HTTPS test server, against QNetworkAccessManager
 * clients and raw QTcpSocket writes. Each test starts its own server with listen() or listenTls()
 * and scripts answers with on(), enqueue() and onAny(). It then drives a client and checks two
 * things: what the client got, and what the server recorded through requests(), last(),
 * requestCount() and the connection counters. Data-driven tests carry ScriptedReply values and raw
 * wire bytes through QTest columns. Broken, delayed, streamed, redirected and kept-alive answers
 * are judged by how the client's reply ends.
 */
#include "ScriptedServer.h"
#include "TestCertificate.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTest>

// Lets QTest::addColumn<ScriptedReply> and QFETCH move replies through QVariant in the _data rows.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {
// Waits for the reply to finish; a finished reply never emits again.
bool finish(QNetworkReply *reply, int timeoutMs = 5000)
{
    // Returns true at once for a reply that has already finished, because waiting on it would only
    // time out. Otherwise false means it did not finish within timeoutMs.
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return reply->isFinished() || spy.wait(timeoutMs);
}

int statusOf(QNetworkReply *reply)
{
    // When the reply has no status attribute, toInt gives 0, which the tests read as no HTTP
    // answer; the drop and hang rows expect exactly that.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}
} // namespace

// Each slot is one independent test with its own server, so no script, log or connection carries
// over between them.
class TestScriptedServer : public QObject {
    Q_OBJECT
private slots:
    void recordsRequestsAsSent();
    void scriptPrecedence();
    void replyShapes_data();
    void replyShapes();
    void brokenAnswers_data();
    void brokenAnswers();
    void delayedAnswer();
    void streamedAnswer();
    void keepAliveAndClose();
    void idleKeptAliveConnectionsClose();
    void rawWire_data();
    void rawWire();
    void followsRedirects_data();
    void followsRedirects();
    void tls();
};

// The recorded request keeps the wire form: the target percent-encoded as sent, the path decoded,
// the query raw, and the headers in the order sent, with lookup by name ignoring case.
void TestScriptedServer::recordsRequestsAsSent()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    QVERIFY(server.port() != 0);
    QCOMPARE(server.baseUrl(), QUrl(QString("http://127.0.0.1:%1").arg(server.port())));
    // requestReceived carries the index of the recorded request in the log, so the first is 0.
    QSignalSpy received(&server, &ScriptedServer::requestReceived);

    QNetworkAccessManager nam;
    QNetworkRequest request(server.url("/caf%C3%A9/cards?clientSpaceId=1&q=a%20b"));
    request.setRawHeader("X-Zeta", "first");
    request.setRawHeader("X-Alpha", "second");
    request.setRawHeader("Cookie", "session=abc; theme=dark");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QScopedPointer<QNetworkReply> reply(nam.post(request, R"({"amount":100})"));
    QVERIFY(finish(reply.get()));
    // Nothing is scripted, so the server answers 404 but still records the request.
    QCOMPARE(statusOf(reply.get()), 404); // nothing scripted

    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toInt(), 0);
    const RecordedRequest r = server.last();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/caf%C3%A9/cards?clientSpaceId=1&q=a%20b"));
    // %C3%A9 is é in UTF-8, so the path is decoded while the target stays encoded.
    QCOMPARE(r.path, QString::fromUtf8("/café/cards"));
    QCOMPARE(r.rawQuery, QByteArray("clientSpaceId=1&q=a%20b"));
    QCOMPARE(r.query().queryItemValue("q", QUrl::FullyDecoded), QString("a b"));
    QCOMPARE(r.query().queryItemValue("clientSpaceId"), QString("1"));
    QCOMPARE(r.version, QByteArray("HTTP/1.1"));
    QCOMPARE(r.body, QByteArray(R"({"amount":100})"));
    // 14 is the byte length of {"amount":100}; the client added this header itself, because the
    // test never set it.
    QCOMPARE(r.header("content-length"), QByteArray("14"));
    // The request set X-Alpha, so a match here shows that lookup ignores case.
    QCOMPARE(r.header("x-alpha"), QByteArray("second"));
    // An absent header gives a null QByteArray, not only an empty one.
    QVERIFY(r.header("X-Missing").isNull());

    QStringList names;
    for (const auto &h : r.headers)
        names << QString::fromLatin1(h.first);
    // X-Zeta was set before X-Alpha and must come first, so headers are kept as sent and not
    // sorted; the names go into the failure message.
    QVERIFY2(names.indexOf("X-Zeta") >= 0 && names.indexOf("X-Zeta") < names.indexOf("X-Alpha"),
             qPrintable(names.join(',')));

    const QMap<QByteArray, QByteArray> cookies{{"session", "abc"}, {"theme", "dark"}};
    // cookies() splits the Cookie header into name and value pairs.
    QCOMPARE(r.cookies(), cookies);

    // clearRequests empties the log, so counts start again from 0.
    server.clearRequests();
    QCOMPARE(server.requestCount(), 0);
}

// The expected results show the order in which answers are chosen. Queued one-shot answers for the
// method and path come first, in the order they were queued. Then the fixed on() answer is used,
// then the onAny fallback. The query string plays no part in matching.
void TestScriptedServer::scriptPrecedence()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    server.on("GET", "/a", ScriptedReply::json("fixed"));
    server.enqueue("GET", "/a", ScriptedReply::json("first", 201));
    server.enqueue("GET", "/a", ScriptedReply::json("second", 202));
    // The fallback is given the recorded request, so its body echoes the method and the decoded
    // path.
    server.onAny([](const RecordedRequest &r) { return ScriptedReply::json("any " + r.method + ' ' + r.path.toUtf8()); });

    QNetworkAccessManager nam;
    const auto fetch = [&](const QByteArray &method, const QString &target) {
        // sendCustomRequest lets one helper send both GET and DELETE.
        QScopedPointer<QNetworkReply> reply(nam.sendCustomRequest(QNetworkRequest(server.url(target)), method));
        // Returns a label instead of failing inside the lambda, so the QCOMPARE shows what came
        // back.
        if (!finish(reply.get()))
            return QString("unfinished");
        return QString("%1 %2").arg(statusOf(reply.get())).arg(QString::fromUtf8(reply->readAll()));
    };

    // ?ignored=1 still matches /a and uses up the first queued answer, 201.
    QCOMPARE(fetch("GET", "/a?ignored=1"), QString("201 first"));
    QCOMPARE(fetch("GET", "/a"), QString("202 second"));
    // Both queued answers are used up; the on() answer is not consumed and repeats.
    QCOMPARE(fetch("GET", "/a"), QString("200 fixed"));
    QCOMPARE(fetch("GET", "/a"), QString("200 fixed"));
    // No route exists for DELETE /a, so onAny answers.
    QCOMPARE(fetch("DELETE", "/a"), QString("200 any DELETE /a"));
    QCOMPARE(fetch("GET", "/b"), QString("200 any GET /b"));

    // A route queued while answers repeat: the one-shot still wins once.
    server.enqueue("GET", "/a", ScriptedReply::empty(204));
    // A 204 has no body, so only the separating space remains.
    QCOMPARE(fetch("GET", "/a"), QString("204 "));
    QCOMPARE(fetch("GET", "/a"), QString("200 fixed"));

    // clearScript removes the on, queued and onAny answers and leaves the built-in 404 with its
    // text. The request log survives, so the count covers all nine fetches.
    server.clearScript();
    QCOMPARE(fetch("GET", "/a"), QString("404 no route for GET /a\n"));
    QCOMPARE(server.requestCount(), 9);
}

// Each row pairs a ScriptedReply factory with the status, reason phrase, Content-Type and body the
// client should see; empty replies send no Content-Type.
void TestScriptedServer::replyShapes_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("json") << ScriptedReply::json(R"({"ok":true})") << 200 << QByteArray("OK")
                          << QByteArray("application/json") << QByteArray(R"({"ok":true})");
    QTest::newRow("json error") << ScriptedReply::json(R"({"error":"x"})", 422)
                                << 422 << QByteArray("Unprocessable Content")
                                << QByteArray("application/json") << QByteArray(R"({"error":"x"})");
    QTest::newRow("html") << ScriptedReply::html("<p>hi</p>", 503) << 503 << QByteArray("Service Unavailable")
                          << QByteArray("text/html; charset=utf-8") << QByteArray("<p>hi</p>");
    QTest::newRow("empty") << ScriptedReply::empty(204) << 204 << QByteArray("No Content")
                           << QByteArray() << QByteArray();
    // 299 has no standard reason phrase, so withReason supplies one; the extra Set-Cookie header
    // is checked by the loop in replyShapes.
    QTest::newRow("custom") << ScriptedReply::empty(299).withReason("Odd").withHeader("Set-Cookie", "a=1; Path=/")
                            << 299 << QByteArray("Odd") << QByteArray() << QByteArray();
}

void TestScriptedServer::replyShapes()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    ScriptedServer server;
    QVERIFY(server.listen());
    server.on("GET", "/x", reply);
    QNetworkAccessManager nam;
    QScopedPointer<QNetworkReply> r(nam.get(QNetworkRequest(server.url("/x"))));
    QVERIFY(finish(r.get()));
    QCOMPARE(statusOf(r.get()), status);
    QCOMPARE(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), reason);
    QCOMPARE(r->rawHeader("Content-Type"), contentType);
    // Content-Length is expected on every shape, and it is 0 for the empty ones.
    QCOMPARE(r->rawHeader("Content-Length"), QByteArray::number(body.size()));
    QCOMPARE(r->readAll(), body);
    // Only replies with extra headers enter this loop; in the custom row, Set-Cookie must arrive
    // unchanged.
    for (const auto &[name, value] : reply.headers)
        QCOMPARE(r->rawHeader(name), value);
}

// Each row gives the client error, HTTP status, body bytes delivered and server-side request count
// for an answer that fails on purpose.
void TestScriptedServer::brokenAnswers_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("requests");

    // 1000 bytes make the cut visible: the truncate row expects 500 bytes delivered after a 200
    // status before the close.
    const QByteArray body(1000, 'x');
    // The client retries a request whose connection closed unanswered once, then gives up.
    QTest::newRow("drop") << ScriptedReply::drop()
                          << QNetworkReply::RemoteHostClosedError << 0 << 0 << 2;
    QTest::newRow("truncate") << ScriptedReply::truncated(body)
                              << QNetworkReply::RemoteHostClosedError << 200 << 500 << 1;
    // The client's own transfer timeout is the only way out of a hang.
    QTest::newRow("hang") << ScriptedReply::hang()
                          << QNetworkReply::OperationCanceledError << 0 << 0 << 1;
}

void TestScriptedServer::brokenAnswers()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QNetworkReply::NetworkError, error);
    QFETCH(int, status);
    QFETCH(int, bodyBytes);
    QFETCH(int, requests);

    ScriptedServer server;
    QVERIFY(server.listen());
    server.on("GET", "/broken", reply);
    QNetworkAccessManager nam;
    QNetworkRequest request(server.url("/broken"));
    // The 200 ms transfer timeout lets the hang row end as OperationCanceledError instead of
    // running into finish's 5 s limit.
    request.setTransferTimeout(200);
    QScopedPointer<QNetworkReply> r(nam.get(request));
    qsizetype received = 0;
    // Counting in readyRead catches bytes delivered before the error ends the reply; the isOpen
    // branch adds whatever is left.
    connect(r.get(), &QNetworkReply::readyRead, this, [&] { received += r->readAll().size(); });
    // Waits until the server has recorded the request, so the request count and last() below hold
    // even when the reply fails quickly.
    QVERIFY(server.waitForRequests(1));
    QVERIFY(finish(r.get()));
    if (r->isOpen())
        received += r->readAll().size();

    QCOMPARE(r->error(), error);
    QCOMPARE(statusOf(r.get()), status);
    QCOMPARE(received, bodyBytes);
    QCOMPARE(server.requestCount(), requests);
    QCOMPARE(server.last().path, QString("/broken"));
}

void TestScriptedServer::streamedAnswer()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    // 2.5 chunks: the last one is cut to fit, and the end of the body closes the connection.
    server.on("GET", "/some", ScriptedReply::stream("0123456789", 25));
    // With no length limit, the 4096-byte chunk repeats without end.
    server.on("GET", "/endless", ScriptedReply::stream(QByteArray(4096, 'x')));
    QNetworkAccessManager nam;
    QScopedPointer<QNetworkReply> some(nam.get(QNetworkRequest(server.url("/some"))));
    QVERIFY(finish(some.get()));
    QCOMPARE(some->error(), QNetworkReply::NoError);
    // A streamed answer has no Content-Length; closing the connection marks its end, which is why
    // the reply still finishes with NoError.
    QVERIFY(some->rawHeader("Content-Length").isEmpty());
    // 10 + 10 + 5 bytes: the third chunk is cut to 5 to reach 25.
    QCOMPARE(some->readAll(), QByteArray("0123456789012345678901234"));
    // (Qt 6.4 now and then sends a request a second time; each answer is 25 bytes all the same.)
    QCOMPARE(server.streamedBytes(), 25 * server.requestCount());

    // Written only as fast as the client reads: it goes on until the client gives up.
    QScopedPointer<QNetworkReply> endless(nam.get(QNetworkRequest(server.url("/endless"))));
    qint64 received = 0;
    connect(endless.get(), &QNetworkReply::readyRead, this, [&] {
        received += endless->readAll().size();
        // Aborts after 1,000,000 bytes; without this the endless stream never finishes.
        if (received > 1000000)
            endless->abort();
    });
    QVERIFY(finish(endless.get()));
    QCOMPARE(endless->error(), QNetworkReply::OperationCanceledError);
    // QTRY because the server sees the client's close only once events run; zero open connections
    // shows the stream stops when the client goes away.
    QTRY_COMPARE(server.openConnectionCount(), 0);
    // streamedBytes counts what the server wrote, which must exceed what the client read before
    // aborting.
    QVERIFY(server.streamedBytes() > 1000000);
}

void TestScriptedServer::delayedAnswer()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    server.on("GET", "/slow", ScriptedReply::json("late").withDelay(150));
    QNetworkAccessManager nam;
    QElapsedTimer elapsed;
    elapsed.start();
    QScopedPointer<QNetworkReply> r(nam.get(QNetworkRequest(server.url("/slow"))));
    // The request is recorded but the reply has not finished, so the 150 ms delay applies after
    // the request is received.
    QVERIFY(server.waitForRequests(1));
    QVERIFY(!r->isFinished());
    QVERIFY(finish(r.get()));
    // The timer started before the request was sent, so the elapsed time must cover at least the
    // whole delay.
    QVERIFY(elapsed.elapsed() >= 150);
    QCOMPARE(r->readAll(), QByteArray("late"));
}

void TestScriptedServer::keepAliveAndClose()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    server.onAny([](const RecordedRequest &) { return ScriptedReply::json("{}"); });
    QNetworkAccessManager nam;
    // fetch(true) asks the server to close the connection after that answer.
    const auto fetch = [&](bool close) {
        QNetworkRequest request(server.url("/k"));
        if (close)
            request.setRawHeader("Connection", "close");
        QScopedPointer<QNetworkReply> reply(nam.get(request));
        return finish(reply.get()) && reply->error() == QNetworkReply::NoError;
    };
    QVERIFY(fetch(false));
    QVERIFY(fetch(false));
    QVERIFY(fetch(true));
    QVERIFY(fetch(false));
    QCOMPARE(server.requestCount(), 4);
    const auto requests = server.requests();
    // Every recorded request carries the connection it arrived on. The first three share one
    // connection, because the third request's close takes effect only after its answer.
    QCOMPARE(requests[1].connection, requests[0].connection);
    QCOMPARE(requests[2].connection, requests[0].connection);
    // The fourth request needs a new connection, which makes two in total.
    QVERIFY(requests[3].connection != requests[0].connection);
    QCOMPARE(server.connectionCount(), 2);
}

// Like a real server: answers announce keep-alive, a connection is used for several
// requests and closed by the server once it has been idle for the time-out.
void TestScriptedServer::idleKeptAliveConnectionsClose()
{
    ScriptedServer server;
    QVERIFY(server.listen());
    // The idle time-out is in milliseconds but is announced in whole seconds, so the first answer
    // must carry timeout=1.
    server.setKeepAlive(200);
    server.on("GET", "/a", ScriptedReply::text("a"));
    server.on("GET", "/slow", ScriptedReply::text("slow").withDelay(300));

    // One request on `socket`; the answer once its body (`body`) has arrived.
    const auto exchange = [](QTcpSocket &socket, const QByteArray &path, const QByteArray &body) {
        // A raw socket makes sure the same connection is reused, with no client pool choosing.
        socket.write("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray answer;
        QElapsedTimer waited;
        waited.start();
        // Polls in 5 ms steps until the answer ends with a blank line followed by the expected
        // body, or 3 s pass; it returns whatever arrived, so a failed check shows the partial
        // output.
        while (!answer.endsWith("\r\n\r\n" + body) && waited.elapsed() < 3000) {
            QTest::qWait(5);
            answer += socket.readAll();
        }
        return answer;
    };
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(2000));
    const QByteArray first = exchange(socket, "/a", "a");
    QVERIFY2(first.contains("Connection: keep-alive\r\nKeep-Alive: timeout=1\r\n"), first.constData());
    // A slow answer is not idleness: the connection waits for it and stays usable.
    QVERIFY(exchange(socket, "/slow", "slow").endsWith("slow"));
    QVERIFY(exchange(socket, "/a", "a").endsWith("\r\n\r\na"));
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(server.connectionCount(), 1);
    // After the third answer the connection is idle, and the server must close it once the 200 ms
    // time-out passes.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 3000);
    QCOMPARE(server.requestCount(), 3);

    // Without the option nothing is announced and an idle connection stays open.
    ScriptedServer plain;
    QVERIFY(plain.listen());
    plain.on("GET", "/a", ScriptedReply::text("a"));
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, plain.port());
    QVERIFY(other.waitForConnected(2000));
    QVERIFY(!exchange(other, "/a", "a").contains("Keep-Alive"));
    // 400 ms is twice the other server's time-out, so a socket still connected here shows there is
    // no idle close without setKeepAlive.
    QTest::qWait(400);
    QCOMPARE(other.state(), QAbstractSocket::ConnectedState);
}

// Each row writes raw bytes to one connection and expects the status of every answer, in order,
// plus the number of requests recorded. Malformed requests get an error status and are not
// recorded. Every row must end with the server closing, because rawWire waits for the disconnect.
void TestScriptedServer::rawWire_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("recorded");

    // A stray CRLF between pipelined requests is tolerated. The POST's Connection: close ends the
    // connection after its 201 echo of "abc".
    QTest::newRow("pipelined then close")
            << QByteArray("GET /a HTTP/1.1\r\nHost: x\r\n\r\n"
                          "\r\nPOST /echo HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc")
            << QList<int>{200, 201} << 2;
    // An HTTP/1.0 request without keep-alive gets one answer and then the close.
    QTest::newRow("http/1.0 closes") << QByteArray("GET /a HTTP/1.0\r\n\r\n") << QList<int>{200} << 1;
    // HEAD gets the GET answer's headers, including Content-Length 4 for "body", but no body, as
    // checked at the end of rawWire.
    QTest::newRow("head closes") << QByteArray("HEAD /a HTTP/1.1\r\nConnection: close\r\n\r\n")
                                 << QList<int>{200} << 1;
    // Bytes that do not form an HTTP request line are refused with 400, and nothing is recorded.
    QTest::newRow("tls hello") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)
                               << QList<int>{400} << 0;
    // Chunked request bodies are answered 501 rather than read.
    QTest::newRow("chunked") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n")
                             << QList<int>{501} << 0;
    QTest::newRow("bad length") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n")
                                << QList<int>{400} << 0;
    // Two Content-Length headers that disagree are rejected with 400.
    QTest::newRow("two lengths") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab")
                                 << QList<int>{400} << 0;
    // Lines ending in a bare LF are rejected; the server requires CRLF.
    QTest::newRow("bare lf") << QByteArray("GET /a HTTP/1.1\nHost: x\n\n") << QList<int>{400} << 0;
    // A folded continuation line in the headers is rejected with 400.
    QTest::newRow("folded header") << QByteArray("GET /a HTTP/1.1\r\nX: 1\r\n  2\r\n\r\n") << QList<int>{400} << 0;
    // An HTTP/2 preface is answered 505.
    QTest::newRow("h2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << QList<int>{505} << 0;
    // A request line that grows past 70 KiB without ending is answered 431.
    QTest::newRow("endless header") << QByteArray("GET /") + QByteArray(70 * 1024, 'a')
                                    << QList<int>{431} << 0;
    // The first request is answered and recorded; the garbage after it gets a 400, and the
    // connection closes.
    QTest::newRow("good then garbage")
            << QByteArray("GET /a HTTP/1.1\r\n\r\nnonsense here\r\n\r\n") << QList<int>{200, 400} << 1;
}

void TestScriptedServer::rawWire()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<int>, statuses);
    QFETCH(int, recorded);

    ScriptedServer server;
    QVERIFY(server.listen());
    server.on("GET", "/a", ScriptedReply::text("body"));
    server.on("HEAD", "/a", ScriptedReply::text("body"));
    // onAny echoes the request body with 201, so the POST rows show both the routing and the body
    // that was read.
    server.onAny([](const RecordedRequest &r) { return ScriptedReply::text(r.body, 201); });

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(2000));
    socket.write(input);
    // The server has to close the connection; a row that left it open fails here after 3 s.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 3000);
    const QByteArray output = socket.readAll();

    QList<int> seen;
    // The pattern is static so it is compiled once for all rows; the loop collects every status
    // line in the output, in order.
    static const QRegularExpression statusLine(QStringLiteral("HTTP/1\\.1 (\\d{3}) "));
    for (auto it = statusLine.globalMatch(QString::fromLatin1(output)); it.hasNext();)
        seen << it.next().captured(1).toInt();
    QCOMPARE(seen, statuses);
    QCOMPARE(server.requestCount(), recorded);
    if (input.startsWith("HEAD"))
        QVERIFY2(output.endsWith("Content-Length: 4\r\nConnection: close\r\n\r\n"), output.constData());
    // Only the pipelined row records two requests, and its last answer must be the echoed body.
    if (recorded == 2)
        QVERIFY2(output.endsWith("\r\n\r\nabc"), output.constData());
}

// Three Location forms are tried: a full URL built from the server, a root path, and a path
// relative to /flow/start. In the relative case, "end?x=..." resolves to /flow/end?x=...; the
// status codes also vary across 302, 301 and 307.
void TestScriptedServer::followsRedirects_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("finalTarget");

    QTest::newRow("absolute") << true << QByteArray("/end?step=2") << 302 << QString("/end?step=2");
    QTest::newRow("root-relative") << false << QByteArray("/end") << 301 << QString("/end");
    QTest::newRow("relative") << false << QByteArray("end?x=%C3%A9") << 307 << QString("/flow/end?x=%C3%A9");
}

void TestScriptedServer::followsRedirects()
{
    QFETCH(bool, absolute);
    QFETCH(QByteArray, location);
    QFETCH(int, status);
    QFETCH(QString, finalTarget);

    ScriptedServer server;
    QVERIFY(server.listen());
    // In the absolute row, url() turns the path into a full URL for this server, encoded for use
    // as a header value.
    const QByteArray target = absolute ? server.url(QString::fromLatin1(location)).toEncoded() : location;
    // Queued, so /flow/start redirects only once; onAny answers the landing request by echoing its
    // raw target.
    server.enqueue("GET", "/flow/start", ScriptedReply::redirect(target, status));
    server.onAny([](const RecordedRequest &r) { return ScriptedReply::html("landed at " + r.target); });

    QNetworkAccessManager nam;
    QScopedPointer<QNetworkReply> r(nam.get(QNetworkRequest(server.url("/flow/start"))));
    QVERIFY(finish(r.get()));
    QCOMPARE(r->error(), QNetworkReply::NoError);
    // The reply's url() is the final URL once the client has followed the redirect.
    QCOMPARE(r->url(), server.url(finalTarget));
    QCOMPARE(r->readAll(), "landed at " + finalTarget.toLatin1());
    // Qt 6.4's client now and then re-sends the first request while it follows a redirect
    // (a stale internal delegate), so count the landing request rather than all of them.
    QCOMPARE(server.requests().first().target, QByteArray("/flow/start"));
    int landings = 0;
    for (const RecordedRequest &q : server.requests())
        landings += q.target == finalTarget.toLatin1();
    QCOMPARE(landings, 1);
}

void TestScriptedServer::tls()
{
    const TestCertificate &cert = TestCertificate::shared();
    QVERIFY(!cert.isNull());
    ScriptedServer server;
    // listenTls serves HTTPS with the given certificate and key, and baseUrl switches to https.
    QVERIFY(server.listenTls(cert.certificate, cert.key));
    QCOMPARE(server.baseUrl().scheme(), QString("https"));
    server.on("POST", "/events", ScriptedReply::json(R"({"accepted":1})"));

    QNetworkAccessManager nam;
    QNetworkRequest trusting(server.url("/events"));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Adding the test certificate as the only trusted CA lets this client accept the server.
    ssl.setCaCertificates({cert.certificate});
    trusting.setSslConfiguration(ssl);
    trusting.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QScopedPointer<QNetworkReply> ok(nam.post(trusting, "[1,2]"));
    QVERIFY(finish(ok.get()));
    QCOMPARE(ok->error(), QNetworkReply::NoError);
    QCOMPARE(ok->readAll(), QByteArray(R"({"accepted":1})"));
    // The exchange must stay on HTTP/1.1 even over TLS.
    QCOMPARE(ok->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool(), false);
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(server.last().body, QByteArray("[1,2]"));

    // "localhost" is in the certificate too, so only trust decides here.
    QUrl byName = server.url("/events");
    byName.setHost("localhost");
    // A second manager uses the default configuration without the test CA, so its handshake fails.
    QNetworkAccessManager stranger;
    QScopedPointer<QNetworkReply> refused(stranger.get(QNetworkRequest(byName)));
    QVERIFY(finish(refused.get()));
    QCOMPARE(refused->error(), QNetworkReply::SslHandshakeFailedError);
    // A failed handshake leaves no recorded request.
    QCOMPARE(server.requestCount(), 1);
}

// No GUI is needed; the tests only need an event loop and networking.
QTEST_GUILESS_MAIN(TestScriptedServer)
#include "tst_scriptedserver.moc"
