/*
 * Copies an incoming server request into a plain SandboxRequest and reads it. from() fixes the
 * method name and path once; the accessors then parse headers, query, cookies, Authorization
 * schemes and form bodies from the stored copy. Each accessor rescans the raw data on every call,
 * and nothing is cached.
 */
#include "SandboxRequest.h"

#include <QHttpServerRequest>

SandboxRequest SandboxRequest::from(const QHttpServerRequest &request)
{
    SandboxRequest r;
    // Each method enum value becomes its upper-case name; any value not listed becomes "UNKNOWN".
    switch (request.method()) {
    case QHttpServerRequest::Method::Get: r.method = "GET"; break;
    case QHttpServerRequest::Method::Put: r.method = "PUT"; break;
    case QHttpServerRequest::Method::Delete: r.method = "DELETE"; break;
    case QHttpServerRequest::Method::Post: r.method = "POST"; break;
    case QHttpServerRequest::Method::Head: r.method = "HEAD"; break;
    case QHttpServerRequest::Method::Options: r.method = "OPTIONS"; break;
    case QHttpServerRequest::Method::Patch: r.method = "PATCH"; break;
    case QHttpServerRequest::Method::Connect: r.method = "CONNECT"; break;
    case QHttpServerRequest::Method::Trace: r.method = "TRACE"; break;
    default: r.method = "UNKNOWN"; break;
    }
    r.url = request.url();
    r.path = r.url.path(QUrl::FullyDecoded);
    // Trailing slashes are dropped so that "/a/b/" and "/a/b" route alike; "/a//" becomes "/a",
    // while "/" stays because the loop stops at one character.
    while (r.path.size() > 1 && r.path.endsWith(QLatin1Char('/')))
        r.path.chop(1);
    // A URL with no path at all is stored as "/".
    if (r.path.isEmpty())
        r.path = QStringLiteral("/");
    r.headers = request.headers();
    r.body = request.body();
    return r;
}

QByteArray SandboxRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        // The first header whose name matches regardless of case wins; with no match the result is
        // an empty array.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool SandboxRequest::hasQueryItem(const QString &key) const
{
    return QUrlQuery(url).hasQueryItem(key);
}

QString SandboxRequest::queryValue(const QString &key) const
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

QString SandboxRequest::cookie(const QString &name) const
{
    for (const auto &h : headers) {
        // Every Cookie header is searched in order, and each one is split on ';' into name=value
        // items.
        if (h.first.compare("cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : h.second.split(';')) {
            const QByteArray item = part.trimmed();
            const qsizetype eq = item.indexOf('=');
            // The check eq > 0 skips items without '=' or with an empty name. The value is
            // everything after the first '=', so "a=b=c" gives "b=c" for "a".
            if (eq > 0 && QString::fromLatin1(item.left(eq)) == name)
                return QString::fromLatin1(item.mid(eq + 1));
        }
    }
    return {};
}

QString SandboxRequest::bearerToken() const
{
    const QByteArray value = header("Authorization");
    // The scheme is matched case-sensitively together with its blank, so "bearer x" gives an empty
    // token.
    if (!value.startsWith("Bearer "))
        return {};
    // 7 is the length of "Bearer ".
    return QString::fromLatin1(value.mid(7).trimmed());
}

std::optional<QPair<QString, QString>> SandboxRequest::basicCredentials() const
{
    const QByteArray value = header("Authorization");
    if (!value.startsWith("Basic "))
        return std::nullopt;
    // Invalid Base64 makes the decode fail as a whole rather than yield partial bytes.
    const auto decoded = QByteArray::fromBase64Encoding(value.mid(6).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QString text = QString::fromUtf8(*decoded);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    // Splits at the first colon only, so the password may contain colons: "id:a:b" gives ("id",
    // "a:b").
    return qMakePair(text.left(colon), text.mid(colon + 1));
}

QMap<QString, QString> SandboxRequest::formFields() const
{
    return decodeForm(body);
}

QMap<QString, QString> decodeForm(const QByteArray &form)
{
    QMap<QString, QString> fields;
    for (const QByteArray &pair : form.split('&')) {
        // Empty pieces, as in "a=1&&b=2" or after a trailing '&', are skipped.
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        // A piece without '=' is a key with an empty value.
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // '+' becomes a blank before percent-decoding, so "%2B" still decodes to a literal '+'.
        key.replace('+', ' ');
        value.replace('+', ' ');
        const QString k = QString::fromUtf8(QByteArray::fromPercentEncoding(key));
        // A repeated key keeps its first value: "a=1&a=2" gives a = "1".
        if (!fields.contains(k))
            fields.insert(k, QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}
