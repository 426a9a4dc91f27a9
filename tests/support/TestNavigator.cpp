#include "TestNavigator.h"

#include "AppContext.h"

namespace {
// A screen of another feature, as far as the feature under test can tell.
class PlaceholderScreen final : public ViewController {
public:
    using ViewController::ViewController;
};
} // namespace

TestNavigator::TestNavigator(AppContext &context) : m_context(context)
{
    context.setNavigator(this);
}

TestNavigator::~TestNavigator()
{
    if (m_context.navigator() == this)
        m_context.setNavigator(nullptr);
}

ViewController *TestNavigator::makeAccessCodeStack(bool changeCode)
{
    requests << (changeCode ? QStringLiteral("accessCode:change") : QStringLiteral("accessCode"));
    auto *stack = new NavigationController(m_context, new PlaceholderScreen(m_context));
    stack->setModalPresentationStyle(ViewController::PresentationStyle::OverCurrentContext);
    return stack;
}
