/*
 * Tests of the QML front end run offscreen over a scripted backend. Each test builds a Views
 * fixture, scripts the /cards reply, calls didFinishLaunching, then shows Main.qml with the shell
 * bound to it. It then finds items by object name and clicks them or sends keys through the
 * harness. Results are checked against the controllers behind the views, such as the navigation
 * stack size, the selected tab or the stored action counts. Most tests end by asserting that the
 * harness saw no QML warnings.
 */
#include "AlertController.h"
#include "AppDelegate.h"
#include "AppShell.h"
#include "InputNumberViewController.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "Routing.h"
#include "ScriptedServer.h"
#include "Step0ViewController.h"
#include "TestContext.h"
#include "ViewHarness.h"
#include "Window.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedReply;

namespace {

// The real QML front end, offscreen, over a fresh context and a scripted backend.
struct Views {
    ScriptedServer api;
    std::unique_ptr<TestContext> t;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<AppShell> shell;
    ViewHarness harness;

    // The server listens before its base URL goes into the config. Launching is left to each test,
    // so that it can script /cards before didFinishLaunching runs.
    Views()
    {
        api.listen();
        t = std::make_unique<TestContext>(testConfig(api.baseUrl(), api.baseUrl()));
        delegate = std::make_unique<AppDelegate>(**t);
        shell = std::make_unique<AppShell>(**t);
    }
    bool show()
    {
        // The shell is handed to Main.qml as the "app" property, and the QML reaches the
        // controllers through it.
        return harness.showWindow(QUrl("qrc:/qt/qml/Murvo/App/Main.qml"),
                                  {{"app", QVariant::fromValue<QObject *>(shell.get())}});
    }
    QQuickItem *find(const QString &name) const { return harness.find(name); }
    // A failed QVERIFY here returns only from click: the failure is recorded, but the calling test
    // goes on.
    void click(QQuickItem *item) { QVERIFY(harness.clickItem(item)); }
};

}

class TestViews : public QObject {
    Q_OBJECT
private slots:
    // The style is set once, before any engine loads QML, because a style cannot be switched after
    // that.
    void initTestCase()
    {
        QQuickStyle::setStyle("Material");
    }
    void welcomeScreenShowsItsOutletsAndMovesOn();
    void tabBarSwitchesTabs();
    void enterPressesTheMainButton();
    void enterInAFieldConfirmsTheForm();
    void enterUnderAnAlertReachesNothingBelow();
};

void TestViews::welcomeScreenShowsItsOutletsAndMovesOn()
{
    Views v;
    v.api.on("GET", "/cards", Reply::json(R"({"errorType":3,"errorMessage":"нет"})"));
    v.delegate->didFinishLaunching();
    QVERIFY(v.show());
    // Nothing is stored: the welcome content shows while the session is checked.
    QVERIFY(v.find("btnNext"));
    QVERIFY(v.find("label1"));
    QVERIFY(v.find("image"));
    // The QML label shows the same text as the label on the top controller.
    QCOMPARE(v.find("label1")->property("text").toString(),
             qobject_cast<Step0ViewController *>(Window::key(**v.t)->topViewController())->label1->text());
    QCOMPARE(v.find("navigationTitle")->property("text").toString(), QString("Добро пожаловать!"));

    v.click(v.find("btnNext"));
    auto *nav = qobject_cast<NavigationController *>(Window::key(**v.t)->rootViewController());
    // The tap pushes one screen, so the stack goes from 1 to 2, and the back button pops it again.
    QCOMPARE(nav->viewControllers().size(), 2);
    QTRY_VERIFY(v.find("backButton"));
    v.click(v.find("backButton"));
    QTRY_COMPARE(nav->viewControllers().size(), 1);
    VERIFY_NO_QML_WARNINGS(v.harness);
}

void TestViews::tabBarSwitchesTabs()
{
    Views v;
    v.api.on("GET", "/cards", Reply::json(R"({"errorType":3})"));
    v.delegate->didFinishLaunching();
    // The main tab bar replaces the root before the window is shown, so the view is built from the
    // tabs.
    Window::key(**v.t)->setRootViewController(makeMainTabBar(**v.t));
    QVERIFY(v.show());
    auto *tabs = qobject_cast<MyUITabBarController *>(Window::key(**v.t)->rootViewController());
    QTRY_VERIFY(v.find("tab_profile"));
    QCOMPARE(v.find("tab_profile")->property("text").toString(), QString("Профиль"));
    v.click(v.find("tab_profile"));
    // The profile tab sits at index 2 and settings at 3.
    QTRY_COMPARE(tabs->selectedIndex(), 2);
    QTRY_COMPARE(v.find("navigationTitle")->property("text").toString(), QString("Профиль"));
    v.click(v.find("tab_settings"));
    QTRY_COMPARE(tabs->selectedIndex(), 3);
    QCOMPARE((**v.t).store().integerDictionary("ActionCounts")->value("btn click"), 3); // menu acc, menu settings: counts 1 and 2
    VERIFY_NO_QML_WARNINGS(v.harness);
}

void TestViews::enterPressesTheMainButton()
{
    Views v;
    // The reply never comes, so the session check stays pending and btnNext stays hidden until the
    // test shows it.
    v.api.on("GET", "/cards", Reply::hang());
    v.delegate->didFinishLaunching();
    QVERIFY(v.show());
    auto *nav = qobject_cast<NavigationController *>(Window::key(**v.t)->rootViewController());
    auto *welcome = qobject_cast<Step0ViewController *>(nav->topViewController());
    QCOMPARE(welcome->defaultButton(), welcome->btnNext);
    // While the session is checked the button is hidden: Enter does nothing.
    v.harness.key(Qt::Key_Return);
    QCOMPARE(nav->viewControllers().size(), 1);
    // Unhiding the button by hand stands for the end of the session check.
    welcome->btnNext->setHidden(false);
    // The keypad Enter key presses the default button just as Return does.
    v.harness.key(Qt::Key_Enter);
    QCOMPARE(nav->viewControllers().size(), 2);
    // Modifiers make it another key.
    QTest::keyClick(v.harness.window(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(nav->viewControllers().size(), 2);
    VERIFY_NO_QML_WARNINGS(v.harness);
}

void TestViews::enterInAFieldConfirmsTheForm()
{
    Views v;
    v.api.on("GET", "/cards", Reply::hang());
    v.delegate->didFinishLaunching();
    auto *nav = qobject_cast<NavigationController *>(Window::key(**v.t)->rootViewController());
    // The phone screen is pushed without animation before the window exists, so it is on top from
    // the first frame.
    auto *phone = new InputNumberViewController(**v.t);
    nav->pushViewController(phone, false);
    QVERIFY(v.show());
    QTRY_VERIFY(v.find("editPhoneNumber"));
    v.find("editPhoneNumber")->forceActiveFocus();
    v.harness.type(QStringLiteral("916"));
    // The spies are made after typing, so only the Return below is counted.
    QSignalSpy returned(phone->editPhoneNumber, &TextField::returnPressed);
    QSignalSpy pressed(phone->btnLogin, &Button::tapped);
    v.harness.key(Qt::Key_Return);
    // The field hears its return key, then the form its main button (the number is
    // incomplete, so the screen only says so).
    QCOMPARE(returned.size(), 1);
    QCOMPARE(pressed.size(), 1);
    QVERIFY(!phone->errorText->isHidden());
    // Confirming the form also ends editing in the field.
    QVERIFY(!phone->editPhoneNumber->isEditing());
    VERIFY_NO_QML_WARNINGS(v.harness);
}

void TestViews::enterUnderAnAlertReachesNothingBelow()
{
    Views v;
    v.api.on("GET", "/cards", Reply::hang());
    v.delegate->didFinishLaunching();
    auto *nav = qobject_cast<NavigationController *>(Window::key(**v.t)->rootViewController());
    auto *welcome = qobject_cast<Step0ViewController *>(nav->topViewController());
    welcome->btnNext->setHidden(false);
    // The alert is presented before showing the window, so it covers the welcome screen even
    // though btnNext is visible.
    QVERIFY(welcome->present(new AlertController(**v.t, QStringLiteral("Внимание"), QStringLiteral("?"),
                                                 {{QStringLiteral("ОК"), AlertController::Style::Default}}),
                             false));
    QVERIFY(v.show());
    v.harness.key(Qt::Key_Return);
    QCOMPARE(nav->viewControllers().size(), 1);
    // With the alert up, the shell finds no default button to press and returns false.
    QVERIFY(!v.shell->pressDefaultButton());
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
