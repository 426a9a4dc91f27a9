/*
 * Qt Test cases that drive a sandbox server over HTTP and check its JSON answers for the demo
 * account: its chips, limits, operations, auto-deposit rules, saved cards, SMS confirmation codes,
 * blocking, account lookup, access to other accounts and bad input. Most tests build a Session,
 * which starts a fresh SandboxFixture and signs in the demo phone, so each test starts from the
 * same seeded data and no test depends on another. Data-driven tests pair a _data method that
 * fills rows with a test method that fetches them with QFETCH. Requests go through the fixture's
 * http client with a bearer token. Answers are read as JSON arrays or objects, and failures are
 * reported as errorType and errorMessage fields.
 */
#include "ApiBehaviourTest.h"

#include "SandboxFixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The demo user's phone, written without a country prefix; accountLookupAndRegistration treats a
// prefixed form as bad input.
const QString phone = QStringLiteral("9161234567");
const QString band = QStringLiteral("4601234567890");   // day and month limits
// A chip whose two limits start with no amount and which has one auto-deposit rule.
const QString strap = QStringLiteral("4601234567807");
// The only demo chip expected to carry blockedTime.
const QString blocked = QStringLiteral("4601234567814");

// A signed-in demo user on a fresh sandbox.
struct Session {
    // Declared before token and account so that it is built first; members are initialised in
    // declaration order, and token's initialiser already calls f.signIn.
    SandboxFixture f;
    QString token;
    QString account;
    // Signs in once per Session, so every call below uses the demo user's access token, and stores
    // the demo account id as a decimal string for query parameters.
    Session() : token(f.signIn(phone).access), account(QString::number(f.sandbox.demoAccountId())) {}
    // Sends method to the API path with the session's token. GET and DELETE carry an empty body,
    // and every other method JSON-encodes body, which defaults to an empty object.
    HttpResult call(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        return f.http.send(method, f.api(path), method == "GET" || method == "DELETE" ? QByteArray() : json(body),
                           jsonBearer(token));
    }
};

// Linear search by the string id field. If no card matches it returns an empty object, so later
// value checks fail as mismatches instead of crashing.
QJsonObject cardById(const QJsonArray &cards, const QString &id)
{
    for (const QJsonValue &v : cards) {
        if (v.toObject().value(QStringLiteral("id")).toString() == id)
            return v.toObject();
    }
    return {};
}

} // namespace

// The demo account lists three chips. Each has a string id, the account's numeric id, millisecond
// timestamps with a zone offset, a numeric balance, two boolean flags and a positive walletId.
void ApiBehaviourTest::cardsOfTheDemoAccount()
{
    Session s;
    const HttpResult r = s.call("GET", QStringLiteral("/cards?clientSpaceId=") + s.account);
    QCOMPARE(r.status, 200);
    const QJsonArray cards = r.array();
    QCOMPARE(cards.size(), 3);
    // Needs exactly three fraction digits and a signed hh:mm offset, so a timestamp without
    // milliseconds or with a trailing Z fails.
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"));
    for (const QJsonValue &v : cards) {
        const QJsonObject c = v.toObject();
        QVERIFY(c.value(QStringLiteral("id")).isString());
        QCOMPARE(c.value(QStringLiteral("clientSpaceId")).toDouble(), double(s.f.sandbox.demoAccountId()));
        QVERIFY(stamp.match(c.value(QStringLiteral("createdTime")).toString()).hasMatch());
        QVERIFY(stamp.match(c.value(QStringLiteral("expirationDate")).toString()).hasMatch());
        QVERIFY(c.value(QStringLiteral("balance")).isDouble());
        QVERIFY(c.value(QStringLiteral("smsNotify")).isBool() && c.value(QStringLiteral("defaultCard")).isBool());
        QVERIFY(c.value(QStringLiteral("walletId")).toDouble() > 0);
        // blockedTime must be present on the blocked chip and absent on the other two.
        QCOMPARE(c.contains(QStringLiteral("blockedTime")), c.value(QStringLiteral("id")).toString() == blocked);
    }
    QCOMPARE(cardById(cards, band).value(QStringLiteral("productName")).toString(), QStringLiteral("Браслет «Мурво Классик»"));
    QVERIFY(cardById(cards, blocked).value(QStringLiteral("blockedTime")).toString().endsWith(QLatin1String("+03:00")));
}

// On the strap chip a limit is set by PUT with a positive amount and removed by PUT with amount 0.
// An unknown limit type is refused.
void ApiBehaviourTest::limitsAreSetAndRemoved()
{
    Session s;
    const QString path = QStringLiteral("/cardLimits/%1/limits/").arg(strap);
    const HttpResult none = s.call("GET", path);
    // Two limit entries come back even before any is set; an unset limit is an entry without an
    // amount field.
    QCOMPARE(none.array().size(), 2);
    for (const QJsonValue &v : none.array())
        QVERIFY(!v.toObject().contains(QStringLiteral("amount")));

    const HttpResult set = s.call("PUT", path + QStringLiteral("DEBIT_DAY_LIMIT"), {{QStringLiteral("amount"), 1500}});
    QCOMPARE(set.status, 200);
    // The PUT answer echoes the card id, the limit type as id and the stored amount.
    QCOMPARE(set.object(), (QJsonObject{{QStringLiteral("cardId"), strap}, {QStringLiteral("id"), QStringLiteral("DEBIT_DAY_LIMIT")},
                                        {QStringLiteral("amount"), 1500}}));
    const QJsonArray after = s.call("GET", path).array();
    // Index 0 is the day limit and index 1 the month limit. The test relies on this fixed order.
    QCOMPARE(after.at(0).toObject().value(QStringLiteral("amount")).toDouble(), 1500.0);
    QVERIFY(!after.at(1).toObject().contains(QStringLiteral("amount")));

    // Amount 0 clears the limit rather than storing zero, so neither the answer nor the next GET
    // has an amount.
    const HttpResult removed = s.call("PUT", path + QStringLiteral("DEBIT_DAY_LIMIT"), {{QStringLiteral("amount"), 0}});
    QVERIFY(!removed.object().contains(QStringLiteral("amount")));
    QVERIFY(!s.call("GET", path).array().at(0).toObject().contains(QStringLiteral("amount")));
    // WEEK_LIMIT is not a limit type the server knows, so the error body reports errorType 400.
    QCOMPARE(s.call("PUT", path + QStringLiteral("WEEK_LIMIT"), {{QStringLiteral("amount"), 5}}).object().value(QStringLiteral("errorType")).toInt(), 400);
}

// Each row names a chip, an inclusive start and end day, and the number of operations the server
// must return for them.
void ApiBehaviourTest::operationsByChipAndDates_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("count");
    // Demo data relative to 15 May 2024: the band has 17 operations over 30 days.
    QTest::newRow("today and yesterday") << band << "2024-05-14" << "2024-05-15" << 5;
    QTest::newRow("this month") << band << "2024-05-01" << "2024-05-31" << 13;
    QTest::newRow("last half of April") << band << "2024-04-16" << "2024-04-30" << 4;
    // The widest range covers every band operation, so its count equals the full 17.
    QTest::newRow("a month back and two days on") << band << "2024-04-14" << "2024-05-17" << 17;
    // With start after end no operation can fall inside, so the result is an empty array rather
    // than an error.
    QTest::newRow("reversed range") << band << "2024-05-15" << "2024-05-01" << 0;
    // Over the same wide range the strap chip has only 3 operations, which checks that the filter
    // uses the card id.
    QTest::newRow("other chip") << strap << "2024-04-14" << "2024-05-17" << 3;
}

void ApiBehaviourTest::operationsByChipAndDates()
{
    QFETCH(QString, card);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, count);
    Session s;
    // %24 is the URL-encoded '$', so the query sends $limit=999 and $offset=0. The limit is well
    // above every expected count, so paging cannot cut the result.
    const HttpResult r = s.call("GET", QStringLiteral("/operations?%24limit=999&%24offset=0&cardId=%1&clientSpaceId=%2&endDate=%3&startDate=%4")
                                           .arg(card, s.account, end, start));
    QCOMPARE(r.status, 200);
    const QJsonArray ops = r.array();
    QCOMPARE(ops.size(), count);
    // Starts above any real timestamp, so the first operation always passes the ordering check.
    QString previous = QStringLiteral("9999");
    for (const QJsonValue &v : ops) {
        const QJsonObject o = v.toObject();
        QCOMPARE(o.value(QStringLiteral("cardId")).toString(), card);
        // The first ten characters of the timestamp are the yyyy-MM-dd day. They are compared as
        // strings with the row's bounds, which works because both use the same fixed-width format.
        const QString day = o.value(QStringLiteral("time")).toString().left(10);
        QVERIFY(day >= start && day <= end);
        // Times are compared as plain strings. This matches time order only while every timestamp
        // has the same layout and offset.
        QVERIFY(o.value(QStringLiteral("time")).toString() <= previous); // newest first
        previous = o.value(QStringLiteral("time")).toString();
        for (const char *key : {"id", "type", "state", "description"})
            QVERIFY(o.value(QLatin1String(key)).isString());
        QVERIFY(o.value(QStringLiteral("amount")).isDouble());
    }
}

// What the chip screens need to show on the demo account (15 May 2024, 15:00).
void ApiBehaviourTest::demoMonthShowsEveryCase()
{
    // Sums the band's operations for the current month. The expected values confirm that the
    // seeded data contains a spend and a top-up today, a zero-amount operation and a timestamp
    // without milliseconds.
    Session s;
    const QJsonArray ops = s.call("GET", QStringLiteral("/operations?cardId=%1&clientSpaceId=%2&startDate=2024-05-01&endDate=2024-05-31")
                                             .arg(band, s.account)).array();
    int spentToday = 0, toppedUpToday = 0, zero = 0, withoutMs = 0;
    double spentThisMonth = 0;
    static const QRegularExpression seconds(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"));
    for (const QJsonValue &v : ops) {
        const QJsonObject o = v.toObject();
        const double amount = o.value(QStringLiteral("amount")).toDouble();
        const bool today = o.value(QStringLiteral("time")).toString().startsWith(QLatin1String("2024-05-15"));
        // Each bool adds 1 or 0. An operation today with amount -200 raises spentToday, one with
        // +500 raises toppedUpToday, and an amount of exactly 0 counts in neither.
        spentToday += today && amount < 0;
        toppedUpToday += today && amount > 0;
        zero += amount == 0;
        // Matches only the seconds-only timestamp form, which the millisecond pattern in
        // cardsOfTheDemoAccount would reject.
        withoutMs += seconds.match(o.value(QStringLiteral("time")).toString()).hasMatch();
        // Subtracting negative amounts adds their absolute value. Debits of -255.5 and -3000 give
        // 3255.5, and credits add 0.
        spentThisMonth -= amount < 0 ? amount : 0;
    }
    QCOMPARE(spentToday, 2);
    QCOMPARE(toppedUpToday, 1);
    QCOMPARE(zero, 1);
    QCOMPARE(withoutMs, 1);
    // The month limit is well used; the day limit leaves room.
    QCOMPARE(spentThisMonth, 3255.5);
    const QJsonArray limits = s.call("GET", QStringLiteral("/cardLimits/%1/limits/").arg(band)).array();
    // Day limit at index 0, month limit at index 1. The month's 3255.5 is most of the 4500.
    QCOMPARE(limits.at(0).toObject().value(QStringLiteral("amount")).toDouble(), 1000.0);
    QCOMPARE(limits.at(1).toObject().value(QStringLiteral("amount")).toDouble(), 4500.0);
}

// An auto-deposit rule on the strap chip goes through its life: it is created, refused as a
// duplicate, edited, switched off and on, and deleted, and a second delete finds nothing.
void ApiBehaviourTest::rulesAreAddedEditedSwitchedDeleted()
{
    Session s;
    const QString list = QStringLiteral("/autoDeposits?cardId=%1&clientSpaceId=%2").arg(strap, s.account);
    QCOMPARE(s.call("GET", list).array().size(), 1);
    // Takes the first saved card of the account as the rule's template, so the rule points at
    // existing data.
    const QString templateId = s.call("GET", QStringLiteral("/depositTemplates?clientSpaceId=") + s.account)
                                   .array().at(0).toObject().value(QStringLiteral("id")).toString();

    // The client supplies the rule id. Reusing it on the second POST is what makes that request a
    // duplicate.
    const QString id = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF");
    const QJsonObject rule{{QStringLiteral("active"), true}, {QStringLiteral("balanceThreshold"), 150.5},
                           {QStringLiteral("cardId"), strap}, {QStringLiteral("depositAmount"), 700},
                           {QStringLiteral("id"), id}, {QStringLiteral("templateId"), templateId}};
    QCOMPARE(s.call("POST", QStringLiteral("/autoDeposits"), rule).status, 200);
    // The same id posted again is refused with 409, and no second copy is stored.
    QCOMPARE(s.call("POST", QStringLiteral("/autoDeposits"), rule).status, 409);
    QJsonArray rules = s.call("GET", list).array();
    QCOMPARE(rules.size(), 2);
    // The new rule is listed after the seeded one, at index 1, and keeps the fractional threshold.
    QCOMPARE(rules.at(1).toObject().value(QStringLiteral("balanceThreshold")).toDouble(), 150.5);

    // The edit body has no id or cardId; the id comes from the URL path and the card stays as it
    // was.
    const QJsonObject edit{{QStringLiteral("active"), false}, {QStringLiteral("balanceThreshold"), 90},
                           {QStringLiteral("depositAmount"), 1000}, {QStringLiteral("templateId"), templateId}};
    QCOMPARE(s.call("PUT", QStringLiteral("/autoDeposits/") + id, edit).status, 200);
    rules = s.call("GET", list).array();
    QCOMPARE(rules.at(1).toObject().value(QStringLiteral("active")).toBool(), false);
    QCOMPARE(rules.at(1).toObject().value(QStringLiteral("depositAmount")).toDouble(), 1000.0);

    // Copies the edit and only turns active back on, so every other field sent matches the stored
    // rule.
    QJsonObject on = edit;
    on.insert(QStringLiteral("active"), true);
    s.call("PUT", QStringLiteral("/autoDeposits/") + id, on);
    QCOMPARE(s.call("GET", list).array().at(1).toObject().value(QStringLiteral("active")).toBool(), true);

    QCOMPARE(s.call("DELETE", QStringLiteral("/autoDeposits/") + id).status, 200);
    QCOMPARE(s.call("GET", list).array().size(), 1);
    // Once the rule is deleted, deleting the same id again answers 404.
    QCOMPARE(s.call("DELETE", QStringLiteral("/autoDeposits/") + id).status, 404);
}

// Deletes the first of the account's two saved cards and checks that only the other one is left.
void ApiBehaviourTest::savedCardIsDeleted()
{
    Session s;
    const QString list = QStringLiteral("/depositTemplates?clientSpaceId=") + s.account;
    const QJsonArray before = s.call("GET", list).array();
    QCOMPARE(before.size(), 2);
    const QString id = before.at(0).toObject().value(QStringLiteral("id")).toString();
    QCOMPARE(s.call("DELETE", QStringLiteral("/depositTemplates/") + id).status, 200);
    const QJsonArray after = s.call("GET", list).array();
    QCOMPARE(after.size(), 1);
    QVERIFY(after.at(0).toObject().value(QStringLiteral("id")).toString() != id);
}

// Adds a new chip with an SMS code, then sets its limits with the user's token. The same request
// is refused when sent a second time.
void ApiBehaviourTest::chipIsAddedAfterItsCode()
{
    Session s;
    // The chip is added with a client token, not the session's user token; the code is tied to it
    // and to the request id add-1.
    const QString signUp = s.f.clientToken();
    const QString code = s.f.requestSms(signUp, phone, QStringLiteral("CREATE_CARD"), QStringLiteral("add-1"));
    QVERIFY(!code.isEmpty());
    const QJsonObject add{{QStringLiteral("clientSpaceId"), s.account}, {QStringLiteral("confirmationCode"), code},
                          {QStringLiteral("id"), QStringLiteral("4600000000017")}, {QStringLiteral("requestId"), QStringLiteral("add-1")}};
    // The body carries the code and the same request id add-1 that the SMS was requested for.
    const HttpResult added = s.f.http.send("POST", s.f.api(QStringLiteral("/cards")), json(add), jsonBearer(signUp));
    QCOMPARE(added.status, 200);
    QVERIFY(!added.object().contains(QStringLiteral("errorType")));

    // The client then sets the default limits of 2000 each.
    for (const char *type : {"DEBIT_DAY_LIMIT", "DEBIT_MONTH_LIMIT"})
        QCOMPARE(s.call("PUT", QStringLiteral("/cardLimits/4600000000017/limits/") + QLatin1String(type), {{QStringLiteral("amount"), 2000}}).status, 200);
    const QJsonArray cards = s.call("GET", QStringLiteral("/cards?clientSpaceId=") + s.account).array();
    // The demo account's three chips plus the new one.
    QCOMPARE(cards.size(), 4);
    const QJsonObject chip = cardById(cards, QStringLiteral("4600000000017"));
    // A new chip starts with zero balance and is not blocked.
    QCOMPARE(chip.value(QStringLiteral("balance")).toDouble(), 0.0);
    QVERIFY(!chip.contains(QStringLiteral("blockedTime")));
    const QJsonArray limits = s.call("GET", QStringLiteral("/cardLimits/4600000000017/limits/")).array();
    QCOMPARE(limits.at(0).toObject().value(QStringLiteral("amount")).toDouble(), 2000.0);
    QCOMPARE(limits.at(1).toObject().value(QStringLiteral("amount")).toDouble(), 2000.0);

    // The code is used up, and a chip cannot be added twice.
    QCOMPARE(s.f.http.send("POST", s.f.api(QStringLiteral("/cards")), json(add), jsonBearer(signUp)).status, 400);
}

// Each row names one request that needs an SMS code and one way of sending a wrong one.
void ApiBehaviourTest::wrongCodesAreRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("add chip") << "card";
    QTest::newRow("add chip, code of another request") << "card-request";
    QTest::newRow("registration") << "register";
}

void ApiBehaviourTest::wrongCodesAreRefused()
{
    QFETCH(QString, what);
    SandboxFixture f;
    const QString signUp = f.clientToken();
    HttpResult r;
    // Both card rows ask for a code for request add-1. The card-request row then sends that
    // correct code under request id add-2, and the card row sends a different number under add-1.
    if (what.startsWith(QLatin1String("card"))) {
        const QString code = f.requestSms(signUp, phone, QStringLiteral("CREATE_CARD"), QStringLiteral("add-1"));
        const bool otherRequest = what == u"card-request";
        r = f.http.send("POST", f.api(QStringLiteral("/cards")),
                        json({{QStringLiteral("clientSpaceId"), QString::number(f.sandbox.demoAccountId())},
                              {QStringLiteral("confirmationCode"), otherRequest ? code : QString::number(code.toInt() % 999999 + 1)},
                              {QStringLiteral("id"), QStringLiteral("4600000000017")},
                              {QStringLiteral("requestId"), otherRequest ? QStringLiteral("add-2") : QStringLiteral("add-1")}}),
                        jsonBearer(signUp));
    } else {
        // Registration uses a second phone number that is not yet an account, and the CREATE_CS
        // code type.
        const QString code = f.requestSms(signUp, QStringLiteral("9035550011"), QStringLiteral("CREATE_CS"), QStringLiteral("r"));
        r = f.http.send("POST", f.api(QStringLiteral("/clientSpaces")),
                        json({{QStringLiteral("confirmationCode"), QString::number(code.toInt() % 999999 + 1)},
                              {QStringLiteral("mobilePhone"), 9035550011.0}, {QStringLiteral("firstName"), QStringLiteral("А")},
                              {QStringLiteral("middleName"), QStringLiteral("Б")}, {QStringLiteral("lastName"), QStringLiteral("В")},
                              {QStringLiteral("requestId"), QStringLiteral("r")}}),
                        jsonBearer(signUp));
    }
    // Every row must end with errorType 400 and a message mentioning the confirmation code,
    // whichever way the code was wrong.
    QCOMPARE(r.object().value(QStringLiteral("errorType")).toInt(), 400);
    QVERIFY(r.object().value(QStringLiteral("errorMessage")).toString().contains(QStringLiteral("Код подтверждения")));
}

// Each row sets how many wrong codes come before the right one, and whether the right code is
// still accepted after them.
void ApiBehaviourTest::wrongCodesUseTheCodeUp_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("wrongGuesses");
    QTest::addColumn<bool>("rightCodeAccepted");
    QTest::newRow("add chip, two wrong codes") << "card" << 2 << true;
    QTest::newRow("add chip, three wrong codes") << "card" << 3 << false;
    QTest::newRow("registration, two wrong codes") << "register" << 2 << true;
    QTest::newRow("registration, three wrong codes") << "register" << 3 << false;
}

void ApiBehaviourTest::wrongCodesUseTheCodeUp()
{
    QFETCH(QString, what);
    QFETCH(int, wrongGuesses);
    QFETCH(bool, rightCodeAccepted);
    SandboxFixture f;
    const QString signUp = f.clientToken();
    const bool card = what == u"card";
    const QString smsPhone = card ? phone : QStringLiteral("9035550011");
    const QString type = card ? QStringLiteral("CREATE_CARD") : QStringLiteral("CREATE_CS");
    // Builds the add-chip or the registration request for the row's flow and sends it with the
    // client token. It is captured by reference so it uses the fixture and flags set above.
    auto send = [&](const QString &code, const QString &requestId) {
        const QJsonObject body = card
            ? QJsonObject{{QStringLiteral("clientSpaceId"), QString::number(f.sandbox.demoAccountId())},
                          {QStringLiteral("confirmationCode"), code}, {QStringLiteral("id"), QStringLiteral("4600000000017")},
                          {QStringLiteral("requestId"), requestId}}
            : QJsonObject{{QStringLiteral("confirmationCode"), code}, {QStringLiteral("mobilePhone"), 9035550011.0},
                          {QStringLiteral("firstName"), QStringLiteral("А")}, {QStringLiteral("middleName"), QStringLiteral("Б")},
                          {QStringLiteral("lastName"), QStringLiteral("В")}, {QStringLiteral("requestId"), requestId}};
        return f.http.send("POST", f.api(card ? QStringLiteral("/cards") : QStringLiteral("/clientSpaces")), json(body),
                           jsonBearer(signUp));
    };
    // The exact message the server returns once a code is used up. The test compares it in full.
    const QString usedUp = QStringLiteral("Слишком много неверных попыток: код больше не действует. Запросите новый код");

    const QString code = f.requestSms(signUp, smsPhone, type, QStringLiteral("req-1"));
    for (int i = 1; i <= wrongGuesses; ++i) {
        // (code + i) % 1000000 differs from the code for i from 1 to 3 and wraps inside six
        // digits. A code of 999999 with i = 1 gives 0.
        const HttpResult wrong = send(QString::number((code.toInt() + i) % 1000000), QStringLiteral("req-1"));
        // The guess that uses the code up says so.
        QCOMPARE(wrong.object().value(QStringLiteral("errorType")).toInt(), i == 3 ? 429 : 400);
        QCOMPARE(wrong.object().value(QStringLiteral("errorMessage")).toString() == usedUp, i == 3);
    }
    const HttpResult right = send(code, QStringLiteral("req-1"));
    // After two wrong guesses the right code still works. After three the right code also gets
    // 429, because the code no longer counts.
    QCOMPARE(right.status, rightCodeAccepted ? 200 : 429);
    if (rightCodeAccepted)
        return;
    QCOMPARE(right.object().value(QStringLiteral("errorMessage")).toString(), usedUp);
    // A new SMS is what it takes.
    const QString fresh = f.requestSms(signUp, smsPhone, type, QStringLiteral("req-2"));
    QCOMPARE(send(fresh, QStringLiteral("req-2")).status, 200);
}

// Blocking the strap chip records blockedTime at the sandbox's fixed clock, and then a simulated
// purchase is refused with 409.
void ApiBehaviourTest::chipIsBlocked()
{
    Session s;
    const HttpResult r = s.call("POST", QStringLiteral("/cards/%1/blocks").arg(strap), {{QStringLiteral("cause"), QStringLiteral("blocked from rerUda")}});
    QCOMPARE(r.status, 200);
    const QJsonObject chip = cardById(s.call("GET", QStringLiteral("/cards?clientSpaceId=") + s.account).array(), strap);
    QVERIFY(chip.value(QStringLiteral("blockedTime")).toString().startsWith(QLatin1String("2024-05-15T15:00:00.000+03:00")));
    // simulatePurchase returns an ApiError only when the purchase is refused, so an empty optional
    // would mean the blocked chip still paid.
    const std::optional<ApiError> refused = s.f.sandbox.simulatePurchase(strap, 10);
    QVERIFY(refused.has_value());
    QCOMPARE(refused->errorType, 409);
}

// A lookup by phone and project finds the demo account. An unknown phone gives 404, and a prefixed
// phone or a missing project gives 400.
void ApiBehaviourTest::accountLookupAndRegistration_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("errorType"); // 0 = found
    QTest::newRow("demo phone") << "mobilePhone=9161234567&projectId=murvo" << 0;
    QTest::newRow("unknown phone") << "mobilePhone=9031112233&projectId=murvo" << 404;
    // %2B is the URL-encoded '+', so the server receives a phone number with a leading plus and
    // refuses its format.
    QTest::newRow("phone with prefix") << "mobilePhone=%2B79161234567&projectId=murvo" << 400;
    QTest::newRow("no project") << "mobilePhone=9161234567" << 400;
}

void ApiBehaviourTest::accountLookupAndRegistration()
{
    QFETCH(QString, query);
    QFETCH(int, errorType);
    SandboxFixture f;
    const HttpResult r = f.http.get(f.api(QStringLiteral("/clientSpaces?") + query), jsonBearer(f.clientToken()));
    // A successful lookup answers with exactly one field: the account id as a number.
    if (errorType == 0)
        QCOMPARE(r.object(), (QJsonObject{{QStringLiteral("id"), double(f.sandbox.demoAccountId())}}));
    else
        QCOMPARE(r.object().value(QStringLiteral("errorType")).toInt(), errorType);
}

// Each row is a request from a newly registered second user that touches the demo account's data.
// The server must refuse each one.
void ApiBehaviourTest::otherAccountsDataIsRefused_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path"); // %1 = the demo account, %2 = the intruder's own account
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("chips") << QByteArray("GET") << "/cards?clientSpaceId=%1" << QByteArray();
    QTest::newRow("account details") << QByteArray("GET") << "/clientSpaces/%1" << QByteArray();
    QTest::newRow("limits") << QByteArray("GET") << "/cardLimits/4601234567890/limits/" << QByteArray();
    QTest::newRow("set limit") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("{\"amount\":1}");
    QTest::newRow("operations, own account") << QByteArray("GET") << "/operations?cardId=4601234567890&clientSpaceId=%2" << QByteArray();
    QTest::newRow("operations, other account") << QByteArray("GET") << "/operations?cardId=4601234567890&clientSpaceId=%1" << QByteArray();
    QTest::newRow("rules") << QByteArray("GET") << "/autoDeposits?cardId=4601234567807&clientSpaceId=%2" << QByteArray();
    QTest::newRow("saved cards") << QByteArray("GET") << "/depositTemplates?clientSpaceId=%1" << QByteArray();
    QTest::newRow("block") << QByteArray("POST") << "/cards/4601234567890/blocks" << QByteArray("{\"cause\":\"x\"}");
    QTest::newRow("top-up") << QByteArray("POST") << "/depositRequests"
                            << QByteArray("{\"amount\":10,\"cardId\":\"4601234567890\",\"description\":\"x\",\"originId\":\"o\",\"returnUrl\":\"https://a.example/\"}");
}

// Registers the second user, fills the path placeholders, sends the row's request with that user's
// token, and checks for 403 or 404. It then signs in as the owner to check that nothing changed.
void ApiBehaviourTest::otherAccountsDataIsRefused()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    SandboxFixture f;
    quint64 intruder = 0;
    // registerAndSignIn writes the new account id into intruder, which fills %2 in the path.
    const QString token = f.registerAndSignIn(QStringLiteral("9035550011"), &intruder).access;
    QVERIFY(!token.isEmpty());
    // replace is used instead of arg because a path may hold %1, %2, both or neither, and each is
    // substituted only where it appears.
    const HttpResult r = f.http.send(method, f.api(QString(path).replace(QLatin1String("%1"), QString::number(f.sandbox.demoAccountId())).replace(QLatin1String("%2"), QString::number(intruder))), body, jsonBearer(token));
    const int errorType = r.object().value(QStringLiteral("errorType")).toInt();
    // Either refusal status passes. On failure the raw body is printed to help find the cause.
    QVERIFY2(errorType == 403 || errorType == 404, r.body.constData());
    // The fragment is how a band operation record looks in JSON, so finding it would mean
    // operations leaked even inside an error body.
    QVERIFY(!r.body.contains("4601234567890\",\"time"));

    // Nothing changed for the owner.
    const QString owner = f.signIn(phone).access;
    const QJsonArray cards = f.http.get(f.api(QStringLiteral("/cards?clientSpaceId=%1").arg(f.sandbox.demoAccountId())), bearer(owner)).array();
    // The block and set-limit rows must not have taken effect: the band stays unblocked and its
    // day limit stays 1000.
    QVERIFY(!cardById(cards, band).contains(QStringLiteral("blockedTime")));
    QCOMPARE(f.http.get(f.api(QStringLiteral("/cardLimits/%1/limits/").arg(band)), bearer(owner)).array().at(0).toObject()
                 .value(QStringLiteral("amount")).toDouble(), 1000.0);
}

// Each row sends malformed or out-of-range input and gives the errorType expected in the error
// body.
void ApiBehaviourTest::badInputGetsErrorBodies_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("errorType");

    QTest::newRow("malformed JSON") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("{amount:") << 400;
    QTest::newRow("JSON array") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("[1]") << 400;
    QTest::newRow("missing field") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("{}") << 400;
    QTest::newRow("amount as text") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("{\"amount\":\"5\"}") << 400;
    // Limit amounts must be whole numbers, so 5.5 is refused even though it is valid JSON.
    QTest::newRow("fractional integer") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("{\"amount\":5.5}") << 400;
    QTest::newRow("negative limit") << QByteArray("PUT") << "/cardLimits/4601234567890/limits/DEBIT_DAY_LIMIT" << QByteArray("{\"amount\":-5}") << 400;
    // active must be a JSON boolean; the number 1 is refused.
    QTest::newRow("boolean as number") << QByteArray("POST") << "/autoDeposits" << QByteArray("{\"active\":1,\"balanceThreshold\":1,\"cardId\":\"4601234567890\",\"depositAmount\":1,\"id\":\"x\",\"templateId\":\"y\"}") << 400;
    QTest::newRow("bad date") << QByteArray("GET") << "/operations?cardId=4601234567890&clientSpaceId=%1&startDate=15.05.2024&endDate=2024-05-31" << QByteArray() << 400;
    // Correctly formatted but not a real calendar day, so a format check alone would not catch it.
    QTest::newRow("impossible date") << QByteArray("GET") << "/operations?cardId=4601234567890&clientSpaceId=%1&startDate=2024-02-30&endDate=2024-05-31" << QByteArray() << 400;
    QTest::newRow("no account") << QByteArray("GET") << "/cards" << QByteArray() << 400;
    QTest::newRow("unknown path") << QByteArray("GET") << "/nothing/here" << QByteArray() << 404;
    QTest::newRow("wrong method") << QByteArray("DELETE") << "/cards" << QByteArray() << 405;
    QTest::newRow("unknown chip") << QByteArray("GET") << "/cardLimits/123/limits/" << QByteArray() << 404;
    QTest::newRow("zero top-up") << QByteArray("POST") << "/depositRequests"
                                 << QByteArray("{\"amount\":0,\"cardId\":\"4601234567890\",\"description\":\"x\",\"originId\":\"o\",\"returnUrl\":\"https://a.example/\"}") << 400;
    QTest::newRow("script as return address") << QByteArray("POST") << "/depositRequests"
                                 << QByteArray("{\"amount\":5,\"cardId\":\"4601234567890\",\"description\":\"x\",\"originId\":\"o\",\"returnUrl\":\"javascript:alert(1)\"}") << 400;
}

// Sends the row's raw bytes as the body with the demo user's token. The response must carry the
// expected errorType and a non-empty errorMessage.
void ApiBehaviourTest::badInputGetsErrorBodies()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, errorType);
    Session s;
    // Only rows whose path contains %1 get the account id filled in. The other paths are sent as
    // they are.
    const HttpResult r = s.f.http.send(method, s.f.api(path.contains(QLatin1String("%1")) ? path.arg(s.account) : path), body,
                                       jsonBearer(s.token));
    // Checks first that a response arrived at all, so a dropped connection shows up here and not
    // as a missing field.
    QVERIFY(r.finished);
    QCOMPARE(r.object().value(QStringLiteral("errorType")).toInt(), errorType);
    QVERIFY(!r.object().value(QStringLiteral("errorMessage")).toString().isEmpty());
    // The server is still there.
    QCOMPARE(s.call("GET", QStringLiteral("/templates")).status, 200);
}
