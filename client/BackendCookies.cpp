/*
 * Asks the app's cookie jar for the cookies it would send to the authorization host, once for http
 * and once for https, and deletes each one, counting only the deletions the jar confirms.
 */
#include "BackendCookies.h"

#include "AppContext.h"
#include "ClientLogging.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

void clearBackendCookies(AppContext &context)
{
    QNetworkCookieJar *jar = context.network().cookieJar();
    // No jar is set: nothing to clear.
    if (!jar)
        return;
    int cleared = 0;
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
        QUrl base;
        base.setScheme(scheme);
        base.setHost(context.config().authBaseUrl.host());
        const QList<QNetworkCookie> cookies = jar->cookiesForUrl(base);
        for (const QNetworkCookie &cookie : cookies)
            cleared += jar->deleteCookie(cookie);
    }
    qCDebug(lcApi) << "cleared" << cleared << "cookies of the backend host";
}
