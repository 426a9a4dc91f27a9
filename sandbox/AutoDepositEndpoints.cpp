/*
 * Implements the automatic top-up rules kept in BackendState's autoDeposits list: list, create,
 * change and delete, each behind a user token. Every handler checks that the caller owns the chip,
 * saved card or rule before touching the list, and amounts pass through
 * WireFormat::kopecksFromRoubles before they are stored.
 */
#include "AutoDepositEndpoints.h"

#include "BackendState.h"
#include "JsonFields.h"
#include "WireFormat.h"

#include <QJsonArray>

namespace {

// The amounts of a rule, or why they are refused.
std::optional<ApiError> checkAmounts(double threshold, double amount)
{
    // Both bounds are inclusive at 1e6: a threshold of 0 is accepted, a deposit amount of 0 is
    // not.
    if (threshold < 0 || threshold > 1e6)
        return ApiError{400, QStringLiteral("Недопустимый порог баланса")};
    if (amount <= 0 || amount > 1e6)
        return ApiError{400, QStringLiteral("Сумма автопополнения должна быть больше нуля")};
    return std::nullopt;
}

} // namespace

void AutoDepositEndpoints::addRoutes(ApiRouteTable &routes)
{
    // All four routes need a user token; the {} segment of PUT and DELETE is the rule id, read as
    // args[0].
    routes.add("GET", QStringLiteral("/autoDeposits"), ApiAccess::User, [this](const ApiCall &c) { return list(c); });
    routes.add("POST", QStringLiteral("/autoDeposits"), ApiAccess::User, [this](const ApiCall &c) { return add(c); });
    routes.add("PUT", QStringLiteral("/autoDeposits/{}"), ApiAccess::User, [this](const ApiCall &c) { return edit(c); });
    routes.add("DELETE", QStringLiteral("/autoDeposits/{}"), ApiAccess::User, [this](const ApiCall &c) { return remove(c); });
}

SandboxReply AutoDepositEndpoints::list(const ApiCall &call)
{
    // clientSpaceId must name the caller's own account before the chip is looked up; a chip of
    // another account answers like a missing one.
    if (const auto error = checkOwnAccount(call, call.request.queryValue(QStringLiteral("clientSpaceId"))))
        return errorReply(*error);
    const CardRecord *card = m_state.ownCard(call.accountId, call.request.queryValue(QStringLiteral("cardId")));
    if (!card)
        return errorReply(chipNotFound());
    QJsonArray out;
    // Rules are filtered by chip id and returned in stored order.
    for (const AutoDepositRecord &d : m_state.autoDeposits) {
        if (d.cardId == card->id)
            out.append(d.toJson(m_state.zone()));
    }
    return SandboxReply::json(out);
}

SandboxReply AutoDepositEndpoints::add(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    AutoDepositRecord rule;
    // All fields are read first and body.error() is checked once after them, so a malformed body
    // is refused before any lookup.
    rule.active = body.boolean(QStringLiteral("active"));
    const double threshold = body.number(QStringLiteral("balanceThreshold"));
    rule.cardId = body.text(QStringLiteral("cardId"));
    const double amount = body.number(QStringLiteral("depositAmount"));
    rule.id = body.text(QStringLiteral("id"));
    rule.templateId = body.text(QStringLiteral("templateId"));
    if (const auto error = body.error())
        return errorReply(*error);

    // Checks run in this order, and the first failure answers: chip, saved card, amounts, id,
    // duplicate id.
    if (!m_state.ownCard(call.accountId, rule.cardId))
        return errorReply(chipNotFound());
    if (!m_state.ownSavedCard(call.accountId, rule.templateId))
        return errorReply({404, QStringLiteral("Сохранённая карта не найдена")});
    if (const auto error = checkAmounts(threshold, amount))
        return errorReply(*error);
    if (rule.id.trimmed().isEmpty())
        return errorReply({400, QStringLiteral("Не указан идентификатор автопополнения")});
    // The id must be unique across the rules of all accounts, not only this chip's.
    for (const AutoDepositRecord &d : m_state.autoDeposits) {
        if (d.id == rule.id)
            return errorReply({409, QStringLiteral("Автопополнение с таким идентификатором уже существует")});
    }
    // The conversion happens only after every check has passed, so a refused call leaves the list
    // unchanged.
    rule.balanceThreshold = WireFormat::kopecksFromRoubles(threshold);
    rule.depositAmount = WireFormat::kopecksFromRoubles(amount);
    m_state.autoDeposits.append(rule);
    return SandboxReply::json(rule.toJson(m_state.zone()));
}

SandboxReply AutoDepositEndpoints::edit(const ApiCall &call)
{
    // The rule is looked up before the body is parsed, so an unknown or foreign id answers 404
    // whatever the body holds. Chip and id stay fixed, and execError and execTime are kept.
    AutoDepositRecord *rule = m_state.ownAutoDeposit(call.accountId, call.args.value(0));
    if (!rule)
        return errorReply({404, QStringLiteral("Автопополнение не найдено")});
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const bool active = body.boolean(QStringLiteral("active"));
    const double threshold = body.number(QStringLiteral("balanceThreshold"));
    const double amount = body.number(QStringLiteral("depositAmount"));
    const QString templateId = body.text(QStringLiteral("templateId"));
    if (const auto error = body.error())
        return errorReply(*error);
    if (!m_state.ownSavedCard(call.accountId, templateId))
        return errorReply({404, QStringLiteral("Сохранённая карта не найдена")});
    if (const auto error = checkAmounts(threshold, amount))
        return errorReply(*error);
    // All fields change together, only after every check has passed.
    rule->active = active;
    rule->balanceThreshold = WireFormat::kopecksFromRoubles(threshold);
    rule->depositAmount = WireFormat::kopecksFromRoubles(amount);
    rule->templateId = templateId;
    return SandboxReply::json(rule->toJson(m_state.zone()));
}

SandboxReply AutoDepositEndpoints::remove(const ApiCall &call)
{
    const AutoDepositRecord *rule = m_state.ownAutoDeposit(call.accountId, call.args.value(0));
    if (!rule)
        return errorReply({404, QStringLiteral("Автопополнение не найдено")});
    // The reply and the id are copied before removal, because removeIf moves or destroys the
    // element that rule points to.
    const QJsonObject json = rule->toJson(m_state.zone());
    const QString id = rule->id;
    m_state.autoDeposits.removeIf([&](const AutoDepositRecord &d) { return d.id == id; });
    return SandboxReply::json(json);
}
