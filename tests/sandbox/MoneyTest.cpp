/*
 * Checks money movement through the sandbox API: fee quotes, payments, top-ups from a saved card
 * or through a card form page, and purchases with day limits and automatic top-up rules. Session
 * starts a fixture, signs in the demo phone and keeps the bearer token and account id, and its
 * helpers read card state back over the API. Payments and deposits take two calls: a POST that
 * creates or quotes the operation, then a PUT that completes it. Balances change only on that
 * completing step, and repeating the step gets 409.
 */
#include "MoneyTest.h"

#include "SandboxFixture.h"

#include <QTest>

namespace {

// The demo account's phone and three of its card ids; the tests show that strap starts at 300,
// that the blocked card refuses payments and that the band's day limit is 1000.
const QString phone = QStringLiteral("9161234567");
const QString band = QStringLiteral("4601234567890");
const QString strap = QStringLiteral("4601234567807");
const QString blocked = QStringLiteral("4601234567814");

// f is declared first and so is built before token and account, whose initializers need the
// running sandbox.
struct Session {
    SandboxFixture f;
    QString token;
    QString account;
    Session() : token(f.signIn(phone).access), account(QString::number(f.sandbox.demoAccountId())) {}
    HttpResult call(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        // GET sends an empty body; any other method sends the body as JSON, with a bearer token
        // and JSON content headers.
        return f.http.send(method, f.api(path), method == "GET" ? QByteArray() : json(body), jsonBearer(token));
    }
    // Searches the account's card list by id; an unknown id gives an empty object, so balance then
    // reads 0 and wallet reads 0.
    QJsonObject card(const QString &id)
    {
        for (const QJsonValue &v : call("GET", QStringLiteral("/cards?clientSpaceId=") + account).array()) {
            if (v.toObject().value(QStringLiteral("id")).toString() == id)
                return v.toObject();
        }
        return {};
    }
    double balance(const QString &id) { return card(id).value(QStringLiteral("balance")).toDouble(); }
    // walletId arrives as a JSON double; going through qint64 prints it whole, since
    // QString::number on the double would turn 1234567 into 1.23457e+06.
    QString wallet(const QString &id) { return QString::number(qint64(card(id).value(QStringLiteral("walletId")).toDouble())); }
    // The first template whose name contains the demo phone, or an empty object if there is none.
    QJsonObject phoneTemplate()
    {
        for (const QJsonValue &v : call("GET", QStringLiteral("/templates")).array()) {
            if (v.toObject().value(QStringLiteral("name")).toString().contains(phone))
                return v.toObject();
        }
        return {};
    }
    QJsonArray operations(const QString &id)
    {
        // Lists a single day, the 15th; the tests read at(0) as the operation they have just made.
        return call("GET", QStringLiteral("/operations?cardId=%1&clientSpaceId=%2&startDate=2024-05-15&endDate=2024-05-15").arg(id, account)).array();
    }
};

// Same whole-number printing as wallet, through quint64, for ids that arrive as JSON numbers.
QString decimal(const QJsonValue &v)
{
    return QString::number(quint64(v.toDouble()));
}

} // namespace

void MoneyTest::feeIsQuoted()
{
    Session s;
    const QJsonObject tmpl = s.phoneTemplate();
    QVERIFY(!tmpl.isEmpty());
    const HttpResult r = s.call("GET", QStringLiteral("/fee?amount=100&date=2024-05-15&feeIncluded=1&providerId=%1&walletId=%2")
                                           .arg(decimal(tmpl.value(QStringLiteral("providerId"))), s.wallet(band)));
    QCOMPARE(r.status, 200);
    // With the fee included in 100, the fee is 12.5 and the provider gets 100 - 12.5 = 87.5.
    QCOMPARE(r.object().value(QStringLiteral("feeAmount")).toDouble(), 12.5);
    QCOMPARE(r.object().value(QStringLiteral("paymentAmount")).toDouble(), 100.0);
    QCOMPARE(r.object().value(QStringLiteral("providerAmount")).toDouble(), 87.5);
    QVERIFY(r.object().value(QStringLiteral("feeDescription")).isString());
    // Provider id 1 is unknown, so the quote is refused with errorType 404.
    QCOMPARE(s.call("GET", QStringLiteral("/fee?amount=100&date=2024-05-15&feeIncluded=1&providerId=1&walletId=%1").arg(s.wallet(band)))
                 .object().value(QStringLiteral("errorType")).toInt(), 404);
}

void MoneyTest::paymentDebitsTheChip()
{
    Session s;
    const QJsonObject tmpl = s.phoneTemplate();
    const double before = s.balance(band);
    const HttpResult started = s.call("POST", QStringLiteral("/payments"),
                                      {{QStringLiteral("amount"), 500.0}, {QStringLiteral("templateId"), decimal(tmpl.value(QStringLiteral("id")))},
                                       {QStringLiteral("walletId"), s.wallet(band)}, {QStringLiteral("feeIncluded"), true}});
    QCOMPARE(started.status, 200);
    // POST only opens the payment and returns its number; the PUT on that number moves the money.
    const QString number = started.object().value(QStringLiteral("paymentNumber")).toString();
    QVERIFY(!number.isEmpty());
    QCOMPARE(s.balance(band), before); // nothing moves before the finish

    QCOMPARE(s.call("PUT", QStringLiteral("/payments/") + number).status, 200);
    QCOMPARE(s.balance(band), before - 500.0);
    const QJsonObject op = s.operations(band).at(0).toObject();
    QCOMPARE(op.value(QStringLiteral("amount")).toDouble(), -500.0);
    QCOMPARE(op.value(QStringLiteral("type")).toString(), QStringLiteral("PAYMENT"));
    // A second PUT on the same number gets errorType 409 and takes no money.
    QCOMPARE(s.call("PUT", QStringLiteral("/payments/") + number).object().value(QStringLiteral("errorType")).toInt(), 409);
    QCOMPARE(s.balance(band), before - 500.0);
}

// Rows pair a card and amount with the errorType expected: 400 for a bad amount, 409 when the
// card's state forbids it, 404 for an unknown template.
void MoneyTest::paymentsAreRefused_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("ownTemplate");
    QTest::addColumn<int>("errorType");
    QTest::newRow("negative amount") << band << -5.0 << true << 400;
    // 400 is more than strap's balance of 300, so the payment is refused with 409.
    QTest::newRow("more than the balance") << strap << 400.0 << true << 409;
    QTest::newRow("blocked chip") << blocked << 20.0 << true << 409;
    QTest::newRow("unknown template") << band << 20.0 << false << 404;
}

void MoneyTest::paymentsAreRefused()
{
    QFETCH(QString, card);
    QFETCH(double, amount);
    QFETCH(bool, ownTemplate);
    QFETCH(int, errorType);
    Session s;
    const double before = s.balance(card);
    const HttpResult r = s.call("POST", QStringLiteral("/payments"),
                                {{QStringLiteral("amount"), amount},
                                 {QStringLiteral("templateId"), ownTemplate ? decimal(s.phoneTemplate().value(QStringLiteral("id"))) : QStringLiteral("1")},
                                 {QStringLiteral("walletId"), s.wallet(card)}, {QStringLiteral("feeIncluded"), true}});
    QCOMPARE(r.object().value(QStringLiteral("errorType")).toInt(), errorType);
    // No refusal may change the balance.
    QCOMPARE(s.balance(card), before);
}

void MoneyTest::savedCardTopUpCreditsTheChip()
{
    Session s;
    // Takes the second saved deposit template, whose id is a string.
    const QString templateId = s.call("GET", QStringLiteral("/depositTemplates?clientSpaceId=") + s.account)
                                   .array().at(1).toObject().value(QStringLiteral("id")).toString();
    const double before = s.balance(strap);
    const HttpResult started = s.call("POST", QStringLiteral("/deposits"),
                                      {{QStringLiteral("amount"), 250}, {QStringLiteral("cardId"), strap},
                                       {QStringLiteral("description"), QStringLiteral("На обеды")},
                                       {QStringLiteral("originId"), QStringLiteral("A1B2")}, {QStringLiteral("templateId"), templateId}});
    QCOMPARE(started.status, 200);
    const QJsonObject quote = started.object();
    QCOMPARE(quote.value(QStringLiteral("depositAmount")).toDouble(), 250.0);
    // The quote's total is the deposit plus its fee.
    QCOMPARE(quote.value(QStringLiteral("totalAmount")).toDouble(), 250.0 + quote.value(QStringLiteral("feeAmount")).toDouble());
    QCOMPARE(s.balance(strap), before);

    QCOMPARE(s.call("PUT", QStringLiteral("/deposits/") + quote.value(QStringLiteral("id")).toString()).status, 200);
    QCOMPARE(s.balance(strap), before + 250.0);
    const QJsonObject op = s.operations(strap).at(0).toObject();
    QCOMPARE(op.value(QStringLiteral("amount")).toDouble(), 250.0);
    QCOMPARE(op.value(QStringLiteral("description")).toString(), QStringLiteral("На обеды"));
    QCOMPARE(op.value(QStringLiteral("originId")).toString(), QStringLiteral("A1B2"));
    // Confirming the same deposit twice gets 409.
    QCOMPARE(s.call("PUT", QStringLiteral("/deposits/") + quote.value(QStringLiteral("id")).toString()).status, 409);
}

void MoneyTest::cardPageTopUpCreditsAndSavesTheCard()
{
    Session s;
    const double before = s.balance(band);
    // The request returns a page address in sourceSystemUrl and an order query string in body;
    // opening the page changes no balance.
    const HttpResult r = s.call("POST", QStringLiteral("/depositRequests"),
                                {{QStringLiteral("amount"), 300}, {QStringLiteral("cardId"), band},
                                 {QStringLiteral("description"), QStringLiteral("<b>Подарок</b>")},
                                 {QStringLiteral("originId"), QStringLiteral("O1")},
                                 {QStringLiteral("returnUrl"), s.f.config().returnUrl.toString()},
                                 {QStringLiteral("templateName"), QStringLiteral("Моя карта")}});
    QCOMPARE(r.status, 200);
    const QString source = r.object().value(QStringLiteral("sourceSystemUrl")).toString();
    const QString body = r.object().value(QStringLiteral("body")).toString();
    QVERIFY(!source.isEmpty() && !body.isEmpty());

    const HttpResult page = s.f.http.get(QUrl(source + QLatin1Char('?') + body));
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("<form"));
    // The description comes back escaped, so the markup in it shows as text.
    QVERIFY(page.body.contains("&lt;b&gt;")); // the description is shown as text, not markup
    QVERIFY(!page.body.contains("<b>"));
    QCOMPARE(s.balance(band), before);

    // Card fields are appended in form encoding, + for each space and %2F for the slash in 12/27.
    const QByteArray form = body.toUtf8() + "&pan=4111+1111+1111+1111&expiry=12%2F27&cvc=123";
    const HttpResult paid = s.f.http.send("POST", QUrl(source), form, {{"Content-Type", "application/x-www-form-urlencoded"}});
    QCOMPARE(paid.status, 200);
    // The page after payment contains the encoded return URL; the card is credited and saved as a
    // third deposit template under templateName.
    QVERIFY(paid.body.contains(s.f.config().returnUrl.toEncoded()));
    QCOMPARE(s.balance(band), before + 300.0);
    const QJsonArray saved = s.call("GET", QStringLiteral("/depositTemplates?clientSpaceId=") + s.account).array();
    QCOMPARE(saved.size(), 3);
    QCOMPARE(saved.at(2).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Моя карта"));

    // Sending the same form again gets 409 and credits nothing more.
    QCOMPARE(s.f.http.send("POST", QUrl(source), form, {{"Content-Type", "application/x-www-form-urlencoded"}}).status, 409);
    QCOMPARE(s.balance(band), before + 300.0);
}

void MoneyTest::cardPageRefusesBadCardData()
{
    Session s;
    const double before = s.balance(band);
    const HttpResult r = s.call("POST", QStringLiteral("/depositRequests"),
                                {{QStringLiteral("amount"), 300}, {QStringLiteral("cardId"), band},
                                 {QStringLiteral("description"), QStringLiteral("x")}, {QStringLiteral("originId"), QStringLiteral("O1")},
                                 {QStringLiteral("returnUrl"), s.f.config().returnUrl.toString()}});
    const QString source = r.object().value(QStringLiteral("sourceSystemUrl")).toString();
    const QByteArray order = r.object().value(QStringLiteral("body")).toString().toUtf8();
    // A short card number, month 13 and a one-digit cvc give 400 with the form shown again.
    const HttpResult bad = s.f.http.send("POST", QUrl(source), order + "&pan=4111&expiry=13%2F27&cvc=1",
                                         {{"Content-Type", "application/x-www-form-urlencoded"}});
    QCOMPARE(bad.status, 400);
    QVERIFY(bad.body.contains("<form"));
    // An unknown orderId gets 404; nothing is credited and the template count stays 2.
    QCOMPARE(s.f.http.get(QUrl(source + QStringLiteral("?orderId=unknown"))).status, 404);
    QCOMPARE(s.balance(band), before);
    QCOMPARE(s.call("GET", QStringLiteral("/depositTemplates?clientSpaceId=") + s.account).array().size(), 2);
}

void MoneyTest::purchasesRespectLimitsAndTriggerRules()
{
    Session s;
    // The band's day limit is 1000 and 370.50 is spent today.
    const std::optional<ApiError> overDay = s.f.sandbox.simulatePurchase(band, 700);
    // 370.50 + 700 = 1070.50 is over the 1000 day limit, so an ApiError comes back; 370.50 + 600 =
    // 970.50 fits, and success returns no error.
    QVERIFY(overDay && overDay->message.contains(QStringLiteral("дневной")));
    QVERIFY(!s.f.sandbox.simulatePurchase(band, 600));
    QCOMPARE(s.operations(band).at(0).toObject().value(QStringLiteral("amount")).toDouble(), -600.0);

    // Switch the strap's rule on (below 100 top up 300) and spend it below the threshold.
    const QJsonObject rule = s.call("GET", QStringLiteral("/autoDeposits?cardId=%1&clientSpaceId=%2").arg(strap, s.account)).array().at(0).toObject();
    // Switches the strap's rule on with a threshold of 100 and a top-up of 300, keeping its
    // template.
    QCOMPARE(s.call("PUT", QStringLiteral("/autoDeposits/") + rule.value(QStringLiteral("id")).toString(),
                    {{QStringLiteral("active"), true}, {QStringLiteral("balanceThreshold"), 100}, {QStringLiteral("depositAmount"), 300},
                     {QStringLiteral("templateId"), rule.value(QStringLiteral("templateId"))}}).status, 200);
    // The purchase control needs no token and returns the new operation with a negative amount.
    const HttpResult bought = s.f.http.send("POST", s.f.api(QStringLiteral("/sandbox/purchase")),
                                            json({{QStringLiteral("cardId"), strap}, {QStringLiteral("amount"), 250},
                                                  {QStringLiteral("description"), QStringLiteral("Кафе")}}));
    QCOMPARE(bought.status, 200);
    QCOMPARE(bought.object().value(QStringLiteral("amount")).toDouble(), -250.0);
    // 300 - 250 = 50 is below the threshold of 100, so the rule adds 300, giving 350.
    QCOMPARE(s.balance(strap), 300.0 - 250.0 + 300.0);
    const QJsonObject ran = s.call("GET", QStringLiteral("/autoDeposits?cardId=%1&clientSpaceId=%2").arg(strap, s.account)).array().at(0).toObject();
    // execTime records the sandbox clock, 15:00 on the 15th.
    QVERIFY(ran.value(QStringLiteral("execTime")).toString().startsWith(QLatin1String("2024-05-15T15:00")));
    // The count includes both the purchase and the automatic top-up.
    QCOMPARE(s.operations(strap).size(), 3);
}
