/*
 * Puts each settings tab's controller into ViewHarness and inspects the drawn QML. The checks
 * cover outlets with no drawn item, label text, and whether clicks on drawn items reach the
 * controller's behaviour. Each test ends with VERIFY_NO_QML_WARNINGS, so warnings raised while
 * drawing fail it.
 */
#include "ProfileViewController.h"
#include "ScriptedServer.h"
#include "ServicesViewController.h"
#include "SettingsKeys.h"
#include "SettingsViewController.h"
#include "TestContext.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

// Links the statically built settings QML plugin so its types resolve when the views load.
Q_IMPORT_QML_PLUGIN(Murvo_SettingsPlugin)

// The three tabs' real layouts offscreen: every outlet is drawn and the drawn controls
// reach their screens.
class TestSettingsViews : public QObject {
    Q_OBJECT
private slots:
    void everyOutletIsDrawn_data();
    void everyOutletIsDrawn();
    void versionLabelTakesTaps();
    void profileShowsTheName();
};

namespace {

// The account request never answers: the views are looked at as they open.
struct Quiet {
    // The server must listen before baseUrl is read. onAny makes every request hang, so the
    // context built on that address never gets an answer. The same URL is passed for both
    // addresses testConfig takes.
    Quiet()
    {
        api.listen();
        api.onAny([](const RecordedRequest &) { return ScriptedReply::hang(); });
        t = std::make_unique<TestContext>(testConfig(api.baseUrl(), api.baseUrl()));
    }
    ScriptedServer api;
    std::unique_ptr<TestContext> t;
};

ViewController *make(TestContext &t, const QString &name)
{
    if (name == "ServicesViewController")
        return new ServicesViewController(*t);
    if (name == "ProfileViewController")
        return new ProfileViewController(*t);
    // Any name other than the first two falls through to the settings screen.
    return new SettingsViewController(*t);
}

} // namespace

void TestSettingsViews::everyOutletIsDrawn_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *name : {"ServicesViewController", "ProfileViewController", "SettingsViewController"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSettingsViews::everyOutletIsDrawn()
{
    QFETCH(QString, screen);
    Quiet q;
    std::unique_ptr<ViewController> controller(make(*q.t, screen));
    controller->loadViewIfNeeded();
    ViewHarness views;
    QQuickItem *view = views.show(controller.get());
    QVERIFY(view);
    // An empty list means every outlet has a drawn item.
    QCOMPARE(views.undrawnOutlets(controller.get(), view), QStringList());
    VERIFY_NO_QML_WARNINGS(views);
}

void TestSettingsViews::versionLabelTakesTaps()
{
    Quiet q;
    SettingsViewController screen(**q.t);
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QCOMPARE(views.find("lblVersion")->property("text").toString(), QStringLiteral("1.0.0"));
    QVERIFY(views.click("lblVersion2"));
    // One click on lblVersion2 must open the configured store address exactly once.
    QCOMPARE(q.t->urlOpener->opened, QList<QUrl>{QUrl("https://store.example.ru/murvo")});
    VERIFY_NO_QML_WARNINGS(views);
}

void TestSettingsViews::profileShowsTheName()
{
    Quiet q;
    (*q.t)->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    UserInfo{QStringLiteral("Анна"), QStringLiteral("Иванова"), QStringLiteral("Сергеевна")}.save((*q.t)->store());
    ProfileViewController screen(**q.t);
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QCOMPARE(views.find("surname")->property("text").toString(), QStringLiteral("Иванова"));
    QCOMPARE(views.find("tel")->property("text").toString(), QStringLiteral("+79161234567"));
    // Clicking the drawn exit button must present the sign-out alert.
    QVERIFY(views.click("btnExit"));
    QVERIFY(screen.presentedViewController());
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestSettingsViews)
#include "tst_settingsviews.moc"
