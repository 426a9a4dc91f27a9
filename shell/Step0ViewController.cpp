/*
 * Runs the welcome screen. It records whether this is the first launch and then asks the backend
 * to check the stored token. While a check that could succeed is pending, a spinner replaces the
 * content. Success routes the window to the main tab bar, and failure brings the content back. The
 * Next button and a left swipe both push the first onboarding page.
 */
#include "Step0ViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "NavigationController.h"
#include "Routing.h"
#include "SettingsKeys.h"
#include "ShellLogging.h"

#include <QPointer>

Step0ViewController::Step0ViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    loading = addOutlet<ActivityIndicator>(QStringLiteral("loading"));
    image = addOutlet<ImageView>(QStringLiteral("image"));
    image->setImageName(QStringLiteral("welcome"));
    label1 = addOutlet<Label>(QStringLiteral("label1"));
    label1->setText(QStringLiteral("Браслет, который платит"));
    label2 = addOutlet<Label>(QStringLiteral("label2"));
    label2->setText(QStringLiteral("Оплачивайте покупки касанием запястья, пополняйте баланс и следите за расходами."));
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    setDefaultButton(btnNext);
    btnNext->setTitle(QStringLiteral("Начать"));
    btnNext->setBackgroundColor(QColor(45, 62, 82));
    btnNext->setTitleColor(Qt::white);
    connect(btnNext, &Button::tapped, this, &Step0ViewController::onNext);
}

void Step0ViewController::viewDidLoad()
{
    AppContext &ctx = context();
    SettingsStore &store = ctx.store();
    // An empty FirstStart means no earlier launch has set it. It is set to "false" right after, so
    // only that first launch is reported as "first start app".
    const QString firstStart = store.text(Keys::FirstStart);
    ApiPay::sendStat(ctx, firstStart.isEmpty() ? QStringLiteral("first start app") : QStringLiteral("start app"),
                     QString());
    store.setString(Keys::FirstStart, QStringLiteral("false"));
    setTitle(QStringLiteral("Добро пожаловать!"));
    // Without a stored token the check cannot succeed, so nobody waits for it; it still
    // goes out, and its answer is followed wherever it leads.
    showLoading(!store.text(Keys::AccessToken).isEmpty() || !store.text(Keys::RefreshToken).isEmpty());
    store.setBoolean(Keys::NeedSendCardsCount, true);

    // The check may answer after this screen is gone. The error handler tests the guard before
    // touching the spinner, while the success handler needs only the context, so it routes even
    // without a live screen.
    QPointer<Step0ViewController> self(this);
    ApiPay::checkToken(
        ctx, APIRouter::murvoCheckAuthorizationToken(store.text(Keys::UserAccountId)),
        [self, &ctx] {
            qCInfo(lcShell) << "Validation Successful";
            routeToMainTabBar(ctx);
        },
        [self, &ctx](const QString &error) {
            ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("checkAuthorizationToken: ") + error);
            if (self)
                self->showLoading(false);
        },
        true);

    installLeftSwipe([this] { openOnboarding(); });
}

void Step0ViewController::showLoading(bool on)
{
    image->setHidden(on);
    label1->setHidden(on);
    label2->setHidden(on);
    btnNext->setHidden(on);
    // The spinner is always the opposite of the content, so exactly one of them shows at a time.
    loading->setHidden(!on);
    if (on)
        loading->startAnimating();
    else
        loading->stopAnimating();
}

void Step0ViewController::onNext()
{
    openOnboarding();
}

void Step0ViewController::openOnboarding()
{
    // Without a navigation stack, neither the button nor the swipe does anything.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(makeOnboardingScreen(context()), true);
}
