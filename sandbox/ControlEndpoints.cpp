/*
 * Registers the open test and demo routes and serves them from the shared BackendState,
 * TokenStore, FaultSwitches and LogServer. The read routes turn stored records into JSON arrays.
 * The fault routes add to or clear FaultSwitches and answer with the resulting fault list. The
 * purchase route spends through BackendState::debit, so its block, balance and limit refusals come
 * back as errors. Fixed HTML pages answer the document and help paths the client opens.
 */
#include "ControlEndpoints.h"

#include "BackendState.h"
#include "FaultSwitches.h"
#include "JsonFields.h"
#include "LogServer.h"
#include "TokenStore.h"
#include "WireFormat.h"

#include <QJsonArray>
#include <QJsonDocument>

void ControlEndpoints::addRoutes(ApiRouteTable &routes)
{
    // Every route here uses ApiAccess::Open, unlike the card routes.
    routes.add("GET", QStringLiteral("/sandbox/sms"), ApiAccess::Open, [this](const ApiCall &c) { return sms(c); });
    routes.add("GET", QStringLiteral("/sandbox/events"), ApiAccess::Open, [this](const ApiCall &c) { return events(c); });
    routes.add("GET", QStringLiteral("/sandbox/cards"), ApiAccess::Open, [this](const ApiCall &c) { return cards(c); });
    routes.add("POST", QStringLiteral("/sandbox/tokens/expire"), ApiAccess::Open, [this](const ApiCall &c) { return expireTokens(c); });
    routes.add("GET", QStringLiteral("/sandbox/faults"), ApiAccess::Open, [this](const ApiCall &c) { return listFaults(c); });
    routes.add("POST", QStringLiteral("/sandbox/faults"), ApiAccess::Open, [this](const ApiCall &c) { return addFault(c); });
    routes.add("DELETE", QStringLiteral("/sandbox/faults"), ApiAccess::Open, [this](const ApiCall &c) { return clearFaults(c); });
    routes.add("POST", QStringLiteral("/sandbox/purchase"), ApiAccess::Open, [this](const ApiCall &c) { return purchase(c); });
    routes.add("GET", QStringLiteral("/sandbox/pages/{}"), ApiAccess::Open, [this](const ApiCall &c) { return infoPage(c); });
    // The documents site: the client appends fixed document paths to its address.
    routes.add("GET", QStringLiteral("/sandbox/site/Corvane/{}"), ApiAccess::Open, [](const ApiCall &c) {
        // The path segment comes from the request, so it is passed through htmlEscape before it
        // fills the title and heading.
        return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>%1</title>"
                                                 "</head><body><h1>%1</h1><p>Демонстрационный документ.</p></body></html>")
                                      .arg(htmlEscape(c.args.value(0))));
    });
    routes.add("GET", QStringLiteral("/webjars/springfox-swagger-ui/oauth2-redirect.html"), ApiAccess::Open, [](const ApiCall &) {
        return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                                                 "<title>OAuth2 Redirect</title></head><body></body></html>"));
    });
}

SandboxReply ControlEndpoints::sms(const ApiCall &call)
{
    const QString phone = call.request.queryValue(QStringLiteral("phone"));
    QJsonArray out;
    for (const SmsCode &s : m_state.smsCodes) {
        // Without a phone query every issued code is listed, in the order smsCodes holds them.
        if (!phone.isEmpty() && s.phone != phone)
            continue;
        out.append(QJsonObject{{QStringLiteral("phone"), s.phone},
                               {QStringLiteral("confirmationType"), s.confirmationType},
                               {QStringLiteral("requestId"), s.requestId},
                               {QStringLiteral("code"), s.code},
                               {QStringLiteral("issued"), WireFormat::timestamp(s.issued, m_state.zone())}});
    }
    return SandboxReply::json(out);
}

SandboxReply ControlEndpoints::events(const ApiCall &call)
{
    const QString dayText = call.request.queryValue(QStringLiteral("date"));
    // No date means today in the backend's zone; text that parseDay rejects gets a 400.
    const auto day = dayText.isEmpty() ? std::optional<QDate>(m_state.today()) : WireFormat::parseDay(dayText);
    if (!day)
        return errorReply({400, QStringLiteral("Некорректная дата, ожидается ГГГГ-ММ-ДД")});
    QJsonArray out;
    for (const QJsonObject &e : m_log.events(*day))
        out.append(e);
    return SandboxReply::json(out);
}

SandboxReply ControlEndpoints::cards(const ApiCall &call)
{
    const AccountRecord *account = m_state.accountByPhone(call.request.queryValue(QStringLiteral("phone")));
    if (!account)
        return errorReply({404, QStringLiteral("Учетная запись с таким номером телефона не найдена")});
    QJsonArray out;
    // Chips are matched by owner id, as in the card list route, but here the account is found by
    // phone.
    for (const CardRecord &card : m_state.cards) {
        if (card.clientSpaceId != account->id)
            continue;
        QJsonObject o = card.toJson(m_state.zone());
        // Limits in roubles, 0 for none, as the limit endpoints would tell the owner.
        o.insert(QStringLiteral("dayLimit"), WireFormat::roubles(card.dayLimit));
        o.insert(QStringLiteral("monthLimit"), WireFormat::roubles(card.monthLimit));
        out.append(o);
    }
    return SandboxReply::json(out);
}

SandboxReply ControlEndpoints::expireTokens(const ApiCall &call)
{
    // A missing or invalid body parses to an empty object, so only access tokens expire and
    // refresh tokens are kept.
    const QJsonObject options = QJsonDocument::fromJson(call.request.body).object();
    // Access tokens expire on every call; refresh tokens are revoked only when refreshTokens is
    // true.
    m_tokens.expireAccessTokens();
    const bool refresh = options.value(QStringLiteral("refreshTokens")).toBool(false);
    if (refresh)
        m_tokens.revokeRefreshTokens();
    return SandboxReply::json(QJsonObject{{QStringLiteral("accessTokens"), QStringLiteral("expired")},
                                          {QStringLiteral("refreshTokens"), refresh ? QStringLiteral("revoked")
                                                                                    : QStringLiteral("kept")}});
}

SandboxReply ControlEndpoints::listFaults(const ApiCall &)
{
    QJsonArray out;
    // times shows the remaining count, which addFault sets to -1 when the request gave none.
    for (const SandboxFault &f : m_faults.list())
        out.append(QJsonObject{{QStringLiteral("server"), f.server},
                               {QStringLiteral("method"), QString::fromLatin1(f.method)},
                               {QStringLiteral("path"), f.path},
                               {QStringLiteral("status"), f.status},
                               {QStringLiteral("html"), f.htmlErrorPage},
                               {QStringLiteral("delayMs"), f.delayMs},
                               {QStringLiteral("drop"), f.drop},
                               {QStringLiteral("times"), f.remaining}});
    return SandboxReply::json(out);
}

SandboxReply ControlEndpoints::addFault(const ApiCall &call)
{
    QJsonParseError parseError{};
    // Parsed with QJsonDocument rather than JsonFields, so absent or mistyped fields fall back to
    // the defaults below instead of failing.
    const QJsonDocument doc = QJsonDocument::fromJson(call.request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return errorReply({400, QStringLiteral("Ожидается JSON-объект с описанием сбоя")});
    const QJsonObject o = doc.object();
    SandboxFault f;
    f.path = o.value(QStringLiteral("path")).toString();
    f.server = o.value(QStringLiteral("server")).toString();
    f.method = o.value(QStringLiteral("method")).toString().toLatin1();
    f.status = o.value(QStringLiteral("status")).toInt(0);
    const QJsonValue body = o.value(QStringLiteral("body"));
    // A string body is sent as its UTF-8 bytes, an object or array as compact JSON, and anything
    // else as an empty body.
    f.body = body.isString() ? body.toString().toUtf8()
        : body.isObject()    ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact)
        : body.isArray()     ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                             : QByteArray();
    // Only a given contentType overwrites the one SandboxFault starts with.
    if (o.contains(QStringLiteral("contentType")))
        f.contentType = o.value(QStringLiteral("contentType")).toString().toLatin1();
    f.htmlErrorPage = o.value(QStringLiteral("html")).toBool(false);
    f.delayMs = o.value(QStringLiteral("delayMs")).toInt(0);
    f.drop = o.value(QStringLiteral("drop")).toBool(false);
    f.remaining = o.value(QStringLiteral("times")).toInt(-1);
    // An empty server name is accepted alongside api, auth and log.
    static const QStringList servers{QString(), QStringLiteral("api"), QStringLiteral("auth"), QStringLiteral("log")};
    // Refused unless the path starts with '/', the delay is 0 to 600000 ms, the status is 0 or
    // 100..599, and times is not 0; a negative times passes. Example:
    // {"path":"/cards","status":503} gives an empty method, delay 0 and times -1, and is accepted.
    if (!f.path.startsWith(QLatin1Char('/')) || !servers.contains(f.server) || f.delayMs < 0 || f.delayMs > 600000
        || (f.status != 0 && (f.status < 100 || f.status > 599)) || f.remaining == 0)
        return errorReply({400, QStringLiteral("Некорректное описание сбоя")});
    m_faults.add(f);
    // The answer is the whole fault list after the addition, as listFaults builds it.
    return listFaults(call);
}

SandboxReply ControlEndpoints::clearFaults(const ApiCall &call)
{
    // Answers with the list as it stands after clearing.
    m_faults.clear();
    return listFaults(call);
}

SandboxReply ControlEndpoints::purchase(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const QString cardId = body.text(QStringLiteral("cardId"));
    // The amount is in roubles and may be fractional; kopecksFromRoubles turns it into the kopecks
    // that debit takes.
    const double amount = body.number(QStringLiteral("amount"));
    const QString description = body.optionalText(QStringLiteral("description")).value_or(QStringLiteral("Покупка"));
    if (const auto error = body.error())
        return errorReply(*error);
    // No account or token is checked, only the chip id; debit's refusals for a blocked chip, a
    // short balance or an exceeded limit come back as error replies.
    const auto result = m_state.debit(cardId, WireFormat::kopecksFromRoubles(amount), QStringLiteral("PURCHASE"), description);
    if (const auto *error = std::get_if<ApiError>(&result))
        return errorReply(*error);
    return SandboxReply::json(std::get<OperationRecord>(result).toJson(m_state.zone()));
}

SandboxReply ControlEndpoints::infoPage(const ApiCall &call)
{
    const QString name = call.args.value(0);
    QString title;
    // Only help, documents and store have pages; any other name gets a 404 HTML page.
    if (name == u"help")
        title = QStringLiteral("Центр помощи");
    else if (name == u"documents")
        title = QStringLiteral("Документы и соглашения");
    else if (name == u"store")
        title = QStringLiteral("Приложение в магазине приложений");
    else
        return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html><body><h1>404</h1></body></html>"), 404);
    // The title comes from the fixed strings above, so no escaping is needed here.
    return SandboxReply::html(QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>%1</title>"
                                             "</head><body><h1>%1</h1><p>Демонстрационная страница тестового сервера.</p>"
                                             "</body></html>")
                                  .arg(title));
}
