#pragma once

class AppContext;
class ViewController;

// How a screen opens a screen of another feature without knowing it: the shell, which
// knows every feature, answers through the context. Screens of the same feature make
// each other directly.
class Navigator {
public:
    virtual ~Navigator() = default;

    // A signed-in session begins: the main tab bar as the root, the access code over it.
    virtual void routeToMainTabBar() = 0;
    // The access-code screen in its own stack, laid over the current context.
    virtual ViewController *makeAccessCodeStack(bool changeCode) = 0;
};

// The context's navigator; a programming error when there is none.
Navigator &navigator(AppContext &context);
