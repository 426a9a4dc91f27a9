#pragma once

#include "Navigator.h"
#include "NavigationController.h"

#include <QStringList>

class AppContext;

// Stands in for the shell in a feature's tests: writes down which screens of other
// features were asked for, and hands out plain placeholder screens for them.
class TestNavigator final : public Navigator {
public:
    explicit TestNavigator(AppContext &context);
    ~TestNavigator() override;

    void routeToMainTabBar() override { requests << QStringLiteral("mainTabBar"); }
    ViewController *makeAccessCodeStack(bool changeCode) override;

    QStringList requests;

private:
    AppContext &m_context;
};
