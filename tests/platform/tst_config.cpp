/*
 * Tests Config, which parses JSON into a Config and returns either that Config or an error QString
 * in a std::variant, through fromJson (bytes plus a file name) and load (a path). A valid object
 * is made by serialising testConfig() with toJson. The tests then change one key at a time, so any
 * refusal is owed to that key. A refusal must name the key in quotes and the file. Unreadable
 * input and the derived redirect address are covered as well.
 */
#include "Config.h"
#include "TestContext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void roundTripThroughFile();
    void badValuesAreRefusedByName_data();
    void badValuesAreRefusedByName();
    void goodValuesAreAccepted_data();
    void goodValuesAreAccepted();
    void unreadableFiles();
    void redirectAddress();
};

void TestConfig::roundTripThroughFile()
{
    Config c = testConfig();
    // A PEM block with line breaks makes the round trip carry a multi-line value.
    c.logCertificatePem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("murvo.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(c.toJson());
    f.close();
    // get_if turns a failed load into a readable QFAIL message instead of an exception from
    // std::get.
    const auto loaded = Config::load(path);
    if (auto *error = std::get_if<QString>(&loaded))
        QFAIL(qPrintable(*error));
    const Config &l = std::get<Config>(loaded);
    QCOMPARE(l.apiBaseUrl, c.apiBaseUrl);
    QCOMPARE(l.logBaseUrl, c.logBaseUrl);
    QCOMPARE(l.murvoUserSecret, c.murvoUserSecret);
    QCOMPARE(l.state, c.state);
    QCOMPARE(l.logCertificatePem, c.logCertificatePem);
    QCOMPARE(l.murvoMail, c.murvoMail);
    QCOMPARE(l.storeUrl, c.storeUrl);
}

void TestConfig::badValuesAreRefusedByName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined = key removed

    // The rows cover a missing key, the wrong URL form or scheme, the wrong JSON type, and lengths
    // on either side of a limit. A 7-character user secret is refused while the 8-character one in
    // the good rows passes, and an 11-character app secret is refused.
    QTest::newRow("api missing") << "apiBaseUrl" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("api relative") << "apiBaseUrl" << QJsonValue("/cards");
    QTest::newRow("api ftp") << "apiBaseUrl" << QJsonValue("ftp://host");
    QTest::newRow("auth not text") << "authBaseUrl" << QJsonValue(9090);
    QTest::newRow("log plain http") << "logBaseUrl" << QJsonValue("http://logs.example.ru");
    QTest::newRow("user secret short") << "murvoUserSecret" << QJsonValue("1234567");
    QTest::newRow("app secret long") << "murvoAppSecret" << QJsonValue("12345678901");
    QTest::newRow("logs password with blank") << "logsPassword" << QJsonValue("abcdefg hijklm");
    // Apart from the 4-character row, every state row is 112 characters long, the same length as
    // the accepted states, so only the property under test differs.
    QTest::newRow("state not base64") << "state" << QJsonValue(QString(112, QLatin1Char('!')));
    QTest::newRow("state short") << "state" << QJsonValue("QUJD");
    QTest::newRow("package empty") << "packageName" << QJsonValue("");
    QTest::newRow("return url null") << "returnUrl" << QJsonValue(QJsonValue::Null);
    QTest::newRow("tel letters") << "murvoTel" << QJsonValue("call us");
    QTest::newRow("mail without at") << "dunmarkMail" << QJsonValue("support");
    QTest::newRow("certificate not pem") << "logCertificate" << QJsonValue("hello");
    // A final line break must not slip past the end of a check.
    QTest::newRow("user secret ending in a line break") << "murvoUserSecret" << QJsonValue("1234567\n");
    // 111 characters plus the line break makes 112, so the length alone would pass and only the
    // break can cause the refusal.
    QTest::newRow("state ending in a line break") << "state" << QJsonValue(QString(111, QLatin1Char('A')) + "\n");
    QTest::newRow("tel ending in a line break") << "murvoTel" << QJsonValue("+74951234567\n");
    QTest::newRow("mail ending in a line break") << "murvoMail" << QJsonValue("help@example.ru\n");
    QTest::newRow("package ending in a line break") << "packageName" << QJsonValue("ru.example.app\n");
    // A mail needs exactly one @ with text after it, and no slash or control character. Non-ASCII
    // mail is accepted, as the Cyrillic good row shows.
    QTest::newRow("mail with two at signs") << "dunmarkMail" << QJsonValue("support@dun@mark.ru");
    QTest::newRow("mail ending at the at sign") << "murvoMail" << QJsonValue("support@");
    QTest::newRow("mail with a slash") << "murvoMail" << QJsonValue("sup/port@example.ru");
    // A plus sign alone is refused, and so is a plus with sixteen digits; eleven digits without a
    // plus pass.
    QTest::newRow("tel of a plus alone") << "murvoTel" << QJsonValue("+");
    QTest::newRow("tel too long") << "murvoTel" << QJsonValue("+1234567890123456");
    QTest::newRow("state with three padding characters") << "state" << QJsonValue(QString(109, QLatin1Char('A')) + "===");
    QTest::newRow("state with padding inside") << "state" << QJsonValue("A=" + QString(110, QLatin1Char('A')));
    // A package needs at least two dot-separated, non-empty parts without blanks; dashes and
    // underscores are allowed.
    QTest::newRow("package of one part") << "packageName" << QJsonValue("murvo");
    QTest::newRow("package with an empty part") << "packageName" << QJsonValue("ru..murvo");
    QTest::newRow("package ending in a dot") << "packageName" << QJsonValue("ru.murvo.");
    QTest::newRow("package with a blank") << "packageName" << QJsonValue("ru.mur vo");
    QTest::newRow("mail with a control character") << "dunmarkMail" << QJsonValue(QString("support@du\x01nmark.ru"));
}

void TestConfig::badValuesAreRefusedByName()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Round-tripping testConfig() gives an object that is known to be valid, so only the edited
    // key can fail.
    QJsonObject obj = QJsonDocument::fromJson(testConfig().toJson()).object();
    if (value.isUndefined())
        obj.remove(key);
    else
        obj.insert(key, value);
    // The bytes are passed directly, so the path serves only as the name the error message must
    // quote.
    const auto result = Config::fromJson(QJsonDocument(obj).toJson(), "/etc/murvo.json");
    QVERIFY(std::holds_alternative<QString>(result));
    const QString message = std::get<QString>(result);
    // Quoting the key keeps a short key such as "state" from matching inside some other word of
    // the message.
    QVERIFY2(message.contains("\"" + key + "\""), qPrintable(message));
    QVERIFY2(message.contains("/etc/murvo.json"), qPrintable(message));
}

void TestConfig::goodValuesAreAccepted_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("state with padding") << "state" << QString(110, QLatin1Char('A')) + "==";
    // "AZaz09+/" repeated 14 times is 112 characters and uses each range of the Base64 alphabet.
    QTest::newRow("state of every Base64 character") << "state" << QString("AZaz09+/").repeated(14);
    QTest::newRow("secret of punctuation") << "murvoUserSecret" << "!~{}[]<>";
    QTest::newRow("tel without plus") << "murvoTel" << "84951234567";
    QTest::newRow("mail in Cyrillic") << "murvoMail" << QString::fromUtf8("почта@пример.рф");
    QTest::newRow("package with dash and underscore") << "packageName" << "ru.my-app.main_1";
}

void TestConfig::goodValuesAreAccepted()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QJsonObject obj = QJsonDocument::fromJson(testConfig().toJson()).object();
    obj.insert(key, value);
    const auto result = Config::fromJson(QJsonDocument(obj).toJson(), "/etc/murvo.json");
    if (auto *error = std::get_if<QString>(&result))
        QFAIL(qPrintable(*error));
}

void TestConfig::unreadableFiles()
{
    // A missing file, non-JSON text and a JSON array each give an error naming the file. std::get
    // throws if a Config comes back, which fails the test.
    auto missing = Config::load("/nonexistent/murvo.json");
    QVERIFY(std::get<QString>(missing).contains("/nonexistent/murvo.json"));
    auto notJson = Config::fromJson("apiBaseUrl=http://x", "a.conf");
    QVERIFY(std::get<QString>(notJson).contains("a.conf"));
    auto array = Config::fromJson("[]", "b.conf");
    QVERIFY(std::get<QString>(array).contains("b.conf"));
}

void TestConfig::redirectAddress()
{
    // The address is the URL given to testConfig with the fixed path of the redirect page
    // appended.
    Config c = testConfig(QUrl("http://10.1.2.3:8081/"));
    QCOMPARE(c.redirectAddress(), QString("http://10.1.2.3:8081/webjars/springfox-swagger-ui/oauth2-redirect.html"));
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
