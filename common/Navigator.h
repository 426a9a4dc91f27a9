#pragma once

#include "Records.h"

#include <QList>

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

    // A chip's operations history.
    virtual ViewController *makeOperations(const CardItem &card) = 0;
    // Topping a chip's balance up.
    virtual ViewController *makeAddBalance(const CardItem &card) = 0;
    // Sending money from one of these chips to the account's phone.
    virtual ViewController *makeSendMoney(const QList<CardItem> &cards) = 0;
    // Help and contacts; the agreements (read from the settings when `fromMain`).
    virtual ViewController *makeInfo() = 0;
    virtual ViewController *makeTermsOfUse(bool fromMain) = 0;

    // Sign-out deletes the stored access code (kept by its own feature), so that the next
    // user to sign in chooses a new one.
    virtual void removeStoredPassword() = 0;
};

// The context's navigator; a programming error when there is none.
Navigator &navigator(AppContext &context);
