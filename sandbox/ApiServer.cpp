/*
 * Dispatches an application request: the route table picks the handler, and unless the route is
 * Open a bearer token of the matching kind is required, whose account id is passed on to the
 * handler.
 */
#include "ApiServer.h"

#include "TokenStore.h"

SandboxReply ApiServer::handle(const SandboxRequest &request)
{
    const ApiRouteTable::Match match = m_routes.find(request.method, request.path);
    // With no route, 405 means the path exists under another method; otherwise 404.
    if (!match.route) {
        if (match.pathKnown)
            return SandboxReply::apiError(405, QStringLiteral("Метод %1 не поддерживается для %2")
                                                   .arg(QString::fromLatin1(request.method), request.path));
        return SandboxReply::apiError(404, QStringLiteral("Ресурс не найден: %1").arg(request.path));
    }
    ApiCall call{request, match.args, 0};
    if (match.route->access != ApiAccess::Open) {
        const auto grant = m_tokens.accessGrant(request.bearerToken());
        if (!grant)
            return SandboxReply::apiError(401, QStringLiteral("Токен доступа недействителен или истёк"));
        // A valid token of the other kind is refused with 403, not 401.
        const bool wanted = match.route->access == ApiAccess::User ? grant->kind == TokenStore::Kind::User
                                                                   : grant->kind == TokenStore::Kind::Client;
        if (!wanted)
            return SandboxReply::apiError(403, QStringLiteral("Токен не даёт доступа к этому ресурсу"));
        call.accountId = grant->accountId;
    }
    return match.route->handler(call);
}
