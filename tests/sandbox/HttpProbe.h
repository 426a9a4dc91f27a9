#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QUrl>

// What came back for one request.
struct HttpResult {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QUrl url; // the final address, after redirects
    QList<QNetworkReply::RawHeaderPair> headers;
    bool finished = false;

    QByteArray header(const QByteArray &name) const;
    QJsonObject object() const;
    QJsonArray array() const;
};

// A plain HTTP client with one cookie jar, as a browser-like peer of the sandbox.
class HttpProbe
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    HttpResult send(const QByteArray &method, const QUrl &url, const QByteArray &body = {}, const Headers &headers = {},
                    bool followRedirects = true, const QList<QSslCertificate> &trusted = {});
    HttpResult get(const QUrl &url, const Headers &headers = {}) { return send("GET", url, {}, headers); }

    QNetworkAccessManager nam;
};

HttpProbe::Headers bearer(const QString &token);
HttpProbe::Headers basic(const QString &user, const QString &password);
HttpProbe::Headers jsonBearer(const QString &token);
