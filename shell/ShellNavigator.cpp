#include "ShellNavigator.h"

#include "AddBalanceViewController.h"
#include "AppContext.h"
#include "Info2ViewController.h"
#include "NavigationController.h"
#include "OperationsViewController.h"
#include "PasswordStorage.h"
#include "PlaceholderViewController.h"
#include "Routing.h"
#include "SendMoney2TelViewController.h"
#include "TermOfUse2ViewController.h"

void ShellNavigator::routeToMainTabBar()
{
    ::routeToMainTabBar(m_context);
}

ViewController *ShellNavigator::makeAccessCodeStack(bool changeCode)
{
    return ::makeAccessCodeStack(m_context, changeCode);
}

ViewController *ShellNavigator::makeOperations(const CardItem &card)
{
    return new OperationsViewController(m_context, card);
}

ViewController *ShellNavigator::makeAddBalance(const CardItem &card)
{
    auto *topUp = new AddBalanceViewController(m_context);
    topUp->card = card;
    return topUp;
}

ViewController *ShellNavigator::makeSendMoney(const QList<CardItem> &cards)
{
    auto *send = new SendMoney2TelViewController(m_context);
    send->cards = cards;
    return send;
}

ViewController *ShellNavigator::makeInfo()
{
    return new Info2ViewController(m_context);
}

ViewController *ShellNavigator::makeTermsOfUse(bool fromMain)
{
    auto *terms = new TermOfUse2ViewController(m_context);
    terms->isFromMain = fromMain;
    return terms;
}

void ShellNavigator::removeStoredPassword()
{
    ::removeStoredPassword(m_context.store());
}
