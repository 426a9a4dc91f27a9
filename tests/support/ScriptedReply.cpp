/*
 * Builds the reply values a scripted server sends. Each factory starts from a default reply
 * (status 200, no headers, normal behaviour) and sets only what it needs: status and body with a
 * Content-Type header, a Location header, or a misbehaviour flag. The with* methods change the
 * reply in place and return it, so calls chain after a factory. standardReason supplies the
 * status-line phrase when a reply leaves its reason empty.
 */
#include "ScriptedReply.h"

#include <utility>

namespace {
// Content-Type is appended as the first header, so headers added later with withHeader follow it;
// because headers is a list, adding another Content-Type yields two entries rather than replacing
// this one.
ScriptedReply withBody(QByteArray type, QByteArray body, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.append({"Content-Type", std::move(type)});
    return r;
}
} // namespace

ScriptedReply ScriptedReply::json(QByteArray body, int status)
{
    return withBody("application/json", std::move(body), status);
}

ScriptedReply ScriptedReply::html(QByteArray body, int status)
{
    return withBody("text/html; charset=utf-8", std::move(body), status);
}

ScriptedReply ScriptedReply::text(QByteArray body, int status)
{
    return withBody("text/plain; charset=utf-8", std::move(body), status);
}

// A redirect carries no body and no Content-Type, only the Location header.
ScriptedReply ScriptedReply::redirect(QByteArray location, int status)
{
    ScriptedReply r;
    r.status = status;
    r.headers.append({"Location", std::move(location)});
    return r;
}

ScriptedReply ScriptedReply::empty(int status)
{
    ScriptedReply r;
    r.status = status;
    return r;
}

ScriptedReply ScriptedReply::hang()
{
    ScriptedReply r;
    r.behaviour = Hang;
    return r;
}

ScriptedReply ScriptedReply::drop()
{
    ScriptedReply r;
    r.behaviour = Drop;
    return r;
}

// The body and Content-Length stay whole here; only the behaviour flag marks this reply to be cut
// short.
ScriptedReply ScriptedReply::truncated(QByteArray body, int status)
{
    ScriptedReply r = json(std::move(body), status);
    r.behaviour = TruncateBody;
    return r;
}

// The chunk is stored as the body with a JSON Content-Type and status 200; totalBytes is kept as
// given, so the default -1 means no end.
ScriptedReply ScriptedReply::stream(QByteArray chunk, qint64 totalBytes)
{
    ScriptedReply r = json(std::move(chunk));
    r.behaviour = Stream;
    r.streamBytes = totalBytes;
    return r;
}

// Returns the same reply so calls chain, e.g. json("{}").withHeader("X-A", "1").withDelay(100)
// gives status 200, two headers and delayMs 100.
ScriptedReply &ScriptedReply::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}

ScriptedReply &ScriptedReply::withDelay(int ms)
{
    delayMs = ms;
    return *this;
}

ScriptedReply &ScriptedReply::withReason(QByteArray phrase)
{
    reason = std::move(phrase);
    return *this;
}

// Codes not listed, such as 418, fall through to "Status", so the status line never lacks a
// phrase.
QByteArray ScriptedReply::standardReason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Content Too Large";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}
