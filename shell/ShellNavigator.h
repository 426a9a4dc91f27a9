/*
 * Declares the navigator that features call to open each other's screens and to re-route the
 * window; every call is resolved against one AppContext.
 */
#pragma once

#include "Navigator.h"

class AppContext;

// The screens of every feature, for the features that open each other's screens.
class ShellNavigator final : public Navigator {
public:
    explicit ShellNavigator(AppContext &context) : m_context(context) {}

    void routeToMainTabBar() override;
    ViewController *makeAccessCodeStack(bool changeCode) override;
    ViewController *makeOperations(const CardItem &card) override;
    ViewController *makeAddBalance(const CardItem &card) override;
    ViewController *makeSendMoney(const QList<CardItem> &cards) override;
    ViewController *makeInfo() override;
    ViewController *makeTermsOfUse(bool fromMain) override;
    void removeStoredPassword() override;

private:
    // Held by reference, so the context must outlive the navigator.
    AppContext &m_context;
};
