/*
 * Shows one page of several, chosen by index. The subclass supplies the pages once, in
 * viewDidLoad, where they are parented here and loaded at once. moveToViewController is the only
 * path that changes pages: selectTab checks the range and moves with animation, and swipeToPage
 * also requires swiping to be on. Appearance reaching this controller goes only to the current
 * page.
 */
#include "PagerTabStripViewController.h"

PagerTabStripViewController::PagerTabStripViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
}

QList<QObject *> PagerTabStripViewController::pageObjects() const
{
    QList<QObject *> out;
    for (ViewController *page : m_pages)
        out.append(page);
    return out;
}

void PagerTabStripViewController::setSwipeEnabled(bool on)
{
    if (m_swipe == on)
        return;
    m_swipe = on;
    emit styleChanged();
}

void PagerTabStripViewController::viewDidLoad()
{
    // A later viewDidLoad would replace the list without discarding the earlier pages; this relies
    // on the view loading only once.
    m_pages = viewControllersForPagerTabStrip();
    for (ViewController *page : m_pages) {
        page->setParent(this);
        page->m_container = this;
        // A page's strip button carries its title, so the page's own view is loaded now.
        page->loadViewIfNeeded();
    }
    m_current = 0;
    emit pagesChanged();
    emit currentIndexChanged();
}

void PagerTabStripViewController::moveToViewController(int index, bool animated)
{
    // Loading first fills m_pages; before that the list is empty and every index would fall out of
    // range.
    loadViewIfNeeded();
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    // The old page disappears before the index changes and the new page appears after
    // currentIndexChanged, each only while this controller is on screen.
    if (isAppeared())
        m_pages.at(m_current)->setAppeared(false, animated);
    m_current = index;
    m_animated = animated;
    emit currentIndexChanged();
    if (isAppeared())
        m_pages.at(m_current)->setAppeared(true, animated);
    notifyHierarchyChanged();
}

bool PagerTabStripViewController::selectTab(int index)
{
    // Tapping the tab already shown still returns true; moveToViewController then does nothing.
    if (index < 0 || index >= m_pages.size())
        return false;
    moveToViewController(index, true);
    return true;
}

bool PagerTabStripViewController::swipeToPage(int index)
{
    if (!m_swipe)
        return false;
    return selectTab(index);
}

void PagerTabStripViewController::childrenAppearanceChanged(bool appeared, bool animated)
{
    if (ViewController *page = currentPage())
        page->setAppeared(appeared, animated);
}
