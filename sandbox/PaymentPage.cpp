/*
 * Serves an HTML card-payment form for a pending deposit and handles its submission. GET looks up
 * the deposit by orderId and shows the form. POST checks the card fields, credits the chip through
 * BackendState and marks the deposit finished. When the deposit names a template, POST also
 * appends a saved card that shows only the last four digits. Both routes answer 404 for a deposit
 * that already names a saved card.
 */
#include "PaymentPage.h"

#include "BackendState.h"
#include "TextShape.h"
#include "WireFormat.h"

namespace {

SandboxReply page(const QString &title, const QString &content, int status = 200)
{
    // The title is escaped here, but the content is inserted as HTML, so callers must escape every
    // value they put into it.
    return SandboxReply::html(QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                                             "<title>%1</title>\n</head>\n<body>\n<h1>%1</h1>\n%2</body>\n</html>\n")
                                  .arg(htmlEscape(title), content),
                              status);
}

} // namespace

void PaymentPage::addRoutes(ApiRouteTable &routes)
{
    routes.add("GET", QStringLiteral("/sandbox/pay"), ApiAccess::Open, [this](const ApiCall &c) { return form(c); });
    routes.add("POST", QStringLiteral("/sandbox/pay"), ApiAccess::Open, [this](const ApiCall &c) { return pay(c); });
}

SandboxReply PaymentPage::form(const ApiCall &call)
{
    const auto it = m_state.deposits.constFind(call.request.queryValue(QStringLiteral("orderId")));
    if (it == m_state.deposits.constEnd() || !it->savedCardId.isEmpty())
        return page(QStringLiteral("Заказ не найден"), QStringLiteral("<p>Ссылка на оплату недействительна.</p>\n"), 404);
    // A finished deposit gets a notice with status 200 on GET, but 409 on POST.
    if (it->finished)
        return page(QStringLiteral("Оплата уже выполнена"), QStringLiteral("<p>Этот заказ уже оплачен.</p>\n"));
    return formPage(*it, QString());
}

SandboxReply PaymentPage::formPage(const PendingDeposit &d, const QString &error)
{
    QString content = QStringLiteral("<p>Пополнение NFC-чипа %1 на сумму %2</p>\n<p>%3</p>\n")
                          .arg(htmlEscape(d.cardId), htmlEscape(WireFormat::roublesText(d.amount)), htmlEscape(d.description));
    if (!d.templateName.isEmpty())
        content += QStringLiteral("<p>Карта будет сохранена под именем «%1»</p>\n").arg(htmlEscape(d.templateName));
    if (!error.isEmpty())
        content += QStringLiteral("<p class=\"error\">%1</p>\n").arg(htmlEscape(error));
    // The order id goes back in a hidden field, which is how pay() finds the deposit again.
    content += QStringLiteral("<form method=\"post\" action=\"/sandbox/pay\">\n"
                              "<input type=\"hidden\" name=\"orderId\" value=\"%1\"/>\n"
                              "<p><label>Номер карты <input name=\"pan\" inputmode=\"numeric\" autocomplete=\"cc-number\"></label></p>\n"
                              "<p><label>Срок действия (ММ/ГГ) <input name=\"expiry\" autocomplete=\"cc-exp\"></label></p>\n"
                              "<p><label>CVC <input name=\"cvc\" type=\"password\" autocomplete=\"cc-csc\"></label></p>\n"
                              "<button type=\"submit\">Оплатить</button>\n</form>\n")
                   .arg(htmlEscape(d.id));
    // Status 400 marks a redisplay after a rejected submission; 200 marks the first showing.
    return page(QStringLiteral("Оплата картой"), content, error.isEmpty() ? 200 : 400);
}

SandboxReply PaymentPage::pay(const ApiCall &call)
{
    const QMap<QString, QString> form = call.request.formFields();
    auto it = m_state.deposits.find(form.value(QStringLiteral("orderId")));
    if (it == m_state.deposits.end() || !it->savedCardId.isEmpty())
        return page(QStringLiteral("Заказ не найден"), QStringLiteral("<p>Ссылка на оплату недействительна.</p>\n"), 404);
    if (it->finished)
        return page(QStringLiteral("Оплата уже выполнена"), QStringLiteral("<p>Этот заказ уже оплачен.</p>\n"), 409);

    QString pan = form.value(QStringLiteral("pan"));
    // Spaces are dropped, so a number typed in groups of four still passes the 16-to-19-digit
    // check.
    pan.remove(QLatin1Char(' '));
    const QString expiry = form.value(QStringLiteral("expiry"));
    // The month is the first two characters of an expiry shaped 99/99. A failed shape check leaves
    // 0, which the 1..12 range rejects. Only the month is checked, not the year.
    const int month = TextShape::hasShape(expiry, u"99/99") ? QStringView(expiry).first(2).toInt() : 0;
    if (!TextShape::isDigits(pan, 16, 19) || month < 1 || month > 12
        || !TextShape::isDigits(form.value(QStringLiteral("cvc")), 3, 3))
        return formPage(*it, QStringLiteral("Проверьте номер карты, срок действия и CVC"));
    const CardRecord *chip = m_state.card(it->cardId);
    // A missing or blocked chip ends with 409 and leaves the deposit unfinished.
    if (!chip || chip->isBlocked())
        return page(QStringLiteral("Оплата невозможна"), QStringLiteral("<p>NFC-чип заблокирован.</p>\n"), 409);

    // The deposit is marked finished before the credit and copied afterwards, so the copy and the
    // map agree. A repeated POST then gets the 409 above.
    it->finished = true;
    const PendingDeposit d = *it;
    m_state.credit(d.cardId, d.amount, QStringLiteral("DEPOSIT"),
                   d.description.isEmpty() ? QStringLiteral("Пополнение с банковской карты") : d.description, d.originId);
    if (!d.templateName.isEmpty()) {
        // Only the last four digits of the number are kept, behind a fixed mask, under a fresh id.
        SavedCardRecord saved{WireFormat::newUuid(), d.templateName, d.clientSpaceId,
                              QStringLiteral("•••• ") + pan.right(4)};
        m_state.savedCards.append(saved);
    }
    return page(QStringLiteral("Оплата выполнена"),
                QStringLiteral("<p>NFC-чип пополнен на %1.</p>\n<p><a href=\"%2\">Вернуться</a></p>\n")
                    .arg(htmlEscape(WireFormat::roublesText(d.amount)), htmlEscape(d.returnUrl.toString(QUrl::FullyEncoded))));
}
