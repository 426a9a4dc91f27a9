/*
 * Follows a redirect chain by hand. A shared Hops record carries the current request, the caller's
 * callback and the hop count through each asynchronous answer. send issues one request with manual
 * redirects; its callback either ends the chain through done or builds the next request with
 * nextHop and sends again. Only http and https targets are followed, never from https down to
 * http.
 */
#include "RedirectFollower.h"

#include "SignInLogging.h"

#include <memory>

namespace {

// Held by a shared pointer that each pending callback copies, so it lives until the last hop has
// answered.
struct Hops {
    AppContext &context;
    URLRequest request;
    std::function<void(const HttpOutcome &)> done;
    int followed = 0;
};

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Keeps the status and addresses of the answer but marks it a network error with no body, so the
// caller treats it as a failed request.
HttpOutcome failure(const HttpOutcome &answer, const QString &text)
{
    HttpOutcome outcome = answer;
    outcome.networkError = true;
    outcome.body.clear();
    outcome.errorText = text;
    return outcome;
}

void send(const std::shared_ptr<Hops> &hops)
{
    HttpTransport::perform(hops->context, hops->request, HttpTransport::Redirects::Manual,
                           [hops](const HttpOutcome &answer) {
        if (answer.networkError || !answer.hasResponse || !isRedirect(answer.status) || answer.location.isEmpty()) {
            hops->done(answer);
            return;
        }
        // Location is resolved against the address that answered, so a relative value such as
        // /login keeps that scheme and host.
        const QUrl target = answer.finalUrl.resolved(QUrl::fromEncoded(answer.location));
        const QString scheme = target.scheme();
        if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            hops->done(failure(answer, QStringLiteral("Redirect to an unusable address")));
            return;
        }
        if (answer.finalUrl.scheme() == QLatin1String("https") && scheme == QLatin1String("http")) {
            hops->done(failure(answer, QStringLiteral("Redirect from https to http refused")));
            return;
        }
        // The count rises before the check: with maxHops at 20, the 21st redirect ends the chain.
        if (++hops->followed > RedirectFollower::maxHops) {
            hops->done(failure(answer, QStringLiteral("Too many redirects")));
            return;
        }
        qCDebug(lcSignin).noquote() << "redirect" << answer.status << "to" << target.toString(QUrl::RemoveQuery);
        hops->request = RedirectFollower::nextHop(hops->request, answer.status, target);
        send(hops);
    });
}

} // namespace

namespace RedirectFollower {

void perform(AppContext &context, const URLRequest &request, std::function<void(const HttpOutcome &)> done)
{
    send(std::make_shared<Hops>(Hops{context, request, std::move(done)}));
}

URLRequest nextHop(const URLRequest &previous, int status, const QUrl &target)
{
    URLRequest next = previous;
    next.url = target;
    if (!sameOrigin(previous.url, target)) {
        next.headers.removeIf([](const auto &header) {
            return header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
        });
    }
    const bool keepsMethod = status == 307 || status == 308 || previous.method == "GET" || previous.method == "HEAD";
    if (!keepsMethod) {
        next.method = "GET";
        next.body.clear();
        next.headers.removeIf([](const auto &header) {
            return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0
                || header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
        });
    }
    return next;
}

} // namespace RedirectFollower
