#pragma once

#include "NavigationController.h"
#include "TestContext.h"
#include "TestNavigator.h"
#include "Window.h"

#include <QPointer>

// A screen on the key window inside a navigation stack, as the app shows it, with a
// stand-in shell that notes which screens of other features it was asked for.
struct ShownScreen {
    ShownScreen(TestContext &t, ViewController *screen) : navigator(*t), window(*t)
    {
        nav = new NavigationController(*t, screen);
        window.setRootViewController(nav);
    }
    ViewController *top() const { return nav ? nav->topViewController() : nullptr; }
    template <typename T>
    T *topAs() const { return qobject_cast<T *>(top()); }

    TestNavigator navigator;
    Window window;
    QPointer<NavigationController> nav;
};
