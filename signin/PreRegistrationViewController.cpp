/*
 * Shows the sign-in invitation and its two buttons: Next pushes the phone-number screen and Back
 * pops this one. Outlets and texts are set in the constructor, the title and button look when the
 * view loads.
 */
#include "PreRegistrationViewController.h"

#include "InputNumberViewController.h"
#include "NavigationController.h"
#include "SignInColors.h"

PreRegistrationViewController::PreRegistrationViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    lblText = addOutlet<Label>(QStringLiteral("lblText"));
    lblText->setText(QStringLiteral("Войдите по номеру телефона, к которому привязаны ваши браслеты, "
                                    "или зарегистрируйтесь, если вы здесь впервые. Мы пришлём код в SMS."));
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    setDefaultButton(btnNext);
    btnNext->setTitle(QStringLiteral("Войти по номеру телефона"));
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Назад"));
    connect(btnNext, &Button::tapped, this, &PreRegistrationViewController::onNext);
    connect(btnBack, &Button::tapped, this, &PreRegistrationViewController::onBack);
}

void PreRegistrationViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Вход в учетную запись"));
    btnNext->setBackgroundColor(SignInColors::systemBlue);
    // Half the layout's button height gives fully round ends.
    btnNext->setCornerRadius(SignInColors::buttonHeight / 2);
}

void PreRegistrationViewController::onNext()
{
    // Without a navigation controller the tap does nothing; otherwise the phone-number screen gets
    // the same context and slides in animated.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new InputNumberViewController(context()), true);
}

void PreRegistrationViewController::onBack()
{
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
