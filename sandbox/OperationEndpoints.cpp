/*
 * Serves GET /operations: it checks the account and chip named in the query, reads optional start
 * and end days and the page parameters, then writes the chip's ledger entries straight into a JSON
 * array. OperationLedger already keeps entries newest first, so filtering and paging take a single
 * pass with no sort.
 */
#include "OperationEndpoints.h"

#include "BackendState.h"
#include "WireFormat.h"

#include <algorithm>

namespace {

// A non-negative whole number from the query, the fallback when absent, none when malformed.
std::optional<qint64> pageNumber(const SandboxRequest &request, const QString &key, qint64 fallback)
{
    // An absent key gives the fallback. Text that is not a base-10 number, or is negative, such as
    // "-1" or "5x", gives none, and the caller answers that with 400.
    if (!request.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const qint64 v = request.queryValue(key).toLongLong(&ok, 10);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

void OperationEndpoints::addRoutes(ApiRouteTable &routes)
{
    routes.add("GET", QStringLiteral("/operations"), ApiAccess::User, [this](const ApiCall &c) { return operations(c); });
}

SandboxReply OperationEndpoints::operations(const ApiCall &call)
{
    const SandboxRequest &r = call.request;
    if (const auto error = checkOwnAccount(call, r.queryValue(QStringLiteral("clientSpaceId"))))
        return errorReply(*error);
    const CardRecord *card = m_state.ownCard(call.accountId, r.queryValue(QStringLiteral("cardId")));
    if (!card)
        return errorReply(chipNotFound());

    std::optional<QDate> from;
    std::optional<QDate> to;
    // Each date that is present must parse. A date that is absent leaves that side of the range
    // open.
    for (const auto &[key, target] : {std::pair{QStringLiteral("startDate"), &from}, std::pair{QStringLiteral("endDate"), &to}}) {
        if (!r.hasQueryItem(key))
            continue;
        *target = WireFormat::parseDay(r.queryValue(key));
        if (!*target)
            return errorReply({400, QStringLiteral("Некорректная дата в поле «%1», ожидается ГГГГ-ММ-ДД").arg(key)});
    }
    const auto limit = pageNumber(r, QStringLiteral("$limit"), 999);
    const auto offset = pageNumber(r, QStringLiteral("$offset"), 0);
    if (!limit || !offset)
        return errorReply({400, QStringLiteral("Некорректные параметры страницы ($limit, $offset)")});

    // Written straight from the chip's ledger, already in order: a QJsonObject per
    // operation made a long history cost milliseconds.
    const OperationLedger ledger = m_state.operationsOf(card->id);
    QByteArray body;
    // This only sets capacity. The 256 bytes per entry is an estimate, and the body grows past it
    // when needed.
    body.reserve(2 + std::min<qint64>(*limit, ledger.entries().size()) * 256);
    body += '[';
    qint64 skipped = 0;
    qint64 written = 0;
    for (const OperationLedger::Entry &e : ledger.entries()) {
        if (written == *limit)
            break;
        // The date filters run first and short-circuit, so `$offset` counts only entries inside
        // the range. Example: with A, B, C, D in range, $limit 2 and $offset 1, A is skipped, B
        // and C are written, and the loop stops at D because written equals the limit. $limit 0
        // gives [].
        if ((from && e.day < *from) || (to && e.day > *to) || skipped++ < *offset)
            continue;
        if (written++ > 0)
            body += ',';
        e.writeJson(body);
    }
    body += ']';
    return SandboxReply::jsonBytes(std::move(body));
}
