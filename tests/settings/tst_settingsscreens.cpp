/*
 * Drives the services, profile and settings screens and the tab bar against a fake backend. Each
 * test checks what the screen shows, which navigation requests it makes, which events the fake
 * backend records and what the settings store holds afterwards. Most tests build a Signed fixture
 * that stores account 77, a phone and an access token, then put a fresh controller on screen
 * through ShownScreen. Profile tests script the /clientSpaces/77 answer before the controller is
 * created, because the controller asks for that account. Sign-out tests use SignOut, which presses
 * the exit button and answers the alert before any check runs.
 */
#include "AlertController.h"
#include "FakeBackend.h"
#include "MyUITabBarController.h"
#include "ProfileViewController.h"
#include "ServicesViewController.h"
#include "ServicesViewControllerDelegate.h"
#include "SettingsKeys.h"
#include "SettingsViewController.h"
#include "ShownScreen.h"
#include "ToastManager.h"

#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedReply;

namespace {

// The cards list as the services tab sees it.
class ListedChips : public QObject, public ServicesViewControllerDelegate {
public:
    // Hands back whatever the test put in chips. The services screen takes its count from here
    // when Send is tapped, and that count appears in the sendMoney request.
    QList<CardItem> cardsItems() const override { return chips; }
    QList<CardItem> chips;
};

struct Signed {
    // t is built from b.config, so b must be declared before t, as it is. The store then holds
    // account 77, phone 9161234567 and token acc-1, which the account request path and its Bearer
    // header rely on.
    Signed() : t(b.config)
    {
        t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
        t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
        t->store().setString(Keys::AccessToken, QStringLiteral("acc-1"));
    }
    FakeBackend b;
    TestContext t;
};

// A profile whose account request never answers.
ProfileViewController *quietProfile(Signed &s)
{
    // Reply::hang keeps the account request open, so no answer replaces the profile's starting
    // text while the sign-out steps are checked.
    s.b.server.on("GET", "/clientSpaces/77", Reply::hang());
    return new ProfileViewController(*s.t);
}

// The profile on screen, its exit button pressed and the question answered with `button`.
struct SignOut {
    // Members are built in declaration order: the profile, then the shown screen, then the spy on
    // restartRequested. Because the spy exists before the tap below, it sees any restart the tap
    // causes. If the tap is refused, the alert step is skipped.
    SignOut(Signed &s, const QString &button)
        : profile(quietProfile(s)), shown(s.t, profile), restarts(&*s.t, &AppContext::restartRequested)
    {
        if (profile->btnExit->tap())
            qobject_cast<AlertController *>(profile->presentedViewController())->pressButtonTitled(button);
    }
    ProfileViewController *profile;
    ShownScreen shown;
    QSignalSpy restarts;
};

// The backend's account for id 77. Its names differ from the ones some tests store first, so a
// test can tell stored text from fetched text.
const QByteArray accountAnswer =
    R"({"id":77,"firstName":"Анна","lastName":"Иванова","middleName":"Сергеевна","mobilePhone":9161234567,"projectId":"murvo"})";

} // namespace

class TestSettingsScreens : public QObject {
    Q_OBJECT
private slots:
    void tabEventsByTag_data();
    void tabEventsByTag();
    void servicesSendTheListedChips_data();
    void servicesSendTheListedChips();
    void profileShowsTheStoredNameThenTheAnswer();
    void profileWithoutStoredNameWaitsForTheAnswer();
    void profileRequestFailure_data();
    void profileRequestFailure();
    void phoneHasNoSpaceAfterThePrefix_data();
    void phoneHasNoSpaceAfterThePrefix();
    void signOutAsksFirst();
    void signOutCancelChangesNothing();
    void signOutEndsTheSession();
    void settingsShowsTheVersion();
    void settingsActions_data();
    void settingsActions();
    void versionLabelsOpenTheStore();
    void storeAddressThatIsNoAddress_data();
    void storeAddressThatIsNoAddress();
};

// Tags 0 to 3 each map to their own event. Any other tag, above or below that range, is expected
// to fall back to the settings event.
void TestSettingsScreens::tabEventsByTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("query");
    QTest::newRow("0") << 0 << "menu card";
    QTest::newRow("1") << 1 << "menu services";
    QTest::newRow("2") << 2 << "menu acc";
    QTest::newRow("3") << 3 << "menu settings";
    QTest::newRow("unexpected tag") << 7 << "menu settings";
    QTest::newRow("negative tag") << -1 << "menu settings";
}

// The second tab carries the tag under test and the first uses 100. Selecting tab 1 must leave
// exactly one click event, so putting the tabs on screen records nothing for the first tab.
void TestSettingsScreens::tabEventsByTag()
{
    QFETCH(int, tag);
    QFETCH(QString, query);
    Signed s;
    Window window(*s.t);
    auto *tabs = new MyUITabBarController(*s.t);
    auto *first = new ViewController(*s.t);
    first->setTabBarItem(QStringLiteral("Первая"), QString(), 100);
    auto *second = new ViewController(*s.t);
    second->setTabBarItem(QStringLiteral("Вторая"), QString(), tag);
    tabs->setViewControllers({first, second});
    window.setRootViewController(tabs);
    QVERIFY(tabs->selectTab(1));
    // Events can arrive after the tap, so QTRY_COMPARE retries until the list matches or the
    // timeout passes.
    QTRY_COMPARE(s.b.events("btn click"), QStringList{query});
}

// With listed -1, a listener means a plain QObject that is not a ServicesViewControllerDelegate is
// set as the delegate, and no listener means no delegate at all. Both cases, like an empty list,
// must still send with a count of 0.
void TestSettingsScreens::servicesSendTheListedChips_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("listener");
    QTest::newRow("two chips listed") << 2 << true;
    QTest::newRow("the list failed to load") << 0 << true;
    QTest::newRow("no cards list") << -1 << false;
    QTest::newRow("a delegate that lists nothing") << -1 << true;
}

void TestSettingsScreens::servicesSendTheListedChips()
{
    QFETCH(int, listed);
    QFETCH(bool, listener);
    Signed s;
    auto *services = new ServicesViewController(*s.t);
    ListedChips chips;
    QObject stranger;
    // Ids count up from 4601234567890, so two chips get 4601234567890 and 4601234567891.
    for (int i = 0; i < listed; ++i) {
        CardItem c;
        c.id = QString::number(4601234567890LL + i);
        chips.chips << c;
    }
    // When listed is -1 the delegate is the stranger, which the screen must treat like having no
    // list.
    if (listener)
        services->delegate = listed >= 0 ? static_cast<QObject *>(&chips) : &stranger;
    ShownScreen shown(s.t, services);
    QCOMPARE(services->title(), QStringLiteral("Услуги"));
    QVERIFY(services->btnSend->tap());
    // qMax turns -1 into 0. The expected request is sendMoney:2 for two chips and sendMoney:0 for
    // every other row.
    QCOMPARE(shown.navigator.requests, QStringList{QStringLiteral("sendMoney:%1").arg(qMax(listed, 0))});
    // The pushed screen is named after the request that opened it, so its name must equal the
    // single recorded request.
    QCOMPARE(shown.top()->objectName(), shown.navigator.requests.first());
    QTRY_COMPARE(s.b.events("btn click"), QStringList{"global settings send money to phone"});
}

void TestSettingsScreens::profileShowsTheStoredNameThenTheAnswer()
{
    Signed s;
    UserInfo{QStringLiteral("Мария"), QStringLiteral("Петрова"), QStringLiteral("Ивановна")}.save(s.t->store());
    s.b.server.on("GET", "/clientSpaces/77", Reply::json(accountAnswer));
    auto *profile = new ProfileViewController(*s.t);
    ShownScreen shown(s.t, profile);
    QCOMPARE(profile->title(), QStringLiteral("Профиль"));
    QCOMPARE(profile->btnExit->backgroundColor(), QColor(0xFF, 0x3A, 0x79));
    QCOMPARE(profile->btnExit->cornerRadius(), 24.0);
    // The stored name at once.
    QCOMPARE(profile->surname->text(), QStringLiteral("Петрова"));
    QCOMPARE(profile->name->text(), QStringLiteral("Мария"));
    QCOMPARE(profile->middleName->text(), QStringLiteral("Ивановна"));
    // The phone label is "+7" followed directly by the stored 9161234567, giving +79161234567.
    QCOMPARE(profile->tel->text(), QStringLiteral("+79161234567"));
    // Then the backend's, which is not stored.
    QTRY_COMPARE(profile->surname->text(), QStringLiteral("Иванова"));
    QCOMPARE(profile->name->text(), QStringLiteral("Анна"));
    QCOMPARE(profile->middleName->text(), QStringLiteral("Сергеевна"));
    QCOMPARE(UserInfo::load(s.t->store())->name, QStringLiteral("Мария"));
    const RecordedRequest request = s.b.requests("GET", "/clientSpaces/77").value(0);
    // The account request must carry the stored token acc-1 as a bearer token.
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer acc-1"));

    // One set of three per showing.
    QTRY_COMPARE(s.b.events("installId info").size(), 2);
    QTRY_COMPARE(s.b.events("fio info").size(), 2);
    QStringList names = s.b.events("fio info");
    // Sorted because the two fio events may be recorded in either order.
    names.sort();
    QCOMPARE(names, (QStringList{"Иванова Анна Сергеевна", "Петрова Мария Ивановна"}));
    QTRY_COMPARE(s.b.events("mobile info"), (QStringList{"+79161234567", "+79161234567"}));
    // The installId event carries the same id that getAppID returns for this store.
    QCOMPARE(s.b.events("installId info").first(), getAppID(s.t->store()));
    QVERIFY(s.b.events("error").isEmpty());
}

// Without a stored name, the labels show a dash until the answer arrives. The answer is still not
// saved, so UserInfo::load stays empty afterwards.
void TestSettingsScreens::profileWithoutStoredNameWaitsForTheAnswer()
{
    Signed s;
    s.b.server.on("GET", "/clientSpaces/77", Reply::json(accountAnswer));
    auto *profile = new ProfileViewController(*s.t);
    ShownScreen shown(s.t, profile);
    QCOMPARE(profile->surname->text(), QStringLiteral("—"));
    QCOMPARE(profile->tel->text(), QStringLiteral("—"));
    QTRY_COMPARE(profile->name->text(), QStringLiteral("Анна"));
    // Only the answer is shown here, so each info event is expected once.
    QTRY_COMPARE(s.b.events("installId info").size(), 1);
    QTRY_COMPARE(s.b.events("mobile info").size(), 1);
    QTRY_COMPARE(s.b.events("fio info"), QStringList{"Иванова Анна Сергеевна"});
    QVERIFY(!UserInfo::load(s.t->store()));
}

void TestSettingsScreens::profileRequestFailure_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("nothing stored") << false;
    QTest::newRow("a stored name") << true;
}

// An answer carrying errorType counts as a failure. It yields one error event prefixed with
// getUserAccountId, leaves the labels at their stored values or a dash, and shows no toast.
void TestSettingsScreens::profileRequestFailure()
{
    QFETCH(bool, stored);
    Signed s;
    if (stored)
        UserInfo{QStringLiteral("Мария"), QStringLiteral("Петрова"), QStringLiteral("Ивановна")}.save(s.t->store());
    s.b.server.on("GET", "/clientSpaces/77", Reply::json(R"({"errorType":404,"errorMessage":"Нет такого счёта"})"));
    auto *profile = new ProfileViewController(*s.t);
    ShownScreen shown(s.t, profile);
    QTRY_COMPARE(s.b.events("error"), QStringList{"getUserAccountId: Нет такого счёта"});
    QCOMPARE(profile->surname->text(), stored ? QStringLiteral("Петрова") : QStringLiteral("—"));
    QCOMPARE(profile->name->text(), stored ? QStringLiteral("Мария") : QStringLiteral("—"));
    QCOMPARE(profile->tel->text(), stored ? QStringLiteral("+79161234567") : QStringLiteral("—"));
    // Info events are sent only when stored values were on screen. With nothing stored, none are
    // sent.
    QTRY_COMPARE(s.b.events("fio info").size(), stored ? 1 : 0);
    // The 50 ms wait gives a late info event time to appear before the counts are checked again.
    QTest::qWait(50);
    QCOMPARE(s.b.events("fio info").size(), stored ? 1 : 0);
    QCOMPARE(s.b.events("mobile info").size(), stored ? 1 : 0);
    QVERIFY(ToastManager::shared(*s.t).toasts(profile).isEmpty());
}

void TestSettingsScreens::phoneHasNoSpaceAfterThePrefix_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored") << "9161234567" << "+79161234567";
    QTest::newRow("absent") << QString() << "+7";
}

void TestSettingsScreens::phoneHasNoSpaceAfterThePrefix()
{
    QFETCH(QString, phone);
    QFETCH(QString, shown);
    Signed s;
    // The phone key is removed rather than set to empty, so the absent case is the one tested.
    if (phone.isNull())
        s.t->store().remove(Keys::UserPhoneId);
    s.b.server.on("GET", "/clientSpaces/77", Reply::json(accountAnswer));
    auto *profile = new ProfileViewController(*s.t);
    ShownScreen screen(s.t, profile);
    QTRY_COMPARE(profile->tel->text(), shown);
    QTRY_COMPARE(s.b.events("mobile info"), QStringList{shown});
}

// Tapping exit only presents an alert; nothing ends until a button is pressed. The buttons are
// cancel then sign-out, with default and destructive styles in that order.
void TestSettingsScreens::signOutAsksFirst()
{
    Signed s;
    auto *profile = quietProfile(s);
    ShownScreen shown(s.t, profile);
    QVERIFY(profile->btnExit->tap());
    auto *alert = qobject_cast<AlertController *>(profile->presentedViewController());
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Вы действительно хотите выйти из учётной записи?"));
    QCOMPARE(alert->message(),
             QStringLiteral("Приложение потеряет доступ к работе с этой учётной записью и счетами её NFC-чипов!\n\nВсе данные, "
                            "помимо названий NFC-чипов, останутся в сохранности на наших серверах, но получить к ним доступ "
                            "можно только повторно авторизовавшись с использованием телефона учётной записи."));
    QCOMPARE(alert->buttonTitles(), (QStringList{"Отмена", "Выйти"}));
    QCOMPARE(alert->buttonStyles(), (QStringList{"default", "destructive"}));
}

// Cancel dismisses the alert and leaves the token, restarts and navigation untouched.
void TestSettingsScreens::signOutCancelChangesNothing()
{
    Signed s;
    SignOut out(s, QStringLiteral("Отмена"));
    QVERIFY(!out.profile->presentedViewController());
    QCOMPARE(out.restarts.size(), 0);
    QVERIFY(out.shown.navigator.requests.isEmpty());
    QCOMPARE(s.t->store().text(Keys::AccessToken), QStringLiteral("acc-1"));
    // The 50 ms wait lets a stray click event arrive before the test checks that none was
    // recorded.
    QTest::qWait(50);
    QVERIFY(s.b.events("btn click").isEmpty());
}

// Confirming asks the navigator to remove the stored password, emits one restart, clears the token
// and account id, and records the logout click.
void TestSettingsScreens::signOutEndsTheSession()
{
    Signed s;
    SignOut out(s, QStringLiteral("Выйти"));
    QCOMPARE(out.shown.navigator.requests, QStringList{"removeStoredPassword"});
    QCOMPARE(out.restarts.size(), 1);
    QCOMPARE(s.t->store().text(Keys::AccessToken), QString());
    QCOMPARE(s.t->store().text(Keys::UserAccountId), QString());
    QTRY_COMPARE(s.b.events("btn click"), QStringList{"acc info logout"});
    // No backend call beyond the profile's own.
    QCOMPARE(s.b.server.requestCount(), 1);
}

// The version label shows the device's appVersion, which is 1.0.0 in the test context, and all
// three version labels accept taps.
void TestSettingsScreens::settingsShowsTheVersion()
{
    Signed s;
    auto *settings = new SettingsViewController(*s.t);
    ShownScreen shown(s.t, settings);
    QCOMPARE(settings->title(), QStringLiteral("Настройки"));
    QCOMPARE(settings->lblVersion->text(), QStringLiteral("1.0.0"));
    for (Label *label : {settings->lblVersion, settings->lblVersion1, settings->lblVersion2})
        QVERIFY(label->isTappable());

    // A second controller created after appVersion is cleared must show an empty label rather than
    // the earlier version.
    DeviceInfo unversioned = s.t->device();
    unversioned.appVersion.clear();
    s.t->setDevice(unversioned);
    auto *bare = new SettingsViewController(*s.t);
    shown.nav->pushViewController(bare, false);
    QCOMPARE(bare->lblVersion->text(), QString());
}

// Each row gives the button's outlet name, the navigation request it must make and the event it
// must record.
void TestSettingsScreens::settingsActions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("event");
    QTest::newRow("change of the access code") << "btnChange" << "accessCode:change" << "global settings change pin";
    QTest::newRow("help") << "btnHelp" << "info" << "menu info";
    QTest::newRow("terms") << "btnTerms" << "terms:main" << "menu contract";
}

void TestSettingsScreens::settingsActions()
{
    QFETCH(QString, button);
    QFETCH(QString, request);
    QFETCH(QString, event);
    Signed s;
    auto *settings = new SettingsViewController(*s.t);
    ShownScreen shown(s.t, settings);
    // outlet finds the control by its name from the row, so a renamed outlet makes the cast yield
    // null.
    QVERIFY(qobject_cast<Button *>(settings->outlet(button))->tap());
    QCOMPARE(shown.navigator.requests, QStringList{request});
    ViewController *root = shown.window.rootViewController();
    // Only the access-code request is presented over the root. Help and terms are pushed onto the
    // shown stack, so the root presents nothing for them.
    if (request.startsWith("accessCode")) {
        // Its own stack over the current context, laid over the window's root.
        auto *stack = qobject_cast<NavigationController *>(root->presentedViewController());
        QVERIFY(stack);
        QVERIFY(stack->isOverCurrentContext());
        QCOMPARE(stack->topViewController()->objectName(), request);
        QCOMPARE(shown.top(), settings);
    } else {
        QVERIFY(!root->presentedViewController());
        QCOMPARE(shown.top()->objectName(), request);
    }
    QTRY_COMPARE(s.b.events("btn click"), QStringList{event});
}

// Each of the three labels opens the configured store address, so three identical URLs are
// recorded. After a 50 ms wait, no click event may have been recorded for them.
void TestSettingsScreens::versionLabelsOpenTheStore()
{
    Signed s;
    auto *settings = new SettingsViewController(*s.t);
    ShownScreen shown(s.t, settings);
    for (Label *label : {settings->lblVersion, settings->lblVersion1, settings->lblVersion2})
        QVERIFY(label->tap());
    QCOMPARE(s.t.urlOpener->opened, (QList<QUrl>(3, QUrl("https://store.example.ru/murvo"))));
    QTest::qWait(50);
    QVERIFY(s.b.events("btn click").isEmpty());
}

// The address in each row is empty, invalid under strict parsing, or lacks a scheme.
void TestSettingsScreens::storeAddressThatIsNoAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces in the host") << "https://store example/murvo";
    QTest::newRow("no scheme") << "store.example.ru/murvo";
}

void TestSettingsScreens::storeAddressThatIsNoAddress()
{
    QFETCH(QString, address);
    // The test builds its own context instead of using Signed, because storeUrl must be changed
    // before the context is created from the config.
    FakeBackend b;
    Config config = b.config;
    config.storeUrl = QUrl(address, QUrl::StrictMode);
    TestContext t(config);
    auto *settings = new SettingsViewController(*t);
    ShownScreen shown(t, settings);
    QVERIFY(settings->lblVersion2->tap());
    // A tap on such an address must open nothing and must not navigate away.
    QVERIFY(t.urlOpener->opened.isEmpty());
    QCOMPARE(shown.top(), settings);
}

QTEST_MAIN(TestSettingsScreens)
#include "tst_settingsscreens.moc"
