#pragma once

#include "ViewController.h"

// Tabs along the bottom, each the root of its own stack; only the selected one is on
// screen. Screens load when their tab is first shown.
class TabBarController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(QQmlListProperty<ViewController> viewControllers READ viewControllerList CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
public:
    explicit TabBarController(AppContext &context, QObject *parent = nullptr);


    void setViewControllers(const QList<ViewController *> &tabs);
    QList<ViewController *> viewControllers() const { return m_tabs; }
    QList<QObject *> viewControllerObjects() const;
    QQmlListProperty<ViewController> viewControllerList() { return {this, &m_tabs}; }
    int selectedIndex() const { return m_selected; }
    ViewController *selectedViewController() const { return m_tabs.value(m_selected); }
    // Switches tabs without telling anyone, as code does.
    void setSelectedIndex(int index);

    // The user taps a tab.
    Q_INVOKABLE bool selectTab(int index);

signals:
    void selectionChanged();
    // The user selected the tab whose item carries this tag.
    void didSelect(int tag);

protected:
    void childrenAppearanceChanged(bool appeared, bool animated) override;

private:
    QList<ViewController *> m_tabs;
    int m_selected = 0;
};
