/*
 * Serves the top-up endpoints against the shared BackendState: listing and deleting saved bank
 * cards, starting a top-up with a new card, and a two-step top-up with a saved card. The new-card
 * start hands back an order id and the payment page address. The saved-card path needs POST
 * /deposits first, which stores a PendingDeposit under a new id, then PUT /deposits/{id}, which
 * credits the chip. Both starts check chip ownership, blocked state and the amount range before
 * anything is stored.
 */
#include "DepositEndpoints.h"

#include "BackendState.h"
#include "JsonFields.h"
#include "WireFormat.h"

#include <QJsonArray>

namespace {
// Upper bound in whole roubles for one top-up. Amounts arrive in roubles and are kept in
// hundredths, so the stored ceiling is 60000000.
constexpr qint64 maxDepositRoubles = 600000;
} // namespace

// Each "{}" in a path is a placeholder whose matched text the handlers read as call.args.value(0).
// All five routes use ApiAccess::User.
void DepositEndpoints::addRoutes(ApiRouteTable &routes)
{
    routes.add("GET", QStringLiteral("/depositTemplates"), ApiAccess::User, [this](const ApiCall &c) { return savedCards(c); });
    routes.add("DELETE", QStringLiteral("/depositTemplates/{}"), ApiAccess::User,
               [this](const ApiCall &c) { return deleteSavedCard(c); });
    routes.add("POST", QStringLiteral("/depositRequests"), ApiAccess::User, [this](const ApiCall &c) { return newCardDeposit(c); });
    routes.add("POST", QStringLiteral("/deposits"), ApiAccess::User, [this](const ApiCall &c) { return startDeposit(c); });
    routes.add("PUT", QStringLiteral("/deposits/{}"), ApiAccess::User, [this](const ApiCall &c) { return finishDeposit(c); });
}

SandboxReply DepositEndpoints::savedCards(const ApiCall &call)
{
    // The query's clientSpaceId goes through checkOwnAccount, and any error it yields becomes the
    // reply. Otherwise only records whose clientSpaceId equals the caller's account are listed.
    if (const auto error = checkOwnAccount(call, call.request.queryValue(QStringLiteral("clientSpaceId"))))
        return errorReply(*error);
    QJsonArray list;
    for (const SavedCardRecord &s : m_state.savedCards) {
        if (s.clientSpaceId == call.accountId)
            list.append(s.toJson());
    }
    return SandboxReply::json(list);
}

SandboxReply DepositEndpoints::deleteSavedCard(const ApiCall &call)
{
    // The id comes from the path placeholder and is looked up together with the caller's account
    // id.
    const SavedCardRecord *saved = m_state.ownSavedCard(call.accountId, call.args.value(0));
    if (!saved)
        return errorReply({404, QStringLiteral("Сохранённая карта не найдена")});
    // The JSON and id are copied first because `saved` points into savedCards, and removing the
    // record would leave that pointer dangling. The reply shows the card as it was before
    // deletion.
    const QJsonObject json = saved->toJson();
    const QString id = saved->id;
    m_state.savedCards.removeIf([&](const SavedCardRecord &s) { return s.id == id; });
    return SandboxReply::json(json);
}

SandboxReply DepositEndpoints::newCardDeposit(const ApiCall &call)
{
    // A body that is not a JSON object ends the call with a 400 before any field is read.
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    // All fields are read before error() is checked, so the reply names the first missing or
    // wrongly typed field in this order. Only templateName may be absent or null.
    const qint64 amount = body.integer(QStringLiteral("amount"));
    const QString cardId = body.text(QStringLiteral("cardId"));
    const QString description = body.text(QStringLiteral("description"));
    const QString originId = body.text(QStringLiteral("originId"));
    const QString returnText = body.text(QStringLiteral("returnUrl"));
    const QString templateName = body.optionalText(QStringLiteral("templateName")).value_or(QString());
    if (const auto error = body.error())
        return errorReply(*error);

    const CardRecord *card = m_state.ownCard(call.accountId, cardId);
    if (!card)
        return errorReply(chipNotFound());
    if (card->isBlocked())
        return errorReply({409, QStringLiteral("NFC-чип заблокирован, пополнение невозможно")});
    // Checked in whole roubles: 0, -5 and 600001 are refused, while 1 and 600000 pass.
    if (amount <= 0 || amount > maxDepositRoubles)
        return errorReply({400, QStringLiteral("Сумма пополнения должна быть от 1 до %1 ₽").arg(maxDepositRoubles)});
    // The page links back to this address, so only a real web address is accepted.
    const QUrl returnUrl(returnText, QUrl::StrictMode);
    // StrictMode parsing refuses malformed text. A scheme other than http or https, or an address
    // with no host, is refused too.
    if (!returnUrl.isValid() || (returnUrl.scheme() != u"https" && returnUrl.scheme() != u"http") || returnUrl.host().isEmpty())
        return errorReply({400, QStringLiteral("Некорректный адрес возврата (returnUrl)")});

    PendingDeposit d;
    // This deposit has no savedCardId, so finishDeposit will answer 404 for it.
    d.id = WireFormat::randomToken(24);
    d.clientSpaceId = call.accountId;
    d.cardId = cardId;
    // Stored in hundredths of a rouble: 1500 roubles become 150000.
    d.amount = amount * 100;
    d.description = description;
    d.originId = originId;
    // A blank or whitespace-only name is stored as an empty string.
    d.templateName = templateName.trimmed().isEmpty() ? QString() : templateName;
    d.returnUrl = returnUrl;
    d.created = m_state.now();
    m_state.deposits.insert(d.id, d);
    // The reply carries "orderId=" plus the deposit id as form-style text, along with the
    // configured payment page address.
    return SandboxReply::json(QJsonObject{{QStringLiteral("body"), QStringLiteral("orderId=") + d.id},
                                          {QStringLiteral("sourceSystemUrl"), m_paymentPage.toString()}});
}

SandboxReply DepositEndpoints::startDeposit(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const qint64 amount = body.integer(QStringLiteral("amount"));
    const QString cardId = body.text(QStringLiteral("cardId"));
    const QString description = body.text(QStringLiteral("description"));
    const QString originId = body.text(QStringLiteral("originId"));
    const QString templateId = body.text(QStringLiteral("templateId"));
    if (const auto error = body.error())
        return errorReply(*error);

    const CardRecord *card = m_state.ownCard(call.accountId, cardId);
    if (!card)
        return errorReply(chipNotFound());
    if (card->isBlocked())
        return errorReply({409, QStringLiteral("NFC-чип заблокирован, пополнение невозможно")});
    // The saved card must be found for the caller's account. Its id is kept so finishDeposit can
    // tell this deposit from a new-card one.
    if (!m_state.ownSavedCard(call.accountId, templateId))
        return errorReply({404, QStringLiteral("Сохранённая карта не найдена")});
    if (amount <= 0 || amount > maxDepositRoubles)
        return errorReply({400, QStringLiteral("Сумма пополнения должна быть от 1 до %1 ₽").arg(maxDepositRoubles)});

    PendingDeposit d;
    // Unlike the new-card path, the id is a UUID, and it is returned for the later PUT
    // /deposits/{id}.
    d.id = WireFormat::newUuid();
    d.clientSpaceId = call.accountId;
    d.cardId = cardId;
    d.amount = amount * 100;
    d.description = description;
    d.originId = originId;
    d.savedCardId = templateId;
    d.created = m_state.now();
    m_state.deposits.insert(d.id, d);
    // Amounts go out through WireFormat::roubles from the stored hundredths. The total is the
    // deposit amount plus d.fee.
    return SandboxReply::json(QJsonObject{{QStringLiteral("id"), d.id},
                                          {QStringLiteral("depositAmount"), WireFormat::roubles(d.amount)},
                                          {QStringLiteral("feeAmount"), WireFormat::roubles(d.fee)},
                                          {QStringLiteral("totalAmount"), WireFormat::roubles(d.amount + d.fee)}});
}

SandboxReply DepositEndpoints::finishDeposit(const ApiCall &call)
{
    auto it = m_state.deposits.find(call.args.value(0));
    // Another account's deposit, an unknown id and a new-card deposit (empty savedCardId) all get
    // the same 404.
    if (it == m_state.deposits.end() || it->clientSpaceId != call.accountId || it->savedCardId.isEmpty())
        return errorReply({404, QStringLiteral("Операция пополнения не найдена")});
    if (it->finished)
        return errorReply({409, QStringLiteral("Операция пополнения уже завершена")});
    // The saved card and the chip are looked up again because either may have been removed or
    // blocked since startDeposit.
    const SavedCardRecord *saved = m_state.ownSavedCard(call.accountId, it->savedCardId);
    const CardRecord *card = m_state.ownCard(call.accountId, it->cardId);
    if (!saved)
        return errorReply({404, QStringLiteral("Сохранённая карта не найдена")});
    if (!card || card->isBlocked())
        return errorReply({409, QStringLiteral("NFC-чип заблокирован, пополнение невозможно")});
    // Marked finished before crediting, so a repeated PUT gets 409 instead of crediting the chip a
    // second time.
    it->finished = true;
    // With no description, the operation is titled after the saved card's name. The stored
    // hundredths are credited, and the new operation is returned as JSON in the state's zone.
    const OperationRecord op = m_state.credit(it->cardId, it->amount, QStringLiteral("DEPOSIT"),
                                              it->description.isEmpty() ? QStringLiteral("Пополнение с карты %1").arg(saved->name)
                                                                        : it->description,
                                              it->originId);
    return SandboxReply::json(op.toJson(m_state.zone()));
}
