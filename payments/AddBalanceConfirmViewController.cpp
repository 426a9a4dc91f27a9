/*
 * Shows the summary of a top-up and, on confirmation, sends it one of two ways. A saved template
 * is charged in two requests: a start request, then a finish request with the id the start
 * returned. A new card gets one request whose answer gives a payment page to open in the browser.
 * setPhase sets every outlet from the Idle, Busy or Failed phase, and onNext acts only in Idle.
 * After success the screen pops back to where the top-up began.
 */
#include "AddBalanceConfirmViewController.h"

#include "ApiPay.h"
#include "AppContext.h"
#include "NavigationController.h"
#include "PaymentColors.h"
#include "PaymentPageAddress.h"
#include "PaymentsLogging.h"
#include "RoubleAmount.h"

#include <QPointer>

AddBalanceConfirmViewController::AddBalanceConfirmViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    // The outlets and fixed titles are made here. The values come from public fields the opener
    // sets after construction, so they are filled in viewDidLoad.
    lblAmountTitle = addOutlet<Label>(QStringLiteral("lblAmountTitle"));
    lblAmountTitle->setText(QStringLiteral("Сумма пополнения, ₽"));
    lblAmount = addOutlet<Label>(QStringLiteral("lblAmount"));
    lblDescriptionTitle = addOutlet<Label>(QStringLiteral("lblDescriptionTitle"));
    lblDescriptionTitle->setText(QStringLiteral("Назначение"));
    lblDescription = addOutlet<Label>(QStringLiteral("lblDescription"));
    lblCardNameTitle = addOutlet<Label>(QStringLiteral("lblCardNameTitle"));
    lblCardNameTitle->setText(QStringLiteral("Карта"));
    lblCardName = addOutlet<Label>(QStringLiteral("lblCardName"));
    lblError = addOutlet<Label>(QStringLiteral("lblError"));
    lblError->setHidden(true);
    loading = addOutlet<ActivityIndicator>(QStringLiteral("loading"));
    loading->setHidden(true);
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    btnNext->setTitle(QStringLiteral("Пополнить"));
    setDefaultButton(btnNext);
    connect(btnNext, &Button::tapped, this, &AddBalanceConfirmViewController::onNext);
}

void AddBalanceConfirmViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Пополнить"));
    btnNext->setBackgroundColor(PaymentColors::systemBlue);
    btnNext->setCornerRadius(PaymentColors::buttonHeight / 2);
    lblAmount->setText(sumStr.value_or(QString()));
    lblDescription->setText(descriptionStr.value_or(QString()));
    // A template's name takes precedence over a typed card name. With neither, the label is blank,
    // and setPhase hides the card row.
    if (depositeTemplate)
        lblCardName->setText(depositeTemplate->name);
    else if (showsCardName())
        lblCardName->setText(*cardNameStr);
    else
        lblCardName->setText(QString());
    setPhase(Phase::Idle);
}

bool AddBalanceConfirmViewController::showsCardName() const
{
    // An empty cardNameStr counts as no name, so a checked save with "" shows no card row; any
    // template shows it.
    return depositeTemplate.has_value() || (cardNameStr && !cardNameStr->isEmpty());
}

// The one place the screen's outlets follow its phase. While a request runs there is no
// way back either: a saved-card top-up must not be cut between its two steps.
void AddBalanceConfirmViewController::setPhase(Phase phase, const QString &message)
{
    m_phase = phase;
    const bool idle = phase == Phase::Idle;
    // Busy and Failed both hide the summary and the button, so a failed top-up cannot be resent
    // from this screen. The back button stays visible, because only Busy hides it.
    btnNext->setHidden(!idle);
    for (Label *label : {lblAmountTitle, lblAmount, lblDescriptionTitle, lblDescription})
        label->setHidden(!idle);
    for (Label *label : {lblCardNameTitle, lblCardName})
        label->setHidden(!idle || !showsCardName());
    loading->setHidden(phase != Phase::Busy);
    if (phase == Phase::Busy)
        loading->startAnimating();
    else
        loading->stopAnimating();
    // The message is shown only in Failed; other phases clear it.
    lblError->setText(phase == Phase::Failed ? message : QString());
    lblError->setHidden(phase != Phase::Failed);
    setHidesBackButton(phase == Phase::Busy);
}

void AddBalanceConfirmViewController::onNext()
{
    // A second tap while Busy, or after a failure, sends nothing.
    if (m_phase != Phase::Idle)
        return;
    setPhase(Phase::Busy);
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("deposite confirm"));
    // A sum that wholeRoubles cannot read goes out as an amount of 0.
    const qint64 amount = wholeRoubles(sumStr.value_or(QString())).value_or(0);
    if (depositeTemplate)
        depositFromTemplate(amount);
    else
        depositFromNewCard(amount);
}

// A step's failure: its event goes out whatever became of the screen.
ApiPay::OnError AddBalanceConfirmViewController::failure(const QString &prefix)
{
    AppContext &ctx = context();
    QPointer<AddBalanceConfirmViewController> self(this);
    // The prefix is captured by value, so it outlives this call. The stat is sent before the check
    // for the screen.
    return [self, &ctx, prefix](const QString &message) {
        ApiPay::sendStat(ctx, QStringLiteral("error"), prefix + message);
        if (self)
            self->setPhase(Phase::Failed, message);
    };
}

void AddBalanceConfirmViewController::depositFromTemplate(qint64 amount)
{
    AppContext &ctx = context();
    QPointer<AddBalanceConfirmViewController> self(this);
    // A failure of this first step goes through failure(), which ends in Failed, so the finish
    // step never runs.
    ApiPay::requestRecord<DepositeByTemplateRequest>(
        ctx, APIRouter::murvoDepositeByTemplateStart(amount, card.id, descriptionStr.value_or(QString()), depositeTemplate->id),
        true,
        [self](const DepositeByTemplateRequest &started) {
            // The amounts of the first step are not shown: the user confirmed already.
            if (self)
                self->finishDeposit(started.id);
        },
        failure(QStringLiteral("depositeByTemplateStart: ")));
}

void AddBalanceConfirmViewController::finishDeposit(const QString &operationId)
{
    AppContext &ctx = context();
    QPointer<AddBalanceConfirmViewController> self(this);
    ApiPay::request(
        ctx, APIRouter::murvoDepositeByTemplateFinish(operationId), true,
        [self] {
            if (!self)
                return;
            // Returning to Idle also shows the back button again before the stack is popped.
            self->setPhase(Phase::Idle);
            self->returnToEntry();
        },
        failure(QStringLiteral("depositeByTemplateFinish: ")));
}

void AddBalanceConfirmViewController::depositFromNewCard(qint64 amount)
{
    AppContext &ctx = context();
    QPointer<AddBalanceConfirmViewController> self(this);
    ApiPay::requestRecord<DepositeRequestObject>(
        ctx, APIRouter::murvoDepositeRequest(amount, card.id, descriptionStr.value_or(QString()), cardNameStr), true,
        [self, &ctx](const DepositeRequestObject &answer) {
            if (!self)
                return;
            // The phase is set to Idle on any answer. If no page comes back, the summary and
            // button reappear, and the user can tap again.
            self->setPhase(Phase::Idle);
            QString refusal;
            // With no page and no refusal text, the failure is only logged as info. With a
            // refusal, it is logged as a warning and sent as a stat. Either way the screen stays
            // put.
            const auto page = paymentPageAddress(answer, &refusal);
            if (!page) {
                if (refusal.isEmpty()) {
                    qCInfo(lcPayments) << "the top-up answer names no payment page; nothing to open";
                } else {
                    qCWarning(lcPayments).noquote() << refusal;
                    ApiPay::sendStat(ctx, QStringLiteral("error"), QStringLiteral("depositeRequest: ") + refusal);
                }
                return;
            }
            // The screen is popped before the browser is asked to open the page.
            self->returnToEntry();
            ctx.urlOpener().open(*page);
        },
        failure(QStringLiteral("depositeRequest: ")));
}

// Back three screens, to where the top-up was opened from (the cards list, or the chip's
// overview when it came through the chip's settings). A shallower stack goes to its root.
void AddBalanceConfirmViewController::returnToEntry()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // With five controllers on the stack, index is 1, which is three below this screen. With three
    // or fewer, index is negative, and the stack pops to its root.
    const int index = int(nav->viewControllers().size()) - 4;
    if (index < 0)
        nav->popToRootViewController(true);
    else
        nav->popToIndex(index, true);
}
