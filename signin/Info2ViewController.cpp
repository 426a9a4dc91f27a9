/*
 * Builds the help screen. One button opens the help centre, and four others call or mail the two
 * support contacts taken from the app config. Each tap turns a config value into an address and
 * hands it to openAddress.
 */
#include "Info2ViewController.h"

#include "AppContext.h"
#include "OpenAddress.h"

#include <QUrl>

namespace {

// Our URL parser takes the part after "tel://" for a host name, which cannot start with
// "+"; an international number then goes in the standard "tel:" form instead.
QString telephoneAddress(const QString &number)
{
    const QString address = QStringLiteral("tel://") + number;
    if (QUrl(address, QUrl::StrictMode).isValid())
        return address;
    return QStringLiteral("tel:") + number;
}

} // namespace

Info2ViewController::Info2ViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    // Titles are taken from config once, here, while each tap reads config again, so the two could
    // differ if config changed in between.
    const Config &config = context.config();
    btnFAQ = addOutlet<Button>(QStringLiteral("btnFAQ"));
    btnFAQ->setTitle(QStringLiteral("Вопросы и ответы"));
    // The contacts themselves are the buttons' titles, so the user sees where a tap leads.
    btnDunmarkTel = addOutlet<Button>(QStringLiteral("btnDunmarkTel"));
    btnDunmarkTel->setTitle(config.dunmarkTel);
    btnDunmarkMail = addOutlet<Button>(QStringLiteral("btnDunmarkMail"));
    btnDunmarkMail->setTitle(config.dunmarkMail);
    btnMurvoTel = addOutlet<Button>(QStringLiteral("btnMurvoTel"));
    btnMurvoTel->setTitle(config.murvoTel);
    btnMurvoMail = addOutlet<Button>(QStringLiteral("btnMurvoMail"));
    btnMurvoMail->setTitle(config.murvoMail);

    connect(btnFAQ, &Button::tapped, this, &Info2ViewController::onFAQ);
    connect(btnDunmarkTel, &Button::tapped, this, &Info2ViewController::onDunmarkTel);
    connect(btnDunmarkMail, &Button::tapped, this, &Info2ViewController::onDunmarkMail);
    connect(btnMurvoTel, &Button::tapped, this, &Info2ViewController::onMurvoTel);
    connect(btnMurvoMail, &Button::tapped, this, &Info2ViewController::onMurvoMail);
}

void Info2ViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Помощь"));
}

void Info2ViewController::onFAQ()
{
    openAddress(context(), context().config().helpCenterUrl.toString());
}

void Info2ViewController::onDunmarkTel()
{
    openAddress(context(), telephoneAddress(context().config().dunmarkTel));
}

void Info2ViewController::onDunmarkMail()
{
    openAddress(context(), QStringLiteral("mailto://") + context().config().dunmarkMail);
}

void Info2ViewController::onMurvoTel()
{
    openAddress(context(), telephoneAddress(context().config().murvoTel));
}

void Info2ViewController::onMurvoMail()
{
    openAddress(context(), QStringLiteral("mailto://") + context().config().murvoMail);
}
