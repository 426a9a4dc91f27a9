/*
 * Runs whole sign-ins against a Sandbox backend emulator that `init` starts fresh for each test
 * and `cleanup` destroys. Each test builds a TestContext from the sandbox's client config, pushes
 * the number screen, submits a number and reads the SMS code the sandbox recorded. It then types
 * that code, or a deliberately wrong one, into the code or registration screen. The helpers build
 * on each other: `submitPhone` needs the number screen on top, and `openCodeScreen` and
 * `openRegistration` return only once the matching SMS exists, so callers can read it at once.
 * Events the sandbox logs are gathered into `m_events` and filtered by action to check what the
 * client reported.
 */
#include "ConfirmRegistrationViewController.h"
#include "InputCodeViewController.h"
#include "InputNumberViewController.h"
#include "RegisterAccountViewController.h"
#include "Sandbox.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "ToastManager.h"

#include <QJsonObject>
#include <QTest>

// Whole sign-ins against the backend emulator, from the phone number to the main tabs.
class TestSignInSandbox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void demoAccountSignsIn();
    void newNumberRegistersAndSignsIn();
    void wrongCodeKeepsTheUserOnTheCodeScreen();
    void codeUsedUpByWrongTriesNeedsANewSms();
    void registrationCodeUsedUpIsExplained();

private:
    // Types the number and waits for the screen the lookup leads to.
    void submitPhone(ShownScreen &s, const QString &phone);
    // Submits the demo account's number and waits for the code screen and its SMS.
    void openCodeScreen(ShownScreen &s, qint64 &sent);
    // Submits a number without an account and waits for the registration form and its SMS.
    void openRegistration(ShownScreen &s, const QString &phone);
    // Types a new user's details and `code` into the registration form.
    static void fillRegistration(RegisterAccountViewController *registration, const QString &code);
    // Scans the recorded SMS codes newest first, so after a resend the latest code for this phone
    // and confirmation type wins; returns an empty string when none matches yet.
    QString smsCode(const QString &phone, const QString &type) const;
    // Collects the "quary" value of every logged event whose action matches, in the order the
    // events arrived, so tests can compare whole sequences.
    QStringList events(const QString &action) const;
    // Checks that a sign-in finished: the navigator was asked for the main tabs exactly once, all
    // three tokens are stored, and the access token is not the sign-up token.
    void verifySignedInWindow(TestContext &t, ShownScreen &s);

    // Owned here so `cleanup` can tear the emulator down between tests.
    std::unique_ptr<Sandbox> m_sandbox;
    // Filled by the `eventLogged` connection made in `init`.
    QList<QJsonObject> m_events;
};

void TestSignInSandbox::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    // A sandbox that fails to start fails the test early, with the sandbox's own error text.
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->errorString()));
    // Cleared before connecting, so each test sees only its own events.
    m_events.clear();
    connect(m_sandbox.get(), &Sandbox::eventLogged, this,
            [this](const QDate &, const QJsonObject &event) { m_events << event; });
}

void TestSignInSandbox::cleanup()
{
    // Destroying the sandbox after each test keeps accounts and codes from leaking into the next
    // one.
    m_sandbox.reset();
}

void TestSignInSandbox::submitPhone(ShownScreen &s, const QString &phone)
{
    auto *number = s.topAs<InputNumberViewController>();
    QVERIFY(number);
    number->editPhoneNumber->typeText(phone);
    QVERIFY(number->btnLogin->tap());
    // Polls until some other screen is pushed; callers then check which one it was.
    QTRY_VERIFY(s.top() != number);
}

void TestSignInSandbox::openCodeScreen(ShownScreen &s, qint64 &sent)
{
    const QString phone = m_sandbox->demoPhone();
    submitPhone(s, phone);
    QVERIFY(s.topAs<InputCodeViewController>());
    // The SMS is sent after the screen change, so the test waits for it before reading the code.
    QTRY_VERIFY(!smsCode(phone, "CS_NEW_PASSWORD").isEmpty());
    sent = smsCode(phone, "CS_NEW_PASSWORD").toLongLong();
}

void TestSignInSandbox::openRegistration(ShownScreen &s, const QString &phone)
{
    submitPhone(s, phone);
    QVERIFY(s.topAs<RegisterAccountViewController>());
    QTRY_VERIFY(!smsCode(phone, "CREATE_CS").isEmpty());
}

void TestSignInSandbox::fillRegistration(RegisterAccountViewController *registration, const QString &code)
{
    registration->editName->typeText(QStringLiteral("Анна"));
    registration->editLastname->typeText(QStringLiteral("Смирнова"));
    registration->editMiddlename->typeText(QStringLiteral("Олеговна"));
    registration->editEmail->typeText(QStringLiteral("anna@example.ru"));
    registration->editCode->typeText(code);
}

QString TestSignInSandbox::smsCode(const QString &phone, const QString &type) const
{
    // Reverse iteration makes the newest matching entry the answer.
    for (auto it = m_sandbox->smsCodes().crbegin(); it != m_sandbox->smsCodes().crend(); ++it) {
        if (it->phone == phone && it->confirmationType == type)
            return it->code;
    }
    return {};
}

QStringList TestSignInSandbox::events(const QString &action) const
{
    QStringList queries;
    for (const QJsonObject &e : m_events) {
        if (e.value("action").toString() == action)
            queries << e.value("quary").toString();
    }
    return queries;
}

void TestSignInSandbox::verifySignedInWindow(TestContext &t, ShownScreen &s)
{
    // QTRY_COMPARE polls, because the tab request comes after the asynchronous token exchange.
    QTRY_COMPARE(s.navigator.requests, QStringList{"mainTabBar"});
    QVERIFY(!t->store().text(Keys::AccessToken).isEmpty());
    QVERIFY(!t->store().text(Keys::RefreshToken).isEmpty());
    QVERIFY(!t->store().text(Keys::SimpleAuthToken).isEmpty());
    // Both tokens exist after sign-in, so this tells the real access token apart from the sign-up
    // one.
    QVERIFY(t->store().text(Keys::AccessToken) != t->store().text(Keys::SimpleAuthToken));
}

void TestSignInSandbox::demoAccountSignsIn()
{
    // The client config points all requests at the emulator.
    TestContext t(m_sandbox->clientConfig());
    ShownScreen s(t, new InputNumberViewController(*t));
    const QString phone = m_sandbox->demoPhone();
    submitPhone(s, phone);
    auto *code = s.topAs<InputCodeViewController>();
    QVERIFY(code);
    // The lookup has already stored the phone and the demo account id before any code is typed.
    QCOMPARE(t->store().text(Keys::UserPhoneId), phone);
    QCOMPARE(t->store().text(Keys::UserAccountId), QString::number(m_sandbox->demoAccountId()));

    QTRY_VERIFY(!smsCode(phone, "CS_NEW_PASSWORD").isEmpty());
    code->editCode->typeText(smsCode(phone, "CS_NEW_PASSWORD"));
    QVERIFY(code->btnNext->tap());
    verifySignedInWindow(t, s);
    // Exactly two clicks are reported, in this order: the number submit, then the code check.
    QTRY_COMPARE(events("btn click"),
                 (QStringList{"registration enter phone", "autorization check code"}));
}

void TestSignInSandbox::newNumberRegistersAndSignsIn()
{
    TestContext t(m_sandbox->clientConfig());
    ShownScreen s(t, new InputNumberViewController(*t));
    const QString phone = QStringLiteral("9035551234");
    openRegistration(s, phone);
    auto *registration = s.topAs<RegisterAccountViewController>();
    QVERIFY(registration);
    // An unknown number leaves no account id behind.
    QVERIFY(!t->store().contains(Keys::UserAccountId));
    // The registration form takes the CREATE_CS code, not the sign-in one.
    fillRegistration(registration, smsCode(phone, "CREATE_CS"));
    QVERIFY(registration->btnNext->tap());
    auto *confirm = s.topAs<ConfirmRegistrationViewController>();
    QVERIFY(confirm);
    QVERIFY(confirm->btnNext->tap());
    verifySignedInWindow(t, s);
    const QString account = t->store().text(Keys::UserAccountId);
    QVERIFY(!account.isEmpty());
    // Registration created a new account, not the demo one.
    QVERIFY(account != QString::number(m_sandbox->demoAccountId()));
    QCOMPARE(t->store().text(Keys::UserPhoneId), phone);
    // The registration reported the typed email.
    QTRY_COMPARE(events("add email"), QStringList{"anna@example.ru"});
}

void TestSignInSandbox::wrongCodeKeepsTheUserOnTheCodeScreen()
{
    TestContext t(m_sandbox->clientConfig());
    ShownScreen s(t, new InputNumberViewController(*t));
    qint64 right = 0;
    openCodeScreen(s, right);
    auto *code = s.topAs<InputCodeViewController>();
    QVERIFY(code);
    // Always differs from the right code: 41 gives 42, and 999999 gives 1.
    code->editCode->typeText(QString::number(right % 999999 + 1));
    QVERIFY(code->btnNext->tap());
    // The error label is the only sign of the rejection; the screen stays on top.
    QTRY_VERIFY(!code->lblErrorText->isHidden());
    QCOMPARE(s.top(), code);
    QVERIFY(t->store().text(Keys::AccessToken).isEmpty());
    QVERIFY(t->store().text(Keys::RefreshToken).isEmpty());
    // A rejected code logs one error event whose text ends right after the prefix.
    QTRY_COMPARE(events("error"), QStringList{"OAuthHelper.step1: "});

    // The right code still works afterwards.
    code->editCode->replaceAll(QString::number(right));
    QVERIFY(code->btnNext->tap());
    verifySignedInWindow(t, s);
}

void TestSignInSandbox::codeUsedUpByWrongTriesNeedsANewSms()
{
    TestContext t(m_sandbox->clientConfig());
    ShownScreen s(t, new InputNumberViewController(*t));
    const QString phone = m_sandbox->demoPhone();
    qint64 right = 0;
    openCodeScreen(s, right);
    auto *code = s.topAs<InputCodeViewController>();
    QVERIFY(code);

    // Three wrong tries, then the right code: the server has taken the code back.
    for (int i = 1; i <= 4; ++i) {
        // The first three tries are right+1, right+2 and right+3 modulo 1000000, and the fourth is
        // the right code: for 500000 that is 500001, 500002, 500003, 500000.
        code->editCode->replaceAll(QString::number(i < 4 ? (right + i) % 1000000 : right));
        // Editing the field hides the label, so each round checks a fresh error rather than an old
        // one.
        QVERIFY(code->lblErrorText->isHidden());
        QVERIFY(code->btnNext->tap());
        // Waits for the i-th error, so no tap is made before the previous reply has arrived.
        QTRY_COMPARE(events("error").size(), i);
        QTRY_VERIFY(!code->lblErrorText->isHidden());
    }
    QCOMPARE(s.top(), code);
    QVERIFY(t->store().text(Keys::AccessToken).isEmpty());
    // The hint says what helps now.
    QVERIFY(code->lblErrorText->text().contains(QStringLiteral("запросите новый код")));

    // Back to the number: submitting it again sends a new SMS, and that code signs in.
    QVERIFY(code->btnBack->tap());
    // The back tap returns to the number screen, which is waited for before it is used.
    QTRY_VERIFY(s.topAs<InputNumberViewController>());
    // The number is not typed again; the test relies on the number screen still holding it.
    QVERIFY(s.topAs<InputNumberViewController>()->btnLogin->tap());
    QTRY_VERIFY(s.topAs<InputCodeViewController>());
    // The code screen on top now is fetched again instead of reusing the earlier pointer.
    code = s.topAs<InputCodeViewController>();
    // Waits until a newer SMS with a different code has been recorded.
    QTRY_VERIFY(smsCode(phone, "CS_NEW_PASSWORD").toLongLong() != right);
    code->editCode->typeText(smsCode(phone, "CS_NEW_PASSWORD"));
    QVERIFY(code->btnNext->tap());
    verifySignedInWindow(t, s);
}

void TestSignInSandbox::registrationCodeUsedUpIsExplained()
{
    TestContext t(m_sandbox->clientConfig());
    ShownScreen s(t, new InputNumberViewController(*t));
    const QString phone = QStringLiteral("9035551234");
    openRegistration(s, phone);
    auto *registration = s.topAs<RegisterAccountViewController>();
    QVERIFY(registration);
    // One above the sent code, modulo 1000000, is always wrong; the form is still accepted and
    // moves on to the confirm screen.
    fillRegistration(registration, QString::number((smsCode(phone, "CREATE_CS").toLongLong() + 1) % 1000000));
    QVERIFY(registration->btnNext->tap());
    auto *confirm = s.topAs<ConfirmRegistrationViewController>();
    QVERIFY(confirm);

    // Returns the message of the last toast shown over the confirm screen, or an empty string if
    // there is none.
    auto lastToast = [&] {
        const QList<Toast *> shown = ToastManager::shared(*t).toasts(confirm);
        return shown.isEmpty() ? QString() : shown.last()->message();
    };
    // Each confirm tap sends the wrong code again, and each must log its own error before the next
    // tap.
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(confirm->btnNext->tap());
        QTRY_COMPARE(events("error").size(), i);
    }
    // The third wrong try uses the code up, and the screen shows the server's own words.
    QTRY_COMPARE(lastToast(), QStringLiteral("Слишком много неверных попыток: код больше не действует. Запросите новый код"));
    // No account was created by the failed tries.
    QVERIFY(!t->store().contains(Keys::UserAccountId));
    // The first rejection carries the registerAccount prefix and the server's message.
    QCOMPARE(events("error").first(), QStringLiteral("registerAccount: Код подтверждения неверен или устарел"));
}

// Generates `main`, which runs every private slot, with `init` and `cleanup` around each one.
QTEST_MAIN(TestSignInSandbox)
#include "tst_signinsandbox.moc"
