/*
 * Checks the view-controller layer with no drawing. Probe records every life-cycle call in a
 * shared list, so tests can compare the exact order that pushes, pops, tab switches and
 * presentations produce. Other tests cover alert answers and text-field filtering. It runs under
 * QTEST_GUILESS_MAIN.
 */
#include "AlertController.h"
#include "NavigationController.h"
#include "TabBarController.h"
#include "TestContext.h"
#include "TextField.h"
#include "Window.h"

#include <QTest>

namespace {

// A screen that writes down every life-cycle call it gets.
class Probe : public ViewController {
public:
    // The log is held by reference, so it must outlive the probe; each test declares `log` before
    // its Window, which is destroyed first.
    Probe(AppContext &context, QString name, QStringList &log) : ViewController(context), m_name(std::move(name)), m_log(log) {}

protected:
    void viewDidLoad() override { m_log << m_name + ".load"; }
    void viewWillAppear(bool) override { m_log << m_name + ".willAppear"; }
    void viewDidAppear(bool) override { m_log << m_name + ".didAppear"; }
    void viewWillDisappear(bool) override { m_log << m_name + ".willDisappear"; }
    void viewDidDisappear(bool) override { m_log << m_name + ".didDisappear"; }

private:
    QString m_name;
    QStringList &m_log;
};

} // namespace

class TestUi : public QObject {
    Q_OBJECT
private slots:
    void stacksTellScreensWhenTheyComeAndGo();
    void tabsLoadOnFirstShowAndReportTags();
    void presentationIsOneAtATimeAndClosesWholeStacks();
    void alertsAnswerOnceThenClose();
    void fieldsTypeThroughTheirFilter();
};

void TestUi::stacksTellScreensWhenTheyComeAndGo()
{
    TestContext t;
    QStringList log;
    Window window(*t);
    auto *nav = new NavigationController(*t, new Probe(*t, "a", log));
    window.setRootViewController(nav);
    // Setting the root alone loads and shows it, synchronously.
    QCOMPARE(log, (QStringList{"a.load", "a.willAppear", "a.didAppear"}));

    log.clear();
    // QPointer lets the test see b deleted later.
    QPointer<ViewController> b = new Probe(*t, "b", log);
    nav->pushViewController(b, true);
    nav->pushViewController(new Probe(*t, "c", log), true);
    // Even animated, each push completes synchronously here: the old top fully disappears before
    // the new screen loads.
    QCOMPARE(log, (QStringList{"a.willDisappear", "a.didDisappear", "b.load", "b.willAppear", "b.didAppear",
                               "b.willDisappear", "b.didDisappear", "c.load", "c.willAppear", "c.didAppear"}));

    log.clear();
    nav->popToRootViewController(true);
    // Only the top screen c disappears; b, buried, gets no calls when popped.
    QCOMPARE(log, (QStringList{"c.willDisappear", "c.didDisappear", "a.willAppear", "a.didAppear"}));
    QCOMPARE(nav->viewControllers().size(), 1);
    // Polled, since the deletion may be deferred to the event loop.
    QTRY_VERIFY(b.isNull()); // popped screens are discarded
    // At the root there is nothing to go back to.
    QVERIFY(!nav->goBack());
}

void TestUi::tabsLoadOnFirstShowAndReportTags()
{
    TestContext t;
    QStringList log;
    Window window(*t);
    auto *tabs = new TabBarController(*t);
    QList<ViewController *> stacks;
    for (int i = 0; i < 3; ++i) {
        auto *nav = new NavigationController(*t, new Probe(*t, QString::number(i), log));
        // Tags 10 to 12, so selecting index 2 must report 12.
        nav->setTabBarItem(QString::number(i), "cards", 10 + i);
        stacks << nav;
    }
    tabs->setViewControllers(stacks);
    window.setRootViewController(tabs);
    QVERIFY(log.contains("0.didAppear"));
    // Only the selected first tab is loaded up front.
    QVERIFY(!log.contains("2.load"));

    QList<int> tags;
    connect(tabs, &TabBarController::didSelect, this, [&](int tag) { tags << tag; });
    QVERIFY(tabs->selectTab(2));
    QVERIFY(log.contains("2.load") && log.contains("0.didDisappear"));
    QCOMPARE(tags, QList<int>{12});
    tabs->setSelectedIndex(1); // code switching tabs tells nobody
    QCOMPARE(tags, QList<int>{12});
    // Index 7 is out of range and is refused.
    QVERIFY(!tabs->selectTab(7));
}

void TestUi::presentationIsOneAtATimeAndClosesWholeStacks()
{
    TestContext t;
    Window window(*t);
    auto *root = new ViewController(*t);
    window.setRootViewController(root);
    auto *inner = new ViewController(*t);
    auto *stack = new NavigationController(*t, inner);
    stack->setModalPresentationStyle(ViewController::PresentationStyle::OverCurrentContext);
    QVERIFY(root->present(stack, false));
    // The top is the presented stack's own top screen, not the stack.
    QCOMPARE(window.topViewController(), inner);
    QVERIFY(root->isAppeared()); // over the current context the screen below stays

    // A second presentation is refused with a warning, which the test expects.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already presenting"));
    QVERIFY(!root->present(new ViewController(*t), false));

    // Closing from inside the presented stack closes the stack.
    QPointer<NavigationController> guard = stack;
    // Dismissing from the stack's inner screen closes the whole presented stack.
    inner->dismiss(false);
    QCOMPARE(root->presentedViewController(), nullptr);
    QCOMPARE(window.topViewController(), root);
    QTRY_VERIFY(guard.isNull());

    // A full-screen presentation hides the screen below until it closes.
    auto *cover = new ViewController(*t);
    // No style is set, so this presentation hides the root, unlike the over-context one.
    root->present(cover, false);
    QVERIFY(!root->isAppeared());
    cover->dismiss(false);
    QVERIFY(root->isAppeared());
}

void TestUi::alertsAnswerOnceThenClose()
{
    TestContext t;
    Window window(*t);
    auto *root = new ViewController(*t);
    window.setRootViewController(root);
    QList<int> answers;
    auto *alert = new AlertController(*t, "Внимание", "Текст",
                                      {{"Да", AlertController::Style::Destructive}, {"Нет", AlertController::Style::Default}},
                                      [&](int i) { answers << i; });
    root->present(alert, true);
    // Styles come back as lower-case names, in button order.
    QCOMPARE(alert->buttonStyles(), (QStringList{"destructive", "default"}));
    QVERIFY(!alert->pressButtonTitled("Может быть"));
    // "Нет" is button 1, the index handed to the callback.
    QVERIFY(alert->pressButtonTitled("Нет"));
    // Once answered, the alert takes no further presses.
    QVERIFY(!alert->pressButton(0));
    QCOMPARE(answers, QList<int>{1});
    QCOMPARE(root->presentedViewController(), nullptr);
}

void TestUi::fieldsTypeThroughTheirFilter()
{
    TestContext t;
    TextField field("editCode");
    // Keeps digits only, at most four: "1a2 345" yields 1, 2, 3, 4, and the 5 is dropped.
    field.setFilter(TextField::digitsOnly(4));
    field.typeText("1a2 345");
    QCOMPARE(field.text(), QString("1234"));
    QVERIFY(field.isEditing());
    field.deleteBackward();
    QCOMPARE(field.text(), QString("123"));
    field.setEnabled(false);
    // A disabled field refuses typing.
    QVERIFY(!field.typeText("9"));
    field.setEnabled(true);
    field.endEditing();
    QVERIFY(!field.isEditing());
}

QTEST_GUILESS_MAIN(TestUi)
#include "tst_ui.moc"
