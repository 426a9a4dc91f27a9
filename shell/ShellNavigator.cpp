/*
 * Implements the shell's navigator. Window-wide routing is forwarded to the free functions
 * declared in Routing.h, and each feature screen is built with the one shared context.
 */
#include "ShellNavigator.h"

#include "Info2ViewController.h"
#include "NavigationController.h"
#include "OperationsViewController.h"
#include "PlaceholderViewController.h"
#include "Routing.h"
#include "TermOfUse2ViewController.h"

void ShellNavigator::routeToMainTabBar()
{
    ::routeToMainTabBar(m_context);
}

// The stack comes back as a plain ViewController pointer, which compiles only because
// NavigationController derives from ViewController.
ViewController *ShellNavigator::makeAccessCodeStack(bool changeCode)
{
    return ::makeAccessCodeStack(m_context, changeCode);
}

ViewController *ShellNavigator::makeOperations(const CardItem &card)
{
    return new OperationsViewController(m_context, card);
}

// The card is ignored: the screen is a placeholder with a fixed title, and the money-transfer
// screen below works the same way.
ViewController *ShellNavigator::makeAddBalance(const CardItem &)
{
    return new PlaceholderViewController(m_context, QStringLiteral("Пополнить"));
}

ViewController *ShellNavigator::makeSendMoney(const QList<CardItem> &)
{
    return new PlaceholderViewController(m_context, QStringLiteral("Перевод денег"));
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
