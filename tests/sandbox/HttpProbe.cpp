/*
 * Turns Qt's asynchronous network calls into blocking calls for tests. send builds a request from
 * the method, raw headers, redirect choice and optional trusted CA certificates, and fires it
 * through the probe's one network access manager. It then waits on a signal spy until the reply
 * finishes and copies status, error, body, final URL and headers into an HttpResult. HttpResult
 * reads headers and parses JSON from that copy on demand, and the free helpers build ready
 * Authorization header lists.
 */
#include "HttpProbe.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSslConfiguration>

QByteArray HttpResult::header(const QByteArray &name) const
{
    // Header names are matched regardless of case, as HTTP requires; the first matching pair wins,
    // and an absent header gives an empty array.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QJsonObject HttpResult::object() const
{
    // A body that is not valid JSON, or is a JSON array, gives an empty object rather than an
    // error.
    return QJsonDocument::fromJson(body).object();
}

QJsonArray HttpResult::array() const
{
    return QJsonDocument::fromJson(body).array();
}

HttpResult HttpProbe::send(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers,
                           bool followRedirects, const QList<QSslCertificate> &trusted)
{
    QNetworkRequest request(url);
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    // NoLessSafe follows redirects except from HTTPS down to HTTP; Manual returns the 3xx reply
    // itself as the result.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    // The CA list is replaced only when certificates are given, so for that request they are the
    // only trusted roots; otherwise the default configuration applies.
    if (!trusted.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(trusted);
        request.setSslConfiguration(tls);
    }
    auto *buffer = new QBuffer;
    buffer->setData(body);
    QNetworkReply *reply = nam.sendCustomRequest(request, method, buffer);
    // Parenting the buffer to the reply ties its lifetime to the reply, which the deleteLater
    // below disposes of.
    buffer->setParent(reply);
    QSignalSpy done(reply, &QNetworkReply::finished);
    HttpResult r;
    // Runs the event loop for up to five seconds; on timeout finished stays false while the fields
    // below are still read from the reply.
    r.finished = done.wait(5000);
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.error = reply->error();
    r.body = reply->readAll();
    r.url = reply->url();
    r.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return r;
}

HttpProbe::Headers bearer(const QString &token)
{
    return {{"Authorization", "Bearer " + token.toLatin1()}};
}

HttpProbe::Headers basic(const QString &user, const QString &password)
{
    // Example: user logs and password pw are joined as logs:pw and encoded to bG9nczpwdw==.
    return {{"Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()}};
}

HttpProbe::Headers jsonBearer(const QString &token)
{
    return {{"Authorization", "Bearer " + token.toLatin1()}, {"Content-Type", "application/json"}, {"Accept", "application/json"}};
}
