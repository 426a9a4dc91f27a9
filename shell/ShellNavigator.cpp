#include "ShellNavigator.h"

#include "NavigationController.h"
#include "Routing.h"

void ShellNavigator::routeToMainTabBar()
{
    ::routeToMainTabBar(m_context);
}

ViewController *ShellNavigator::makeAccessCodeStack(bool changeCode)
{
    return ::makeAccessCodeStack(m_context, changeCode);
}
