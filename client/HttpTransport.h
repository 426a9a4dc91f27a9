#pragma once

#include "URLRequest.h"

#include <QString>
#include <QUrl>
#include <functional>

class AppContext;

// What came back for one request, reduced to what the client judges.
struct HttpOutcome {
    bool hasResponse = false; // an HTTP status line arrived
    int status = 0;
    QByteArray body;          // only for answers that arrived whole
    QUrl finalUrl;            // the address after redirects
    QByteArray location;      // a redirect answer's Location header, as sent
    bool networkError = false; // failed below HTTP (refused, reset, cut off, timed out, TLS, redirects)
    QString errorText;        // the failure's description; empty when there is none
    bool tooLarge = false;    // stopped because the body passed the size limit (a network error too)

    // No usable answer: a network failure, or an answer without a body.
    bool transportFailed() const { return networkError || body.isEmpty(); }
};

// Sends requests through the context's one network session. Answers arrive on the main
// thread; a request that gets no answer within a minute of the context's clock is
// abandoned as timed out, and one whose body grows past BodySizeLimit is stopped at once.
namespace HttpTransport {

enum class Redirects {
    SameOrigin, // a request carrying our credentials never follows a redirect elsewhere
    Manual,     // a redirect answer is the outcome; the caller sends the next hop itself
};

constexpr int timeoutSeconds = 60;
// A request that names its own Accept-Encoding gets its answer unpacked here, up to this size.
constexpr qsizetype maxUnpackedBody = 64 * 1024 * 1024;

void perform(AppContext &context, const URLRequest &request, Redirects redirects,
             std::function<void(const HttpOutcome &)> done);

} // namespace HttpTransport
