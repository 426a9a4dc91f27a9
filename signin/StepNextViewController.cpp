/*
 * Shows one of five introduction pages from a fixed table and moves on by pushing a new instance
 * for the following page, or the agreements screen after the last. The index given to the
 * constructor picks the table row when the view loads. Next and a left swipe both advance, and
 * Back pops.
 */
#include "StepNextViewController.h"

#include "ApiPay.h"
#include "NavigationController.h"
#include "TermOfUse2ViewController.h"

#include <algorithm>

namespace {

// One row of the table: two image names and two texts; an empty second text leaves its label
// blank.
struct Page {
    const char *stepImage;
    const char *titleImage;
    const char *text;
    const char *text2;
};

const Page pages[StepNextViewController::pageCount] = {
    {"step1", "step1Image", "«Кошелёк на руке» — это браслет или тренчик для часов с платёжным NFC-чипом внутри.", ""},
    {"step2", "step2Image", "Карта-основа с реквизитами, необходимыми для работы со счётом.",
     "Обязательно сохраните её!"},
    {"step3", "step3Image", "NFC-чип для бесконтактной оплаты на всей территории РФ.", ""},
    {"step4", "step4Image",
     "Платёжный счёт, который создаётся для каждого NFC-чипа при его активации в этом приложении.", ""},
    {"step5", "step5Image", "Учетная запись пользователя, из которой осуществляется управление счетами NFC-чипов.",
     ""},
};

} // namespace

StepNextViewController::StepNextViewController(AppContext &context, int index, QObject *parent)
    : ViewController(context, parent), currentPage(index)
{
    stepImage = addOutlet<ImageView>(QStringLiteral("stepImage"));
    titleImage = addOutlet<ImageView>(QStringLiteral("titleImage"));
    lblText = addOutlet<Label>(QStringLiteral("lblText"));
    lblText2 = addOutlet<Label>(QStringLiteral("lblText2"));
    pageControl = addOutlet<PageControl>(QStringLiteral("pageControl"));
    pageControl->setNumberOfPages(pageCount);
    btnNext = addOutlet<Button>(QStringLiteral("btnNext"));
    setDefaultButton(btnNext);
    btnNext->setTitle(QStringLiteral("Далее"));
    btnBack = addOutlet<Button>(QStringLiteral("btnBack"));
    btnBack->setTitle(QStringLiteral("Назад"));
    connect(btnNext, &Button::tapped, this, &StepNextViewController::onNext);
    connect(btnBack, &Button::tapped, this, &StepNextViewController::onBack);
}

void StepNextViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Элементы Corvane"));
    // Any page past the last shows the last one.
    const int row = std::clamp(currentPage, 0, pageCount - 1);
    const Page &page = pages[row];
    stepImage->setImageName(QString::fromUtf8(page.stepImage));
    titleImage->setImageName(QString::fromUtf8(page.titleImage));
    lblText->setText(QString::fromUtf8(page.text));
    lblText2->setText(QString::fromUtf8(page.text2));
    pageControl->setCurrentPage(row);
    // The swipe advances without the statistics event that Next sends on the last page.
    installLeftSwipe([this] { goOn(); });
}

void StepNextViewController::onNext()
{
    // Only Next on the last page, index 4 or more, reports the statistic.
    if (currentPage >= pageCount - 1)
        ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("hello to registrationDs"));
    goOn();
}

void StepNextViewController::onBack()
{
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void StepNextViewController::goOn()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Each page pushes a new screen rather than changing itself, so Back returns through the pages
    // one by one. From index 3, for example, index 4 is pushed; from 4 the agreements screen.
    if (currentPage < pageCount - 1)
        nav->pushViewController(new StepNextViewController(context(), currentPage + 1), true);
    else
        nav->pushViewController(new TermOfUse2ViewController(context()), true);
}
