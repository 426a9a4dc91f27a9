/*
 * Builds the window's screen stacks: the welcome stack, the main tab bar with one navigation stack
 * per tab, and the access-code stack. It also answers whether an access-code screen is visible.
 * routeToMainTabBar swaps the root for the tab bar and at once lays the access-code stack over it.
 */
#include "Routing.h"

#include "AppContext.h"
#include "CardsViewController.h"
#include "MyUITabBarController.h"
#include "NavigationController.h"
#include "PassCodeViewController.h"
#include "ProfileViewController.h"
#include "ServicesViewController.h"
#include "SettingsViewController.h"
#include "Step0ViewController.h"
#include "StepNextViewController.h"
#include "Window.h"

MyUITabBarController *makeMainTabBar(AppContext &context)
{
    auto *tabs = new MyUITabBarController(context);
    auto *cards = new CardsViewController(context);
    // Tags 0 to 3 match the names MyUITabBarController reports for selected tabs.
    cards->setTabBarItem(QStringLiteral("Мои счета"), QStringLiteral("cards"), 0);
    auto *services = new ServicesViewController(context);
    services->setTabBarItem(QStringLiteral("Услуги"), QStringLiteral("services"), 1);
    // ServicesViewController reads the card list from this delegate when sending money.
    services->delegate = cards;
    auto *profile = new ProfileViewController(context);
    profile->setTabBarItem(QStringLiteral("Профиль"), QStringLiteral("profile"), 2);
    auto *settings = new SettingsViewController(context);
    settings->setTabBarItem(QStringLiteral("Настройки"), QStringLiteral("settings"), 3);

    QList<ViewController *> stacks;
    for (ViewController *screen : QList<ViewController *>{cards, services, profile, settings}) {
        auto *stack = new NavigationController(context, screen);
        // The tab bar holds the stacks, not the screens, so each stack copies its screen's tab
        // item.
        stack->setTabBarItem(screen->tabTitle(), screen->tabImage(), screen->tabTag());
        stacks.append(stack);
    }
    tabs->setViewControllers(stacks);
    return tabs;
}

NavigationController *makeAccessCodeStack(AppContext &context, bool changeCode)
{
    auto *stack = new NavigationController(context, new PassCodeViewController(context, changeCode));
    stack->setModalPresentationStyle(ViewController::PresentationStyle::OverCurrentContext);
    return stack;
}

void routeToMainTabBar(AppContext &context)
{
    Window *window = Window::key(context);
    if (!window)
        return;
    window->setRootViewController(makeMainTabBar(context));
    // The code is asked for on every entry to the tabs, not only after a long absence.
    presentOverRoot(context, makeAccessCodeStack(context, false));
}

NavigationController *makeWelcomeStack(AppContext &context)
{
    return new NavigationController(context, new Step0ViewController(context));
}

ViewController *makeOnboardingScreen(AppContext &context)
{
    return new StepNextViewController(context, 0);
}

bool isAccessCodeShown(AppContext &context)
{
    Window *window = Window::key(context);
    if (!window)
        return false;
    // Any PassCodeViewController anywhere in the visible chain counts.
    for (ViewController *screen : window->visibleChain()) {
        if (qobject_cast<PassCodeViewController *>(screen))
            return true;
    }
    return false;
}
