/*
 * Holds the app's root screen and registers itself with the context as the window. Replacing the
 * root makes the old one disappear and discards it before the new one is parented and shown;
 * visibleChain then follows presentations and container selections down to the screen on top.
 */
#include "Window.h"

#include "AppContext.h"
#include "NavigationController.h"
#include "PagerTabStripViewController.h"
#include "TabBarController.h"

Window::Window(AppContext &context, QObject *parent) : QObject(parent), m_context(context)
{
    context.setWindow(this);
}

Window::~Window()
{
    // Clears the context only if a later window has not already replaced this one.
    if (m_context.window() == this)
        m_context.setWindow(nullptr);
}

Window *Window::key(const AppContext &context)
{
    return qobject_cast<Window *>(context.window());
}

void Window::setRootViewController(ViewController *root)
{
    if (root == m_root)
        return;
    ViewController *old = m_root;
    if (old) {
        old->setAppeared(false, false);
        old->discard();
    }
    m_root = root;
    if (root) {
        root->setParent(this);
        root->setAppeared(true, false);
    }
    emit rootChanged();
    emit hierarchyChanged();
}

QList<ViewController *> Window::visibleChain() const
{
    QList<ViewController *> chain;
    ViewController *vc = m_root;
    while (vc) {
        chain.append(vc);
        // A presentation is checked before the container's child, since it covers it.
        if (ViewController *presented = vc->presentedViewController()) {
            vc = presented;
        } else if (auto *nav = qobject_cast<NavigationController *>(vc)) {
            vc = nav->topViewController();
        } else if (auto *tabs = qobject_cast<TabBarController *>(vc)) {
            vc = tabs->selectedViewController();
        } else if (auto *pager = qobject_cast<PagerTabStripViewController *>(vc)) {
            vc = pager->currentPage();
        } else {
            vc = nullptr;
        }
    }
    return chain;
}

ViewController *Window::topViewController() const
{
    const auto chain = visibleChain();
    return chain.isEmpty() ? nullptr : chain.last();
}
