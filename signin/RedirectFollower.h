#pragma once

#include "HttpTransport.h"
#include "URLRequest.h"

#include <functional>

class AppContext;

// Sends a sign-in page request and follows its redirects in our own code, like a browser:
// one request per hop, each hop sent exactly once, cookies kept in the context's one jar.
// The network layer's own redirect handling occasionally sent a hop twice, and a late
// duplicate could replace the session cookie of the next sign-in attempt.
namespace RedirectFollower {

constexpr int maxHops = 20;

// `done` gets the last answer: the first one that is not a redirect, or the failure that
// ended the chain (no answer, too many hops, a redirect to an unusable or less safe address).
void perform(AppContext &context, const URLRequest &request, std::function<void(const HttpOutcome &)> done);

// The request for the hop to `target` after `previous` was answered with `status`:
// 303, and 301/302 after anything but GET or HEAD, turn into a GET without a body, as
// browsers do; 307 and 308 repeat the method and body. Credentials never go to another
// origin.
URLRequest nextHop(const URLRequest &previous, int status, const QUrl &target);

} // namespace RedirectFollower
