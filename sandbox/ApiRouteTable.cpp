/*
 * Maps a method and a path to a handler. Routes are kept in the order added, with each pattern
 * split into segments, where "{}" matches any one segment and captures it as an argument. find
 * returns the first route whose segments and method both match, and also reports whether the path
 * matched some route under another method. The file also holds shared error helpers for the
 * handlers.
 */
#include "ApiRouteTable.h"

void ApiRouteTable::add(const QByteArray &method, const QString &pattern, ApiAccess access, Handler handler)
{
    m_routes.append(Route{method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), access, std::move(handler)});
}

ApiRouteTable::Match ApiRouteTable::find(const QByteArray &method, const QString &path) const
{
    // Empty parts are skipped, so "/clientSpaces/" and "clientSpaces" both give one segment.
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Match match;
    for (const Route &r : m_routes) {
        if (r.segments.size() != segments.size())
            continue;
        QStringList args;
        bool ok = true;
        for (qsizetype i = 0; i < segments.size() && ok; ++i) {
            // For example, "/clientSpaces/42" against "/clientSpaces/{}" gives args ["42"].
            if (r.segments[i] == u"{}")
                args.append(segments[i]);
            else
                ok = r.segments[i] == segments[i];
        }
        if (!ok)
            continue;
        // A path that fits but has another method marks pathKnown and keeps looking, since a later
        // route may fit with this method.
        if (r.method != method) {
            match.pathKnown = true;
            continue;
        }
        // The pointer refers into the table's own list, so the match is used before any further
        // route is added.
        match.route = &r;
        match.args = args;
        return match;
    }
    return match;
}

SandboxReply errorReply(const ApiError &error)
{
    return SandboxReply::apiError(error.errorType, error.message);
}

std::optional<ApiError> checkOwnAccount(const ApiCall &call, const QString &clientSpaceIdText)
{
    bool ok = false;
    // Same test as the account details route: not a base-10 number gives 400, and another
    // account's id gives 403.
    const quint64 id = clientSpaceIdText.toULongLong(&ok, 10);
    if (!ok)
        return ApiError{400, QStringLiteral("Некорректный запрос: не указана учетная запись (clientSpaceId)")};
    if (id != call.accountId)
        return ApiError{403, QStringLiteral("Доступ к данным другой учетной записи запрещён")};
    return std::nullopt;
}

ApiError chipNotFound()
{
    return ApiError{404, QStringLiteral("NFC-чип не найден")};
}
