/*
 * Serves the chip routes over BackendState: listing an account's chips, adding a chip after an SMS
 * confirmation, blocking a chip, and reading and setting its day and month spending limits. Each
 * handler first resolves the chip or account. It then parses the JSON body with JsonFields and
 * returns the first ApiError found, and only after that does it change state. Limits are kept on
 * CardRecord in kopecks, with 0 meaning no limit, and leave as roubles through limitJson.
 */
#include "CardEndpoints.h"

#include "BackendState.h"
#include "JsonFields.h"
#include "TextShape.h"
#include "WireFormat.h"

#include <QJsonArray>

namespace {

const QString dayLimit = QStringLiteral("DEBIT_DAY_LIMIT");
const QString monthLimit = QStringLiteral("DEBIT_MONTH_LIMIT");

QJsonObject limitJson(const CardRecord &card, const QString &type)
{
    QJsonObject o{{QStringLiteral("cardId"), card.id}, {QStringLiteral("id"), type}};
    // Any type other than the day limit reads the month limit; callers pass only the two constants
    // above.
    const qint64 amount = type == dayLimit ? card.dayLimit : card.monthLimit;
    // A zero limit means no limit, so the entry then carries no amount field at all.
    if (amount > 0)
        o.insert(QStringLiteral("amount"), WireFormat::roubles(amount));
    return o;
}

} // namespace

void CardEndpoints::addRoutes(ApiRouteTable &routes)
{
    // The {} placeholders become call.args in order, so /cardLimits/X/limits/Y gives args X then
    // Y.
    routes.add("GET", QStringLiteral("/cards"), ApiAccess::User, [this](const ApiCall &c) { return cards(c); });
    // Adding a chip uses Client access and takes the account from the body's clientSpaceId, not
    // from call.accountId.
    routes.add("POST", QStringLiteral("/cards"), ApiAccess::Client, [this](const ApiCall &c) { return addCard(c); });
    routes.add("POST", QStringLiteral("/cards/{}/blocks"), ApiAccess::User, [this](const ApiCall &c) { return block(c); });
    routes.add("GET", QStringLiteral("/cardLimits/{}/limits"), ApiAccess::User, [this](const ApiCall &c) { return limits(c); });
    routes.add("PUT", QStringLiteral("/cardLimits/{}/limits/{}"), ApiAccess::User,
               [this](const ApiCall &c) { return setLimit(c); });
}

SandboxReply CardEndpoints::cards(const ApiCall &call)
{
    // The queried clientSpaceId is only checked here; the list itself filters on call.accountId.
    if (const auto error = checkOwnAccount(call, call.request.queryValue(QStringLiteral("clientSpaceId"))))
        return errorReply(*error);
    QJsonArray list;
    for (const CardRecord &card : m_state.cards) {
        if (card.clientSpaceId == call.accountId)
            list.append(card.toJson(m_state.zone()));
    }
    return SandboxReply::json(list);
}

SandboxReply CardEndpoints::addCard(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const QString accountText = body.text(QStringLiteral("clientSpaceId"));
    const QString code = body.text(QStringLiteral("confirmationCode"));
    const QString cardId = body.text(QStringLiteral("id"));
    const QString requestId = body.text(QStringLiteral("requestId"));
    if (const auto error = body.error())
        return errorReply(*error);

    // Checked before the account lookup, so a malformed chip number gets 400 even for an unknown
    // account.
    if (!TextShape::isDigits(cardId, 6, 20))
        return errorReply({400, QStringLiteral("Некорректный номер NFC-чипа")});
    bool ok = false;
    // An empty or non-numeric clientSpaceId sets ok to false and is reported like an unknown
    // account.
    const AccountRecord *account = m_state.accountById(accountText.toULongLong(&ok, 10));
    if (!ok || !account)
        return errorReply({404, QStringLiteral("Учетная запись не найдена")});
    const QString phone = account->phone;
    const quint64 accountId = account->id;
    // The code sent to the account's phone is what proves the right to add a chip to it.
    if (const CodeCheck check = m_state.confirmCode(requestId, phone, QStringLiteral("CREATE_CARD"), code, false);
        check != CodeCheck::Accepted)
        return errorReply(codeRefusal(check));
    if (m_state.card(cardId))
        return errorReply({409, QStringLiteral("NFC-чип с этим номером уже привязан к учетной записи")});
    m_state.confirmCode(requestId, phone, QStringLiteral("CREATE_CARD"), code, true);

    // The account's first chip becomes its default: when the account owns no chip yet, hasCards
    // stays false and defaultCard is set to true.
    bool hasCards = false;
    for (const CardRecord &c : m_state.cards)
        hasCards = hasCards || c.clientSpaceId == accountId;
    CardRecord card;
    card.id = cardId;
    card.clientSpaceId = accountId;
    card.productName = QStringLiteral("NFC-браслет");
    card.createdTime = m_state.now();
    card.expirationDate = m_state.now().addYears(3);
    card.defaultCard = !hasCards;
    // Shares the nextId counter with the other generated ids, such as template ids.
    card.walletId = m_state.nextId();
    m_state.cards.append(card);
    return SandboxReply::json(card.toJson(m_state.zone()));
}

SandboxReply CardEndpoints::block(const ApiCall &call)
{
    CardRecord *card = m_state.ownCard(call.accountId, call.args.value(0));
    if (!card)
        return errorReply(chipNotFound());
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const QString cause = body.text(QStringLiteral("cause"));
    if (const auto error = body.error())
        return errorReply(*error);
    // Blocking twice is not an error: an already blocked chip keeps its first time and cause and
    // is returned unchanged.
    if (!card->isBlocked()) {
        card->blockedTime = m_state.now();
        card->blockCause = cause;
    }
    return SandboxReply::json(card->toJson(m_state.zone()));
}

SandboxReply CardEndpoints::limits(const ApiCall &call)
{
    const CardRecord *card = m_state.ownCard(call.accountId, call.args.value(0));
    if (!card)
        return errorReply(chipNotFound());
    // Always two entries, day limit first, whether or not either is set.
    return SandboxReply::json(QJsonArray{limitJson(*card, dayLimit), limitJson(*card, monthLimit)});
}

SandboxReply CardEndpoints::setLimit(const ApiCall &call)
{
    CardRecord *card = m_state.ownCard(call.accountId, call.args.value(0));
    if (!card)
        return errorReply(chipNotFound());
    const QString type = call.args.value(1);
    // The type is checked before the body, so an unknown type is reported even when the body is
    // bad.
    if (type != dayLimit && type != monthLimit)
        return errorReply({400, QStringLiteral("Неизвестный тип лимита: %1").arg(type)});
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const qint64 amount = body.integer(QStringLiteral("amount"));
    if (const auto error = body.error())
        return errorReply(*error);
    // The body amount is in roubles, from 0 to 100000000, and is stored ×100 in kopecks: 1500
    // becomes 150000, and 0 clears the limit.
    if (amount < 0 || amount > 100000000)
        return errorReply({400, QStringLiteral("Недопустимая сумма лимита")});
    (type == dayLimit ? card->dayLimit : card->monthLimit) = amount * 100;
    return SandboxReply::json(limitJson(*card, type));
}
