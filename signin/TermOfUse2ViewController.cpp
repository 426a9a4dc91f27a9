/*
 * Shows the three documents to accept and the agreement check button; Continue leads to the
 * sign-in invitation only once the check is selected, and shows an alert otherwise. When
 * isFromMain is set, the agreement controls are hidden and the two layout priorities swap, moving
 * the document links under the top edge. Each document button opens a page on the configured
 * documents site.
 */
#include "TermOfUse2ViewController.h"

#include "AlertController.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "NavigationController.h"
#include "OpenAddress.h"
#include "PreRegistrationViewController.h"

namespace {

// Indexed by document number minus one, so buttons 1 to 3 map to these paths in order.
const char *const documentPaths[] = {
    "/Corvane/DunmarkPolicy",  // the payment operator's policy
    "/Corvane/UserDataPolicy", // personal data
    "/Corvane/HalvikPolicy",   // the maker's policy
};

// The two constraints' priorities; viewDidLoad gives one of them to each, swapped by isFromMain.
constexpr int high = 750;
constexpr int low = 250;

} // namespace

TermOfUse2ViewController::TermOfUse2ViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent)
{
    lblTitle = addOutlet<Label>(QStringLiteral("lblTitle"));
    lblTitle->setText(QStringLiteral("Перед началом работы ознакомьтесь с документами и примите их условия"));
    btnAgree = addOutlet<Button>(QStringLiteral("btnAgree"));
    btnLabel = addOutlet<Label>(QStringLiteral("btnLabel"));
    btnLabel->setText(QStringLiteral("Я прочитал(а) документы и принимаю их условия"));
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Назад"));
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    setDefaultButton(btnNext);
    btnNext->setTitle(QStringLiteral("Продолжить"));
    btnMore1 = addOutlet<Button>(QStringLiteral("btnMore1"));
    btnMore1->setTitle(QStringLiteral("Политика платёжного оператора"));
    btnMore2 = addOutlet<Button>(QStringLiteral("btnMore2"));
    btnMore2->setTitle(QStringLiteral("Политика обработки персональных данных"));
    btnMore3 = addOutlet<Button>(QStringLiteral("btnMore3"));
    btnMore3->setTitle(QStringLiteral("Политика производителя браслетов"));
    constraint2Title = addOutlet<LayoutConstraint>(QStringLiteral("constraint2Title"));
    constraint2SafeArea = addOutlet<LayoutConstraint>(QStringLiteral("constraint2SafeArea"));
    // The label toggles the check button too; it takes no taps until the screen has loaded.
    btnLabel->setTappable(true);
    btnLabel->setUserInteractionEnabled(false);
    connect(btnLabel, &Label::tapped, this, &TermOfUse2ViewController::onBtnAgree);

    connect(btnAgree, &Button::tapped, this, &TermOfUse2ViewController::onBtnAgree);
    connect(btnNext, &Button::tapped, this, &TermOfUse2ViewController::onNext);
    connect(btnBack, &Button::tapped, this, &TermOfUse2ViewController::onBack);
    connect(btnMore1, &Button::tapped, this, &TermOfUse2ViewController::onBtnMore1);
    connect(btnMore2, &Button::tapped, this, &TermOfUse2ViewController::onBtnMore2);
    connect(btnMore3, &Button::tapped, this, &TermOfUse2ViewController::onBtnMore3);
}

void TermOfUse2ViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Соглашения"));
    // isFromMain is read here, so it has to be set before the view loads to take effect.
    for (View *control : std::initializer_list<View *>{btnNext, btnAgree, btnBack, btnLabel, lblTitle})
        control->setHidden(isFromMain);
    // Read from the settings, the documents start right under the top edge.
    constraint2SafeArea->setPriority(isFromMain ? high : low);
    constraint2Title->setPriority(isFromMain ? low : high);
    // Only now does the label accept taps, after the visibility and layout above are settled.
    btnLabel->setUserInteractionEnabled(true);
}

void TermOfUse2ViewController::onBtnAgree()
{
    // Each tap flips the selection; onNext reads it as the agreement.
    btnAgree->setSelected(!btnAgree->isSelected());
}

bool TermOfUse2ViewController::tapBtnLabel()
{
    // Forwards to the label's own tap and returns its result as is.
    return btnLabel->tap();
}

void TermOfUse2ViewController::onNext()
{
    // Without the check the user stays here and gets an alert with a single OK button.
    if (btnAgree->isSelected()) {
        ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("termofuse next"));
        if (NavigationController *nav = navigationController())
            nav->pushViewController(new PreRegistrationViewController(context()), true);
        return;
    }
    present(new AlertController(context(), QStringLiteral("Внимание"),
                                QStringLiteral("Без принятия Вами этих документов мы не сможем обеспечить "
                                               "использование продукта"),
                                {{QStringLiteral("ОК"), AlertController::Style::Default}}),
            true);
}

void TermOfUse2ViewController::onBack()
{
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

QUrl TermOfUse2ViewController::documentUrl(int number) const
{
    // Every trailing slash is cut because each path starts with one; a site ending in two slashes
    // loses both, so the joined address has exactly one.
    QString site = context().config().documentsSiteUrl.toString();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // number is 1, 2 or 3, matching the three document buttons below.
    return QUrl(site + QString::fromLatin1(documentPaths[number - 1]));
}

void TermOfUse2ViewController::openDocument(int number)
{
    // The address goes back to text so openAddress can check it; an invalid one opens nothing.
    openAddress(context(), documentUrl(number).toString());
}

void TermOfUse2ViewController::onBtnMore1() { openDocument(1); }
void TermOfUse2ViewController::onBtnMore2() { openDocument(2); }
void TermOfUse2ViewController::onBtnMore3() { openDocument(3); }
