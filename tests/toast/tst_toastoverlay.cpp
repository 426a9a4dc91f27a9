/*
 * Loads the toast overlay QML component with a real manager and screen in a software-rendered
 * window, then checks what it draws as toasts come and go. Each toast made on the screen shows up
 * as an item named "toast" whose geometry matches that toast's frame. The test clock drives the
 * fade-in, and a click at one toast's point starts its fade-out while the other stays shown. Any
 * warning fails the test.
 */
#include "MakeToast.h"
#include "TestContext.h"
#include "ViewController.h"
#include "ViewHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// Links the statically built toast QML module so that the engine can load the overlay from its qrc
// URL below.
Q_IMPORT_QML_PLUGIN(Murvo_ToastPlugin)

using namespace std::chrono_literals;

class TestToastOverlay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void drawsToastsAndAClickDismisses();
};

namespace {

// Walks the whole subtree below root depth first and collects every item with that object name;
// root itself is never tested. A parent is checked before its descendants, so the first match
// follows child order.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found << child;
        found << itemsNamed(child, name);
    }
    return found;
}

} // namespace

void TestToastOverlay::initTestCase()
{
    // Software rendering lets the window be exposed and drawn without a GPU. It has to be chosen
    // before any window exists, which is why it runs in initTestCase.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void TestToastOverlay::drawsToastsAndAClickDismisses()
{
    // A binding the overlay cannot resolve shows up as a warning.
    QTest::failOnWarning(QRegularExpression(".*"));
    TestContext t;
    ViewController screen(*t);
    ToastManager &manager = ToastManager::shared(*t);

    ViewHarness views;
    QQmlComponent component(&views.engine(), QUrl(QStringLiteral("qrc:/qt/qml/Murvo/Toast/ToastOverlay.qml")));
    QQuickWindow &window = *views.window();
    // Manager and screen are passed as initial properties, so the overlay's bindings see them from
    // the start; the unique_ptr owns the created root object.
    std::unique_ptr<QObject> created(component.createWithInitialProperties(
        {{"manager", QVariant::fromValue<QObject *>(&manager)}, {"host", QVariant::fromValue<QObject *>(&screen)}}));
    QVERIFY2(created, qPrintable(component.errorString()));
    auto *overlay = qobject_cast<QQuickItem *>(created.get());
    // Parenting into the window's content item puts the overlay into the scene; the fixed size
    // gives the toasts an area to lay out in.
    overlay->setParentItem(window.contentItem());
    overlay->setSize(QSizeF(390, 844));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(itemsNamed(overlay, "toast").isEmpty());

    Toast *first = makeToast(&screen, QStringLiteral("Введите код"));
    Toast *second = makeToast(&screen, QStringLiteral("Второй"), std::nullopt, ToastPosition::top);
    QList<QQuickItem *> boxes = itemsNamed(overlay, "toast");
    QCOMPARE(boxes.size(), 2);
    QQuickItem *box = boxes.first();
    // The drawn box must sit exactly on the frame the toast computed.
    QCOMPARE(QRectF(box->position(), box->size()), first->frame());
    // Still rising: the overlay animates towards the toast's opacity.
    QVERIFY(box->opacity() < 1.0);
    QCOMPARE(itemsNamed(box, "toastMessage").value(0)->property("text").toString(), QStringLiteral("Введите код"));

    // Advancing the test clock by 200 ms completes the rise, so the first toast is then Shown.
    t.clock->advance(200ms);
    QCOMPARE(first->phase(), Toast::Phase::Shown);
    QQuickItem *background = itemsNamed(box, "toastBackground").value(0);
    QVERIFY(background);
    QCOMPARE(background->property("color").value<QColor>(), first->style().backgroundColor);
    QCOMPARE(background->property("radius").toReal(), 10.0);
    // The click lands at the first toast's point in window coordinates, so only that toast starts
    // fading; the second, placed at the top, stays Shown.
    QTest::mouseClick(&window, Qt::LeftButton, {}, first->point().toPoint());
    QCOMPARE(first->phase(), Toast::Phase::FadingOut);
    QCOMPARE(second->phase(), Toast::Phase::Shown);

    // Another 200 ms completes the fade-out, after which only the second toast's box remains, at
    // its own frame.
    t.clock->advance(200ms);
    boxes = itemsNamed(overlay, "toast");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->position(), second->frame().topLeft());
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestToastOverlay)
#include "tst_toastoverlay.moc"
