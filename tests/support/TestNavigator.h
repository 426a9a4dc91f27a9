#pragma once

#include "Navigator.h"
#include "NavigationController.h"

#include <QStringList>

class AppContext;

// Stands in for the shell in a feature's tests: writes down which screens of other
// features were asked for ("operations:<chip id>", "addBalance:<chip id>",
// "sendMoney:<count>", "info", "terms:main", "removeStoredPassword", ...) and hands out
// placeholder screens.
class TestNavigator final : public Navigator {
public:
    explicit TestNavigator(AppContext &context);
    ~TestNavigator() override;

    void routeToMainTabBar() override { requests << QStringLiteral("mainTabBar"); }
    ViewController *makeAccessCodeStack(bool changeCode) override;
    ViewController *makeOperations(const CardItem &card) override;
    ViewController *makeAddBalance(const CardItem &card) override;
    ViewController *makeSendMoney(const QList<CardItem> &cards) override;
    ViewController *makeInfo() override;
    ViewController *makeTermsOfUse(bool fromMain) override;
    void removeStoredPassword() override { requests << QStringLiteral("removeStoredPassword"); }

    QStringList requests;

    // The placeholder a request returns has the request as its objectName.
private:
    ViewController *placeholder(const QString &what);
    AppContext &m_context;
};
