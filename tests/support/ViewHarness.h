#pragma once

#include <QPointF>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>
#include <QStringList>
#include <memory>

class OutletOwner;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class ViewController;

// The real QML views, offscreen: shows a screen as the app does (its view found by class
// name in the compiled modules), finds items by objectName, clicks and types, checks that
// every outlet is drawn, and collects every QML warning so a test can fail on any.
//
// The test executable imports the QML plugins of the features it shows
// (Q_IMPORT_QML_PLUGIN); the toolkit's own module comes with the harness.
class ViewHarness {
public:
    explicit ViewHarness(QSizeF size = {390, 844});
    ~ViewHarness();

    QQmlEngine &engine() const { return *m_engine; }
    QQuickWindow *window() const { return m_window.get(); }

    // Shows `screen` (and whatever it presents) as the window's content; the harness does
    // not own it. Returns the host item, or nothing when the view did not load.
    QQuickItem *show(ViewController *screen);

    // Loads a whole window (the app's Main.qml) in place of the harness's own, with
    // `contextProperties` on the engine's root context. False when it did not load.
    bool showWindow(const QUrl &url, const QVariantMap &contextProperties);

    // The first visible item with this objectName, searched through the whole window.
    QQuickItem *find(const QString &objectName) const;
    QQuickItem *findIn(QQuickItem *root, const QString &objectName) const;
    // Every visible item with this objectName.
    QList<QQuickItem *> findAll(const QString &objectName) const;

    // A mouse click in the middle of the item; false when it is not shown.
    bool click(const QString &objectName);
    bool clickItem(QQuickItem *item, QPointF at = {-1, -1});
    // A horizontal drag across the item (a swipe) by `dx` points.
    bool drag(QQuickItem *item, qreal dx);
    // Keystrokes into the focused item.
    void type(const QString &text);
    void key(int key);

    // Outlets of `owner` with no item of their name under `root` (the window when none).
    QStringList undrawnOutlets(const OutletOwner *owner, QQuickItem *root = nullptr) const;

    // Lets bindings, loaders and animations settle (events only; no waiting on a clock).
    void settle(int rounds = 5);

    // The QML warnings and view errors seen since the harness was made.
    QStringList warnings() const;
    void clearWarnings();

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_host;
};

// Fails the running test when any QML warning was seen.
#define VERIFY_NO_QML_WARNINGS(harness) \
    QVERIFY2((harness).warnings().isEmpty(), qPrintable((harness).warnings().join(QLatin1Char('\n'))))
