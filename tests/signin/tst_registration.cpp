/*
 * Tests the registration screens against a FakeBackend: the details form, which asks for the
 * confirmation SMS when it opens, and the confirmation screen, which registers the account and
 * then signs in. The backend's config is passed to TestContext, and the tests then read back its
 * recorded requests and events, the store, the toasts and the navigator's requests. Each test puts
 * the phone and token into the store before showing a screen. The SMS request and the phone labels
 * are built from them. The flow runs from the form's Next, which carries the five entered fields
 * and its uuid to the confirmation screen, to a POST to /clientSpaces, then a POST to /login, then
 * storing the account id and access token, then a request for "mainTabBar". Failures leave the
 * screen usable with a toast.
 */
#include "ConfirmRegistrationViewController.h"
#include "FakeBackend.h"
#include "RegisterAccountViewController.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "SignInColors.h"
#include "ToastManager.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    void opensWithOneSms();
    void allSixFieldsNeeded();
    void nextCarriesTheDetails();
    void keyboardInsets();
    void confirmationShowsTheDetails();
    void registersAndSignsIn();
    void failures_data();
    void failures();
    void doubleTapRegistersOnce();
    void answerWithoutEndIsRefusedAtOnce();
};

namespace {

// Types into the five editable fields. The telephone field is filled from the store, so these
// complete the form. The default code is "5555".
void fill(RegisterAccountViewController *r, const QString &code = QStringLiteral("5555"))
{
    r->editName->typeText(QStringLiteral("Иван"));
    r->editLastname->typeText(QStringLiteral("Петров"));
    r->editMiddlename->typeText(QStringLiteral("Сергеевич"));
    r->editEmail->typeText(QStringLiteral("ivan@example.ru"));
    r->editCode->typeText(code);
}

// Collects the messages of the toasts attached to `host` in the context's shared ToastManager.
// Toasts come after asynchronous replies, so callers poll this with QTRY.
QStringList toasts(TestContext &t, QObject *host)
{
    QStringList texts;
    for (Toast *toast : ToastManager::shared(*t).toasts(host))
        texts << toast->message();
    return texts;
}

// Builds the confirmation screen directly, bypassing the form, with a fixed uuid so that requestId
// can be compared. The email has no "@" and is still shown and sent as it is.
ConfirmRegistrationViewController *confirmation(TestContext &t, const QString &code)
{
    auto *c = new ConfirmRegistrationViewController(*t);
    c->name = QStringLiteral("Иван");
    c->surname = QStringLiteral("Петров");
    c->middlename = QStringLiteral("Сергеевич");
    c->email = QStringLiteral("ivan-without-at");
    c->code = code;
    c->uuid = QStringLiteral("0b1c2d3e-0000-4000-8000-00000000abcd");
    return c;
}

} // namespace

void TestRegistration::opensWithOneSms()
{
    FakeBackend b;
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    t->store().setString(Keys::SimpleAuthToken, QStringLiteral("signup-1"));
    ShownScreen s(t, new RegisterAccountViewController(*t));
    auto *r = s.topAs<RegisterAccountViewController>();
    QCOMPARE(r->title(), QStringLiteral("Регистрация"));
    QCOMPARE(r->editTel->text(), QStringLiteral("+7(916) 123 45 67"));
    QCOMPARE(r->btnNext->backgroundColor(), SignInColors::lightGray);
    // 36 lower-case characters is the hyphenated textual form of a UUID.
    QCOMPARE(r->uuid.size(), 36);
    QCOMPARE(r->uuid, r->uuid.toLower());

    // The SMS request is sent asynchronously after the screen appears, so the count is polled.
    QTRY_COMPARE(b.requests("POST", "/confirmations").size(), 1);
    const RecordedRequest sms = b.requests("POST", "/confirmations").first();
    // The sign-up token from the store goes out as the bearer token.
    QCOMPARE(sms.header("Authorization"), QByteArray("Bearer signup-1"));
    const QJsonObject body = QJsonDocument::fromJson(sms.body).object();
    QCOMPARE(body.value("confirmationType").toString(), QStringLiteral("CREATE_CS"));
    QCOMPARE(body.value("mobilePhone").toString(), QStringLiteral("9161234567"));
    // The SMS request carries the screen's own uuid. The same uuid is later handed to the
    // confirmation screen.
    QCOMPARE(body.value("requestId").toString(), r->uuid);

    // Back from the confirmation: no second SMS.
    fill(r);
    QVERIFY(r->btnNext->tap());
    QVERIFY(s.topAs<ConfirmRegistrationViewController>());
    QVERIFY(s.topAs<ConfirmRegistrationViewController>()->btnBack->tap());
    QCOMPARE(s.top(), r);
    // Next logs one "registration acc next" click event.
    QTRY_COMPARE(b.events("btn click"), QStringList{QStringLiteral("registration acc next")});
    // Returning to the form does not send the SMS again.
    QCOMPARE(b.requests("POST", "/confirmations").size(), 1);
}

void TestRegistration::allSixFieldsNeeded()
{
    TestContext t;
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, new RegisterAccountViewController(*t));
    auto *r = s.topAs<RegisterAccountViewController>();
    QList<TextField *> fields = {r->editName, r->editLastname, r->editMiddlename, r->editEmail, r->editCode};
    for (TextField *f : fields) {
        // A blank is enough: the fields are only checked for being non-empty.
        f->typeText(QStringLiteral(" "));
        const bool last = f == fields.last();
        // The error label stays shown and the button stays grey until the last of the five fields
        // gets text.
        QCOMPARE(r->lblError->isHidden(), last);
        QCOMPARE(r->btnNext->backgroundColor(), last ? SignInColors::systemBlue : SignInColors::lightGray);
    }
    // Emptying one field again: the error comes back and Next refuses.
    QVERIFY(r->editEmail->deleteBackward());
    QVERIFY(!r->lblError->isHidden());
    QCOMPARE(r->btnNext->backgroundColor(), SignInColors::lightGray);
    // The error is hidden by hand, so the checks that follow show that Next alone brings it back.
    r->lblError->setHidden(true);
    QVERIFY(r->btnNext->tap());
    QVERIFY(!r->lblError->isHidden());
    QCOMPARE(s.top(), r);
    // A refused Next records no click; the key is never created.
    QVERIFY(!t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary()).contains("btn click"));
}

void TestRegistration::nextCarriesTheDetails()
{
    TestContext t;
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, new RegisterAccountViewController(*t));
    auto *r = s.topAs<RegisterAccountViewController>();
    // The code "12ab" goes to the confirmation screen as it is. The form does not check that it is
    // numeric.
    fill(r, QStringLiteral("12ab"));
    QVERIFY(r->btnNext->tap());
    auto *c = s.topAs<ConfirmRegistrationViewController>();
    QVERIFY(c);
    QCOMPARE(c->name, QStringLiteral("Иван"));
    QCOMPARE(c->surname, QStringLiteral("Петров"));
    QCOMPARE(c->middlename, QStringLiteral("Сергеевич"));
    QCOMPARE(c->email, QStringLiteral("ivan@example.ru"));
    QCOMPARE(c->code, QStringLiteral("12ab"));
    QCOMPARE(c->uuid, r->uuid);
}

void TestRegistration::keyboardInsets()
{
    TestContext t;
    ShownScreen s(t, new RegisterAccountViewController(*t));
    auto *r = s.topAs<RegisterAccountViewController>();
    r->scrollView->setContentInset(QMarginsF(0, 8, 0, 0));
    r->scrollView->setScrollIndicatorInsets(QMarginsF(0, 8, 0, 4));
    // A keyboard height of 291 replaces only the bottom content inset. The top inset of 8 and the
    // indicator insets are untouched.
    r->keyboardWillShow(291);
    QCOMPARE(r->scrollView->contentInset(), QMarginsF(0, 8, 0, 291));
    QCOMPARE(r->scrollView->scrollIndicatorInsets(), QMarginsF(0, 8, 0, 4));
    r->keyboardWillHide();
    // Hiding the keyboard resets both insets to zero, which drops the 8 set earlier.
    QCOMPARE(r->scrollView->contentInset(), QMarginsF());
    QCOMPARE(r->scrollView->scrollIndicatorInsets(), QMarginsF());
}

void TestRegistration::confirmationShowsTheDetails()
{
    TestContext t;
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, confirmation(t, QStringLiteral("5555")));
    auto *c = s.topAs<ConfirmRegistrationViewController>();
    QCOMPARE(c->title(), QStringLiteral("Регистрация"));
    QCOMPARE(c->lblName->text(), QStringLiteral("Иван"));
    QCOMPARE(c->lblSurname->text(), QStringLiteral("Петров"));
    QCOMPARE(c->lblMiddleName->text(), QStringLiteral("Сергеевич"));
    QCOMPARE(c->lblEmail->text(), QStringLiteral("ivan-without-at"));
    QCOMPARE(c->lblCode->text(), QStringLiteral("5555"));
    // The phone label is built from the stored ten digits in the display form.
    QCOMPARE(c->lblTel->text(), QStringLiteral("+7(916) 123 45 67"));
    QCOMPARE(c->btnNext->backgroundColor(), SignInColors::systemBlue);
    QCOMPARE(c->btnBack->backgroundColor(), QColor("#FF3A79"));
}

void TestRegistration::registersAndSignsIn()
{
    FakeBackend b;
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    t->store().setString(Keys::SimpleAuthToken, QStringLiteral("signup-1"));
    ShownScreen s(t, confirmation(t, QStringLiteral("0055")));
    auto *c = s.topAs<ConfirmRegistrationViewController>();
    QVERIFY(c->btnNext->tap());
    // The loading indicator is shown as soon as Next is tapped, before any reply.
    QVERIFY(!c->loading->isHidden());
    // The navigator is asked exactly once for "mainTabBar", after both requests succeed.
    QTRY_COMPARE(s.navigator.requests, QStringList{"mainTabBar"});
    // The account id comes from the registration reply, and the access token from the sign-in.
    QCOMPARE(t->store().text(Keys::UserAccountId), QStringLiteral("4242"));
    QCOMPARE(t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));

    const RecordedRequest reg = b.requests("POST", "/clientSpaces").first();
    QCOMPARE(reg.header("Authorization"), QByteArray("Bearer signup-1"));
    const QJsonObject body = QJsonDocument::fromJson(reg.body).object();
    // The phone goes out as a JSON number. The code stays text, so "0055" keeps its zeros here.
    QCOMPARE(body.value("mobilePhone").toInteger(), 9161234567);
    QCOMPARE(body.value("confirmationCode").toString(), QStringLiteral("0055"));
    QCOMPARE(body.value("firstName").toString(), QStringLiteral("Иван"));
    QCOMPARE(body.value("middleName").toString(), QStringLiteral("Сергеевич"));
    QCOMPARE(body.value("lastName").toString(), QStringLiteral("Петров"));
    QCOMPARE(body.value("requestId").toString(), QStringLiteral("0b1c2d3e-0000-4000-8000-00000000abcd"));
    // The same SMS code signs in, as its decimal value.
    QVERIFY(b.requests("POST", "/login").last().body.contains("&password=55&"));
    // The unvalidated email is reported as an "add email" event once the account exists.
    QTRY_COMPARE(b.events("add email"), QStringList{QStringLiteral("ivan-without-at")});
}

void TestRegistration::failures_data()
{
    // `registerAnswer` is the JSON the backend returns for /clientSpaces. `signInFails` makes
    // /login fail. `errors` lists the expected "error" events. `registered` says whether an
    // account id ends up stored.
    QTest::addColumn<QByteArray>("registerAnswer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("signInFails");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("registered");

    QTest::newRow("wrong confirmation code") << QByteArray(R"({"errorType":400,"errorMessage":"Код подтверждения неверен"})")
                                             << "5555" << false << "Неверный код подтверждения"
                                             << QStringList{"registerAccount: Код подтверждения неверен"} << false;
    QTest::newRow("other refusal") << QByteArray(R"({"errorType":409,"errorMessage":"Номер уже зарегистрирован"})")
                                   << "5555" << false << "Номер уже зарегистрирован"
                                   << QStringList{"registerAccount: Номер уже зарегистрирован"} << false;
    // An empty errorMessage falls back to a generic toast, while the event still carries
    // "registerAccount: " with nothing after it.
    QTest::newRow("refusal without words") << QByteArray(R"({"errorType":500,"errorMessage":""})") << "5555" << false
                                           << "Не удалось зарегистрироваться. Попробуйте ещё раз"
                                           << QStringList{"registerAccount: "} << false;
    // Registration succeeds, but the code "12ab" cannot be used to sign in. The screen shows
    // "Введите код" and logs no error event.
    QTest::newRow("code with letters") << QByteArray(R"({"id":4242})") << "12ab" << false << "Введите код"
                                       << QStringList{} << true;
    // "000" ends the same way as the letters: the account is made, with the same toast and no
    // error event.
    QTest::newRow("code of zeros") << QByteArray(R"({"id":4242})") << "000" << false << "Введите код"
                                   << QStringList{} << true;
    QTest::newRow("sign-in fails afterwards") << QByteArray(R"({"id":4242})") << "5555" << true
                                              << "Не удалось войти. Попробуйте ещё раз"
                                              << QStringList{"OAuthHelper.step1: "} << true;
}

void TestRegistration::failures()
{
    QFETCH(QByteArray, registerAnswer);
    QFETCH(QString, code);
    QFETCH(bool, signInFails);
    QFETCH(QString, toast);
    QFETCH(QStringList, errors);
    QFETCH(bool, registered);

    FakeBackend b;
    b.registerReply = ScriptedReply::json(registerAnswer);
    if (signInFails)
        b.loginLocation = b.server.url("/login?error").toEncoded();
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, confirmation(t, code));
    auto *c = s.topAs<ConfirmRegistrationViewController>();
    QVERIFY(c->btnNext->tap());
    QTRY_COMPARE(toasts(t, c), QStringList{toast});
    QVERIFY(c->loading->isHidden());
    QCOMPARE(s.top(), c);
    // The account id is stored exactly when registration succeeded, even if sign-in then failed.
    QCOMPARE(t->store().contains(Keys::UserAccountId), registered);
    QVERIFY(!t->store().contains(Keys::AccessToken));
    const IntegerDictionary counts = t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary());
    // The counters are read with the same default of 1 and minus-one as clicks().
    QCOMPARE(counts.value("error", 1) - 1, errors.size());
    // "add email" is counted once whenever the account was made, whether or not sign-in then
    // worked.
    QCOMPARE(counts.value("add email", 1) - 1, registered ? 1 : 0);
    QTRY_COMPARE(b.events("error"), errors);

    // Usable again. Once the account exists a retry only signs in; otherwise it registers.
    QVERIFY(c->btnNext->isEnabled());
    const int logins = int(b.requests("POST", "/login").size());
    QVERIFY(c->btnNext->tap());
    // The retry repeats each failure, so the error events double.
    QTRY_COMPARE(b.events("error").size(), 2 * errors.size());
    QTRY_VERIFY(c->btnNext->isEnabled());
    // Once an account exists, a retry does not post /clientSpaces again.
    QCOMPARE(b.requests("POST", "/clientSpaces").size(), registered ? 1 : 2);
    // The retry makes a new login request only when the sign-in itself failed. The letter and zero
    // code rows make none.
    QCOMPARE(b.requests("POST", "/login").size(), logins + (signInFails ? 1 : 0));
    const IntegerDictionary after = t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary());
    // The retry does not count "add email" a second time.
    QCOMPARE(after.value("add email", 1) - 1, registered ? 1 : 0);
    QVERIFY(!t->store().contains(Keys::AccessToken));
}

// A double tap registers once; a retry after the account was made signs in only.
void TestRegistration::doubleTapRegistersOnce()
{
    FakeBackend b;
    b.loginLocation = b.server.url("/login?error").toEncoded();
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, confirmation(t, QStringLiteral("5555")));
    auto *c = s.topAs<ConfirmRegistrationViewController>();
    QVERIFY(c->btnNext->tap());
    // The button is disabled at once by the first tap, so the second tap reports failure.
    QVERIFY(!c->btnNext->isEnabled());
    QVERIFY(!c->btnNext->tap());
    // Calling onNext directly while the first attempt is pending sends nothing more: there is
    // still one registration and one login.
    c->onNext();
    QTRY_COMPARE(toasts(t, c), QStringList{QStringLiteral("Не удалось войти. Попробуйте ещё раз")});
    QCOMPARE(b.requests("POST", "/clientSpaces").size(), 1);
    QCOMPARE(b.requests("POST", "/login").size(), 1);

    // The sign-in works this time: still one registration, and the app moves on.
    b.loginLocation.clear();
    QVERIFY(c->btnNext->tap());
    // The button is again disabled during the second attempt.
    QVERIFY(!c->btnNext->tap());
    QTRY_COMPARE(s.navigator.requests, QStringList{"mainTabBar"});
    QCOMPARE(b.requests("POST", "/clientSpaces").size(), 1);
    // There were two logins: the failed one and this successful one.
    QCOMPARE(b.requests("POST", "/login").size(), 2);
    QCOMPARE(t->store().text(Keys::UserAccountId), QStringLiteral("4242"));
    QTRY_COMPARE(b.events("add email"), QStringList{QStringLiteral("ivan-without-at")});
}

void TestRegistration::answerWithoutEndIsRefusedAtOnce()
{
    FakeBackend b;
    // The backend streams 65536 blanks and never ends the reply.
    b.registerReply = ScriptedReply::stream(QByteArray(65536, ' '));
    TestContext t(b.config);
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    ShownScreen s(t, confirmation(t, QStringLiteral("5555")));
    auto *c = s.topAs<ConfirmRegistrationViewController>();

    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(c->btnNext->tap());
    // The client refuses the reply as too large instead of waiting for it to end. The toast must
    // come well within QTRY's 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(toasts(t, c), QStringList{"Слишком большой ответ сервера"}, 5000);
    // The elapsed time is measured from just before the tap, and the result must arrive in under a
    // second.
    QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed()) + " ms"));
    QVERIFY(c->loading->isHidden());
    QVERIFY(c->btnNext->isEnabled());
    // A refused reply stores no account id, and the button is usable again.
    QVERIFY(!t->store().contains(Keys::UserAccountId));
    QTRY_COMPARE(b.events("error"), QStringList{"registerAccount: Слишком большой ответ сервера"});
}

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
