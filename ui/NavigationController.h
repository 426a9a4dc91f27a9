#pragma once

#include "ViewController.h"

// A stack of screens with a back button; only the top one is on screen.
class NavigationController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(QQmlListProperty<ViewController> viewControllers READ viewControllerList NOTIFY stackChanged)
    Q_PROPERTY(ViewController *topViewController READ topViewController NOTIFY stackChanged)
    Q_PROPERTY(bool lastChangeAnimated READ lastChangeAnimated NOTIFY stackChanged)
public:
    NavigationController(AppContext &context, ViewController *root, QObject *parent = nullptr);


    QList<ViewController *> viewControllers() const { return m_stack; }
    QList<QObject *> viewControllerObjects() const;
    QQmlListProperty<ViewController> viewControllerList() { return {this, &m_stack}; }
    ViewController *topViewController() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    bool lastChangeAnimated() const { return m_animated; }

    void pushViewController(ViewController *screen, bool animated);
    // Returns the screen taken off, or nothing at the root. Popped screens are discarded.
    ViewController *popViewController(bool animated);
    void popToViewController(ViewController *screen, bool animated);
    void popToRootViewController(bool animated);
    // Keeps the screens up to and including `index` (0 = the root).
    void popToIndex(int index, bool animated);
    void setViewControllers(const QList<ViewController *> &screens, bool animated);

    // The back button.
    Q_INVOKABLE bool goBack();

signals:
    void stackChanged();

protected:
    void childrenAppearanceChanged(bool appeared, bool animated) override;

private:
    void adopt(ViewController *screen);
    void replaceStack(QList<ViewController *> screens, bool animated);

    QList<ViewController *> m_stack;
    bool m_animated = false;
};
