#pragma once

#include "BackendRecords.h"
#include "SandboxReply.h"
#include "SandboxRequest.h"

#include <QStringList>
#include <functional>

// Who may call a route: anyone, a client-credentials (sign-up) token, or a user token.
enum class ApiAccess { Open, Client, User };

// One call as an endpoint sees it: the request, the path's placeholders and, for user
// routes, the caller's account.
struct ApiCall {
    const SandboxRequest &request;
    QStringList args;
    quint64 accountId = 0;
};

// The application server's routes: method plus a path pattern whose "{}" segments
// match one segment each.
class ApiRouteTable
{
public:
    using Handler = std::function<SandboxReply(const ApiCall &)>;

    void add(const QByteArray &method, const QString &pattern, ApiAccess access, Handler handler);

    struct Route {
        QByteArray method;
        QStringList segments;
        ApiAccess access;
        Handler handler;
    };
    struct Match {
        const Route *route = nullptr; // null when nothing matched
        bool pathKnown = false;       // some route has this path with another method
        QStringList args;
    };
    Match find(const QByteArray &method, const QString &path) const;

private:
    QList<Route> m_routes;
};

// Answers for the usual failures of a call.
SandboxReply errorReply(const ApiError &error);
// The caller's own account given as a decimal text (a query field), or the error.
std::optional<ApiError> checkOwnAccount(const ApiCall &call, const QString &clientSpaceIdText);
ApiError chipNotFound();
