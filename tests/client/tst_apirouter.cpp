/*
 * Checks that each APIRouter factory builds the exact request the endpoint table expects: the
 * method, the encoded URL, the ordered header list and the body. Data functions put routers into a
 * shared static vector and pass only their index through the QTest table. Each test function then
 * builds the request inside a fresh TestContext, whose store, clock, config and device supply
 * tokens, state, time and device fields. asURLRequest returns a variant holding either a
 * URLRequest or a ParameterEncodingError, and the tests check which one comes back. Further tests
 * pin float formatting, escaping of query, form and path values, failure on unencodable input, and
 * the counters, identifiers and day-named index of the statistics event.
 */
#include "APIRouter.h"
#include "SettingsKeys.h"
#include "TestContext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

// Expected requests are written out by hand from the endpoint table, not derived from
// the code under test.
namespace {

// Base of every data endpoint; expected URLs append the path and query to it.
const QString api = "http://127.0.0.1:8081";
// Base of the login, authorize and token endpoints, and also the Origin and Referer values of the
// form headers.
const QString auth = "http://127.0.0.1:9090";
// Base of the statistics endpoint, whose first path segment names the event's local day.
const QString logs = "https://127.0.0.1:9443";
// Expected headers, in order, for requests that carry the access token. everyCase stores
// "acc-token" under Keys::AccessToken so the header reads this way, and order matters because the
// headers are compared as a list.
const QStringList bearer = {"Authorization: Bearer acc-token", "Accept: application/json",
                            "Content-Type: application/json"};
// The same three headers for requests that use the token stored under Keys::SimpleAuthToken
// instead of the access token.
const QStringList signUp = {"Authorization: Bearer simple-token", "Accept: application/json",
                            "Content-Type: application/json"};
// Browser-style Accept value shared by the login form, token and authorize requests.
const QString formAccept = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;"
                           "q=0.8,application/signed-exchange;v=b3;q=0.9";
// Redirect URI with every reserved character percent-escaped, as it must appear inside a form
// body; checkCode1 instead expects its slashes left as they are in the query.
const QString redirectEscaped = "http%3A%2F%2F127.0.0.1%3A8081%2Fwebjars%2Fspringfox-swagger-ui%2Foauth2-redirect.html";

// Builds the expected Basic header by Base64-encoding the user:password bytes, so each row can
// compare the credentials pair against the encoded header.
QString basicOf(const char *userAndPassword)
{
    return "Authorization: Basic " + QString::fromLatin1(QByteArray(userAndPassword).toBase64());
}

// Upper-case hyphenated 8-4-4-4-12 hex form; generated request ids must match this, while the
// event tag is checked against lower case.
const QRegularExpression upperUuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");

// A function-local static exists from first use, whatever the order of static initialisation. Each
// _data function clears it before adding rows, so indices are valid only for the test function
// that follows that data function.
std::vector<APIRouter> &routers()
{
    static std::vector<APIRouter> all;
    return all;
}

// Stores a copy and returns its index: the first router added after a clear gets 0, the next gets
// 1, and so on. Passing an int keeps APIRouter out of the QTest columns, so it needs no metatype
// registration.
int add(APIRouter r)
{
    routers().push_back(r);
    return int(routers().size()) - 1;
}

} // namespace

// QTest pairs each slot named X_data with the slot X and runs X once per row that X_data adds.
class TestAPIRouter : public QObject {
    Q_OBJECT
private slots:
    void everyCase_data();
    void everyCase();
    void floatsGoOutInPlainDecimal_data();
    void floatsGoOutInPlainDecimal();
    void emptyTokensKeepTheBearerWord();
    void checkCodeRequestsCarryTheStateAndEscapedValues();
    void authorizationCodeIsInsertedAsItStands_data();
    void authorizationCodeIsInsertedAsItStands();
    void argumentsCannotLeaveTheirPathSegment();
    void unencodableParametersFail_data();
    void unencodableParametersFail();
    void eventRecord();
    void eventsAcrossMidnightGoToTwoDays();
};

void TestAPIRouter::everyCase_data()
{
    // Index into routers(), as returned by add.
    QTest::addColumn<int>("router");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QByteArray>("body"); // JSON bodies compare as objects; "<UUID>" = a fresh upper-case UUID

    // Drops routers left by an earlier data function so the indices start again at zero.
    routers().clear();
    // Headers of a browser form post to the login page, in the order the router must emit them;
    // the checkCodeToken row puts the Basic header in front of this same list.
    const QStringList form = {"Content-Type: application/x-www-form-urlencoded", "Origin: " + auth,
                              "Upgrade-Insecure-Requests: 1", "Referer: " + auth + "/login",
                              "Cache-Control: max-age=0", "Connection: keep-alive", formAccept,
                              "Accept-Language: ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7",
                              "Accept-Encoding: gzip, deflate"};

    // Fetching cards and checking the token further down must produce the same request.
    QTest::newRow("murvoGetCards") << add(APIRouter::murvoGetCards("1001")) << "GET" << api + "/cards?clientSpaceId=1001"
                                   << bearer << QByteArray();
    QTest::newRow("murvoGetCardLimit") << add(APIRouter::murvoGetCardLimit("4000123")) << "GET"
                                       << api + "/cardLimits/4000123/limits/" << bearer << QByteArray();
    QTest::newRow("murvoSetCardLimit") << add(APIRouter::murvoSetCardLimit("4000123", "DAY", 1500)) << "PUT"
                                       << api + "/cardLimits/4000123/limits/DAY" << bearer
                                       << QByteArray(R"({"amount":1500})");
    // Query parameters come out sorted by name, with '$' escaped as %24 and ':' as %3A; the limit
    // 999 and offset 0 are fixed by the router, not passed in.
    QTest::newRow("murvoGetOperations")
        << add(APIRouter::murvoGetOperations("4000123", "1001", "2026-01-01T00:00:00", "2026-01-31T23:59:59"))
        << "GET"
        << api + "/operations?%24limit=999&%24offset=0&cardId=4000123&clientSpaceId=1001"
                 "&endDate=2026-01-31T23%3A59%3A59&startDate=2026-01-01T00%3A00%3A00"
        << bearer << QByteArray();
    QTest::newRow("murvoGetAccountByPhone") << add(APIRouter::murvoGetAccountByPhone("9161234567")) << "GET"
                                            << api + "/clientSpaces?mobilePhone=9161234567&projectId=murvo" << signUp
                                            << QByteArray();
    QTest::newRow("murvoSendAccessCode")
        << add(APIRouter::murvoSendAccessCode("9161234567", "CS_NEW_PASSWORD", "6F9619FF-8B86-D011-B42D-00C04FC964FF"))
        << "POST" << api + "/confirmations" << signUp
        << QByteArray(R"({"confirmationType":"CS_NEW_PASSWORD","mobilePhone":"9161234567","projectId":"murvo",)"
                      R"("requestId":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})");
    // The phone goes out as a JSON number here, not a string, so the object compare fails if the
    // router quotes it.
    QTest::newRow("murvoRegisterAccount")
        << add(APIRouter::murvoRegisterAccount("AAAA-1", 9161234567, "4321", "Иван", "Сергеевич", "Петров")) << "POST"
        << api + "/clientSpaces" << signUp
        << QByteArray(R"({"confirmationCode":"4321","mobilePhone":9161234567,"firstName":"Иван",)"
                      R"("middleName":"Сергеевич","lastName":"Петров","requestId":"AAAA-1"})");
    QTest::newRow("murvoGetAccountInfo") << add(APIRouter::murvoGetAccountInfo("1001")) << "GET"
                                         << api + "/clientSpaces/1001" << bearer << QByteArray();
    QTest::newRow("murvoGetDepositeTemplates") << add(APIRouter::murvoGetDepositeTemplates("1001")) << "GET"
                                               << api + "/depositTemplates?clientSpaceId=1001" << bearer << QByteArray();
    QTest::newRow("murvoDeleteDepositeTemplates") << add(APIRouter::murvoDeleteDepositeTemplates("tpl-7")) << "DELETE"
                                                  << api + "/depositTemplates/tpl-7" << bearer << QByteArray();
    // Without a name, the templateName key is left out entirely rather than sent as null;
    // comparing whole objects catches any extra key.
    QTest::newRow("murvoDepositeRequest without name")
        << add(APIRouter::murvoDepositeRequest(500, "4000123", "Пополнение", std::nullopt)) << "POST"
        << api + "/depositRequests" << bearer
        << QByteArray(R"({"amount":500,"cardId":"4000123","description":"Пополнение","originId":"<UUID>",)"
                      R"("returnUrl":"https://pay.example.ru/return"})");
    QTest::newRow("murvoDepositeRequest with name")
        << add(APIRouter::murvoDepositeRequest(500, "4000123", "Пополнение", QString("Моя карта"))) << "POST"
        << api + "/depositRequests" << bearer
        << QByteArray(R"({"amount":500,"cardId":"4000123","description":"Пополнение","originId":"<UUID>",)"
                      R"("returnUrl":"https://pay.example.ru/return","templateName":"Моя карта"})");
    QTest::newRow("murvoDepositeByTemplateStart")
        << add(APIRouter::murvoDepositeByTemplateStart(700, "4000123", "desc", "tpl-7")) << "POST"
        << api + "/deposits" << bearer
        << QByteArray(R"({"amount":700,"cardId":"4000123","description":"desc","originId":"<UUID>","templateId":"tpl-7"})");
    QTest::newRow("murvoDepositeByTemplateFinish") << add(APIRouter::murvoDepositeByTemplateFinish("op-9")) << "PUT"
                                                   << api + "/deposits/op-9" << bearer << QByteArray();
    QTest::newRow("murvoGetAutoDeposits") << add(APIRouter::murvoGetAutoDeposits("4000123", "1001")) << "GET"
                                          << api + "/autoDeposits?cardId=4000123&clientSpaceId=1001" << bearer
                                          << QByteArray();
    // 0.1f must appear as 0.1; the check after the object compare rejects the widened double text.
    QTest::newRow("murvoAddAutoDeposits")
        << add(APIRouter::murvoAddAutoDeposits("4000123", true, 100.5f, 0.1f, "tpl-7")) << "POST"
        << api + "/autoDeposits" << bearer
        << QByteArray(R"({"active":true,"balanceThreshold":100.5,"cardId":"4000123","depositAmount":0.1,)"
                      R"("id":"<UUID>","templateId":"tpl-7"})");
    // An edit sends neither id nor cardId, and whole floats such as 50.f are written without a
    // fraction.
    QTest::newRow("murvoEditAutoDeposits")
        << add(APIRouter::murvoEditAutoDeposits("rule-1", false, 50.f, 300.f, "tpl-7")) << "PUT"
        << api + "/autoDeposits/rule-1" << bearer
        << QByteArray(R"({"active":false,"balanceThreshold":50,"depositAmount":300,"templateId":"tpl-7"})");
    QTest::newRow("murvoDeleteAutoDeposits") << add(APIRouter::murvoDeleteAutoDeposits("rule-1")) << "DELETE"
                                             << api + "/autoDeposits/rule-1" << bearer << QByteArray();
    // Adding a card uses the simple auth token, not the access token.
    QTest::newRow("murvoAddCard") << add(APIRouter::murvoAddCard("1001", "5555", "4000999", "REQ-1")) << "POST"
                                  << api + "/cards" << signUp
                                  << QByteArray(R"({"clientSpaceId":"1001","confirmationCode":"5555","id":"4000999","requestId":"REQ-1"})");
    QTest::newRow("murvoCheckAuthorizationToken") << add(APIRouter::murvoCheckAuthorizationToken("1001")) << "GET"
                                                  << api + "/cards?clientSpaceId=1001" << bearer << QByteArray();
    QTest::newRow("murvoBlockCard") << add(APIRouter::murvoBlockCard("4000123")) << "POST"
                                    << api + "/cards/4000123/blocks" << bearer
                                    << QByteArray(R"({"cause":"blocked from rerUda"})");
    // amount=100 and feeIncluded=1 are fixed by the router; only the date, provider and wallet
    // come from the arguments.
    QTest::newRow("murvoGetFee") << add(APIRouter::murvoGetFee("2026-01-15", "17", "88")) << "GET"
                                 << api + "/fee?amount=100&date=2026-01-15&feeIncluded=1&providerId=17&walletId=88"
                                 << bearer << QByteArray();
    QTest::newRow("murvoStartPayments") << add(APIRouter::murvoStartPayments(250.75f, "88", "31")) << "POST"
                                        << api + "/payments" << bearer
                                        << QByteArray(R"({"amount":250.75,"templateId":"31","walletId":"88","feeIncluded":true})");
    QTest::newRow("murvoFinishPayments") << add(APIRouter::murvoFinishPayments("PN-1")) << "PUT"
                                         << api + "/payments/PN-1" << bearer << QByteArray();
    QTest::newRow("checkCodeLogin") << add(APIRouter::checkCodeLogin("9161234567", "1234", "0a1b-2c3d")) << "POST"
                                    << auth + "/login" << form
                                    << QByteArray("username=9161234567&password=1234&_csrf=0a1b-2c3d");
    // The client's Basic credentials go first, followed by the same form headers as the login.
    QTest::newRow("checkCodeToken") << add(APIRouter::checkCodeToken("Xy7Qz")) << "POST" << auth + "/oauth/token"
                                    << (QStringList{basicOf("murvoUser:u5Er-s3c")} + form)
                                    << ("grant_type=authorization_code&code=Xy7Qz&client_id=murvoUser&redirect_uri="
                                        + redirectEscaped.toLatin1());
    // The grant type travels in the query and the body stays empty.
    QTest::newRow("murvoGetToken1") << add(APIRouter::murvoGetToken1()) << "POST"
                                    << auth + "/oauth/token?grant_type=client_credentials"
                                    << QStringList{basicOf("murvoApp:aPp-s3cr3t"), "Accept: application/json",
                                                   "Content-Type: application/json"}
                                    << QByteArray();
    QTest::newRow("murvoGetPayTemplate") << add(APIRouter::murvoGetPayTemplate()) << "GET" << api + "/templates"
                                         << bearer << QByteArray();
    QTest::newRow("murvoGetWallets") << add(APIRouter::murvoGetWallets()) << "GET" << api + "/wallets" << bearer
                                     << QByteArray();
    // The state comes from the test config. The redirect is a query value here, so only ':' is
    // escaped and the slashes stay, unlike redirectEscaped in a form body.
    QTest::newRow("checkCode1")
        << add(APIRouter::checkCode1()) << "GET"
        << auth + "/oauth/authorize?client_id=murvoUser&redirect_uri=http%3A//127.0.0.1%3A8081/webjars/"
                  "springfox-swagger-ui/oauth2-redirect.html&response_type=code&state="
               + QString("QUJD").repeated(28)
        << QStringList{"Referer: " + auth + "/login", "Cache-Control: max-age=0", "Connection: keep-alive", formAccept,
                       "Accept-Language: ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7", "Accept-Encoding: gzip, deflate"}
        << QByteArray();
    // The event record is checked on its own below; here only the envelope.
    QTest::newRow("sendStat") << add(APIRouter::sendStat("btn click", "add card")) << "POST"
                              << logs + "/logs-2026-01-15/log/?pipeline=timestamper"
                              << QStringList{basicOf("logs:l0gs-pa55word!"), "Accept: application/json",
                                             "Content-Type: application/json"}
                              << QByteArray("<event>");
}

void TestAPIRouter::everyCase()
{
    QFETCH(int, router);
    QFETCH(QString, method);
    QFETCH(QString, url);
    QFETCH(QStringList, headers);
    QFETCH(QByteArray, body);

    // A fresh context for each row, so counters and stored values from an earlier row cannot leak
    // into this one.
    TestContext t;
    t->store().setString(Keys::AccessToken, "acc-token");
    t->store().setString(Keys::SimpleAuthToken, "simple-token");
    // at() throws on a bad index instead of reading past the end of the vector.
    const auto built = routers().at(router).asURLRequest(*t);
    QVERIFY(std::holds_alternative<URLRequest>(built));
    const URLRequest &r = std::get<URLRequest>(built);

    QCOMPARE(QString::fromLatin1(r.method), method);
    // toEncoded keeps the percent-escapes, so the comparison sees exactly the bytes that go on the
    // wire.
    QCOMPARE(QString::fromLatin1(r.url.toEncoded()), url);
    QStringList actualHeaders;
    // Name and value are byte arrays joined with ": " before decoding as UTF-8, which keeps
    // non-ASCII header text readable in a failure message.
    for (const auto &[name, value] : r.headers)
        actualHeaders << QString::fromUtf8(name + ": " + value);
    QCOMPARE(actualHeaders, headers);
    // Every row expects cookie handling to be switched on.
    QVERIFY(r.handlesCookies);

    // An expected body is one of four kinds: empty, the event marker, a JSON object, or exact
    // bytes for form bodies.
    if (body.isEmpty()) {
        QCOMPARE(r.body, QByteArray());
    } else if (body == "<event>") {
        // The event body changes with the clock and the counters, so only its action is checked
        // here.
        QCOMPARE(QJsonDocument::fromJson(r.body).object().value("action").toString(), QString("btn click"));
    } else if (body.startsWith('{')) {
        QJsonParseError error{};
        QJsonObject actual = QJsonDocument::fromJson(r.body, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject expected = QJsonDocument::fromJson(body).object();
        // Each key expected as "<UUID>" is matched against upperUuid and then overwritten with the
        // marker, so the whole-object compare can pass. A key missing from the actual body is
        // still caught by that compare.
        for (const QString &key : actual.keys()) {
            if (expected.value(key) == QJsonValue("<UUID>")) {
                QVERIFY2(upperUuid.match(actual.value(key).toString()).hasMatch(), qPrintable(key));
                actual.insert(key, "<UUID>");
            }
        }
        // QJsonObject equality ignores key order, so the byte layout of the body is pinned only by
        // floatsGoOutInPlainDecimal.
        QCOMPARE(actual, expected);
        // Floats go out as their shortest decimal text, not as widened doubles.
        QVERIFY(!r.body.contains("0.10000000149"));
    } else {
        QCOMPARE(r.body, body);
    }
}

void TestAPIRouter::floatsGoOutInPlainDecimal_data()
{
    QTest::addColumn<int>("router");
    QTest::addColumn<QByteArray>("body"); // the exact bytes: an object compare would accept 1e+05

    routers().clear();
    // Rebuilds the exact body bytes of a payment around the given amount text, in the key order
    // the router writes.
    auto payment = [](const char *amount) {
        return QByteArray(R"({"amount":)") + amount + R"(,"templateId":"31","walletId":"88","feeIncluded":true})";
    };
    // Large whole numbers must not switch to exponent form such as 1e+05.
    QTest::newRow("100000") << add(APIRouter::murvoStartPayments(100000.f, "88", "31")) << payment("100000");
    QTest::newRow("600000") << add(APIRouter::murvoStartPayments(600000.f, "88", "31")) << payment("600000");
    QTest::newRow("a million") << add(APIRouter::murvoStartPayments(1e6f, "88", "31")) << payment("1000000");
    QTest::newRow("ten million") << add(APIRouter::murvoStartPayments(1e7f, "88", "31")) << payment("10000000");
    QTest::newRow("a half") << add(APIRouter::murvoStartPayments(1520.5f, "88", "31")) << payment("1520.5");
    // Widened to double, 0.1f prints as 0.100000001490116..., so the shortest text that reads back
    // as the same float is expected instead.
    QTest::newRow("shortest, not widened") << add(APIRouter::murvoStartPayments(0.1f, "88", "31")) << payment("0.1");
    QTest::newRow("small") << add(APIRouter::murvoStartPayments(0.00001f, "88", "31")) << payment("0.00001");
    // The largest finite float is written out with all 39 integer digits instead of in exponent
    // form.
    QTest::newRow("largest float")
        << add(APIRouter::murvoStartPayments(std::numeric_limits<float>::max(), "88", "31"))
        << payment("340282346638528859811704183484516925440");
    QTest::newRow("rule edited")
        << add(APIRouter::murvoEditAutoDeposits("rule-1", true, 100000.f, 1e6f, "tpl-7"))
        << QByteArray(R"({"active":true,"balanceThreshold":100000,"depositAmount":1000000,"templateId":"tpl-7"})");
}

void TestAPIRouter::floatsGoOutInPlainDecimal()
{
    QFETCH(int, router);
    QFETCH(QByteArray, body);
    TestContext t;
    // The default context is enough here because only the body is compared.
    const auto built = routers().at(router).asURLRequest(*t);
    QVERIFY(std::holds_alternative<URLRequest>(built));
    QCOMPARE(std::get<URLRequest>(built).body, body);
}

// With no tokens in the store the Authorization header is still sent, as "Bearer " with the
// trailing space and nothing after it.
void TestAPIRouter::emptyTokensKeepTheBearerWord()
{
    TestContext t;
    for (const APIRouter &r : {APIRouter::murvoGetCards(""), APIRouter::murvoGetAccountByPhone("1")}) {
        const URLRequest request = std::get<URLRequest>(r.asURLRequest(*t));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer "));
    }
    // An empty id still produces the query key with an empty value; the key is not dropped.
    const URLRequest check = std::get<URLRequest>(APIRouter::murvoCheckAuthorizationToken("").asURLRequest(*t));
    QCOMPARE(check.url.toEncoded(), QByteArray("http://127.0.0.1:8081/cards?clientSpaceId="));
}

void TestAPIRouter::checkCodeRequestsCarryTheStateAndEscapedValues()
{
    Config config = testConfig();
    // The state mixes '+', '/' and '=' so the test can see which ones get escaped: in the query
    // '+' becomes %2B and '=' becomes %3D, while '/' stays as it is.
    config.state = QString("A+/B").repeated(27) + "QUI=";
    TestContext t(config);
    const URLRequest authorize = std::get<URLRequest>(APIRouter::checkCode1().asURLRequest(*t));
    QVERIFY(authorize.url.toEncoded().endsWith("&state=" + QByteArray("A%2B/B").repeated(27) + "QUI%3D"));
    // The authorize request carries no Authorization header at all.
    QCOMPARE(authorize.header("Authorization"), QByteArray());

    // Nothing a value holds can add a field to the login form.
    const URLRequest login =
        std::get<URLRequest>(APIRouter::checkCodeLogin("916&x=1", "12 34", "tok+en/=&password=0").asURLRequest(*t));
    // Every form value is fully escaped, including '&', '=', '+', '/' and the space (as %20, not
    // '+'), so text such as "&password=0" stays inside the _csrf value.
    QCOMPARE(login.body, QByteArray("username=916%26x%3D1&password=12%2034&_csrf=tok%2Ben%2F%3D%26password%3D0"));
}

void TestAPIRouter::authorizationCodeIsInsertedAsItStands_data()
{
    // The code goes into the token body without re-escaping existing percent-escapes or
    // punctuation that is safe in a URL, while separators, blanks, control bytes and non-ASCII
    // characters are escaped.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("inserted");
    QTest::newRow("letters and digits") << "Xy7Qz" << QByteArray("Xy7Qz");
    QTest::newRow("escapes kept, not escaped twice") << "A%2FB%3d" << QByteArray("A%2FB%3d");
    QTest::newRow("plus kept") << "a+b" << QByteArray("a+b");
    QTest::newRow("safe punctuation kept") << "a-b_c.d~e/f:g!*'()" << QByteArray("a-b_c.d~e/f:g!*'()");
    // '&', '=' and '#' are escaped, so a code cannot add a client_id field or cut the body short.
    QTest::newRow("field separators escaped") << "x&client_id=evil#y" << QByteArray("x%26client_id%3Devil%23y");
    QTest::newRow("blank and control bytes escaped") << QString("a b\tc\nd") << QByteArray("a%20b%09c%0Ad");
    // Each Cyrillic letter becomes its two UTF-8 bytes, each of them escaped.
    QTest::newRow("outside ASCII escaped as UTF-8") << QString("код") << QByteArray("%D0%BA%D0%BE%D0%B4");
}

void TestAPIRouter::authorizationCodeIsInsertedAsItStands()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, inserted);
    TestContext t;
    const URLRequest r = std::get<URLRequest>(APIRouter::checkCodeToken(code).asURLRequest(*t));
    QCOMPARE(r.body, "grant_type=authorization_code&code=" + inserted + "&client_id=murvoUser&redirect_uri="
                         + redirectEscaped.toLatin1());
}

// path() returns the argument as given, but the encoded URL escapes '/', '?' and '#' inside it.
// That way "../" cannot climb out of the segment, and no query or fragment can start there.
void TestAPIRouter::argumentsCannotLeaveTheirPathSegment()
{
    TestContext t;
    const APIRouter limits = APIRouter::murvoGetCardLimit("12/../x?y#z");
    QCOMPARE(limits.path(*t), QString("/cardLimits/12/../x?y#z/limits/"));
    const URLRequest r = std::get<URLRequest>(limits.asURLRequest(*t));
    QCOMPARE(r.url.toEncoded(), QByteArray("http://127.0.0.1:8081/cardLimits/12%2F..%2Fx%3Fy%23z/limits/"));
    // Reading the path back in FullyEncoded form shows that QUrl keeps the escapes as data inside
    // the one segment.
    QCOMPARE(r.url.path(QUrl::FullyEncoded), QString("/cardLimits/12%2F..%2Fx%3Fy%23z/limits/"));
}

void TestAPIRouter::unencodableParametersFail_data()
{
    QTest::addColumn<int>("router");
    routers().clear();
    // NaN and infinity have no JSON form, so building the body must end in an encoding error
    // instead of a request.
    QTest::newRow("NaN amount") << add(APIRouter::murvoStartPayments(std::nanf(""), "1", "2"));
    QTest::newRow("infinite threshold") << add(APIRouter::murvoAddAutoDeposits("1", true, INFINITY, 1, "t"));
    // A lone surrogate cannot be encoded as UTF-8, and this holds whether it sits in a query or in
    // a body.
    QTest::newRow("broken text in a query") << add(APIRouter::murvoGetCards(QString(QChar(0xD800))));
    QTest::newRow("broken text in a body") << add(APIRouter::murvoSendAccessCode(
        "1", QString(QChar(0xDC00)) + "x", "u"));
}

void TestAPIRouter::unencodableParametersFail()
{
    QFETCH(int, router);
    TestContext t;
    const auto built = routers().at(router).asURLRequest(*t);
    QVERIFY(std::holds_alternative<ParameterEncodingError>(built));
    // The error must come with a description that is not empty.
    QVERIFY(!std::get<ParameterEncodingError>(built).description().isEmpty());
}

void TestAPIRouter::eventRecord()
{
    TestContext t;
    // Builds a statistics event with the shared context, so counters and the stored id carry over
    // between calls, and returns its body as a JSON object.
    auto build = [&](const QString &action, const QString &query) {
        const URLRequest r = std::get<URLRequest>(APIRouter::sendStat(action, query).asURLRequest(*t));
        return QJsonDocument::fromJson(r.body).object();
    };
    const QJsonObject first = build("btn click", "add card");
    const QJsonObject second = build("btn click", "other query");
    const QJsonObject other = build("error", "getCards: ");
    // Moves the test clock on by 75 seconds, so the third event's actiontime is 1:15 later than
    // the first's.
    t.clock->advance(std::chrono::seconds(75));
    const QJsonObject third = build("btn click", "add card");

    // Counts are kept per action, whatever the query: the two "btn click" events before the clock
    // moves get 1 and 2, the one after gets 3, while "error" keeps its own count of 1.
    QCOMPARE(first.value("count").toInteger(), 1);
    QCOMPARE(second.value("count").toInteger(), 2);
    QCOMPARE(third.value("count").toInteger(), 3);
    QCOMPARE(other.value("count").toInteger(), 1);
    QCOMPARE(t->store().integerDictionary(Keys::ActionCounts)->value("btn click"), 4);

    // The event has exactly 14 keys, and "quary" is the spelling the router writes.
    QCOMPARE(first.keys().size(), 14);
    QCOMPARE(first.value("action").toString(), QString("btn click"));
    QCOMPARE(first.value("quary").toString(), QString("add card"));
    QCOMPARE(other.value("quary").toString(), QString("getCards: "));
    // Device and app fields come from the TestContext's device and config.
    QCOMPARE(first.value("manufacturer").toString(), QString("TestVendor"));
    QCOMPARE(first.value("appVersion").toString(), QString("1.0.0"));
    QCOMPARE(first.value("packagename").toString(), QString("ru.example.murvo"));
    QCOMPARE(first.value("model").toString(), QString("x86_64"));
    QCOMPARE(first.value("osversion").toString(), QString("12"));
    QCOMPARE(first.value("screenwidth").toDouble(), 390.0);
    QCOMPARE(first.value("screenheight").toDouble(), 844.0);
    // Moscow is UTC+3: the documents folder was made at 09:30:15 UTC, the clock stands at 12:00 UTC.
    QCOMPARE(first.value("firstInstallTime").toString(), QString("2026-01-01 12:30:15"));
    QCOMPARE(first.value("actiontime").toString(), QString("2026-01-15 15:00:00"));
    // The 15:00:00 of the first event plus the 75-second advance gives 15:01:15.
    QCOMPARE(third.value("actiontime").toString(), QString("2026-01-15 15:01:15"));

    // The tag is a lower-case UUID that is new for every event. androidID is upper case and stays
    // the same across events because it is kept in the store under Keys::AppID.
    const QRegularExpression lowerUuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    QVERIFY(lowerUuid.match(first.value("tag").toString()).hasMatch());
    QVERIFY(first.value("tag") != second.value("tag"));
    QVERIFY(upperUuid.match(first.value("androidID").toString()).hasMatch());
    QCOMPARE(third.value("androidID"), first.value("androidID"));
    QCOMPARE(t->store().text(Keys::AppID), first.value("androidID").toString());

    // Without a readable documents folder the install time is the event's own time.
    DeviceInfo device = t->device();
    // setDevice replaces the whole DeviceInfo, so the test copies it, clears one field and sets
    // the copy back.
    device.appDataCreated.reset();
    t->setDevice(device);
    const QJsonObject unknownInstall = build("start app", "");
    QCOMPARE(unknownInstall.value("firstInstallTime"), unknownInstall.value("actiontime"));
}

// The index name follows each event's local date, not its UTC date: the first event still falls on
// the last local day of the month, and the one two seconds later falls on the next day.
void TestAPIRouter::eventsAcrossMidnightGoToTwoDays()
{
    TestContext t;
    // 23:59:59 in Moscow.
    t.clock->setNow(QDateTime(QDate(2026, 3, 31), QTime(20, 59, 59), Qt::UTC));
    const URLRequest before = std::get<URLRequest>(APIRouter::sendStat("start app", "").asURLRequest(*t));
    t.clock->advance(std::chrono::seconds(2));
    const URLRequest after = std::get<URLRequest>(APIRouter::sendStat("start app", "").asURLRequest(*t));
    QCOMPARE(before.url.path(), QString("/logs-2026-03-31/log/"));
    QCOMPARE(after.url.path(), QString("/logs-2026-04-01/log/"));
}

// QTEST_GUILESS_MAIN supplies a main that creates a QCoreApplication without a GUI and runs every
// private slot.
QTEST_GUILESS_MAIN(TestAPIRouter)
#include "tst_apirouter.moc"
