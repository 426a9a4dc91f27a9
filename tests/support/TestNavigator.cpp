/*
 * Stands in for the app's navigator in tests. On construction it installs itself on the context;
 * on destruction it removes itself only if it is still the installed navigator. Each request for
 * another feature's screen appends a text to requests and returns a PlaceholderScreen whose
 * objectName is that same text; the access-code request wraps it in a NavigationController.
 */
#include "TestNavigator.h"

#include "AppContext.h"

namespace {
// A screen of another feature, as far as the feature under test can tell.
class PlaceholderScreen final : public ViewController {
public:
    // The objectName carries the request text so tests can tell which placeholder is on screen.
    PlaceholderScreen(AppContext &context, const QString &what) : ViewController(context) { setObjectName(what); }
};
} // namespace

TestNavigator::TestNavigator(AppContext &context) : m_context(context)
{
    context.setNavigator(this);
}

TestNavigator::~TestNavigator()
{
    // The check keeps a navigator installed later by another object from being cleared.
    if (m_context.navigator() == this)
        m_context.setNavigator(nullptr);
}

ViewController *TestNavigator::makeAccessCodeStack(bool changeCode)
{
    requests << (changeCode ? QStringLiteral("accessCode:change") : QStringLiteral("accessCode"));
    // requests.last() is the text appended on the line above, so the placeholder's name matches
    // it.
    auto *stack = new NavigationController(m_context, new PlaceholderScreen(m_context, requests.last()));
    stack->setModalPresentationStyle(ViewController::PresentationStyle::OverCurrentContext);
    return stack;
}

ViewController *TestNavigator::placeholder(const QString &what)
{
    requests << what;
    return new PlaceholderScreen(m_context, what);
}

ViewController *TestNavigator::makeOperations(const CardItem &card)
{
    // A card with id "42" is recorded as "operations:42".
    return placeholder(QStringLiteral("operations:") + QString(card.id));
}

ViewController *TestNavigator::makeAddBalance(const CardItem &card)
{
    return placeholder(QStringLiteral("addBalance:") + QString(card.id));
}

ViewController *TestNavigator::makeSendMoney(const QList<CardItem> &cards)
{
    // Only the count is recorded, e.g. three cards give "sendMoney:3".
    return placeholder(QStringLiteral("sendMoney:%1").arg(cards.size()));
}

ViewController *TestNavigator::makeInfo()
{
    return placeholder(QStringLiteral("info"));
}

ViewController *TestNavigator::makeTermsOfUse(bool fromMain)
{
    return placeholder(fromMain ? QStringLiteral("terms:main") : QStringLiteral("terms"));
}
