#pragma once

#include "ScriptedServer.h"
#include "TestContext.h"

#include <QByteArray>
#include <QList>

// The authorization and application servers of a sign-in on one loopback server, plus a
// TLS log server, all scriptable per test. The authorization side behaves like the real
// one: a session cookie with the login page, another once the form is accepted, the code
// in the address it finally redirects to.
struct FakeBackend {
    FakeBackend();

    ScriptedServer server;
    ScriptedServer log;
    Config config;

    // --- the script; defaults sign the user in ---
    QByteArray loginPage = page("tok-123");
    // Where the accepted form post redirects; empty = the redirect page with code and state.
    QByteArray loginLocation;
    bool dropLoginPage = false;
    bool dropLoginPost = false;
    bool dropSecondAuthorize = false;
    ScriptedReply tokenReply = ScriptedReply::json(R"({"access_token":"acc-1","refresh_token":"ref-1"})");
    ScriptedReply clientTokenReply = ScriptedReply::json(R"({"access_token":"signup-1"})");
    ScriptedReply accountReply = ScriptedReply::json(R"({"id":18446744073709551615})");
    ScriptedReply registerReply = ScriptedReply::json(R"({"id":4242})");

    static QByteArray page(const QByteArray &formToken);
    QByteArray redirectAddress() const;
    // The address the form post leads to by default.
    QByteArray codeAddress(const QByteArray &query = "code=AUTH1&state=S1") const;

    // What the servers saw.
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const;
    // The "quary" texts of the usage events received with `action`.
    QStringList events(const QString &action) const;
};
