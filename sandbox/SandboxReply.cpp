/*
 * Builds the sandbox servers' HTTP answers. The static makers fill the status, a Content-Type
 * header and the body, and withHeader appends further headers. serialize then turns the result
 * into the raw HTTP/1.1 bytes written to the socket, with reasonPhrase supplying the status-line
 * text.
 */
#include "SandboxReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

SandboxReply SandboxReply::json(const QJsonValue &value, int status)
{
    // Only arrays and objects become a document; any other value (string, number, null) yields an
    // empty body with the given status.
    if (value.isArray())
        return jsonBytes(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact), status);
    if (value.isObject())
        return jsonBytes(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact), status);
    return jsonBytes({}, status);
}

SandboxReply SandboxReply::jsonBytes(QByteArray body, int status)
{
    SandboxReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json;charset=UTF-8")));
    return r;
}

SandboxReply SandboxReply::apiError(int errorType, const QString &message)
{
    QJsonObject o{{QStringLiteral("errorType"), errorType}};
    if (!message.isEmpty())
        o.insert(QStringLiteral("errorMessage"), message);
    // The HTTP status copies errorType only inside 400–599: errorType 401 is sent as 401, while a
    // code such as 1003 or 0 is sent as 400.
    return json(o, errorType >= 400 && errorType <= 599 ? errorType : 400);
}

SandboxReply SandboxReply::html(const QString &page, int status)
{
    SandboxReply r;
    r.status = status;
    r.body = page.toUtf8();
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html;charset=UTF-8")));
    return r;
}

SandboxReply SandboxReply::redirect(const QString &location)
{
    SandboxReply r;
    // A redirect has no body; serialize still writes "Content-Length: 0".
    r.status = 302;
    r.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return r;
}

SandboxReply SandboxReply::htmlErrorPage(int status)
{
    // For example, 404 gives the title "404 Not Found", and an unlisted status such as 418 gives
    // "418 Status".
    const QString title = QStringLiteral("%1 %2").arg(status).arg(QString::fromLatin1(reasonPhrase(status)));
    return html(QStringLiteral("<html>\r\n<head><title>%1</title></head>\r\n<body>\r\n<center><h1>%1</h1></center>\r\n"
                               "<hr><center>sandbox</center>\r\n</body>\r\n</html>\r\n")
                    .arg(title),
                status);
}

SandboxReply &SandboxReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    // Appends rather than replaces, so a name given twice is sent twice; returns the reply for
    // chaining.
    headers.append(qMakePair(name, value));
    return *this;
}

QByteArray SandboxReply::serialize() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    // One answer per connection: kept-alive connections to the server library led to
    // silent client resends (and so to doubled logins) under load.
    out += "Connection: close\r\n";
    // The length is the body's byte count, written after the caller's headers and before the blank
    // line that ends the header block.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // An unlisted status still gets a phrase, so the status line keeps its three parts.
    default: return "Status";
    }
}

QString htmlEscape(const QString &text)
{
    // toHtmlEscaped handles &, <, > and the double quote; the apostrophe is added so the text can
    // also sit inside single-quoted attributes.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}
