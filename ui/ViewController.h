#pragma once

#include "OutletOwner.h"
#include "Outlets.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <functional>
#include <utility>

class AppContext;
class NavigationController;
class TabBarController;
class View;

// A screen: its logic in C++, its layout in a QML file of the same class name (or of the
// nearest base class that has one). It owns its outlets, is told when it appears and
// disappears, and can present another screen over itself.
class ViewController : public OutletOwner {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are made in C++")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(ViewController *presentedViewController READ presentedViewController NOTIFY presentationChanged)
    Q_PROPERTY(bool overCurrentContext READ isOverCurrentContext CONSTANT)
    Q_PROPERTY(bool presentedAnimated READ presentedAnimated NOTIFY presentationChanged)
    Q_PROPERTY(bool hidesBackButton READ hidesBackButton WRITE setHidesBackButton NOTIFY titleChanged)
    Q_PROPERTY(QString tabTitle READ tabTitle CONSTANT)
    Q_PROPERTY(QString tabImage READ tabImage CONSTANT)
    Q_PROPERTY(int tabTag READ tabTag CONSTANT)
    Q_PROPERTY(Button *rightBarButtonItem READ rightBarButtonItem NOTIFY titleChanged)
public:
    enum class PresentationStyle { FullScreen, OverCurrentContext };

    explicit ViewController(AppContext &context, QObject *parent = nullptr);
    ~ViewController() override;

    AppContext &context() const { return m_context; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hidden);
    // A button on the right of the navigation bar while this screen is on top; one of the
    // screen's own outlets.
    Button *rightBarButtonItem() const { return m_rightBarButton; }
    void setRightBarButtonItem(Button *button);
    // The screen's main button, one of its own outlets: on the desktop Enter presses it
    // when nothing focused took the key and the button can take a tap.
    Button *defaultButton() const { return m_defaultButton; }
    void setDefaultButton(Button *button) { m_defaultButton = button; }

    // The item a tab bar shows for this screen.
    void setTabBarItem(const QString &title, const QString &image, int tag);
    QString tabTitle() const { return m_tabTitle; }
    QString tabImage() const { return m_tabImage; }
    int tabTag() const { return m_tabTag; }

    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }
    bool isAppeared() const { return m_appeared; }

    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    ViewController *presentingViewController() const { return m_presenting; }
    ViewController *presentedViewController() const { return m_presented; }

    PresentationStyle modalPresentationStyle() const { return m_style; }
    void setModalPresentationStyle(PresentationStyle style) { m_style = style; }
    bool isOverCurrentContext() const { return m_style == PresentationStyle::OverCurrentContext; }
    bool presentedAnimated() const { return m_presentedAnimated; }

    // Shows `screen` over this one. Like the platform, refuses while this screen already
    // presents another; returns whether it was shown.
    bool present(ViewController *screen, bool animated, std::function<void()> completion = {});
    // Closes what this screen presents, or this screen if it was presented.
    void dismiss(bool animated, std::function<void()> completion = {});

    // A left swipe on the screen's view runs `handler`, once a screen installs one.
    void installLeftSwipe(std::function<void()> handler) { m_leftSwipe = std::move(handler); }
    Q_INVOKABLE bool swipeLeft();

    // Called by the containers and the window as the screen comes and goes.
    void setAppeared(bool appeared, bool animated);

signals:
    void titleChanged();
    void presentationChanged();
    // Something in this screen's part of the window changed (pushes, pops, presentations).
    void hierarchyChanged();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    // Containers pass appearance on to the children that are on screen.
    virtual void childrenAppearanceChanged(bool, bool) {}

    void notifyHierarchyChanged();

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class PagerTabStripViewController;

    AppContext &m_context;
    QString m_title;
    bool m_hidesBack = false;
    QString m_tabTitle;
    QString m_tabImage;
    int m_tabTag = 0;
    bool m_loaded = false;
    bool m_appeared = false;
    QPointer<Button> m_rightBarButton;
    QPointer<Button> m_defaultButton;
    QPointer<ViewController> m_container;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    PresentationStyle m_style = PresentationStyle::FullScreen;
    bool m_presentedAnimated = false;
    std::function<void()> m_leftSwipe;
};
