/*
 * Exercises ApiPay against two ScriptedServer instances, one for the application API and one for
 * the token endpoint, inside a TestContext whose clock only moves when a test advances it. Backend
 * seeds a stored access token, refresh token and account id. Each test scripts answers, issues
 * ApiPay calls with Callbacks sinks, waits with QTRY on callback counts, and then inspects the
 * recorded requests and the SettingsStore. The cases pin down how an answer becomes exactly one
 * success or error, how either form of 401 leads to one shared renewal and one repeat, and how the
 * sign-up token renews apart from the session.
 */
#include "ApiPay.h"
#include "HttpTransport.h"
#include "ScriptedServer.h"
#include "SettingsKeys.h"
#include "TestCertificate.h"
#include "TestContext.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Reply = ScriptedReply;

namespace {

// One card record. The record sink keeps only the decoded list's size, so a successful decode of
// this answer reads back as 1.
const QByteArray cardsJson = R"([{"id":"4000123","clientSpaceId":1001,"productName":"Браслет","createdTime":"2026-01-01T10:00:00",)"
                             R"("expirationDate":"2029-01-01T00:00:00","smsNotify":true,"balance":150.5,"defaultCard":true,"walletId":88}])";

// What came back to the screen, counted so a second callback cannot go unnoticed.
struct Callbacks {
    int successes = 0;
    int errors = 0;
    QString error;
    QVariant record;
    // Used as the QTRY target; tests then pause and check it again, so a second callback for the
    // same call would show.
    int total() const { return successes + errors; }
    // Captures this, so each Callbacks object must outlive every call it is handed to; tests keep
    // it on the stack until their last check.
    ApiPay::OnSuccess success() { return [this] { ++successes; }; }
    ApiPay::OnError failure() { return [this](const QString &text) { ++errors; error = text; }; }
    // Counts a decoded record as a success and stores only its size(), so T must offer size();
    // these tests use QList<CardItem>.
    template <typename T>
    ApiPay::OnRecord<T> recordSink() { return [this](const T &r) { ++successes; record = QVariant::fromValue(r.size()); }; }
};

// Collects what the app writes to its diagnostic log.
struct LogCapture {
    // Static, because the handler installed with qInstallMessageHandler is a plain function
    // pointer with no instance to reach; only one capture can be active at a time.
    static inline QStringList lines;
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; }
    LogCapture()
    {
        lines.clear();
        // Enables every app category matched by the rule, including debug, so that lines which
        // would otherwise be filtered out reach the handler.
        QLoggingCategory::setFilterRules("murvo.*=true");
        // The previous handler is kept so the destructor can put it back.
        m_previous = qInstallMessageHandler(handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        // Clearing the rules restores the default category levels. Tests that set their own rules
        // after constructing a capture replace this rule.
        QLoggingCategory::setFilterRules(QString());
    }
    QString all() const { return lines.join('\n'); }

private:
    QtMessageHandler m_previous;
};

// Both servers listen before the context is built, because testConfig takes their base URLs.
struct Backend {
    ScriptedServer api;
    ScriptedServer auth;
    // Held by pointer so the context can be created in the constructor body, after listen() has
    // given both servers their ports.
    std::unique_ptr<TestContext> t;

    Backend()
    {
        api.listen();
        auth.listen();
        t = std::make_unique<TestContext>(testConfig(api.baseUrl(), auth.baseUrl()));
        // The seeded session: the first API request carries old-access, and a refresh renewal
        // sends old-refresh.
        store().setString(Keys::AccessToken, "old-access");
        store().setString(Keys::RefreshToken, "old-refresh");
        store().setString(Keys::UserAccountId, "1001");
    }
    AppContext &ctx() { return **t; }
    SettingsStore &store() { return ctx().store(); }

    // Builds a bearer-token answer by concatenation. A delay keeps the renewal pending, so that
    // rejections of other calls can arrive while it is in flight.
    void tokenEndpointAnswers(const QByteArray &access, const QByteArray &refresh, int delayMs = 0)
    {
        auth.on("POST", "/oauth/token",
                Reply::json(R"({"access_token":")" + access + R"(","refresh_token":")" + refresh
                            + R"(","token_type":"bearer","expires_in":300})")
                    .withDelay(delayMs));
    }
    // Counts only requests to /oauth/token; the comparison adds 1 or 0 per request.
    int tokenRequests() const
    {
        int n = 0;
        for (const auto &r : auth.requests())
            n += r.path == "/oauth/token";
        return n;
    }
};

} // namespace

class TestApiPay : public QObject {
    Q_OBJECT
private slots:
    void judgesTheAnswer_data();
    void judgesTheAnswer();
    void renewsOnEitherFormOf401_data();
    void renewsOnEitherFormOf401();
    void failedRenewalStillRepeatsThenEndsTheSession();
    void renewalOutcomes_data();
    void renewalOutcomes();
    void missingRefreshTokenIsSentAsDashes();
    void signedOutRejectionReachesTheScreen();
    void requestAccountNeverRenews();
    void signUpTokenIsRenewedAndTheCallRepeated_data();
    void signUpTokenIsRenewedAndTheCallRepeated();
    void failedSignUpRenewalKeepsTheSession_data();
    void failedSignUpRenewalKeepsTheSession();
    void eachTokenHasItsOwnRenewal();
    void requestAccountTellsNoAnswerApart_data();
    void requestAccountTellsNoAnswerApart();
    void registerAccountSendsThePhoneAsANumber();
    void checkTokenWithoutAnswerShowsTheErrorScreen();
    void checkTokenRepeatReportsMissingAnswerAsAnError();
    void concurrent401sShareOneRenewal();
    void lateRejectionOfAnOldTokenRepeatsWithoutRenewing();
    void repeatOvertakenByAnotherRenewalGetsItsAnswer();
    void credentialsNeverFollowARedirectElsewhere();
    void hungServerTimesOutOnTheClock();
    void secretsNeverReachTheLog();
    void registrationDetailsOnlyAtDebugLevel_data();
    void registrationDetailsOnlyAtDebugLevel();
    void usageEventsGoToTheTrustedLogServer();
    void usageEventsKeepNoIdleConnection();
};

// The rows fix these rules. A body with errorType wins over other keys and passes its errorMessage
// on. A body that does not decode fails a record call with "obj == null!!!" but satisfies a call
// that wants no record. Transport failures, and an empty 500 when no record is wanted, pass on the
// network library's own text, marked "*".
void TestApiPay::judgesTheAnswer_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("wantsRecord");
    QTest::addColumn<QString>("expected"); // "success", an exact error text, or "*" for the library's description

    const Reply htmlError = Reply::html("<html><body>Internal error</body></html>", 500);
    QTest::newRow("record") << Reply::json(cardsJson) << true << "success";
    QTest::newRow("empty list") << Reply::json("[]") << true << "success";
    QTest::newRow("error with message") << Reply::json(R"({"errorType":7,"errorMessage":"Недостаточно средств"})") << true
                                        << "Недостаточно средств";
    QTest::newRow("error without message, status 500") << Reply::json(R"({"errorType":500})", 500) << false
                                                       << "Other error!";
    QTest::newRow("error beats other keys") << Reply::json(R"({"errorType":3,"id":"1","errorMessage":"нет"})") << false
                                            << "нет";
    QTest::newRow("not the record") << Reply::json(R"({"unexpected":true})") << true << "obj == null!!!";
    QTest::newRow("html error page, record") << htmlError << true << "obj == null!!!";
    QTest::newRow("html error page, no record") << htmlError << false << "success";
    // A 401 status whose body is a page is not treated as a rejection: no renewal happens, and a
    // call wanting no record succeeds.
    QTest::newRow("401 status with a page is judged by the page") << Reply::html("denied", 401) << false << "success";
    QTest::newRow("empty body 200, record") << Reply::empty(200) << true << "obj == null!!!";
    QTest::newRow("empty body 204, record") << Reply::empty(204) << true << "obj == null!!!";
    QTest::newRow("empty body 500, record") << Reply::empty(500) << true << "obj == null!!!";
    QTest::newRow("empty body 200, no record") << Reply::empty(200) << false << "success";
    QTest::newRow("empty body 204, no record") << Reply::empty(204) << false << "success";
    // An empty 500 differs from an empty 200 or 204 here: with no record wanted it still fails,
    // with the transport's description.
    QTest::newRow("empty body 500") << Reply::empty(500) << false << "*";
    QTest::newRow("connection dropped") << Reply::drop() << true << "*";
    QTest::newRow("body cut off") << Reply::truncated(cardsJson) << true << "*";
    QTest::newRow("body cut off, no record") << Reply::truncated(cardsJson) << false << "*";
}

void TestApiPay::judgesTheAnswer()
{
    QFETCH(Reply, reply);
    QFETCH(bool, wantsRecord);
    QFETCH(QString, expected);
    Backend b;
    b.api.on("GET", "/cards", reply);
    Callbacks c;
    // Built once and used for either overload, so both paths judge the same route.
    const APIRouter router = APIRouter::murvoGetCards("1001");
    if (wantsRecord)
        ApiPay::requestRecord<QList<CardItem>>(b.ctx(), router, true, c.recordSink<QList<CardItem>>(), c.failure());
    else
        ApiPay::request(b.ctx(), router, true, c.success(), c.failure());
    QTRY_COMPARE(c.total(), 1);
    if (expected == "success") {
        QCOMPARE(c.successes, 1);
    } else {
        QCOMPARE(c.errors, 1);
        if (expected == "*") {
            QVERIFY(!c.error.isEmpty());
            // A "*" row must carry some non-empty text that is not one of the app's fixed failure
            // strings.
            QVERIFY(c.error != "Other error" && c.error != "obj == null!!!");
        } else {
            QCOMPARE(c.error, expected);
        }
    }
    // None of these answers leads to a renewal, including the 401 page row.
    QCOMPARE(b.tokenRequests(), 0);
    QTest::qWait(20); // a stray second callback would land here
    QCOMPARE(c.total(), 1);
}

void TestApiPay::renewsOnEitherFormOf401_data()
{
    QTest::addColumn<Reply>("rejection");
    // A 401 inside the errorType of a 200 body and a bare 401 status must both count as a
    // rejection.
    QTest::newRow("error body with status 200") << Reply::json(R"({"errorType":401,"errorMessage":"expired"})");
    QTest::newRow("status 401 without body") << Reply::empty(401);
}

void TestApiPay::renewsOnEitherFormOf401()
{
    QFETCH(Reply, rejection);
    Backend b;
    // enqueue answers only the next matching request, while on answers every later one. So the
    // original call is rejected and its repeat gets the cards.
    b.api.enqueue("GET", "/cards", rejection);
    b.api.on("GET", "/cards", Reply::json(cardsJson));
    b.tokenEndpointAnswers("new-access", "new-refresh");
    Callbacks c;
    ApiPay::requestRecord<QList<CardItem>>(b.ctx(), APIRouter::murvoGetCards("1001"), true,
                                           c.recordSink<QList<CardItem>>(), c.failure());
    QTRY_COMPARE(c.total(), 1);
    QCOMPARE(c.successes, 1);
    // The repeat's answer is decoded as the record: one card.
    QCOMPARE(c.record.toInt(), 1);

    QCOMPARE(b.tokenRequests(), 1);
    const auto renewal = b.auth.last();
    QCOMPARE(renewal.method, QByteArray("POST"));
    // The refresh grant goes as a form body carrying the stored refresh token.
    QCOMPARE(renewal.body, QByteArray("grant_type=refresh_token&refresh_token=old-refresh"));
    // The renewal authenticates with the user client's Basic credentials.
    QCOMPARE(renewal.header("Authorization"), "Basic " + QByteArray("murvoUser:u5Er-s3c").toBase64());
    // Both tokens from the answer replace the stored ones before the repeat is sent.
    QCOMPARE(b.store().text(Keys::AccessToken), QString("new-access"));
    QCOMPARE(b.store().text(Keys::RefreshToken), QString("new-refresh"));
    // Exactly two API requests: the original with the old token, then the repeat with the renewed
    // one.
    QCOMPARE(b.api.requestCount(), 2);
    QCOMPARE(b.api.requests().at(0).header("Authorization"), QByteArray("Bearer old-access"));
    QCOMPARE(b.api.requests().at(1).header("Authorization"), QByteArray("Bearer new-access"));
}

void TestApiPay::failedRenewalStillRepeatsThenEndsTheSession()
{
    Backend b;
    // Every /cards answer is a rejection, so the repeat is rejected too.
    b.api.on("GET", "/cards", Reply::json(R"({"errorType":401})"));
    // The token endpoint refuses with 400. That leaves the stored access token unchanged, which is
    // why the repeat still carries old-access.
    b.auth.on("POST", "/oauth/token", Reply::json(R"({"error":"invalid_grant","error_description":"spent"})", 400));
    QSignalSpy restarts(b.t->context, &AppContext::restartRequested);
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    // Ending the session is seen through restartRequested; neither callback fires.
    QVERIFY(restarts.wait(5000));
    QCOMPARE(b.api.requestCount(), 2); // the original and exactly one repeat
    QCOMPARE(b.tokenRequests(), 1);    // the repeat never renews again
    QCOMPARE(b.api.requests().at(1).header("Authorization"), QByteArray("Bearer old-access"));
    // Ending the session clears both the access token and the account id.
    QCOMPARE(b.store().text(Keys::AccessToken), QString());
    QCOMPARE(b.store().text(Keys::UserAccountId), QString());
    QTest::qWait(20);
    QCOMPARE(c.total(), 0);
    QCOMPARE(restarts.count(), 1);
}

// What each way a renewal can end leaves stored, and that the call is repeated exactly
// once with whatever is stored then.
void TestApiPay::renewalOutcomes_data()
{
    QTest::addColumn<QString>("tokenEndpoint");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("refresh");
    // The access and refresh columns are the values expected in the store afterwards. An answer
    // without access_token stores an empty access token but keeps its new refresh token. Every
    // other failure leaves both old tokens. In each row the repeat still goes out and succeeds on
    // the second /cards answer.
    QTest::newRow("answer without access_token") << "no access" << "" << "new-refresh";
    QTest::newRow("200 that is not JSON") << "not json" << "old-access" << "old-refresh";
    QTest::newRow("JSON that is not an object") << "array" << "old-access" << "old-refresh";
    QTest::newRow("token endpoint unreachable") << "unreachable" << "old-access" << "old-refresh";
    QTest::newRow("silent until the time-out") << "silent" << "old-access" << "old-refresh";
}

void TestApiPay::renewalOutcomes()
{
    QFETCH(QString, tokenEndpoint);
    QFETCH(QString, access);
    QFETCH(QString, refresh);
    Backend b;
    if (tokenEndpoint == "no access")
        b.auth.on("POST", "/oauth/token", Reply::json(R"({"refresh_token":"new-refresh","token_type":"bearer"})"));
    else if (tokenEndpoint == "not json")
        b.auth.on("POST", "/oauth/token", Reply::html("<html>Welcome</html>"));
    else if (tokenEndpoint == "array")
        b.auth.on("POST", "/oauth/token", Reply::json(R"(["access_token"])"));
    else if (tokenEndpoint == "unreachable")
        b.auth.close();
    else if (tokenEndpoint == "silent")
        b.auth.on("POST", "/oauth/token", Reply::hang());
    // Only the first /cards request is rejected; every later one gets an empty list.
    b.api.enqueue("GET", "/cards", Reply::json(R"({"errorType":401})"));
    b.api.on("GET", "/cards", Reply::json("[]"));
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    // The hung token request ends only on the virtual clock. At 59 s no repeat has gone out;
    // crossing 60 s fails the renewal and releases the repeat.
    if (tokenEndpoint == "silent") {
        QVERIFY(b.auth.waitForRequests(1));
        b.t->clock->advance(59s);
        QTest::qWait(20);
        QCOMPARE(b.api.requestCount(), 1);
        b.t->clock->advance(1s);
    }
    QTRY_COMPARE(c.total(), 1);
    QCOMPARE(c.successes, 1);
    // Compared as optionals, so a stored empty string is told apart from a missing key.
    QCOMPARE(b.store().string(Keys::AccessToken), std::optional<QString>(access));
    QCOMPARE(b.store().string(Keys::RefreshToken), std::optional<QString>(refresh));
    QCOMPARE(b.api.requestCount(), 2);
    // The expected header is "Bearer " plus the stored access. trimmed() makes the empty-access
    // row expect "Bearer" without the trailing space.
    QCOMPARE(b.api.last().header("Authorization"), ("Bearer " + access).toUtf8().trimmed());
    // After a pause, the counts are checked again: the repeat is not repeated.
    QTest::qWait(20);
    QCOMPARE(b.api.requestCount(), 2);
    QCOMPARE(c.total(), 1);
}

void TestApiPay::missingRefreshTokenIsSentAsDashes()
{
    Backend b;
    // Removed outright, not set to empty, to cover the missing-key case.
    b.store().remove(Keys::RefreshToken);
    b.api.enqueue("GET", "/cards", Reply::json(R"({"errorType":401})"));
    b.api.on("GET", "/cards", Reply::json("[]"));
    // A token answer without a refresh token leaves an empty one stored.
    b.auth.on("POST", "/oauth/token", Reply::json(R"({"access_token":"fresh"})"));
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    QTRY_COMPARE(c.successes, 1);
    // With no refresh token stored, the grant sends four dashes in its place.
    QCOMPARE(b.auth.last().body, QByteArray("grant_type=refresh_token&refresh_token=----"));
    // The answer had no refresh_token, so an empty string is stored: the key is present but empty.
    QCOMPARE(b.store().string(Keys::RefreshToken), std::optional<QString>(QString()));
    QCOMPARE(b.store().text(Keys::AccessToken), QString("fresh"));
}

// With no session stored there is nothing to end: the start-up check would otherwise
// restart the welcome screen for ever.
void TestApiPay::signedOutRejectionReachesTheScreen()
{
    // Starts with no session stored, per the comment above.
    Backend b;
    resetSession(b.ctx(), false);
    b.api.on("GET", "/cards", Reply::json(R"({"errorType":401,"errorMessage":"Токен недействителен"})"));
    b.auth.on("POST", "/oauth/token", Reply::json(R"({"error":"invalid_grant"})", 400));
    QSignalSpy restarts(b.t->context, &AppContext::restartRequested);
    Callbacks c;
    // checkToken with its final argument true, so the check goes through the same renewal
    // handling.
    ApiPay::checkToken(b.ctx(), APIRouter::murvoCheckAuthorizationToken(""), c.success(), c.failure(), true);
    QTRY_COMPARE(c.errors, 1);
    QCOMPARE(c.error, QString("Токен недействителен"));
    // Renewal is still attempted, with dashes for the missing token, and the call is repeated
    // once.
    QCOMPARE(b.auth.last().body, QByteArray("grant_type=refresh_token&refresh_token=----"));
    QCOMPARE(b.api.requestCount(), 2);
    // The second rejection's errorMessage reaches the failure callback, and no restart is
    // requested.
    QCOMPARE(restarts.count(), 0);
}

void TestApiPay::requestAccountNeverRenews()
{
    Backend b;
    // Three queued answers, used in order by the three calls below: an error body, a bare 401,
    // then an account.
    b.api.enqueue("GET", "/clientSpaces", Reply::json(R"({"errorType":401,"errorMessage":"x"})"));
    b.api.enqueue("GET", "/clientSpaces", Reply::empty(401));
    // The largest unsigned 64-bit id, checked to decode into quint64 without loss.
    b.api.enqueue("GET", "/clientSpaces", Reply::json(R"({"id":18446744073709551615})"));
    Callbacks c;
    quint64 id = 0;
    const APIRouter lookup = APIRouter::murvoGetAccountByPhone("9161234567");
    ApiPay::requestAccount(b.ctx(), lookup, [&](const Account &a) { ++c.successes; id = a.id; }, c.failure());
    QTRY_COMPARE(c.errors, 1);
    QCOMPARE(c.error, QString("x"));
    ApiPay::requestAccount(b.ctx(), lookup, [&](const Account &a) { ++c.successes; id = a.id; }, c.failure());
    QTRY_COMPARE(c.errors, 2);
    QVERIFY(!c.error.isEmpty());
    ApiPay::requestAccount(b.ctx(), lookup, [&](const Account &a) { ++c.successes; id = a.id; }, c.failure());
    QTRY_COMPARE(c.successes, 1);
    QCOMPARE(id, std::numeric_limits<quint64>::max());
    // Neither form of 401 made requestAccount contact the token endpoint.
    QCOMPARE(b.tokenRequests(), 0);
}

// The sign-up token was fetched before sign-in, possibly days ago: a call that carries it
// gets a new one with the app's client credentials and goes once more. The user's own
// tokens are never touched.
void TestApiPay::signUpTokenIsRenewedAndTheCallRepeated_data()
{
    QTest::addColumn<bool>("fireAndForget");
    QTest::addColumn<Reply>("rejection");
    const Reply errorBody = Reply::json(R"({"errorType":401,"errorMessage":"expired"})");
    QTest::newRow("add card, error body") << false << errorBody;
    QTest::newRow("add card, status 401 without body") << false << Reply::empty(401);
    QTest::newRow("SMS nobody waits for, error body") << true << errorBody;
    QTest::newRow("SMS nobody waits for, status 401 without body") << true << Reply::empty(401);
}

void TestApiPay::signUpTokenIsRenewedAndTheCallRepeated()
{
    QFETCH(bool, fireAndForget);
    QFETCH(Reply, rejection);
    Backend b;
    // The sign-up token is stored under its own key, separate from the user's access token.
    b.store().setString(Keys::SimpleAuthToken, "old-signup");
    // The fire-and-forget SMS send posts to /confirmations; the add-card call posts to /cards.
    const QString path = fireAndForget ? "/confirmations" : "/cards";
    b.api.enqueue("POST", path, rejection);
    b.api.on("POST", path, Reply::json(R"({"state":"SENT"})"));
    b.auth.on("POST", "/oauth/token", Reply::json(R"({"access_token":"new-signup","token_type":"bearer","expires_in":300})"));
    QSignalSpy restarts(b.t->context, &AppContext::restartRequested);
    Callbacks c;
    if (fireAndForget)
        ApiPay::send(b.ctx(), APIRouter::murvoSendAccessCode("9161234567", "CREATE_CARD", "u-1"));
    else
        ApiPay::request(b.ctx(), APIRouter::murvoAddCard("1001", "1234", "4600000000015", "u-1"), true, c.success(),
                        c.failure());
    // Both forms make two API requests. send() takes no callbacks, so for it the success count
    // stays 0.
    QTRY_COMPARE(b.api.requestCount(), 2);
    QTRY_COMPARE(c.successes, fireAndForget ? 0 : 1);

    QCOMPARE(b.tokenRequests(), 1);
    const RecordedRequest renewal = b.auth.last();
    // Sign-up renewal uses a client_credentials grant carried in the query, not a refresh grant in
    // the body.
    QCOMPARE(renewal.rawQuery, QByteArray("grant_type=client_credentials"));
    // It authenticates with the app client's Basic credentials, not the user client's.
    QCOMPARE(renewal.header("Authorization"), "Basic " + QByteArray("murvoApp:aPp-s3cr3t").toBase64());
    QCOMPARE(b.store().text(Keys::SimpleAuthToken), QString("new-signup"));
    QCOMPARE(b.store().text(Keys::AccessToken), QString("old-access"));
    QCOMPARE(b.store().text(Keys::RefreshToken), QString("old-refresh"));
    QCOMPARE(b.api.requests().at(0).header("Authorization"), QByteArray("Bearer old-signup"));
    QCOMPARE(b.api.requests().at(1).header("Authorization"), QByteArray("Bearer new-signup"));
    // The repeat resends the original body unchanged.
    QCOMPARE(b.api.requests().at(1).body, b.api.requests().at(0).body);
    QTest::qWait(20);
    QCOMPARE(b.api.requestCount(), 2);
    QCOMPARE(c.total(), fireAndForget ? 0 : 1);
    QCOMPARE(restarts.count(), 0);
}

// However the renewal or the repeat fails, the caller hears the refusal and the user stays
// signed in: the sign-up token is no part of the session.
void TestApiPay::failedSignUpRenewalKeepsTheSession_data()
{
    QTest::addColumn<QString>("tokenEndpoint");
    QTest::addColumn<int>("apiRequests");
    QTest::newRow("token endpoint refuses the client") << "refuses" << 1;
    QTest::newRow("token endpoint says 401 without a body") << "401" << 1;
    QTest::newRow("token endpoint unreachable") << "unreachable" << 1;
    QTest::newRow("new token refused as well") << "answers" << 2;
}

void TestApiPay::failedSignUpRenewalKeepsTheSession()
{
    QFETCH(QString, tokenEndpoint);
    QFETCH(int, apiRequests);
    Backend b;
    b.store().setString(Keys::SimpleAuthToken, "old-signup");
    // Every add-card answer is a rejection, so a renewed token cannot rescue the call.
    b.api.on("POST", "/cards", Reply::json(R"({"errorType":401,"errorMessage":"expired"})"));
    if (tokenEndpoint == "refuses")
        b.auth.on("POST", "/oauth/token", Reply::json(R"({"error":"invalid_client"})", 401));
    else if (tokenEndpoint == "401")
        b.auth.on("POST", "/oauth/token", Reply::empty(401));
    else if (tokenEndpoint == "unreachable")
        b.auth.close();
    else
        b.auth.on("POST", "/oauth/token", Reply::json(R"({"access_token":"new-signup"})"));
    QSignalSpy restarts(b.t->context, &AppContext::restartRequested);
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoAddCard("1001", "1234", "4600000000015", "u-1"), true, c.success(),
                    c.failure());
    QTRY_COMPARE(c.errors, 1);
    // In every row the caller hears the message of the rejection: "expired".
    QCOMPARE(c.error, QString("expired"));
    QTest::qWait(20);
    QCOMPARE(c.total(), 1);
    QCOMPARE(b.api.requestCount(), apiRequests);
    QCOMPARE(restarts.count(), 0);
    QCOMPARE(b.store().text(Keys::AccessToken), QString("old-access"));
    QCOMPARE(b.store().text(Keys::RefreshToken), QString("old-refresh"));
    QCOMPARE(b.store().text(Keys::UserAccountId), QString("1001"));
    // No refresh grant is ever sent; the user's refresh token plays no part in sign-up renewal.
    for (const RecordedRequest &r : b.auth.requests())
        QVERIFY(!r.body.contains("refresh_token"));
}

// Rejected together, a user-token call renews as before and the sign-up calls share one
// new sign-up token.
void TestApiPay::eachTokenHasItsOwnRenewal()
{
    Backend b;
    b.store().setString(Keys::SimpleAuthToken, "old-signup");
    // A request is accepted only with one of the two renewed tokens; anything else is rejected.
    b.api.onAny([](const RecordedRequest &r) {
        const QByteArray auth = r.header("Authorization");
        return auth == "Bearer new-access" || auth == "Bearer new-signup" ? Reply::json("[]")
                                                                          : Reply::json(R"({"errorType":401})");
    });
    // Each grant is delayed 50 ms, so all three rejections arrive while the renewals are pending.
    b.auth.onAny([](const RecordedRequest &r) {
        return r.rawQuery.contains("grant_type=client_credentials")
                   ? Reply::json(R"({"access_token":"new-signup"})").withDelay(50)
                   : Reply::json(R"({"access_token":"new-access","refresh_token":"new-refresh"})").withDelay(50);
    });
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    ApiPay::request(b.ctx(), APIRouter::murvoAddCard("1001", "1234", "4600000000015", "u-1"), true, c.success(),
                    c.failure());
    ApiPay::send(b.ctx(), APIRouter::murvoSendAccessCode("9161234567", "CREATE_CARD", "u-2"));
    QTRY_COMPARE(c.successes, 2);
    // Three calls each sent twice make six requests; only two successes, because send() reports to
    // nobody.
    QTRY_COMPARE(b.api.requestCount(), 6);
    QCOMPARE(c.errors, 0);
    int clientGrants = 0;
    int refreshGrants = 0;
    for (const RecordedRequest &r : b.auth.requests()) {
        clientGrants += r.rawQuery.contains("grant_type=client_credentials");
        refreshGrants += r.body.startsWith("grant_type=refresh_token&refresh_token=old-refresh");
    }
    // One grant of each kind. The two sign-up calls shared the client_credentials renewal, and the
    // cards call had its own refresh.
    QCOMPARE(clientGrants, 1);
    QCOMPARE(refreshGrants, 1);
    QCOMPARE(b.store().text(Keys::SimpleAuthToken), QString("new-signup"));
    QCOMPARE(b.store().text(Keys::AccessToken), QString("new-access"));
    QCOMPARE(b.store().text(Keys::RefreshToken), QString("new-refresh"));
}

// The phone screen must tell "the backend said no" from "nothing came back".
void TestApiPay::requestAccountTellsNoAnswerApart_data()
{
    // "error" goes to the failure callback and "no answer" to the third callback. Any HTTP answer,
    // even empty or HTML, counts as an answer; a dropped connection, a cut-off body and a time-out
    // do not.
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("outcome"); // "error" or "no answer"
    QTest::newRow("application error") << Reply::json(R"({"errorType":404,"errorMessage":"Нет"})") << "error";
    QTest::newRow("not an account") << Reply::html("<html>oops</html>", 502) << "error";
    QTest::newRow("empty answer") << Reply::empty(200) << "error";
    QTest::newRow("connection dropped") << Reply::drop() << "no answer";
    QTest::newRow("body cut off") << Reply::truncated(R"({"id":5})") << "no answer";
    QTest::newRow("time-out") << Reply::hang() << "no answer";
}

void TestApiPay::requestAccountTellsNoAnswerApart()
{
    QFETCH(Reply, reply);
    QFETCH(QString, outcome);
    Backend b;
    b.api.on("GET", "/clientSpaces", reply);
    Callbacks c;
    int noAnswers = 0;
    ApiPay::requestAccount(b.ctx(), APIRouter::murvoGetAccountByPhone("9161234567"),
                           [&](const Account &) { ++c.successes; }, c.failure(),
                           [&](const QString &text) {
                               ++noAnswers;
                               QVERIFY(!text.isEmpty());
                           });
    // The hung row needs the virtual clock moved a full minute before the time-out can fire.
    if (reply.behaviour == ScriptedReply::Hang) {
        QVERIFY(b.api.waitForRequests(1));
        b.t->clock->advance(60s);
    }
    QTRY_COMPARE(c.total() + noAnswers, 1);
    QCOMPARE(noAnswers, outcome == "no answer" ? 1 : 0);
    QCOMPARE(c.errors, outcome == "error" ? 1 : 0);
    QTest::qWait(20);
    // Exactly one of the three callbacks fires, and it stays that way.
    QCOMPARE(c.total() + noAnswers, 1);
}

void TestApiPay::registerAccountSendsThePhoneAsANumber()
{
    Backend b;
    b.api.on("POST", "/clientSpaces", Reply::json(R"({"id":5})"));
    Callbacks c;
    for (const char *phone : {"9161234567", "916-123"}) {
        ApiPay::registerAccount(b.ctx(), "UUID-1", phone, "1234", "Иван", "", "Петров",
                                [&](const Account &) { ++c.successes; }, c.failure());
    }
    QTRY_COMPARE(c.successes, 2);
    // The phone goes as a JSON number, without quotes.
    QVERIFY(b.api.requests().at(0).body.contains(R"("mobilePhone":9161234567)"));
    // A phone that does not parse as a number is sent as 0.
    QVERIFY(b.api.requests().at(1).body.contains(R"("mobilePhone":0)"));
}

void TestApiPay::checkTokenWithoutAnswerShowsTheErrorScreen()
{
    Backend b;
    b.api.close(); // nobody listens any more: no HTTP answer at all
    QSignalSpy errorScreens(b.t->context, &AppContext::errorScreenRequested);
    Callbacks c;
    ApiPay::checkToken(b.ctx(), APIRouter::murvoCheckAuthorizationToken("1001"), c.success(), c.failure(), true);
    // With no HTTP answer at all, checkToken asks for the error screen and calls neither callback.
    QVERIFY(errorScreens.wait(5000));
    QCOMPARE(c.total(), 0);

    // With an answer that has a status but no body, the screen hears about it instead.
    Backend b2;
    // The token check is answered on /cards here, as the scripted path shows.
    b2.api.on("GET", "/cards", Reply::empty(503));
    QSignalSpy noScreen(b2.t->context, &AppContext::errorScreenRequested);
    ApiPay::checkToken(b2.ctx(), APIRouter::murvoCheckAuthorizationToken("1001"), c.success(), c.failure(), true);
    QTRY_COMPARE(c.errors, 1);
    // A status with an empty body goes to the failure callback with the record-failure text, not
    // to the error screen.
    QCOMPARE(c.error, QString("obj == null!!!"));
    QCOMPARE(noScreen.count(), 0);
}

void TestApiPay::checkTokenRepeatReportsMissingAnswerAsAnError()
{
    Backend b;
    // First a rejection, then every later /cards request has its connection dropped.
    b.api.enqueue("GET", "/cards", Reply::json(R"({"errorType":401})"));
    b.api.on("GET", "/cards", Reply::drop());
    b.tokenEndpointAnswers("a2", "r2");
    QSignalSpy errorScreens(b.t->context, &AppContext::errorScreenRequested);
    Callbacks c;
    ApiPay::checkToken(b.ctx(), APIRouter::murvoCheckAuthorizationToken("1001"), c.success(), c.failure(), true);
    QTRY_COMPARE(c.errors, 1);
    QVERIFY(!c.error.isEmpty());
    // A missing answer on the repeat becomes an error for the caller, not an error screen.
    QCOMPARE(errorScreens.count(), 0);
    // Qt itself sends a GET once more when a kept-alive connection closes before any
    // answer; beyond that nothing is retried.
    QVERIFY(b.api.requestCount() >= 2 && b.api.requestCount() <= 3);
}

void TestApiPay::concurrent401sShareOneRenewal()
{
    Backend b;
    // Rotating refresh tokens: a second renewal with the spent one would fail.
    b.api.onAny([](const RecordedRequest &r) {
        // Only the rotated token is accepted. A second renewal would present an already spent
        // refresh token.
        return r.header("Authorization") == "Bearer rotated-access" ? Reply::json("[]")
                                                                    : Reply::json(R"({"errorType":401})");
    });
    // A 100 ms delay keeps the renewal pending while all three rejections arrive.
    b.tokenEndpointAnswers("rotated-access", "rotated-refresh", 100);
    Callbacks c;
    for (const APIRouter &r : {APIRouter::murvoGetCards("1001"), APIRouter::murvoGetPayTemplate(),
                               APIRouter::murvoGetCardLimit("4000123")})
        ApiPay::request(b.ctx(), r, true, c.success(), c.failure());
    QTRY_COMPARE(c.successes, 3);
    QCOMPARE(b.tokenRequests(), 1);
    // One renewal shared by three calls, each sent twice: six requests.
    QCOMPARE(b.api.requestCount(), 6);
    QCOMPARE(c.errors, 0);

    // When the shared renewal does not help, the session ends once, not once per call.
    Backend d;
    // Everything is rejected and the renewal is refused, so every call fails on its repeat.
    d.api.onAny([](const RecordedRequest &) { return Reply::json(R"({"errorType":401})"); });
    d.auth.on("POST", "/oauth/token", Reply::json(R"({"error":"invalid_grant"})", 400).withDelay(100));
    QSignalSpy restarts(d.t->context, &AppContext::restartRequested);
    Callbacks e;
    for (int i = 0; i < 3; ++i)
        ApiPay::request(d.ctx(), APIRouter::murvoGetCards("1001"), true, e.success(), e.failure());
    // All three calls still repeat once each, giving six requests, yet only one restart follows.
    QTRY_COMPARE(d.api.requestCount(), 6);
    QTRY_COMPARE(restarts.count(), 1);
    // The pause gives any later restart time to appear before the count is confirmed.
    QTest::qWait(50);
    QCOMPARE(restarts.count(), 1);
    QCOMPARE(d.tokenRequests(), 1);
    QCOMPARE(e.total(), 0);
}

void TestApiPay::lateRejectionOfAnOldTokenRepeatsWithoutRenewing()
{
    Backend b;
    // The templates answer comes late, after the cards call has already renewed.
    b.api.enqueue("GET", "/cards", Reply::json(R"({"errorType":401})"));
    // The templates rejection is delayed 300 ms, so it arrives after the cards renewal has stored
    // new-access.
    b.api.enqueue("GET", "/templates", Reply::json(R"({"errorType":401})").withDelay(300));
    b.api.on("GET", "/cards", Reply::json("[]"));
    b.api.on("GET", "/templates", Reply::json("[]"));
    b.tokenEndpointAnswers("new-access", "new-refresh");
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    ApiPay::request(b.ctx(), APIRouter::murvoGetPayTemplate(), true, c.success(), c.failure());
    QTRY_COMPARE(c.successes, 2);
    // The late rejection names a token that is no longer current, so the call repeats with the
    // stored token without a second renewal.
    QCOMPARE(b.tokenRequests(), 1);
    QCOMPARE(b.api.last().header("Authorization"), QByteArray("Bearer new-access"));
}

// A repeat already on its way when another call's renewal stores newer tokens: its late
// rejection says nothing about them, so it goes once more with the current ones. If even
// that is rejected, the session ends as for any second rejection.
void TestApiPay::repeatOvertakenByAnotherRenewalGetsItsAnswer()
{
    // Two runs: in the first the cards call's final repeat with a2 is accepted; in the second it
    // is rejected.
    for (const bool newestAccepted : {true, false}) {
        Backend b;
        // Renewals hand out a1 first and a2 second; no third answer is scripted.
        b.auth.enqueue("POST", "/oauth/token", Reply::json(R"({"access_token":"a1","refresh_token":"r1"})"));
        b.auth.enqueue("POST", "/oauth/token", Reply::json(R"({"access_token":"a2","refresh_token":"r2"})"));
        b.api.onAny([newestAccepted](const RecordedRequest &r) {
            const QByteArray token = r.header("Authorization");
            // Templates with a2 is always accepted; cards with a2 only when newestAccepted is set.
            if (token == "Bearer a2" && (newestAccepted || r.path == "/templates"))
                return Reply::json("[]");
            // The cards repeat with a1 answers late, after the templates call renewed again.
            return Reply::json(R"({"errorType":401})").withDelay(r.path == "/cards" && token == "Bearer a1" ? 400 : 0);
        });
        QSignalSpy restarts(b.t->context, &AppContext::restartRequested);
        Callbacks cards;
        Callbacks templates;
        ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, cards.success(), cards.failure());
        // Waits until the cards renewal has stored a1.
        QTRY_COMPARE(b.store().text(Keys::AccessToken), QString("a1"));
        QVERIFY(b.api.waitForRequests(2)); // the cards repeat with a1 is on its way
        // Templates goes out with a1, is rejected at once, and renews to a2, while the cards
        // repeat with a1 is still held by its delay.
        ApiPay::request(b.ctx(), APIRouter::murvoGetPayTemplate(), true, templates.success(), templates.failure());
        QTRY_COMPARE(templates.successes, 1);
        if (newestAccepted)
            QTRY_COMPARE(cards.successes, 1);
        else
            QTRY_COMPARE(restarts.count(), 1);
        QStringList cardTokens;
        for (const RecordedRequest &r : b.api.requests()) {
            if (r.path == "/cards")
                cardTokens << QString::fromLatin1(r.header("Authorization"));
        }
        QTRY_COMPARE(cardTokens.size(), 3);
        // Cards went three times: old token, its repeat with a1, then once more with a2 after the
        // late a1 rejection.
        QCOMPARE(cardTokens, (QStringList{"Bearer old-access", "Bearer a1", "Bearer a2"}));
        QTest::qWait(500);
        // The late a1 rejection caused no third renewal.
        QCOMPARE(b.tokenRequests(), 2);
        QCOMPARE(cards.total(), newestAccepted ? 1 : 0);
        QCOMPARE(templates.total(), 1);
        QCOMPARE(restarts.count(), newestAccepted ? 0 : 1);
        // In the rejected run the ended session leaves no access token.
        QCOMPARE(b.store().text(Keys::AccessToken), newestAccepted ? QString("a2") : QString());
    }
}

void TestApiPay::credentialsNeverFollowARedirectElsewhere()
{
    Backend b;
    ScriptedServer elsewhere;
    QVERIFY(elsewhere.listen());
    elsewhere.on("GET", "/cards", Reply::json("[]"));
    // The first /cards request is answered by the enqueued redirect to another server; later
    // /cards requests get this redirect until it is replaced below.
    b.api.on("GET", "/cards", Reply::redirect(elsewhere.url("/cards").toEncoded()));
    b.api.on("GET", "/templates", Reply::redirect("/cards"));
    b.api.enqueue("GET", "/cards", Reply::redirect(elsewhere.url("/cards").toEncoded()));
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    // A redirect to another server fails the call, and that server sees no request, so the bearer
    // header never leaves.
    QTRY_COMPARE(c.errors, 1);
    QCOMPARE(elsewhere.requestCount(), 0);

    // Within the same server a redirect is followed as before.
    b.api.on("GET", "/cards", Reply::json("[]"));
    ApiPay::request(b.ctx(), APIRouter::murvoGetPayTemplate(), true, c.success(), c.failure());
    // /templates redirects to /cards on the same server, which now answers []; the followed
    // request still carries the bearer token.
    QTRY_COMPARE(c.successes, 1);
    QCOMPARE(b.api.last().header("Authorization"), QByteArray("Bearer old-access"));
}

void TestApiPay::hungServerTimesOutOnTheClock()
{
    Backend b;
    b.api.on("GET", "/cards", Reply::hang());
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    QVERIFY(b.api.waitForRequests(1));
    // One second short of the time-out, nothing has been reported.
    b.t->clock->advance(59s);
    QTest::qWait(20);
    QCOMPARE(c.total(), 0);
    // Crossing one minute on the virtual clock fails the call with the network library's time-out
    // text.
    b.t->clock->advance(1s);
    QTRY_COMPARE(c.errors, 1);
    QCOMPARE(c.error, QString("The request timed out."));
}

void TestApiPay::secretsNeverReachTheLog()
{
    LogCapture log;
    Backend b;
    b.api.enqueue("GET", "/cards", Reply::json(R"({"errorType":401})"));
    b.api.on("GET", "/cards", Reply::json("[]"));
    b.tokenEndpointAnswers("secret-access-7f3a", "secret-refresh-9c1e");
    b.api.on("POST", "/clientSpaces", Reply::json(R"({"id":5})"));
    // Replaces the answer scripted just above for the same path.
    b.auth.on("POST", "/oauth/token",
              Reply::json(R"({"access_token":"secret-access-7f3a","refresh_token":"secret-refresh-9c1e"})"));
    Callbacks c;
    ApiPay::request(b.ctx(), APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    ApiPay::registerAccount(b.ctx(), "U", "9161234567", "8642", "Иван", "", "Петров",
                            [&](const Account &) { ++c.successes; }, c.failure());
    // The token endpoint's own answer goes through the judged path too.
    ApiPay::requestRecord<OAuthResult>(b.ctx(), APIRouter::checkCodeToken("abc"), true,
                                       [&](const OAuthResult &) { ++c.successes; }, c.failure());
    // Three successes: the cards call after its renewal, the registration, and the decoded token
    // answer.
    QTRY_COMPARE(c.successes, 3);
    const QString all = log.all();
    // The new access token from the scripted answer is 18 characters long; only that length is
    // logged.
    QVERIFY2(all.contains("Refresh access token: <redacted, 18 chars>"), qPrintable(all));
    QVERIFY(all.contains("401 error!!!"));
    QVERIFY(all.contains("registerAccount:"));
    // None of the token values, the code passed to registerAccount, nor the client secret may
    // appear anywhere in the log.
    for (const char *secret : {"secret-access-7f3a", "secret-refresh-9c1e", "old-refresh", "old-access", "8642",
                               "u5Er-s3c"})
        QVERIFY2(!all.contains(secret), secret);
}

void TestApiPay::registrationDetailsOnlyAtDebugLevel_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("detailsLogged");
    // An empty rule set leaves categories at their shipped levels.
    QTest::newRow("levels as shipped") << QString() << false;
    QTest::newRow("debug switched on") << QString("murvo.api.debug=true") << true;
}

void TestApiPay::registrationDetailsOnlyAtDebugLevel()
{
    QFETCH(QString, rules);
    QFETCH(bool, detailsLogged);
    LogCapture log;
    // Set after the capture is constructed, replacing the rule that LogCapture installs.
    QLoggingCategory::setFilterRules(rules);
    Backend b;
    b.api.on("POST", "/clientSpaces", Reply::json(R"({"id":5})"));
    Callbacks c;
    ApiPay::registerAccount(b.ctx(), "U", "9161234567", "8642", "Иван", "Сергеевич", "Петров",
                            [&](const Account &) { ++c.successes; }, c.failure());
    QTRY_COMPARE(c.successes, 1);
    const QString all = log.all();
    // Each personal detail appears exactly when debug is on.
    for (const QString personal : {"9161234567", "Иван", "Сергеевич", "Петров"})
        QVERIFY2(all.contains(personal) == detailsLogged, qPrintable(personal + " in:\n" + all));
    // The code passed to registerAccount is never logged, whatever the level.
    QVERIFY(!all.contains("8642"));
}

void TestApiPay::usageEventsGoToTheTrustedLogServer()
{
    const TestCertificate &cert = TestCertificate::shared();
    ScriptedServer logServer;
    QVERIFY(logServer.listenTls(cert.certificate, cert.key));
    logServer.onAny([](const RecordedRequest &) { return Reply::json(R"({"result":"created"})", 201); });
    // Port 1 on localhost stands for API and auth addresses that these calls never reach.
    Config config = testConfig(QUrl("http://127.0.0.1:1"), QUrl("http://127.0.0.1:1"), logServer.baseUrl());
    config.logCertificatePem = cert.certificate.toPem();
    TestContext t(config);
    // sendStat takes the event name and a detail string.
    ApiPay::sendStat(*t, "btn click", "add card");
    QVERIFY(logServer.waitForRequests(1));
    const RecordedRequest r = logServer.last();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/logs-2026-01-15/log/?pipeline=timestamper"));
    QCOMPARE(r.header("Authorization"), "Basic " + QByteArray("logs:l0gs-pa55word!").toBase64());
    // The event's detail string is sent under the "quary" key.
    QVERIFY(r.body.contains(R"("quary":"add card")"));
    // The count moved before anything was sent.
    QCOMPARE(t->store().integerDictionary(Keys::ActionCounts)->value("btn click"), 2);

    // Without the certificate the server is not trusted and gets no event.
    LogCapture log;
    Config untrusted = config;
    // With the certificate cleared, the TLS handshake with the test certificate fails.
    untrusted.logCertificatePem.clear();
    TestContext u(untrusted);
    logServer.clearRequests();
    ApiPay::sendStat(*u, "start app", "");
    // The failure shows only in the log, and the server records no request.
    QTRY_VERIFY(log.all().contains("sendStat failed:"));
    QCOMPARE(logServer.requestCount(), 0);
}

void TestApiPay::usageEventsKeepNoIdleConnection()
{
    // A kept connection's TLS context collects the server's session tickets with every
    // new handshake, so the connection of an event goes as soon as it is idle.
    const TestCertificate &cert = TestCertificate::shared();
    ScriptedServer logServer;
    QVERIFY(logServer.listenTls(cert.certificate, cert.key));
    logServer.onAny([](const RecordedRequest &) { return Reply::json(R"({"result":"created"})", 201); });
    ScriptedServer api;
    QVERIFY(api.listen());
    api.on("GET", "/cards", Reply::json("[]"));
    Config config = testConfig(api.baseUrl(), api.baseUrl(), logServer.baseUrl());
    config.logCertificatePem = cert.certificate.toPem();
    TestContext t(config);
    t->store().setString(Keys::AccessToken, "acc");

    Callbacks c;
    // An API request first, so the application server holds a kept-alive connection for
    // comparison.
    ApiPay::request(*t, APIRouter::murvoGetCards("1001"), true, c.success(), c.failure());
    QTRY_COMPARE(c.successes, 1);
    for (int i = 0; i < 3; ++i)
        ApiPay::sendStat(*t, "btn click", "menu cards");
    QVERIFY(logServer.waitForRequests(3));
    // Each event's TLS connection is closed once idle, so none remain open.
    QTRY_COMPARE(logServer.openConnectionCount(), 0);
    // The application server's connection stays for the next request.
    QCOMPARE(api.openConnectionCount(), 1);
}

// GUI-less main: only networking and the event loop are needed.
QTEST_GUILESS_MAIN(TestApiPay)
#include "tst_apipay.moc"
