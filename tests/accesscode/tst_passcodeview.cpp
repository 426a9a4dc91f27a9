#include "MBSButton.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "PassCodeViewController.h"
#include "Recorders.h"
#include "TestContext.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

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
    // Through the visual tree: items a Repeater makes are not QObject children of it.
    QQuickItem *find(const char *name) const { return findIn(m_view, QString::fromLatin1(name)); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name);
    void click(QQuickItem *item);

    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<PassCodeViewController> m_screen;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_view = nullptr;
};

void PassCodeViewTest::init()
{
    m_t = std::make_unique<TestContext>();
    m_screen = std::make_unique<PassCodeViewController>(**m_t);
    m_screen->loadViewIfNeeded();
    m_engine = std::make_unique<QQmlEngine>();
    QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QStringLiteral(PASSCODE_QML)));
    QVERIFY2(component.status() == QQmlComponent::Ready, qPrintable(component.errorString()));
    m_view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(m_screen.get())}}));
    QVERIFY2(m_view, qPrintable(component.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(390, 844);
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(QSizeF(390, 844));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_view->forceActiveFocus();
}

void PassCodeViewTest::cleanup()
{
    delete m_view;
    m_view = nullptr;
    m_window.reset();
    m_engine.reset();
    m_screen.reset();
    m_t.reset();
}

QQuickItem *PassCodeViewTest::findIn(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

void PassCodeViewTest::click(QQuickItem *item)
{
    QVERIFY(item);
    QVERIFY(item->isVisible());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
}

void PassCodeViewTest::loadsAndBindsTheOutlets()
{
    QQuickItem *prompt = find("lblPasswordRequest");
    QVERIFY(prompt);
    QCOMPARE(prompt->property("text").toString(), m_screen->lblPasswordRequest()->text());
    m_screen->lblPasswordRequest()->setText(QStringLiteral("Попробуйте снова 01:59"));
    QCOMPARE(prompt->property("text").toString(), QStringLiteral("Попробуйте снова 01:59"));
    for (const char *name : {"passwordVIew", "topView", "bodyView", "btnDelete", "btn0", "btn9", "dot0", "dot3"})
        QVERIFY2(find(name), name);
    QQuickItem *key = find("btn4");
    QVERIFY(key);
    QVERIFY(key->width() > 30);
}

void PassCodeViewTest::clickingADigitReachesTheController()
{
    click(find("btn5"));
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
    QTest::keyClick(m_window.get(), Qt::Key_1);
    QTest::keyClick(m_window.get(), Qt::Key_2);
    QCOMPARE(m_screen->topView()->passwordValues(), digits("12"));
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QCOMPARE(m_screen->topView()->passwordValues(), digits("1"));
    QTest::keyClick(m_window.get(), Qt::Key_2);
    QTest::keyClick(m_window.get(), Qt::Key_3);
    QTest::keyClick(m_window.get(), Qt::Key_4);
    m_t->clock->advance(300ms);
    QCOMPARE(find("lblPasswordRequest")->property("text").toString(),
             QStringLiteral("Пожалуйста подтвердите Ваш 4-значный Код Доступа к приложению:"));
}

void PassCodeViewTest::lockedStateIsDimmedWithCountdown()
{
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
    QCOMPARE(find("passwordVIew")->opacity(), 0.7);
    QVERIFY(!find("btn1")->isEnabled());
    click(find("btn1"));
    QCOMPARE(m_screen->topView()->dotCount(), 0);
    m_t->clock->advance(1s);
    QCOMPARE(find("lblPasswordRequest")->property("text").toString(), QStringLiteral("Попробуйте снова 01:59"));
}

QTEST_MAIN(PassCodeViewTest)
#include "tst_passcodeview.moc"
