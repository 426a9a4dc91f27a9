/*
 * Drives QML screens in tests through a real window. The first harness alive installs a message
 * handler that collects QML and view errors into a shared, mutex-guarded list, and the last one
 * restores the previous handler. The constructor selects software rendering once per process and
 * sets up an engine and window; show loads ScreenHost around a controller. The input helpers send
 * mouse or key events and then call settle, which flushes deferred deletes, processes events and
 * renders. The destructor tears down the host, then the window, then the engine.
 */
#include "ViewHarness.h"

#include "AssetPictures.h"
#include "OutletOwner.h"
#include "Outlets.h"
#include "ViewController.h"

#include <QCoreApplication>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Links the statically built UI plugin so its QML module can be imported from the resource path
// added below.
Q_IMPORT_QML_PLUGIN(Murvo_UiPlugin)

namespace {

// Shared across all harnesses and locked because the message handler can be called from any
// thread.
QMutex warningsLock;
QStringList seenWarnings;
QtMessageHandler previousHandler = nullptr;
// Counts live harnesses so only the first installs collect and only the last restores the previous
// handler.
int harnesses = 0;

// QML and view errors are what the harness is after; the rest goes on as before.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // context.category may be null, so an empty category is used instead.
    const QByteArray category(context.category ? context.category : "");
    // A message counts as from QML by category or by a QML source location in its text, e.g. one
    // containing "qrc:/" or ".qml:" under the default category.
    const bool fromQml = category == "qml" || category == "js" || category.startsWith("qt.qml")
                         || message.contains(QLatin1String("qrc:/")) || message.contains(QLatin1String(".qml:"));
    const bool viewError = category == "murvo.ui" && type >= QtCriticalMsg;
    if (type >= QtWarningMsg && (fromQml || viewError)) {
        QMutexLocker lock(&warningsLock);
        seenWarnings << message;
    }
    // Chaining on keeps the normal output while messages are collected.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

ViewHarness::ViewHarness(QSizeF size)
{
    if (harnesses++ == 0)
        previousHandler = qInstallMessageHandler(collect);
    // The graphics API must be chosen before the first QQuickWindow is created; the static
    // initialiser does it only once per process.
    static const bool software = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(software);
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    addAssetPictures(*m_engine);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size.toSize());
    m_window->show();
}

// The host goes first while the window and engine still exist; settle(2) runs its deferred
// deletions before the window and engine are destroyed.
ViewHarness::~ViewHarness()
{
    m_host.reset();
    settle(2);
    m_window.reset();
    m_engine.reset();
    if (--harnesses == 0)
        qInstallMessageHandler(previousHandler);
}

QQuickItem *ViewHarness::show(ViewController *screen)
{
    // The previous host is destroyed before the new one is made.
    m_host.reset();
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Murvo/Ui/ScreenHost.qml")));
    if (!component.isReady()) {
        qWarning().noquote() << "ScreenHost did not load:" << component.errorString();
        return nullptr;
    }
    // The controller is an initial property, so it is already set when the component's bindings
    // first evaluate.
    QObject *made = component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(screen)}});
    auto *host = qobject_cast<QQuickItem *>(made);
    // A created object that is not an item is deleted and the call returns nullptr.
    if (!host) {
        delete made;
        return nullptr;
    }
    m_host.reset(host);
    host->setParentItem(m_window->contentItem());
    host->setSize(m_window->size());
    settle();
    return host;
}

bool ViewHarness::showWindow(const QUrl &url, const QVariantMap &contextProperties)
{
    m_host.reset();
    for (auto it = contextProperties.cbegin(); it != contextProperties.cend(); ++it)
        m_engine->rootContext()->setContextProperty(it.key(), it.value());
    QQmlComponent component(m_engine.get(), url);
    auto *made = qobject_cast<QQuickWindow *>(component.create());
    // Load errors go into the collected warnings so a test checking them sees why.
    if (!made) {
        QMutexLocker lock(&warningsLock);
        seenWarnings << component.errorString();
        return false;
    }
    // The loaded window replaces the harness window, which the reset destroys.
    m_window.reset(made);
    m_window->show();
    return true;
}

QQuickItem *ViewHarness::findIn(QQuickItem *root, const QString &objectName) const
{
    // Hidden subtrees are skipped entirely; the search is depth first and the first match wins.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *ViewHarness::find(const QString &objectName) const
{
    return findIn(m_window->contentItem(), objectName);
}

QList<QQuickItem *> ViewHarness::findAll(const QString &objectName) const
{
    QList<QQuickItem *> out;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == objectName)
            out.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    walk(m_window->contentItem());
    return out;
}

bool ViewHarness::clickItem(QQuickItem *item, QPointF at)
{
    // Zero-size or hidden items are refused. A negative x, as in the default point, means the
    // centre.
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    settle();
    return true;
}

bool ViewHarness::click(const QString &objectName)
{
    return clickItem(find(objectName));
}

bool ViewHarness::drag(QQuickItem *item, qreal dx)
{
    if (!item || !item->isVisible())
        return false;
    // Starts near the side opposite the motion: an item 100 wide dragged by -60 starts at x 90 and
    // is released at x 30.
    const QPointF start = item->mapToScene(QPointF(item->width() * (dx < 0 ? 0.9 : 0.1), item->height() / 2));
    QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, start.toPoint());
    const int steps = 12;
    // Twelve moves 5 ms apart; dx -60 moves 5 pixels per step.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(m_window.get(), (start + QPointF(dx * i / steps, 0)).toPoint(), 5);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, (start + QPointF(dx, 0)).toPoint());
    // Twenty rounds instead of one give motion started by the release time to run.
    settle(20);
    return true;
}

void ViewHarness::type(const QString &text)
{
    // QWindow has no keyClicks: one key event per character, as a keyboard sends them.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, m_window.get(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    settle();
}

void ViewHarness::key(int key)
{
    QTest::keyClick(m_window.get(), Qt::Key(key));
    settle();
}

// Unlike find, has ignores visibility, so a hidden item still counts as drawn; the result lists
// outlet names with no matching item under root.
QStringList ViewHarness::undrawnOutlets(const OutletOwner *owner, QQuickItem *root) const
{
    QStringList missing;
    if (!root)
        root = m_window->contentItem();
    std::function<bool(QQuickItem *, const QString &)> has = [&](QQuickItem *item, const QString &name) {
        if (item->objectName() == name)
            return true;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (has(child, name))
                return true;
        }
        return false;
    };
    for (const View *outlet : owner->outletViews()) {
        if (!has(root, outlet->objectName()))
            missing << outlet->objectName();
    }
    return missing;
}

void ViewHarness::settle(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        // Deferred deletes are flushed before other events in each round, so objects released in
        // one round are gone by the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Grabbing renders the window, so the scene is synchronised and drawn before the test reads
    // it.
    if (m_window && m_window->isExposed())
        m_window->grabWindow();
}

QStringList ViewHarness::warnings() const
{
    // A copy is returned under the lock, so later warnings do not change it.
    QMutexLocker lock(&warningsLock);
    return seenWarnings;
}

void ViewHarness::clearWarnings()
{
    QMutexLocker lock(&warningsLock);
    seenWarnings.clear();
}
