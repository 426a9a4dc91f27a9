/*
 * Drives the pass-code screen through its loaded QML. Each test builds a fresh test context, a
 * controller over it and a harness that shows the controller's view in a window. It then clicks or
 * types into named items and checks both the QML items and the controller's outlets. init runs
 * before every test, so each case starts with no digits entered and focus on the item holding the
 * password view. cleanup fails the case if QML logged warnings, then tears down in the reverse
 * order of construction: harness, controller, context.
 */
#include "MBSButton.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "PassCodeViewController.h"
#include "Recorders.h"
#include "TestContext.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

// Registers the statically linked QML module, so the harness can load the screen's QML from it.
Q_IMPORT_QML_PLUGIN(Murvo_AccessCodePlugin)

using namespace std::chrono_literals;

// Loads the screen's real QML offscreen over a real controller and works it like a user.
class PassCodeViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsAndBindsTheOutlets();
    void clickingADigitReachesTheController();
    void keyboardDigitsAndBackspace();
    void lockedStateIsDimmedWithCountdown();

private:
    // Looks items up by object name through the harness; callers treat a null result as not found
    // and check it with QVERIFY before use.
    QQuickItem *find(const char *name) const { return m_views->find(QString::fromLatin1(name)); }
    // On failure, QVERIFY inside a helper returns only from the helper: the failure is recorded,
    // but the calling test body goes on running.
    void click(QQuickItem *item) { QVERIFY(m_views->clickItem(item)); }

    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<PassCodeViewController> m_screen;
    std::unique_ptr<ViewHarness> m_views;
};

void PassCodeViewTest::init()
{
    m_t = std::make_unique<TestContext>();
    m_screen = std::make_unique<PassCodeViewController>(**m_t);
    // The view is loaded before the harness is asked to show the controller.
    m_screen->loadViewIfNeeded();
    m_views = std::make_unique<ViewHarness>();
    QVERIFY(m_views->show(m_screen.get()));
    QVERIFY(QTest::qWaitForWindowExposed(m_views->window()));
    QQuickItem *view = find("passwordVIew");
    QVERIFY(view && view->parentItem());
    // Focus goes to the parent of the password view, which takes the key clicks that
    // keyboardDigitsAndBackspace sends to the window.
    view->parentItem()->forceActiveFocus();
}

void PassCodeViewTest::cleanup()
{
    // Checked before teardown, while the harness still holds the warnings it collected.
    VERIFY_NO_QML_WARNINGS(*m_views);
    m_views.reset();
    m_screen.reset();
    m_t.reset();
}

void PassCodeViewTest::loadsAndBindsTheOutlets()
{
    QQuickItem *prompt = find("lblPasswordRequest");
    QVERIFY(prompt);
    // The QML label follows the controller's label both at load and after a later setText, so it
    // is bound, not copied once.
    QCOMPARE(prompt->property("text").toString(), m_screen->lblPasswordRequest()->text());
    m_screen->lblPasswordRequest()->setText(QStringLiteral("Попробуйте снова 01:59"));
    QCOMPARE(prompt->property("text").toString(), QStringLiteral("Попробуйте снова 01:59"));
    for (const char *name : {"passwordVIew", "topView", "bodyView", "btnDelete", "btn0", "btn9", "dot0", "dot3"})
        QVERIFY2(find(name), name);
    // An empty list means every outlet of the controller has a drawn item.
    QCOMPARE(m_views->undrawnOutlets(m_screen.get()), QStringList());
    QQuickItem *key = find("btn4");
    QVERIFY(key);
    // A width above 30 shows that the key was laid out and not left at zero size.
    QVERIFY(key->width() > 30);
}

void PassCodeViewTest::clickingADigitReachesTheController()
{
    click(find("btn5"));
    // One tap gives one dot, one stored digit and one light haptic impact; dot0 fades in, hence
    // QTRY, while dot1 stays fully transparent.
    QCOMPARE(m_screen->topView()->dotCount(), 1);
    QCOMPARE(m_screen->topView()->passwordValues(), digits("5"));
    QCOMPARE(m_t->haptics->events, QStringList{"impactLight"});
    QTRY_COMPARE(find("dot0")->opacity(), 1.0);
    QCOMPARE(find("dot1")->opacity(), 0.0);
    click(find("btnDelete"));
    QCOMPARE(m_screen->topView()->dotCount(), 0);
    // The press itself is shown by the outlet's colour swap, released again after the click.
    QVERIFY(!m_screen->digitButton(5)->isHighlighted());
}

void PassCodeViewTest::keyboardDigitsAndBackspace()
{
    QTest::keyClick(m_views->window(), Qt::Key_1);
    QTest::keyClick(m_views->window(), Qt::Key_2);
    // After 1 and 2, backspace leaves 1; then 2, 3 and 4 complete the first entry 1,2,3,4.
    QCOMPARE(m_screen->topView()->passwordValues(), digits("12"));
    QTest::keyClick(m_views->window(), Qt::Key_Backspace);
    QCOMPARE(m_screen->topView()->passwordValues(), digits("1"));
    QTest::keyClick(m_views->window(), Qt::Key_2);
    QTest::keyClick(m_views->window(), Qt::Key_3);
    QTest::keyClick(m_views->window(), Qt::Key_4);
    // After the 300 ms pause the prompt switches from choosing a code to confirming it.
    m_t->clock->advance(300ms);
    QCOMPARE(find("lblPasswordRequest")->property("text").toString(),
             QStringLiteral("Пожалуйста подтвердите Ваш 4-значный Код Доступа к приложению:"));
}

void PassCodeViewTest::lockedStateIsDimmedWithCountdown()
{
    // Each round is a first entry and a differing repetition, each followed by its pause, so each
    // round counts as one failure; the third round locks the view.
    for (int round = 0; round < 3; ++round) {
        for (QChar c : QStringLiteral("1234"))
            m_screen->digitButton(c.digitValue())->tap();
        m_t->clock->advance(300ms);
        for (QChar c : QStringLiteral("4321"))
            m_screen->digitButton(c.digitValue())->tap();
        m_t->clock->advance(300ms);
    }
    QVERIFY(m_screen->passwordVIew()->isLocked());
    QVERIFY(find("passwordVIew") && find("btn1"));
    // While locked the view is dimmed to 0.7 and the digit items are disabled, so the click on
    // btn1 below adds no dot.
    QCOMPARE(find("passwordVIew")->opacity(), 0.7);
    QVERIFY(!find("btn1")->isEnabled());
    click(find("btn1"));
    QCOMPARE(m_screen->topView()->dotCount(), 0);
    // The first countdown tick comes one second into the lock: two minutes minus one second.
    m_t->clock->advance(1s);
    QCOMPARE(find("lblPasswordRequest")->property("text").toString(), QStringLiteral("Попробуйте снова 01:59"));
}

QTEST_MAIN(PassCodeViewTest)
#include "tst_passcodeview.moc"
