#pragma once

class AppContext;
class MyUITabBarController;
class NavigationController;
class ViewController;

// The few moves that re-route the whole window. (presentOverRoot is in common/Alerts.h.)
#include "Alerts.h"

// The four tabs: cards, services, profile, settings.
MyUITabBarController *makeMainTabBar(AppContext &context);

// The access-code screen in its own stack, ready to lay over the current context.
NavigationController *makeAccessCodeStack(AppContext &context, bool changeCode);

// A signed-in session begins: the main tab bar becomes the root and the access-code
// screen covers it.
void routeToMainTabBar(AppContext &context);

// A fresh welcome screen in its own navigation stack.
NavigationController *makeWelcomeStack(AppContext &context);

// The first introduction page, where the welcome screen leads.
ViewController *makeOnboardingScreen(AppContext &context);

// Whether an access-code screen is already on screen (never lay a second one over it).
bool isAccessCodeShown(AppContext &context);
