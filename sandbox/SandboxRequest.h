#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

class QHttpServerRequest;

// A copy of one incoming request, so that it can outlive the server's own request
// object (delayed answers) and be read without the server's types.
struct SandboxRequest {
    QByteArray method; // upper case, "GET", "POST", ...
    QUrl url;
    QString path;      // decoded, without a trailing slash (except "/")
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static SandboxRequest from(const QHttpServerRequest &request);

    QByteArray header(const QByteArray &name) const; // case-insensitive, first match
    bool hasQueryItem(const QString &key) const;
    QString queryValue(const QString &key) const;    // fully decoded
    QString cookie(const QString &name) const;
    // Token of "Authorization: Bearer ..."; empty when absent or of another scheme.
    QString bearerToken() const;
    // Name and password of "Authorization: Basic ..."; none when absent or malformed.
    std::optional<QPair<QString, QString>> basicCredentials() const;
    // Fields of an application/x-www-form-urlencoded body ("+" is a blank).
    QMap<QString, QString> formFields() const;
};

// Decodes "a=1&b=2" form text; a key given twice keeps its first value.
QMap<QString, QString> decodeForm(const QByteArray &form);
