#include "ViewController.h"

#include "NavigationController.h"
#include "Outlets.h"
#include "TabBarController.h"
#include "UiLogging.h"

#include <QMetaObject>

// Runs a screen's lifecycle: setAppeared loads the view once, fires the appear or disappear hooks
// and passes the change on to containers' children and any presented screen. present and dismiss
// keep a single presenter–presented link, hiding and reshowing the screen below only for
// full-screen presentations, and announce each change up the parent chain.
ViewController::ViewController(AppContext &context, QObject *parent) : OutletOwner(parent), m_context(context)
{
}

ViewController::~ViewController() = default;

void ViewController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void ViewController::setHidesBackButton(bool hidden)
{
    if (m_hidesBack == hidden)
        return;
    m_hidesBack = hidden;
    emit titleChanged();
}

void ViewController::setRightBarButtonItem(Button *button)
{
    if (m_rightBarButton == button)
        return;
    m_rightBarButton = button;
    emit titleChanged();
}

void ViewController::setTabBarItem(const QString &title, const QString &image, int tag)
{
    m_tabTitle = title;
    m_tabImage = image;
    m_tabTag = tag;
}

void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    viewDidLoad();
}

NavigationController *ViewController::navigationController() const
{
    // Walks outward through containers, so a screen in a tab inside a stack still finds the stack.
    for (ViewController *c = m_container; c; c = c->m_container) {
        if (auto *nav = qobject_cast<NavigationController *>(c))
            return nav;
    }
    // A presented stack's root belongs to that stack.
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *c = m_container; c; c = c->m_container) {
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    }
    return nullptr;
}

bool ViewController::present(ViewController *screen, bool animated, std::function<void()> completion)
{
    if (!screen)
        return false;
    // Only one presented screen at a time; the refused screen is handed to discard(), so the
    // caller must not reuse it.
    if (m_presented) {
        qCWarning(lcUi).noquote() << "Attempt to present" << screen->className() << "on" << className()
                                  << "which is already presenting" << m_presented->className();
        screen->discard();
        return false;
    }
    screen->setParent(this);
    screen->m_presenting = this;
    screen->m_presentedAnimated = animated;
    // Captured before the presenter is hidden below, so a full-screen presentation still shows the
    // new screen.
    const bool showing = m_appeared;
    if (showing && screen->m_style == PresentationStyle::FullScreen) {
        // The screen underneath leaves view; a screen over the current context keeps it.
        setAppeared(false, animated);
    }
    m_presented = screen;
    emit presentationChanged();
    // If the presenter is off screen the new screen only loads its view; it appears later when
    // setAppeared reaches it through the presenter.
    if (showing)
        screen->setAppeared(true, animated);
    else
        screen->loadViewIfNeeded();
    notifyHierarchyChanged();
    if (completion)
        completion();
    return true;
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    ViewController *target = m_presented ? m_presented.data() : this;
    // A screen inside a presented stack closes the whole stack, as on the platform.
    while (!target->m_presenting && target->m_container)
        target = target->m_container;
    // E.g. a screen pushed inside a presented stack climbs to the stack, whose m_presenting is
    // set, and the whole stack is closed.
    ViewController *presenter = target->m_presenting;
    if (!presenter) {
        if (completion)
            completion();
        return;
    }
    // Everything the dismissed screen presented goes with it.
    target->setAppeared(false, animated);
    presenter->m_presented = nullptr;
    target->m_presenting = nullptr;
    emit presenter->presentationChanged();
    // Only a full-screen presentation had hidden the presenter; it reappears only if it still sits
    // in a window, a container or a presentation.
    if (target->m_style == PresentationStyle::FullScreen && !presenter->m_appeared) {
        bool onScreen = presenter->m_presenting || presenter->parent(); // in a window or stack
        if (onScreen)
            presenter->setAppeared(true, animated);
    }
    target->discard();
    presenter->notifyHierarchyChanged();
    if (completion)
        completion();
}

bool ViewController::swipeLeft()
{
    if (!m_leftSwipe)
        return false;
    m_leftSwipe();
    return true;
}


void ViewController::setAppeared(bool appeared, bool animated)
{
    if (m_appeared == appeared)
        return;
    if (appeared) {
        // Appearing loads the view first, so viewDidLoad always runs before the first
        // viewWillAppear.
        loadViewIfNeeded();
        viewWillAppear(animated);
        m_appeared = true;
        viewDidAppear(animated);
    } else {
        // Editing ends before the disappear hooks, so open fields close while the screen is still
        // marked appeared.
        endEditing();
        viewWillDisappear(animated);
        m_appeared = false;
        viewDidDisappear(animated);
    }
    childrenAppearanceChanged(appeared, animated);
    if (m_presented)
        m_presented->setAppeared(appeared, animated);
}

void ViewController::notifyHierarchyChanged()
{
    // Bubble up so the window hears of every change in its tree.
    for (QObject *o = this; o; o = o->parent()) {
        // Each screen on the way emits hierarchyChanged; a Window ancestor is reached by its
        // meta-method name.
        if (auto *vc = qobject_cast<ViewController *>(o))
            emit vc->hierarchyChanged();
        else if (o->inherits("Window"))
            QMetaObject::invokeMethod(o, "hierarchyChanged");
    }
}
