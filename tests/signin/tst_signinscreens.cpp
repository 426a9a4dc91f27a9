/*
 * Tests the phone-number and code screens one at a time against FakeBackend, a scripted local
 * server whose replies (`accountReply`, `clientTokenReply`, `loginLocation`) are set before the
 * TestContext is built from its config. Each test types or pastes into a field, taps a button, and
 * then inspects labels, button colours, the loading indicator, the settings store, and the
 * requests and events the backend recorded. Data-driven cases pair a `_data` function with QFETCH
 * columns. A TestContext with no backend is used where only the screen's own reaction to input
 * matters.
 */
#include "FakeBackend.h"
#include "InputCodeViewController.h"
#include "InputNumberViewController.h"
#include "RegisterAccountViewController.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "SignInColors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

// The screen tests that run in isolation: masking, validation, busy states and failure handling,
// without the emulator.
class TestSignInScreens : public QObject {
    Q_OBJECT
private slots:
    void phoneFieldMasksWhatIsTyped_data();
    void phoneFieldMasksWhatIsTyped();
    void incompleteNumberIsNotSent();
    void existingAccountGetsTheCode();
    void lookupFailures_data();
    void lookupFailures();
    void lookupWithoutAnswerStaysHere_data();
    void lookupWithoutAnswerStaysHere();
    void signUpTokenFailure();
    void codeFieldTakesDigitsOnly();
    void unusableCodes_data();
    void unusableCodes();
    void codeSignsIn();
    void wrongCodeShowsTheLabel();
    void doubleTapStartsOneSignIn();
};

namespace {

// Types character by character, the way the tests tell typing apart from a paste done through
// `replaceAll`.
void typePhone(InputNumberViewController *screen, const QString &text)
{
    screen->editPhoneNumber->typeText(text);
}

} // namespace

void TestSignInScreens::phoneFieldMasksWhatIsTyped_data()
{
    // Columns: the input, whether it is pasted through `replaceAll` rather than typed, the text
    // the field should show, and whether the number is complete.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ready");
    QTest::newRow("complete number") << "9161234567" << false << "(916) 123 45 67" << true;
    // Typing stops after ten digits, so the last two are dropped.
    QTest::newRow("digits beyond the tenth") << "916123456789" << false << "(916) 123 45 67" << true;
    QTest::newRow("incomplete") << "916123" << false << "(916) 123" << false;
    // Letters are refused, so only the mask's opening bracket shows.
    QTest::newRow("letters") << "abc" << false << "(" << false;
    QTest::newRow("a letter after (916") << "916x" << false << "(916) " << false;
    QTest::newRow("pasted number") << "9161234567" << true << "(916) 123 45 67" << true;
    QTest::newRow("pasted with +7 and dashes") << "+7 (916) 123-45-67" << true << "(916) 123 45 67" << true;
    QTest::newRow("pasted with 8") << "8 916 123 45 67" << true << "(916) 123 45 67" << true;
    // A pasted 11-digit number loses its leading 7 and keeps the remaining ten.
    QTest::newRow("pasted 11 digits with 7") << "79161234567" << true << "(916) 123 45 67" << true;
    QTest::newRow("pasted part with +7") << "+7 916 12" << true << "(916) 12" << false;
    QTest::newRow("pasted in the usual brackets") << "(916) 123-45-67" << true << "(916) 123 45 67" << true;
    // Typed input treats a leading 7 as the first digit: 79161234567 shows (791) 612 34 56, and
    // the last 7 is dropped as an eleventh digit.
    QTest::newRow("typed 7 first stays a digit") << "79161234567" << false << "(791) 612 34 56" << true;
    // When typed, the + is dropped but the 7 is kept as a digit.
    QTest::newRow("typed +7 keeps the 7") << "+7916" << false << "(791) 6" << false;
}

void TestSignInScreens::phoneFieldMasksWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, shown);
    QFETCH(bool, ready);
    TestContext t;
    ShownScreen s(t, new InputNumberViewController(*t));
    auto *screen = s.topAs<InputNumberViewController>();
    QCOMPARE(screen->title(), QStringLiteral("Вход в учетную запись"));
    // Before any input, the button is light gray and rounded to half the button height.
    QCOMPARE(screen->btnLogin->backgroundColor(), SignInColors::lightGray);
    QCOMPARE(screen->btnLogin->cornerRadius(), SignInColors::buttonHeight / 2);
    if (paste)
        screen->editPhoneNumber->replaceAll(typed);
    else
        typePhone(screen, typed);
    QCOMPARE(screen->editPhoneNumber->text(), shown);
    // The error text is hidden exactly when the number is complete.
    QCOMPARE(screen->errorText->isHidden(), ready);
    // The button turns blue only for a complete number.
    QCOMPARE(screen->btnLogin->backgroundColor(), ready ? SignInColors::systemBlue : SignInColors::lightGray);
}

void TestSignInScreens::incompleteNumberIsNotSent()
{
    FakeBackend b;
    TestContext t(b.config);
    ShownScreen s(t, new InputNumberViewController(*t));
    auto *screen = s.topAs<InputNumberViewController>();
    // Tries an empty field, then a nine-digit number; both must be refused.
    for (const QString &typed : {QString(), QStringLiteral("916123456")}) {
        // Clearing first stops the second run from appending to the first.
        screen->editPhoneNumber->setText(QString());
        typePhone(screen, typed);
        QVERIFY(screen->btnLogin->tap());
        QVERIFY(!screen->errorText->isHidden());
        QCOMPARE(screen->btnLogin->backgroundColor(), SignInColors::lightGray);
        // A refused tap does not lock the button.
        QVERIFY(screen->btnLogin->isEnabled());
        QCOMPARE(s.top(), screen);
    }
    QVERIFY(!t->store().contains(Keys::UserPhoneId));
    QVERIFY(!t->store().contains(Keys::ActionCounts));
    // Nothing was stored or counted, and no request reached the server.
    QCOMPARE(b.server.requestCount(), 0);
}

void TestSignInScreens::existingAccountGetsTheCode()
{
    FakeBackend b;
    TestContext t(b.config);
    ShownScreen s(t, new InputNumberViewController(*t));
    auto *screen = s.topAs<InputNumberViewController>();
    typePhone(screen, QStringLiteral("9161234567"));
    QVERIFY(screen->btnLogin->tap());
    // Busy until the lookup ends: no second lookup can start.
    QVERIFY(!screen->btnLogin->isEnabled());
    QVERIFY(!screen->loading->isHidden());
    // The phone is stored at tap time, before the lookup answers.
    QCOMPARE(t->store().text(Keys::UserPhoneId), QStringLiteral("9161234567"));

    QTRY_VERIFY(s.topAs<InputCodeViewController>());
    QVERIFY(screen->btnLogin->isEnabled());
    QVERIFY(screen->loading->isHidden());
    // The sign-up token the fake backend hands out is stored.
    QCOMPARE(t->store().text(Keys::SimpleAuthToken), QStringLiteral("signup-1"));
    QCOMPARE(t->store().text(Keys::UserAccountId), QStringLiteral("18446744073709551615"));

    // Two identical lookups, both with the sign-up token.
    QTRY_COMPARE(b.requests("GET", "/clientSpaces").size(), 2);
    for (const RecordedRequest &lookup : b.requests("GET", "/clientSpaces")) {
        QCOMPARE(lookup.query().queryItemValue("mobilePhone"), QStringLiteral("9161234567"));
        QCOMPARE(lookup.header("Authorization"), QByteArray("Bearer signup-1"));
    }
    QTRY_COMPARE(b.requests("POST", "/confirmations").size(), 1);
    // Exactly one SMS request, for sign-in rather than registration.
    const QJsonObject sms = QJsonDocument::fromJson(b.requests("POST", "/confirmations").first().body).object();
    QCOMPARE(sms.value("confirmationType").toString(), QStringLiteral("CS_NEW_PASSWORD"));
    QCOMPARE(sms.value("mobilePhone").toString(), QStringLiteral("9161234567"));
    const QString uuid = sms.value("requestId").toString();
    // The request id has 36 characters, all lowercase.
    QCOMPARE(uuid.size(), 36);
    QCOMPARE(uuid, uuid.toLower());
    QTRY_COMPARE(b.events("btn click"), QStringList{QStringLiteral("registration enter phone")});
}

void TestSignInScreens::lookupFailures_data()
{
    // All current rows use `drop` false; dropped connections are covered by
    // `lookupWithoutAnswerStaysHere`.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("drop");
    QTest::newRow("no account") << QByteArray(R"({"errorType":404,"errorMessage":"Аккаунт не найден"})") << false;
    QTest::newRow("session error is not renewed here") << QByteArray(R"({"errorType":401})") << false;
    QTest::newRow("unreadable answer") << QByteArray("<html>oops</html>") << false;
    QTest::newRow("empty answer") << QByteArray() << false;
}

void TestSignInScreens::lookupFailures()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, drop);
    FakeBackend b;
    // Drop, an empty body, or the given bytes as the body; the html row goes through `json` as
    // well.
    b.accountReply = drop ? ScriptedReply::drop() : answer.isEmpty() ? ScriptedReply::empty() : ScriptedReply::json(answer);
    TestContext t(b.config);
    ShownScreen s(t, new InputNumberViewController(*t));
    auto *screen = s.topAs<InputNumberViewController>();
    typePhone(screen, QStringLiteral("9161234567"));
    QVERIFY(screen->btnLogin->tap());
    // Every row ends on the registration screen, with the button usable again.
    QTRY_VERIFY(s.topAs<RegisterAccountViewController>());
    QVERIFY(screen->btnLogin->isEnabled());
    QVERIFY(!t->store().contains(Keys::UserAccountId));
    // Registration asks for its own SMS; the sign-in one was never requested.
    QTRY_COMPARE(b.requests("POST", "/confirmations").size(), 1);
    const QJsonObject sms = QJsonDocument::fromJson(b.requests("POST", "/confirmations").first().body).object();
    QCOMPARE(sms.value("confirmationType").toString(), QStringLiteral("CREATE_CS"));
    // These answers are not counted as errors.
    QVERIFY(!t->store().integerDictionary(Keys::ActionCounts)->contains("error"));
}

// Nothing came back, so nothing is known about the account: no registration (its SMS
// would be refused for an existing user), the reason on this screen, and a usable button.
void TestSignInScreens::lookupWithoutAnswerStaysHere_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("connection dropped") << "drop";
    QTest::newRow("time-out") << "hang";
}

void TestSignInScreens::lookupWithoutAnswerStaysHere()
{
    QFETCH(QString, failure);
    FakeBackend b;
    // Either the connection is cut, or the server never answers.
    b.accountReply = failure == "drop" ? ScriptedReply::drop() : ScriptedReply::hang();
    TestContext t(b.config);
    ShownScreen s(t, new InputNumberViewController(*t));
    auto *screen = s.topAs<InputNumberViewController>();
    typePhone(screen, QStringLiteral("9161234567"));
    QVERIFY(screen->btnLogin->tap());
    // For a hang, the test waits until both lookups are sent and the button is still busy, then
    // moves the test clock on 60 seconds so the pending lookup ends.
    if (failure == "hang") {
        QTRY_COMPARE(b.requests("GET", "/clientSpaces").size(), 2);
        QVERIFY(!screen->btnLogin->isEnabled());
        t.clock->advance(std::chrono::seconds(60));
    }
    QTRY_VERIFY(screen->btnLogin->isEnabled());
    QVERIFY(screen->loading->isHidden());
    QCOMPARE(s.top(), screen);
    QVERIFY(!screen->errorText->isHidden());
    QCOMPARE(screen->errorText->text(),
             QStringLiteral("Нет связи с сервером. Проверьте подключение к интернету и попробуйте ещё раз"));
    // No SMS was requested and no account id stored.
    QVERIFY(b.requests("POST", "/confirmations").isEmpty());
    QVERIFY(!t->store().contains(Keys::UserAccountId));

    // Once the backend answers again, the same button carries on; editing brings back the
    // label's own text for an incomplete number.
    b.accountReply = ScriptedReply::json(R"({"id":7})");
    QVERIFY(screen->btnLogin->tap());
    QTRY_VERIFY(s.topAs<InputCodeViewController>());
    QVERIFY(screen->errorText->isHidden());
    // Deleting a digit makes the number incomplete, and the label switches from the network text
    // to the incomplete-number text.
    screen->editPhoneNumber->deleteBackward();
    QVERIFY(!screen->errorText->isHidden());
    QCOMPARE(screen->errorText->text(), QStringLiteral("Введите номер мобильного телефона полностью: 10 цифр после +7"));
}

void TestSignInScreens::signUpTokenFailure()
{
    FakeBackend b;
    // The sign-up token request fails, so the flow stops before any lookup.
    b.clientTokenReply = ScriptedReply::json(R"({"errorType":503,"errorMessage":"Сервис недоступен"})");
    TestContext t(b.config);
    ShownScreen s(t, new InputNumberViewController(*t));
    auto *screen = s.topAs<InputNumberViewController>();
    typePhone(screen, QStringLiteral("9161234567"));
    QVERIFY(screen->btnLogin->tap());
    QTRY_VERIFY(screen->btnLogin->isEnabled());
    QVERIFY(screen->loading->isHidden());
    QCOMPARE(s.top(), screen);
    QVERIFY(b.requests("GET", "/clientSpaces").isEmpty());
    // The error event joins the step prefix with the server's message.
    QTRY_COMPARE(b.events("error"), QStringList{QStringLiteral("getToken1: Сервис недоступен")});
}

void TestSignInScreens::codeFieldTakesDigitsOnly()
{
    TestContext t;
    // The stored phone appears, formatted, in the screen's title text.
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, new InputCodeViewController(*t));
    auto *screen = s.topAs<InputCodeViewController>();
    QCOMPARE(screen->title(), QStringLiteral("Код подтверждения"));
    QCOMPARE(screen->lblTitle->text(),
             QStringLiteral("На указанный вами номер +7(916) 123 45 67 отправлено SMS от Dunmark с кодом подтверждения."));
    QCOMPARE(screen->btnNext->backgroundColor(), SignInColors::lightGray);

    // The label is shown by hand first, so the next checks prove that typing hides it.
    screen->lblErrorText->setHidden(false);
    screen->editCode->typeText(QStringLiteral("12a3"));
    // The letter is dropped; the digits around it are kept.
    QCOMPARE(screen->editCode->text(), QStringLiteral("123"));
    QVERIFY(screen->lblErrorText->isHidden());
    QCOMPARE(screen->btnNext->backgroundColor(), SignInColors::systemBlue);

    // A refused paste still counts as an attempt: the error goes, the button turns blue.
    screen->lblErrorText->setHidden(false);
    // The button is reset to gray so the refused paste has to turn it blue again.
    screen->btnNext->setBackgroundColor(SignInColors::lightGray);
    // `replaceAll` returns false for a paste with a space and leaves the text unchanged.
    QVERIFY(!screen->editCode->replaceAll(QStringLiteral("12 34")));
    QCOMPARE(screen->editCode->text(), QStringLiteral("123"));
    QVERIFY(screen->lblErrorText->isHidden());
    QCOMPARE(screen->btnNext->backgroundColor(), SignInColors::systemBlue);

    QVERIFY(screen->editCode->deleteBackward());
    QCOMPARE(screen->editCode->text(), QStringLiteral("12"));
    screen->editCode->typeText(QStringLiteral("99999999999999999999999"));
    // The two kept digits plus the typed run give 25 characters.
    QCOMPARE(screen->editCode->text().size(), 25);
}

void TestSignInScreens::unusableCodes_data()
{
    // Codes the screen rejects before sending anything.
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("zeros only") << "0000";
    QTest::newRow("20 digits") << "12345678901234567890";
    // Nineteen nines exceed the largest signed 64-bit value.
    QTest::newRow("19 digits beyond 64 bits") << "9999999999999999999";
}

void TestSignInScreens::unusableCodes()
{
    QFETCH(QString, code);
    FakeBackend b;
    TestContext t(b.config);
    ShownScreen s(t, new InputCodeViewController(*t));
    auto *screen = s.topAs<InputCodeViewController>();
    screen->editCode->typeText(code);
    QVERIFY(screen->btnNext->tap());
    QVERIFY(!screen->lblErrorText->isHidden());
    QCOMPARE(screen->btnNext->backgroundColor(), SignInColors::lightGray);
    QVERIFY(screen->loading->isHidden());
    QVERIFY(!t->store().contains(Keys::ActionCounts));
    // A rejected code starts no request, no loader and no counters.
    QCOMPARE(b.server.requestCount(), 0);
}

void TestSignInScreens::codeSignsIn()
{
    FakeBackend b;
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, new InputCodeViewController(*t));
    auto *screen = s.topAs<InputCodeViewController>();
    // Leading zeros are typed on purpose.
    screen->editCode->typeText(QStringLiteral("00042"));
    QVERIFY(screen->btnNext->tap());
    QVERIFY(!screen->loading->isHidden());
    QTRY_COMPARE(s.navigator.requests, QStringList{"mainTabBar"});
    QCOMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    // The zeros the user typed are not part of the password.
    const QUrlQuery form(QString::fromLatin1(b.requests("POST", "/login").last().body));
    // The password is sent as 42, the number the typed digits make.
    QCOMPARE(form.queryItemValue("password"), QStringLiteral("42"));
    QTRY_COMPARE(b.events("btn click"), QStringList{QStringLiteral("autorization check code")});
}

void TestSignInScreens::wrongCodeShowsTheLabel()
{
    FakeBackend b;
    // Login redirects to a location carrying `error`, which the screen treats as a wrong code.
    b.loginLocation = b.server.url("/login?error").toEncoded();
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, new InputCodeViewController(*t));
    auto *screen = s.topAs<InputCodeViewController>();
    screen->editCode->typeText(QStringLiteral("1111"));
    QVERIFY(screen->btnNext->tap());
    // No second chain while this one runs.
    QVERIFY(!screen->btnNext->isEnabled());
    QTRY_VERIFY(!screen->lblErrorText->isHidden());
    QVERIFY(screen->btnNext->isEnabled());
    // After the failure the button is gray again, the loader is hidden and the screen stays on
    // top.
    QCOMPARE(screen->btnNext->backgroundColor(), SignInColors::lightGray);
    QVERIFY(screen->loading->isHidden());
    QCOMPARE(s.top(), screen);
    QVERIFY(!t->store().contains(Keys::AccessToken));
    // The OAuth step logs an error whose text ends right after the prefix.
    QTRY_COMPARE(b.events("error"), QStringList{QStringLiteral("OAuthHelper.step1: ")});
}

// A second chain would delete the first one's cookies and both would fail.
void TestSignInScreens::doubleTapStartsOneSignIn()
{
    FakeBackend b;
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, new InputCodeViewController(*t));
    auto *screen = s.topAs<InputCodeViewController>();
    screen->editCode->typeText(QStringLiteral("4242"));
    QVERIFY(screen->btnNext->tap());
    // A second tap while busy is refused.
    QVERIFY(!screen->btnNext->tap());
    // Calling the action directly during the chain is ignored as well.
    screen->onNext(); // the return key or a script calling the action directly
    QTRY_COMPARE(s.navigator.requests, QStringList{"mainTabBar"});
    // Exactly one login and one token exchange prove that only one chain ran.
    QCOMPARE(b.requests("POST", "/login").size(), 1);
    QCOMPARE(b.requests("POST", "/oauth/token").size(), 1);
    QTRY_COMPARE(b.events("btn click"), QStringList{QStringLiteral("autorization check code")});
}

QTEST_MAIN(TestSignInScreens)
#include "tst_signinscreens.moc"
