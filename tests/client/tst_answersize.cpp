#include "ApiPay.h"
#include "BodySizeLimit.h"
#include "ScriptedServer.h"
#include "SettingsKeys.h"
#include "TestContext.h"

#include <QElapsedTimer>
#include <QTest>

using Reply = ScriptedReply;
Q_DECLARE_METATYPE(ScriptedReply)

namespace {

constexpr qint64 limit = BodySizeLimit::defaultMaxBytes;

// Larger than the socket buffers of both ends together, so a transfer that goes on past
// the limit shows in what the server managed to send.
constexpr qint64 socketBuffers = 16 * 1024 * 1024;

struct Outcome {
    int successes = 0;
    int errors = 0;
    QString error;
};

void sendRequest(TestContext &t, Outcome &out)
{
    ApiPay::request(
        *t, APIRouter::murvoGetCards("1001"), true, [&out] { ++out.successes; },
        [&out](const QString &text) {
            ++out.errors;
            out.error = text;
        });
}

} // namespace

// Answers larger than any real one are stopped while they arrive, not read to the end.
class TestAnswerSize : public QObject {
    Q_OBJECT
private slots:
    void limitOnTheBody_data();
    void limitOnTheBody();
    void hostileAnswerFailsAtOnce_data();
    void hostileAnswerFailsAtOnce();
};

void TestAnswerSize::limitOnTheBody_data()
{
    QTest::addColumn<bool>("announced");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("announced, exactly the limit") << true << limit << false;
    QTest::newRow("announced, one byte over") << true << limit + 1 << true;
    QTest::newRow("unannounced, exactly the limit") << false << limit << false;
    QTest::newRow("unannounced, one byte over") << false << limit + 1 << true;
    QTest::newRow("a real answer") << false << qint64(270 * 1024) << false;
}

void TestAnswerSize::limitOnTheBody()
{
    QFETCH(bool, announced);
    QFETCH(qint64, size);
    QFETCH(bool, stopped);
    ScriptedServer api;
    QVERIFY(api.listen());
    // Not an application error, so a call that wants no record takes any such body.
    api.on("GET", "/cards", announced ? Reply::json(QByteArray(size, 'x')) : Reply::stream(QByteArray(65536, 'x'), size));
    TestContext t(testConfig(api.baseUrl()));
    t->store().setString(Keys::AccessToken, "acc");

    Outcome out;
    sendRequest(t, out);
    QTRY_COMPARE(out.successes + out.errors, 1);
    QCOMPARE(out.errors, stopped ? 1 : 0);
    QCOMPARE(out.error, stopped ? BodySizeLimit::failureText() : QString());
}

void TestAnswerSize::hostileAnswerFailsAtOnce_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("cutOff"); // the transfer is stopped, not read to its end
    auto packed = [](qint64 unpackedSize) {
        return Reply::json(qCompress(QByteArray(unpackedSize, '[')).mid(4)).withHeader("Content-Encoding", "deflate");
    };
    QTest::newRow("a body without end") << Reply::stream(QByteArray(65536, '[')) << BodySizeLimit::failureText() << true;
    // A few bytes, then silence: only the announced length gives it away.
    QTest::newRow("ten gigabytes announced") << Reply::json("[{").withHeader("Content-Length", "10000000000")
                                             << BodySizeLimit::failureText() << true;
    // 6 KB on the wire that unpack to 6 MB: what counts is what the answer becomes.
    QTest::newRow("packed small, unpacked large") << packed(6 * 1024 * 1024) << BodySizeLimit::failureText() << false;
    // Qt refuses such a ratio beyond 10 MB itself; that is a failure too, not an empty success.
    QTest::newRow("packed bomb") << packed(64 * 1024 * 1024) << QStringLiteral("Decompression failed: ") << false;
}

void TestAnswerSize::hostileAnswerFailsAtOnce()
{
    QFETCH(Reply, answer);
    QFETCH(QString, error);
    QFETCH(bool, cutOff);
    ScriptedServer api;
    QVERIFY(api.listen());
    api.on("GET", "/cards", answer);
    TestContext t(testConfig(api.baseUrl()));
    t->store().setString(Keys::AccessToken, "acc");

    QElapsedTimer elapsed;
    elapsed.start();
    Outcome out;
    sendRequest(t, out);
    // The virtual clock stands still, so the one-minute time-out cannot be what ends it.
    QTRY_COMPARE_WITH_TIMEOUT(out.errors, 1, 5000);
    QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed()) + " ms"));
    QCOMPARE(out.error, error);
    QCOMPARE(out.successes, 0);

    // The transfer is over, not merely ignored: the server sees the connection closed, and
    // what it got out stays within the limit and the sockets' buffers.
    if (cutOff)
        QTRY_COMPARE(api.openConnectionCount(), 0);
    QVERIFY2(api.streamedBytes() < limit + socketBuffers, qPrintable(QString::number(api.streamedBytes())));
}

QTEST_GUILESS_MAIN(TestAnswerSize)
#include "tst_answersize.moc"
