#pragma once

#include "ViewController.h"

#include <QObject>
#include <QPointer>

class AppContext;

// The app's one window and its root screen. Replacing the root discards the old one with
// everything it presented.
class Window : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenWindow)
    QML_UNCREATABLE("the app has one")
    Q_PROPERTY(ViewController *rootViewController READ rootViewController NOTIFY rootChanged)
public:
    explicit Window(AppContext &context, QObject *parent = nullptr);
    ~Window() override;

    // The key window of the app, if there is one.
    static Window *key(const AppContext &context);

    AppContext &context() const { return m_context; }
    ViewController *rootViewController() const { return m_root; }
    void setRootViewController(ViewController *root);

    // The screen the user sees on top: through tabs, stacks and presentations.
    ViewController *topViewController() const;
    // Every screen shown, from the root up (containers included).
    QList<ViewController *> visibleChain() const;

signals:
    void rootChanged();
    void hierarchyChanged();

private:
    AppContext &m_context;
    QPointer<ViewController> m_root;
};
