/*
 * Keeps a stack of screens in which the last entry is the one on screen. Every push, pop and
 * wholesale swap builds a new list and goes through replaceStack. replaceStack moves appearance
 * from the old top to the new top, discards screens that left the list and emits stackChanged
 * once. Screens in the stack are reparented to this controller and point back to it as their
 * container. Appearance changes coming from outside reach only the top screen.
 */
#include "NavigationController.h"

NavigationController::NavigationController(AppContext &context, ViewController *root, QObject *parent)
    : ViewController(context, parent)
{
    if (root) {
        adopt(root);
        m_stack.append(root);
    }
}

QList<QObject *> NavigationController::viewControllerObjects() const
{
    QList<QObject *> out;
    for (ViewController *vc : m_stack)
        out.append(vc);
    return out;
}

void NavigationController::adopt(ViewController *screen)
{
    screen->setParent(this);
    screen->m_container = this;
}

void NavigationController::pushViewController(ViewController *screen, bool animated)
{
    // A null screen, or one already in the stack, is ignored, so a screen never sits in the stack
    // twice.
    if (!screen || m_stack.contains(screen))
        return;
    QList<ViewController *> next = m_stack;
    next.append(screen);
    replaceStack(next, animated);
}

ViewController *NavigationController::popViewController(bool animated)
{
    // With one screen or none there is nothing above the root, so nothing is removed and nullptr
    // is returned.
    if (m_stack.size() < 2)
        return nullptr;
    ViewController *top = m_stack.last();
    replaceStack(m_stack.mid(0, m_stack.size() - 1), animated);
    return top;
}

void NavigationController::popToViewController(ViewController *screen, bool animated)
{
    const int index = int(m_stack.indexOf(screen));
    if (index >= 0)
        popToIndex(index, animated);
}

void NavigationController::popToRootViewController(bool animated)
{
    popToIndex(0, animated);
}

void NavigationController::popToIndex(int index, bool animated)
{
    // Indexes at or past the top do nothing. With 3 screens, index 2 is the top itself and is
    // ignored, while index 1 keeps the first two.
    if (index < 0 || index >= m_stack.size() - 1)
        return;
    replaceStack(m_stack.mid(0, index + 1), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &screens, bool animated)
{
    replaceStack(screens, animated);
}

void NavigationController::replaceStack(QList<ViewController *> screens, bool animated)
{
    ViewController *oldTop = topViewController();
    const QList<ViewController *> old = m_stack;
    for (ViewController *s : screens)
        adopt(s);
    ViewController *newTop = screens.isEmpty() ? nullptr : screens.last();
    // The old top is told it disappears before the list changes, and only while this controller is
    // itself on screen.
    if (oldTop != newTop && oldTop && isAppeared())
        oldTop->setAppeared(false, animated);
    m_stack = screens;
    m_animated = animated;
    // Screens missing from the new list lose their container and are discarded.
    for (ViewController *s : old) {
        if (!m_stack.contains(s)) {
            s->m_container = nullptr;
            s->discard();
        }
    }
    emit stackChanged();
    // The new top appears only while this controller is on screen; otherwise its view is just
    // loaded, ready for later.
    if (newTop) {
        if (isAppeared())
            newTop->setAppeared(true, animated);
        else
            newTop->loadViewIfNeeded();
    }
    notifyHierarchyChanged();
}

bool NavigationController::goBack()
{
    ViewController *top = topViewController();
    // At the root, or when the top screen hides its back button, the back action is refused.
    if (m_stack.size() < 2 || (top && top->hidesBackButton()))
        return false;
    popViewController(true);
    return true;
}

void NavigationController::childrenAppearanceChanged(bool appeared, bool animated)
{
    if (ViewController *top = topViewController())
        top->setAppeared(appeared, animated);
}
