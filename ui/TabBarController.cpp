/*
 * Holds tabs with one selected index; only the selected tab receives appearance changes. Switching
 * moves appearance from the old tab to the new one, always without animation. selectTab is the
 * user's path: it also emits didSelect with the tab's tag, which setSelectedIndex does not.
 */
#include "TabBarController.h"

TabBarController::TabBarController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
}

void TabBarController::setViewControllers(const QList<ViewController *> &tabs)
{
    // Replacing the list always resets the selection to the first tab.
    m_tabs = tabs;
    for (ViewController *tab : tabs) {
        tab->setParent(this);
        tab->m_container = this;
    }
    m_selected = 0;
    emit selectionChanged();
}

QList<QObject *> TabBarController::viewControllerObjects() const
{
    QList<QObject *> out;
    for (ViewController *vc : m_tabs)
        out.append(vc);
    return out;
}

void TabBarController::setSelectedIndex(int index)
{
    // An out-of-range or unchanged index does nothing.
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    if (isAppeared())
        m_tabs.at(m_selected)->setAppeared(false, false);
    m_selected = index;
    emit selectionChanged();
    if (isAppeared())
        m_tabs.at(m_selected)->setAppeared(true, false);
    notifyHierarchyChanged();
}

bool TabBarController::selectTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return false;
    setSelectedIndex(index);
    // Emitted even for the tab already selected, where setSelectedIndex returned early, so the
    // screen still hears a repeated tap.
    emit didSelect(m_tabs.at(index)->tabTag());
    return true;
}

void TabBarController::childrenAppearanceChanged(bool appeared, bool animated)
{
    if (ViewController *tab = selectedViewController())
        tab->setAppeared(appeared, animated);
}
