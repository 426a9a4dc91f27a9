/*
 * Table-driven Qt Test checks of decodeRecord<T>, which must turn a JSON body into an exact record
 * or refuse it. Each data row holds the Qt meta-type name of the target type, the body, and an
 * expectation wrapped in a QVariant, which is invalid when the body must fail. runRow finds the
 * type name in a static hash of per-type check functions built by entry<T> and calls the matching
 * one, so decodes and refuses share one body and differ only in their _data tables. Builders such
 * as chip and payTemplate produce bodies that pair with the records chipRecord and
 * payTemplateRecord. A last test checks that decoded texts stay intact after later answers are
 * decoded.
 */
#include "RecordDecoding.h"

#include <QHash>
#include <QTest>
#include <QVariant>

#include <limits>

// The strict decoding of answer bodies. Each row names the type it is
// decoded as (through its Qt meta-type name) and what must come out: the exact record, or
// nothing.

namespace {

using Check = void (*)(const QByteArray &body, const QVariant &expected);

// An invalid `expected` means the body must give nothing.
template <typename T>
void check(const QByteArray &body, const QVariant &expected)
{
    // An empty optional is how decodeRecord reports a refused body; no other error detail is
    // checked here.
    const std::optional<T> decoded = decodeRecord<T>(body);
    // Rows from refused store a default-constructed QVariant, and only that case is treated as
    // "must fail".
    if (!expected.isValid()) {
        QVERIFY2(!decoded.has_value(), "a body that should fail was decoded");
        return;
    }
    QVERIFY2(decoded.has_value(), "a body that should decode gave nothing");
    // Compares with T's operator==, so floats must match bit for bit; for example the 0.1 row
    // expects exactly 0.1f.
    QVERIFY(*decoded == expected.value<T>());
}

// Pairs a type's meta-type name with check<T>. accepted and refused write the same QMetaType name
// into the "type" column, so lookup keys and row keys agree even for templated names like
// QList<CardItem>.
template <typename T>
std::pair<QByteArray, Check> entry()
{
    return {QByteArray(QMetaType::fromType<T>().name()), &check<T>};
}

// The function-local static is built once, on the first call, and shared by every row and by
// everyTypeIsCovered.
const QHash<QByteArray, Check> &checks()
{
    static const QHash<QByteArray, Check> all = {
        entry<CardItem>(), entry<Operation>(), entry<Limit>(), entry<Deposite>(),
        entry<DepositeTemplate>(), entry<DepositeRequestObject>(),
        entry<DepositeByTemplateRequest>(), entry<PayTemplate>(), entry<PayProperty>(),
        entry<PayFee>(), entry<PayResult>(), entry<Account>(), entry<UserInfoAnswer>(),
        entry<ErrorType>(), entry<OAuthResult>(), entry<AnswerToken1>(),
        entry<QList<CardItem>>(), entry<QList<Operation>>(), entry<QList<PayTemplate>>(),
        entry<QList<DepositeTemplate>>(), entry<QList<Limit>>(), entry<QList<Deposite>>(),
    };
    return all;
}

template <typename T>
void accepted(const char *row, const QByteArray &body, const T &expected)
{
    // QVariant::fromValue needs T known to the meta-type system, and check<T> later unpacks it
    // with value<T>().
    QTest::newRow(row) << QByteArray(QMetaType::fromType<T>().name()) << body
                       << QVariant::fromValue(expected);
}

template <typename T>
void refused(const char *row, const QByteArray &body)
{
    // Stores an invalid QVariant, which check reads as an expectation of no result.
    QTest::newRow(row) << QByteArray(QMetaType::fromType<T>().name()) << body << QVariant();
}

void addColumns()
{
    // The column order must match the order in which accepted and refused stream values into
    // newRow.
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariant>("expected");
}

void runRow()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(QVariant, expected);
    // QHash::value returns a null function pointer for a name with no entry, so the QVERIFY2 below
    // fails with that name as its message instead of calling through null.
    const Check run = checks().value(type);
    QVERIFY2(run, type.constData());
    run(body, expected);
}

// A chip as the backend sends it, with `extra` spliced in before the closing brace.
QByteArray chip(const QByteArray &extra = {})
{
    // extra goes just before the closing brace, so it must begin with a comma. For example,
    // chip(R"(, "blockedTime": null)") ends in ..."walletId": 7000001, "blockedTime": null}.
    // Without extra, the body has no blockedTime key.
    return R"({"id": "0001234567", "clientSpaceId": 1000123, "productName": "Браслет Мурво",
               "createdTime": "2023-01-15T10:20:30.000+0300",
               "expirationDate": "2026-01-31T23:59:59.000+0300", "smsNotify": true,
               "balance": 1523.75, "defaultCard": false, "walletId": 7000001)"
           + extra + "}";
}

// Matches chip() field for field. Its balance of 1523.75 is exactly representable as a float, so
// the exact comparison in check holds.
const CardItem chipRecord{
    .id = QStringLiteral("0001234567"),
    .clientSpaceId = 1000123,
    .productName = QStringLiteral("Браслет Мурво"),
    .createdTime = QStringLiteral("2023-01-15T10:20:30.000+0300"),
    .expirationDate = QStringLiteral("2026-01-31T23:59:59.000+0300"),
    .smsNotify = true,
    .balance = 1523.75f,
    .defaultCard = false,
    .walletId = 7000001,
    .blockedTime = std::nullopt,
};

// Copies chipRecord and changes only blockedTime, so a row can tell absent (nullopt) apart from
// present but empty (QString()).
CardItem blocked(std::optional<QString> time)
{
    CardItem c = chipRecord;
    c.blockedTime = std::move(time);
    return c;
}

// id is spliced in unquoted, so callers pass a JSON number literal, or a quoted string to test a
// wrong type. A null QByteArray leaves out the properties key entirely, while the text "null"
// writes a JSON null.
QByteArray payTemplate(const QByteArray &id, const QByteArray &properties)
{
    return R"({"id": )" + id + R"(, "name": "Перевод на телефон", "singleUse": false,
               "feeIncluded": true, "creationDate": "2023-02-01T00:00:00.000+0300",
               "providerId": 42)"
           + (properties.isNull() ? QByteArray() : ", \"properties\": " + properties) + "}";
}

// Pairs with payTemplate; properties is nullopt both for a missing key and for a JSON null.
PayTemplate payTemplateRecord(quint64 id, std::optional<QList<PayProperty>> properties)
{
    return PayTemplate{
        .id = id,
        .name = QStringLiteral("Перевод на телефон"),
        .singleUse = false,
        .feeIncluded = true,
        .creationDate = QStringLiteral("2023-02-01T00:00:00.000+0300"),
        .providerId = 42,
        .properties = std::move(properties),
    };
}

} // namespace

// QtTest calls each slot ending in _data first and then runs its partner slot once per row.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void everyTypeIsCovered();
    void decodes_data();
    // runs once for each row of decodes_data; refuses does the same with refuses_data.
    void decodes() { runRow(); }
    void refuses_data();
    void refuses() { runRow(); }
    void textsOutliveLaterAnswers();
};

// Every declared instantiation is reachable from the tables.
void TestRecords::everyTypeIsCovered()
{
    // 22 is the number of entries listed in checks(). If two entries produced the same meta-type
    // name, the hash would keep one and the count would drop, so this must change whenever an
    // entry is added.
    QCOMPARE(checks().size(), 22);
}

void TestRecords::decodes_data()
{
    addColumns();
    // 18446744073709551615, the top of the unsigned range, used by the largest-identifier rows.
    constexpr quint64 maxU64 = std::numeric_limits<quint64>::max();

    // Chips.
    accepted("chip without blockedTime is active", chip(), chipRecord);
    // A present blockedTime string becomes an engaged optional holding the same text.
    accepted("chip with blockedTime", chip(R"(, "blockedTime": "2023-05-01T12:00:00.000+0300")"),
             blocked(QStringLiteral("2023-05-01T12:00:00.000+0300")));
    // JSON null in an optional field decodes as absent, the same as a missing key.
    accepted("chip blockedTime null is absent", chip(R"(, "blockedTime": null)"),
             blocked(std::nullopt));
    // An empty string is still a value, so the optional is engaged and not nullopt.
    accepted("chip blockedTime empty text stays present", chip(R"(, "blockedTime": "")"),
             blocked(QString()));
    // Extra keys are skipped whatever their JSON type, including nested objects whose keys look
    // like known field names.
    accepted("unknown keys of any type are ignored",
             chip(R"(, "colour": "red", "x": {"a": [1, 2.5, {"errorType": "no"}]}, "n": null)"),
             chipRecord);
    // Whitespace inside and around an empty array still yields an engaged, empty list.
    accepted("empty array is an empty list", QByteArray(" [ ] "), QList<CardItem>());
    accepted("list of chips", "[" + chip() + ", " + chip(R"(, "blockedTime": "t")") + "]",
             QList<CardItem>{chipRecord, blocked(QStringLiteral("t"))});
    accepted("whitespace around the body", "\r\n\t " + chip() + " \n", chipRecord);

    // Text: UTF-8, escapes, surrogate pairs, embedded NUL.
    accepted("operation text and escapes",
             R"({"id": "op-1", "time": "2023-03-14T09:26:53.000+0300", "amount": -350.5,
                "type": "PAYMENT", "state": "DONE",
                "description": "Оплата «Пятёрочка» 100 ₽\n\"Москва\" \u00e9 \ud83d\ude00 \u0000!",
                "cardId": "0001234567"})",
             Operation{.id = QStringLiteral("op-1"),
                      .time = QStringLiteral("2023-03-14T09:26:53.000+0300"),
                      .amount = -350.5f,
                      .type = QStringLiteral("PAYMENT"),
                      .state = QStringLiteral("DONE"),
                      .description = QStringLiteral("Оплата «Пятёрочка» 100 ₽\n\"Москва\" é 😀 ")
                              + QChar(0) + QLatin1Char('!'),
                      .originId = std::nullopt,
                      .cardId = QStringLiteral("0001234567")});

    // Floats take integers, fractions and exponents.
    const auto operation = [](float amount) {
        // originId is present here, unlike in the earlier operation row, so it decodes as an
        // engaged optional.
        return Operation{.id = "o", .time = "t", .amount = amount, .type = "T", .state = "S",
                         .description = "", .originId = QStringLiteral("orig"), .cardId = "c"};
    };
    // Ends just after "amount":, so each row appends one number literal and the closing brace.
    const QByteArray opHead = R"({"id":"o","time":"t","type":"T","state":"S","description":"",)"
                              R"("originId":"orig","cardId":"c","amount":)";
    accepted("float from integer", opHead + "-350}", operation(-350));
    accepted("float from exponent", opHead + "1.5E2}", operation(150));
    // 2^64 − 1 has no exact float form and rounds to 2^64, the float written as 1.8446744e19f.
    accepted("float from big unsigned", opHead + "18446744073709551615}",
             operation(1.8446744e19f));
    // The decoded amount must equal the float nearest to 0.1, which is not the double 0.1.
    accepted("float rounds to 32 bits", opHead + "0.1}", operation(0.1f));

    // Limits.
    accepted("limit with amount", QByteArray(R"({"cardId": "c1", "id": "DAY", "amount": 5000})"),
             Limit{.cardId = "c1", .id = "DAY", .amount = 5000.f});
    // A null amount is treated as absent, the same as the missing amount in the next row.
    accepted("limit amount null is absent",
             QByteArray(R"({"cardId": "c1", "id": "MONTH", "amount": null})"),
             Limit{.cardId = "c1", .id = "MONTH", .amount = std::nullopt});
    // The second object lists its keys in another order, so field matching goes by name and not by
    // position.
    accepted("limit list, amount missing is absent",
             QByteArray(R"([{"cardId": "c1", "id": "DAY"}, {"id": "MONTH", "amount": 0.5, "cardId": "c1"}])"),
             QList<Limit>{Limit{.cardId = "c1", .id = "DAY", .amount = std::nullopt},
                         Limit{.cardId = "c1", .id = "MONTH", .amount = 0.5f}});

    // Equal texts within a list share storage; texts that differ only in bytes the
    // sharing's hash does not look at must still come out apart.
    accepted("repeated and near-identical texts in a list",
             QByteArray(R"([{"cardId": "abcdefghXijklmnopqYrstuvwx", "id": "ДЕНЬ 😀"},
                            {"cardId": "abcdefghZijklmnopqYrstuvwx", "id": "ДЕНЬ 😀"},
                            {"cardId": "abcdefghXijklmnopqYrstuvwx", "id": "ДЕНЬ 😀!"}])"),
             QList<Limit>{
                     Limit{.cardId = "abcdefghXijklmnopqYrstuvwx", .id = QStringLiteral("ДЕНЬ 😀"),
                           .amount = std::nullopt},
                     Limit{.cardId = "abcdefghZijklmnopqYrstuvwx", .id = QStringLiteral("ДЕНЬ 😀"),
                           .amount = std::nullopt},
                     Limit{.cardId = "abcdefghXijklmnopqYrstuvwx", .id = QStringLiteral("ДЕНЬ 😀!"),
                           .amount = std::nullopt}});

    // Top-up rules and saved cards.
    accepted("top-up rule with optionals",
             QByteArray(R"([{"id": "d1", "cardId": "c1", "templateId": "t1", "balanceThreshold": 100,
                 "depositAmount": 500.5, "active": true, "execError": "Недостаточно средств",
                 "execTime": null, "cardName": "Visa *1234"}])"),
             QList<Deposite>{Deposite{.id = "d1", .cardId = "c1", .templateId = "t1",
                                     .balanceThreshold = 100, .depositAmount = 500.5f,
                                     .active = true,
                                     .execError = QStringLiteral("Недостаточно средств"),
                                     .execTime = std::nullopt,
                                     .cardName = QStringLiteral("Visa *1234")}});
    // clientSpaceId holds the full unsigned 64-bit range, and its maximum is accepted.
    accepted("saved card with the largest unsigned",
             QByteArray(R"([{"id": "t1", "name": "MIR *0001", "clientSpaceId": 18446744073709551615}])"),
             QList<DepositeTemplate>{DepositeTemplate{.id = "t1", .name = "MIR *0001",
                                                     .clientSpaceId = maxU64}});
    // Text fields come back exactly as sent, with no unescaping of URL or form characters.
    accepted("payment page", QByteArray(R"({"body": "a=1&b=2", "sourceSystemUrl": "https://pay.example/p"})"),
             DepositeRequestObject{.body = "a=1&b=2", .sourceSystemUrl = "https://pay.example/p"});
    // An integer literal is accepted where a float is expected.
    accepted("top-up by saved card",
             QByteArray(R"({"id": "op9", "depositAmount": 100, "feeAmount": 1.5, "totalAmount": 101.5})"),
             DepositeByTemplateRequest{.id = "op9", .depositAmount = 100, .feeAmount = 1.5f,
                                      .totalAmount = 101.5f});

    // Payment templates.
    accepted("template with properties",
             "[" + payTemplate("9223372036854775808", R"([{"id": 1, "code": "PHONE", "value": "79161234567"}])") + "]",
             QList<PayTemplate>{payTemplateRecord(9223372036854775808ull,
                                                 QList<PayProperty>{{1, "PHONE", "79161234567"}})});
    // JSON null for the optional list gives nullopt.
    accepted("template properties null is absent", payTemplate("7", "null"),
             payTemplateRecord(7, std::nullopt));
    // A null QByteArray leaves out the key, which also gives nullopt.
    accepted("template properties missing is absent", payTemplate("7", QByteArray()),
             payTemplateRecord(7, std::nullopt));
    // An empty array is a present, empty list and not nullopt. Id 0 sits at the bottom of the
    // unsigned range.
    accepted("template properties empty is an empty list", payTemplate("0", "[]"),
             payTemplateRecord(0, QList<PayProperty>()));
    // Key order is free, and an empty string is a valid required text.
    accepted("property", QByteArray(R"({"value": "", "code": "C", "id": 3})"),
             PayProperty{.id = 3, .code = "C", .value = ""});
    // 250.0 with a fraction point is accepted for a float field; only integer fields refuse it.
    accepted("fee", QByteArray(R"({"feeAmount": 0, "feeDescription": "Без комиссии", "paymentAmount": 250, "providerAmount": 250.0})"),
             PayFee{.feeAmount = 0, .feeDescription = QStringLiteral("Без комиссии"),
                   .paymentAmount = 250, .providerAmount = 250});
    accepted("payment result", QByteArray(R"({"paymentNumber": "P-000123"})"),
             PayResult{.paymentNumber = "P-000123"});

    // Accounts, unsigned identifiers at both ends of the range.
    accepted("account largest unsigned", QByteArray(R"({"id": 18446744073709551615})"),
             Account{.id = maxU64});
    // 2^63 does not fit a signed 64-bit integer but must still decode into an unsigned field.
    accepted("account just above INT64_MAX", QByteArray(R"({"id": 9223372036854775808})"),
             Account{.id = 9223372036854775808ull});
    accepted("account zero", QByteArray(R"({"id": 0})"), Account{.id = 0});
    // Minus zero equals zero and is accepted, while -1 is refused further down.
    accepted("account minus zero", QByteArray(R"({"id": -0})"), Account{.id = 0});
    // mobilePhone exceeds 32 bits, so the unsigned field must carry the full 64 bits.
    accepted("account details",
             QByteArray(R"({"id": 1000123, "firstName": "Иван", "lastName": "Петров", "middleName": "",
                "mobilePhone": 79161234567, "projectId": "murvo"})"),
             UserInfoAnswer{.id = 1000123, .firstName = QStringLiteral("Иван"),
                           .lastName = QStringLiteral("Петров"), .middleName = "",
                           .mobilePhone = 79161234567ull, .projectId = "murvo"});

    // Errors.
    accepted("error without message", QByteArray(R"({"errorType": 500})"),
             ErrorType{.errorType = 500, .errorMessage = std::nullopt});
    accepted("error with message", QByteArray(R"({"errorType": 401, "errorMessage": "Токен истёк"})"),
             ErrorType{.errorType = 401, .errorMessage = QStringLiteral("Токен истёк")});
    // Key order is free, and errorType is signed, so -1 is accepted.
    accepted("error message null", QByteArray(R"({"errorMessage": null, "errorType": -1})"),
             ErrorType{.errorType = -1, .errorMessage = std::nullopt});
    // ErrorType needs only errorType; every other key of the chip body is ignored.
    accepted("error whatever else the object holds", chip(R"(, "errorType": 404)"),
             ErrorType{.errorType = 404, .errorMessage = std::nullopt});
    // The signed minimum is accepted, while one past the signed maximum is refused in
    // refuses_data.
    accepted("error smallest integer", QByteArray(R"({"errorType": -9223372036854775808})"),
             ErrorType{.errorType = std::numeric_limits<qint64>::min(), .errorMessage = std::nullopt});

    // Tokens.
    accepted("token pair", QByteArray(R"({"access_token": "a.b.c", "token_type": "bearer", "refresh_token": "r"})"),
             OAuthResult{.refresh_token = "r", .access_token = "a.b.c"});
    // expires_in is not a field of AnswerToken1, so it is ignored like any unknown key.
    accepted("client token", QByteArray(R"({"access_token": "x", "expires_in": 3600})"),
             AnswerToken1{.access_token = "x"});

    // Duplicate keys: the first occurrence counts, later ones are not even looked at.
    accepted("duplicate key, first wins",
             QByteArray(R"({"access_token": "first", "access_token": "second"})"),
             AnswerToken1{.access_token = "first"});
    // The later value, a number where text is expected, would fail if read, so passing proves it
    // is never read.
    accepted("duplicate key of a wrong type is skipped",
             QByteArray(R"({"access_token": "first", "access_token": 5})"),
             AnswerToken1{.access_token = "first"});
}

void TestRecords::refuses_data()
{
    addColumns();

    // Not JSON, or not exactly one JSON value.
    refused<QList<CardItem>>("empty body", QByteArray());
    // Whitespace alone is not a JSON value.
    refused<QList<CardItem>>("blank body", QByteArray(" \n"));
    refused<QList<CardItem>>("HTML page",
                             QByteArray("<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>"));
    // A valid JSON object inside other text still fails, because the whole body must be one JSON
    // value.
    refused<ErrorType>("HTML page as error", QByteArray("<html>{\"errorType\": 500}</html>"));
    // chopped(1) drops the closing brace, leaving an unterminated object.
    refused<CardItem>("truncated", chip().chopped(1));
    refused<CardItem>("trailing garbage", chip() + " x");
    // Two whole objects one after the other are not exactly one value.
    refused<CardItem>("two values", chip() + chip());
    refused<QList<CardItem>>("trailing comma", "[" + chip() + ",]");
    // The string holds bytes that are not valid UTF-8, which must be refused and not replaced.
    refused<PayResult>("invalid UTF-8", QByteArray("{\"paymentNumber\": \"\xff\xfe\"}"));
    // A high surrogate escape with no low surrogate after it cannot form a character.
    refused<PayResult>("lone surrogate", QByteArray(R"({"paymentNumber": "\ud800"})"));

    // The body's own shape.
    refused<CardItem>("record from an array", "[" + chip() + "]");
    refused<QList<CardItem>>("list from an object", chip());
    refused<Account>("record from a number", QByteArray("5"));
    refused<Account>("record from null", QByteArray("null"));
    refused<PayResult>("record from a string", QByteArray(R"("P-1")"));
    refused<QList<CardItem>>("list with a number", "[" + chip() + ", 5]");
    // A bad element fails the list even when it comes before a valid one.
    refused<QList<CardItem>>("list with null", "[null, " + chip() + "]");
    refused<QList<CardItem>>("list with an array", "[[]]");
    // Decoding is all or nothing: one chip with a non-text blockedTime fails the whole list.
    refused<QList<CardItem>>("list with one bad chip",
                             "[" + chip() + ", " + chip(R"(, "blockedTime": 1)") + "]");

    // Required keys.
    refused<CardItem>("missing required key (walletId)",
                      QByteArray(R"({"id": "1", "clientSpaceId": 1, "productName": "p", "createdTime": "c",
                        "expirationDate": "e", "smsNotify": true, "balance": 1, "defaultCard": true})"));
    // refresh_token is required for OAuthResult, though AnswerToken1 needs only access_token.
    refused<OAuthResult>("token pair without refresh token", QByteArray(R"({"access_token": "a"})"));
    refused<Account>("empty object", QByteArray("{}"));
    // Null is accepted only in optional fields; in a required one it counts as a wrong type.
    refused<Operation>("null in required text",
                       QByteArray(R"({"id":"o","time":"t","amount":1,"type":"T","state":"S","description":null,"cardId":"c"})"));
    refused<Account>("null in required unsigned", QByteArray(R"({"id": null})"));
    refused<ErrorType>("error without errorType", QByteArray(R"({"errorMessage": "x"})"));
    // A chip body has no errorType key, so it cannot decode as an error.
    refused<ErrorType>("a chip is not an error", chip());
    refused<ErrorType>("a list is not an error", QByteArray(R"([{"errorType": 401}])"));

    // Numbers in quotes and other wrong types.
    refused<Account>("unsigned in quotes", QByteArray(R"({"id": "123"})"));
    refused<Limit>("float in quotes", QByteArray(R"({"cardId": "c", "id": "DAY", "amount": "5000"})"));
    refused<ErrorType>("integer in quotes", QByteArray(R"({"errorType": "500"})"));
    refused<PayResult>("number for text", QByteArray(R"({"paymentNumber": 123})"));
    refused<Account>("boolean for unsigned", QByteArray(R"({"id": true})"));
    refused<Account>("object for unsigned", QByteArray(R"({"id": {"value": 1}})"));
    // JSON 0 and 1 are not booleans. replace edits the temporary returned by chip().
    refused<CardItem>("0 for boolean", chip().replace("\"smsNotify\": true", "\"smsNotify\": 0"));
    refused<CardItem>("1 for boolean", chip().replace("\"defaultCard\": false", "\"defaultCard\": 1"));
    refused<Deposite>("text for boolean",
                      QByteArray(R"({"id": "d", "cardId": "c", "templateId": "t", "balanceThreshold": 1,
                        "depositAmount": 1, "active": "true"})"));

    // Integers and unsigned: no fractions, no exponents, within range.
    refused<Account>("fractional unsigned", QByteArray(R"({"id": 5.5})"));
    // Any written fraction is refused for unsigned fields, even when its value is a whole number.
    refused<Account>("unsigned written 5.0", QByteArray(R"({"id": 5.0})"));
    // Exponent notation is refused for integer fields, even when the value is a whole number.
    refused<Account>("unsigned with exponent", QByteArray(R"({"id": 1e2})"));
    refused<Account>("negative unsigned", QByteArray(R"({"id": -1})"));
    // 2^64 is one past the unsigned maximum.
    refused<Account>("unsigned above 2^64-1", QByteArray(R"({"id": 18446744073709551616})"));
    refused<ErrorType>("fractional integer", QByteArray(R"({"errorType": 500.0})"));
    // 2^63 is accepted as unsigned above but overflows the signed field here.
    refused<ErrorType>("integer above INT64_MAX", QByteArray(R"({"errorType": 9223372036854775808})"));
    refused<UserInfoAnswer>("phone with exponent",
                            QByteArray(R"({"id": 1, "firstName": "a", "lastName": "b", "middleName": "c",
                              "mobilePhone": 7.9161234567e10, "projectId": "p"})"));

    // Floats: out of range would be infinity.
    refused<PayFee>("float beyond 32 bits",
                    QByteArray(R"({"feeAmount": 1e39, "feeDescription": "", "paymentAmount": 1, "providerAmount": 1})"));

    // Optional fields present with a wrong type.
    refused<CardItem>("optional text as number", chip(R"(, "blockedTime": 0)"));
    // A wrong type in an optional field fails the record, while null is taken as absent.
    refused<ErrorType>("error message as number", QByteArray(R"({"errorType": 500, "errorMessage": 5})"));
    // An object where an optional list is expected fails; it is not treated as absent.
    refused<PayTemplate>("optional list as object", payTemplate("1", "{}"));

    // Payment templates and their nested properties.
    refused<QList<PayTemplate>>("template id as text fails the list",
                                "[" + payTemplate("1", "[]") + ", " + payTemplate("\"2\"", "[]") + "]");
    // A null value inside a nested property fails the template and with it the whole list.
    refused<QList<PayTemplate>>("one bad property fails the list",
                                "[" + payTemplate("1", R"([{"id": 1, "code": "a", "value": "b"},
                                                         {"id": 2, "code": "c", "value": null}])") + "]");
    // A non-object element among the properties fails the list as well.
    refused<QList<PayTemplate>>("property not an object",
                                "[" + payTemplate("1", R"([{"id": 1, "code": "a", "value": "b"}, "x"])") + "]");
}

// The texts of an answer share one block, and a block nobody holds any more serves the
// next answer: a text still held never changes, and a reused block holds only the new
// answer's texts.
void TestRecords::textsOutliveLaterAnswers()
{
    // Builds a one-element Operation list around description, spliced in raw, so it must need no
    // JSON escaping.
    const auto answer = [](const QByteArray &description) {
        return R"([{"id": "1", "time": "t", "amount": 1, "type": "PAYMENT", "state": "COMPLETED", "description": ")"
                + description + R"(", "cardId": "c"}])";
    };
    Text held;
    {
        // The first decode runs in an inner scope, so only held keeps its text once the list is
        // destroyed. It is the longest description, so reusing its storage for later texts would
        // overwrite it.
        const auto first = decodeRecord<QList<Operation>>(answer("первая покупка, самая длинная из всех"));
        QVERIFY(first);
        held = first->at(0).description;
    }
    // Decoded while held still refers to the first answer's text.
    const auto second = decodeRecord<QList<Operation>>(answer("вторая"));
    QVERIFY(second);
    // held must still read the first description after the second decode.
    QCOMPARE(QString(held), QStringLiteral("первая покупка, самая длинная из всех"));
    QCOMPARE(QString(second->at(0).description), QStringLiteral("вторая"));

    // Drops the last reference to the first answer's text, so the loop's decodes may reuse that
    // storage.
    held = Text();
    // Descriptions both shorter and longer than the second answer's are decoded in turn.
    for (const QByteArray &description : {QByteArray("третья"), QByteArray("четвёртая, подлиннее"), QByteArray("5")}) {
        const auto next = decodeRecord<QList<Operation>>(answer(description));
        QVERIFY(next);
        QCOMPARE(QString(next->at(0).description), QString::fromUtf8(description));
        QCOMPARE(QString(next->at(0).id), QStringLiteral("1"));
        // second is held for the whole loop, so its text must survive every later decode
        // unchanged.
        QCOMPARE(QString(second->at(0).description), QStringLiteral("вторая"));
    }
}

// Builds a main without a GUI application that runs every slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
