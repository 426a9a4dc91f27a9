#pragma once

#include "NavigationController.h"
#include "TestContext.h"
#include "Window.h"

#include <QPointer>

// A screen on the key window inside a navigation stack, as the app shows it.
struct ShownScreen {
    ShownScreen(TestContext &t, ViewController *screen) : window(*t)
    {
        nav = new NavigationController(*t, screen);
        window.setRootViewController(nav);
    }
    ViewController *top() const { return nav ? nav->topViewController() : nullptr; }
    template <typename T>
    T *topAs() const { return qobject_cast<T *>(top()); }

    Window window;
    QPointer<NavigationController> nav;
};
