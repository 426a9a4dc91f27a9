/*
 * Runs the add flow against the Sandbox backend emulator, whose clock reads m_now, so moving that
 * field ages tokens at once. init starts a fresh sandbox for each test with a 300-second sign-up
 * token lifetime and collects its error events. cleanup tears down screens, then the context, then
 * the sandbox. Each test calls start() to sign in, fetch a sign-up token through the app's own API
 * and push the entry over a real CardsViewController. The helpers then scan, name and confirm with
 * the code the sandbox recorded, and the tests age the clock or add a SandboxFault to force
 * renewals and refusals.
 */
#include "AddCard2ViewController.h"
#include "AlertController.h"
#include "ApiPay.h"
#include "CardDisplay.h"
#include "CardTable2ViewCell.h"
#include "CardsViewController.h"
#include "CodePicture.h"
#include "ConfirmAddCardViewController.h"
#include "Sandbox.h"
#include "ScannerViewController.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "StillImageCamera.h"
#include "ToastManager.h"

#include <QSignalSpy>
#include <QTest>

// Adding a chip against the backend emulator, from the camera to the chip with its
// default limits, on a session that may be a day old: the sign-up token fetched before
// sign-in has expired by then and is renewed on the way.
class TestAddCardSandbox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scanNameCodeAndTheChipIsThere();
    void aDayAfterSignInTheTokensAreRenewed();
    void refusalsReachTheUser_data();
    void refusalsReachTheUser();
    void failedRenewalKeepsTheSession();

private:
    // Signed in to the demo account, with a sign-up token as the phone screen left it,
    // the entry screen over the cards list; false when that failed.
    bool start();
    // Scans `chip` with the still camera, names it and goes on to the code screen.
    ConfirmAddCardViewController *scanAndName(const QString &chip, const QString &name);
    // Types the SMS code the sandbox sent for `confirm` and confirms.
    void confirmWithTheSentCode(ConfirmAddCardViewController *confirm);
    // Looks up the CREATE_CARD code the sandbox recorded for requestId. It returns empty while no
    // such SMS has been sent, which the QTRY polls rely on.
    QString sentCode(const QString &requestId) const;
    QStringList toasts(QObject *host) const;

    // Read through the sandbox's clock callback, so a test that moves it makes tokens expire
    // without any waiting.
    QDateTime m_now;
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<TestContext> m_t;
    StillImageCamera *m_camera = nullptr;
    CardsViewController *m_list = nullptr;
    std::unique_ptr<ShownScreen> m_shown;
    AddCard2ViewController *m_entry = nullptr;
    // Texts of the sandbox's error events, expected in the form "addCard: <message>".
    QStringList m_errors;
};

namespace {
const QString newChip = QStringLiteral("4600000000015");
constexpr int signUpLifetimeSecs = 300;
} // namespace

void TestAddCardSandbox::init()
{
    m_now = QDateTime(QDate(2024, 5, 15), QTime(15, 0), QTimeZone("Europe/Moscow"));
    SandboxOptions options;
    // The lambda captures this, so the sandbox sees every later change to m_now.
    options.clock = [this] { return m_now; };
    options.clientTokenLifetimeSecs = signUpLifetimeSecs;
    m_sandbox = std::make_unique<Sandbox>();
    QVERIFY2(m_sandbox->start(options), qPrintable(m_sandbox->errorString()));
    m_errors.clear();
    // Only events whose action is error are kept, and their "quary" field is what gets collected.
    connect(m_sandbox.get(), &Sandbox::eventLogged, this, [this](const QDate &, const QJsonObject &event) {
        if (event.value("action").toString() == u"error")
            m_errors << event.value("quary").toString();
    });
}

void TestAddCardSandbox::cleanup()
{
    // Screens go first, since they hold the context, and the context goes before the sandbox it
    // talks to.
    m_shown.reset();
    m_t.reset();
    m_sandbox.reset();
}

bool TestAddCardSandbox::start()
{
    m_t = std::make_unique<TestContext>(m_sandbox->clientConfig());
    TestContext &t = *m_t;
    m_camera = new StillImageCamera;
    t->setCamera(std::unique_ptr<Camera>(m_camera));
    const QString phone = m_sandbox->demoPhone();
    // An empty session means the direct sign-in failed, and start reports false.
    const auto session = m_sandbox->signInDirectly(phone);
    if (!session)
        return false;
    SettingsStore &store = t->store();
    store.setString(Keys::UserPhoneId, phone);
    store.setString(Keys::UserAccountId, QString::number(m_sandbox->demoAccountId()));
    store.setString(Keys::AccessToken, session->access);
    store.setString(Keys::RefreshToken, session->refresh);
    bool fetched = false;
    // The sign-up token is fetched the way the app fetches it. A failure only logs a warning, so
    // start returns false only when five seconds pass without the token arriving.
    ApiPay::requestRecord<AnswerToken1>(
        *t, APIRouter::murvoGetToken1(), false,
        [&](const AnswerToken1 &answer) {
            store.setString(Keys::SimpleAuthToken, answer.access_token);
            fetched = true;
        },
        [](const QString &error) { qWarning() << "no sign-up token:" << error; });
    if (!QTest::qWaitFor([&] { return fetched; }, 5000))
        return false;

    // A real cards list, so returning to it reloads the chips from the sandbox.
    m_list = new CardsViewController(*t);
    m_shown = std::make_unique<ShownScreen>(t, m_list);
    m_entry = new AddCard2ViewController(*t);
    m_shown->nav->pushViewController(m_entry, false);
    return true;
}

// Returns null when any step fails: no scanner opens, recognition does not return to the entry
// within five seconds, or the add does not reach the confirmation.
ConfirmAddCardViewController *TestAddCardSandbox::scanAndName(const QString &chip, const QString &name)
{
    m_entry->imageMakeScan->tap();
    if (!m_shown->topAs<ScannerViewController>())
        return nullptr;
    m_camera->play(codePicture(ZXing::BarcodeFormat::EAN13, chip.toStdString(), 300, 120));
    if (!QTest::qWaitFor([this] { return m_shown->top() == m_entry; }, 5000))
        return nullptr;
    m_entry->editCardName->typeText(name);
    m_entry->btnAdd->tap();
    return m_shown->topAs<ConfirmAddCardViewController>();
}

QString TestAddCardSandbox::sentCode(const QString &requestId) const
{
    for (const SmsCode &sms : m_sandbox->smsCodes()) {
        if (sms.requestId == requestId && sms.confirmationType == u"CREATE_CARD")
            return sms.code;
    }
    return {};
}

void TestAddCardSandbox::confirmWithTheSentCode(ConfirmAddCardViewController *confirm)
{
    // The SMS is sent asynchronously, so the code is polled for before it is typed.
    QTRY_VERIFY(!sentCode(confirm->uuid).isEmpty());
    QVERIFY(confirm->editCode->typeText(sentCode(confirm->uuid)));
    QVERIFY(confirm->btnConfirm->tap());
}

QStringList TestAddCardSandbox::toasts(QObject *host) const
{
    QStringList texts;
    for (Toast *toast : ToastManager::shared(**m_t).toasts(host))
        texts << toast->message();
    return texts;
}

void TestAddCardSandbox::scanNameCodeAndTheChipIsThere()
{
    QVERIFY(start());
    ConfirmAddCardViewController *confirm = scanAndName(newChip, QStringLiteral("Браслет сына"));
    QVERIFY(confirm);
    QCOMPARE(confirm->cardNumber, newChip);
    confirmWithTheSentCode(confirm);
    AlertController *alert = nullptr;
    QTRY_VERIFY((alert = qobject_cast<AlertController *>(confirm->presentedViewController())));
    QCOMPARE(alert->title(), QStringLiteral("NFC-чип успешно добавлен в вашу учётную запись!"));

    // The chip belongs to the account, with limits of 2000 a day and a month.
    const auto hasDefaultLimits = [this] {
        for (const CardRecord &card : m_sandbox->cardsOf(m_sandbox->demoPhone())) {
            if (card.id == newChip)
                return card.dayLimit == 2000 * 100 && card.monthLimit == 2000 * 100;
        }
        return false;
    };
    QTRY_VERIFY(hasDefaultLimits());
    QVERIFY(alert->pressButtonTitled(QStringLiteral("OK")));
    QCOMPARE(m_shown->top(), m_list);
    QCOMPARE(getCardName((*m_t)->store(), newChip), std::optional<QString>(QStringLiteral("Браслет сына")));
    // Back on top, the list reloads and shows the new chip under the name given.
    const auto listedName = [this]() -> QString {
        // The list reloads on coming back on top. The row of the new chip is found by id, and its
        // cell shows the stored name.
        const QList<CardItem> cards = m_list->cardsItems();
        for (int row = 0; row < cards.size(); ++row) {
            if (cards.at(row).id == newChip)
                return m_list->tableView->cellAt<CardTable2ViewCell>(row)->lblCardName->text();
        }
        return {};
    };
    QTRY_COMPARE(listedName(), QStringLiteral("Браслет сына"));
    // Exactly one vibration, for the single scan.
    QCOMPARE((*m_t).haptics->events, QStringList{QStringLiteral("vibrate")});
    QVERIFY(m_errors.isEmpty());
}

void TestAddCardSandbox::aDayAfterSignInTheTokensAreRenewed()
{
    QVERIFY(start());
    TestContext &t = *m_t;
    const QString signUpBefore = t->store().text(Keys::SimpleAuthToken);
    const QString accessBefore = t->store().text(Keys::AccessToken);
    // Counts restart requests, to prove that the renewal never signs the user out.
    QSignalSpy restarts(t.context, &AppContext::restartRequested);
    // A day later both the sign-up token and the user's access token have expired.
    m_now = m_now.addDays(1);

    ConfirmAddCardViewController *confirm = scanAndName(newChip, QStringLiteral("Часы"));
    QVERIFY(confirm);
    // The SMS went out after all, with a new sign-up token.
    confirmWithTheSentCode(confirm);
    QTRY_VERIFY(confirm->presentedViewController());
    QVERIFY(qobject_cast<AlertController *>(confirm->presentedViewController()));
    QTRY_VERIFY(!m_sandbox->cardsOf(m_sandbox->demoPhone()).isEmpty());
    const auto limitsOf = [this](const QString &id) {
        for (const CardRecord &card : m_sandbox->cardsOf(m_sandbox->demoPhone())) {
            if (card.id == id)
                return QPair<qint64, qint64>(card.dayLimit, card.monthLimit);
        }
        return QPair<qint64, qint64>(-1, -1);
    };
    // 200000 is the default 2000 a day and a month, as the sandbox stores it.
    QTRY_COMPARE(limitsOf(newChip), (QPair<qint64, qint64>(200000, 200000)));

    const QString signUpAfter = t->store().text(Keys::SimpleAuthToken);
    // Both tokens have changed, so the expired sign-up token and the access token were each
    // renewed during the flow.
    QVERIFY(!signUpAfter.isEmpty() && signUpAfter != signUpBefore);
    QVERIFY(t->store().text(Keys::AccessToken) != accessBefore);
    QVERIFY(!t->store().text(Keys::UserAccountId).isEmpty());
    QCOMPARE(restarts.count(), 0);
    QVERIFY(m_errors.isEmpty());
}

void TestAddCardSandbox::refusalsReachTheUser_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("wrongCode");
    QTest::addColumn<QString>("text");
    // The empty chip is resolved in the test, because the sandbox exists only once init has run,
    // which is after the data function.
    QTest::newRow("a chip already added") << QString() << false
                                          << "NFC-чип с этим номером уже привязан к учетной записи";
    QTest::newRow("a wrong code") << newChip << true << "Код подтверждения неверен или устарел";
}

void TestAddCardSandbox::refusalsReachTheUser()
{
    QFETCH(QString, chip);
    QFETCH(bool, wrongCode);
    QFETCH(QString, text);
    if (chip.isEmpty())
        chip = m_sandbox->demoCardIds().first();
    QVERIFY(start());
    // Typed this time: a demo chip's number need not be a valid EAN-13.
    m_entry->editBarCode->typeText(chip);
    m_entry->editCardName->typeText(QStringLiteral("Ещё один"));
    m_entry->btnAdd->tap();
    auto *confirm = m_shown->topAs<ConfirmAddCardViewController>();
    QVERIFY(confirm);
    QTRY_VERIFY(!sentCode(confirm->uuid).isEmpty());
    const QString code = sentCode(confirm->uuid);
    // The wrong code is the sent code plus one modulo 999999: for instance, "123456" becomes
    // "123457".
    confirm->editCode->typeText(wrongCode ? QString::number(code.toInt() % 999999 + 1) : code);
    confirm->btnConfirm->tap();
    QTRY_COMPARE(toasts(confirm), QStringList{text});
    QTRY_COMPARE(m_errors, QStringList{QStringLiteral("addCard: ") + text});
    QVERIFY(!confirm->presentedViewController());
    // Neither refusal changes the number of chips on the demo account.
    QCOMPARE(m_sandbox->cardsOf(m_sandbox->demoPhone()).size(), 3);
}

void TestAddCardSandbox::failedRenewalKeepsTheSession()
{
    QVERIFY(start());
    TestContext &t = *m_t;
    QSignalSpy restarts(t.context, &AppContext::restartRequested);
    // One second past the sign-up token's lifetime, so the next call must renew it.
    m_now = m_now.addSecs(signUpLifetimeSecs + 1);
    // The token endpoint is down: no new sign-up token, so no SMS and no chip.
    SandboxFault down;
    down.server = QStringLiteral("auth");
    down.path = QStringLiteral("/oauth/token");
    down.status = 503;
    down.htmlErrorPage = true;
    // The auth server's token endpoint answers 503 with an HTML page, so the renewal cannot
    // succeed.
    m_sandbox->addFault(down);
    m_entry->editBarCode->typeText(newChip);
    m_entry->editCardName->typeText(QStringLiteral("Часы"));
    m_entry->btnAdd->tap();
    auto *confirm = m_shown->topAs<ConfirmAddCardViewController>();
    QVERIFY(confirm);
    confirm->editCode->typeText(QStringLiteral("123456"));
    confirm->btnConfirm->tap();
    const QString refusal = QStringLiteral("Токен доступа недействителен или истёк");
    // The refusal comes as a toast and an error event, while the button stays enabled for another
    // try.
    QTRY_COMPARE(toasts(confirm), QStringList{refusal});
    QTRY_COMPARE(m_errors, QStringList{QStringLiteral("addCard: ") + refusal});
    QVERIFY(confirm->btnConfirm->isEnabled());
    // No SMS was ever recorded, since the request for it needed the renewed token.
    QVERIFY(sentCode(confirm->uuid).isEmpty());
    // Still signed in: the tabs stay, the next call uses the same session.
    QCOMPARE(restarts.count(), 0);
    QVERIFY(!t->store().text(Keys::AccessToken).isEmpty());
    QVERIFY(!t->store().text(Keys::UserAccountId).isEmpty());
    QCOMPARE(m_shown->top(), confirm);
}

QTEST_MAIN(TestAddCardSandbox)
#include "tst_addcardsandbox.moc"
