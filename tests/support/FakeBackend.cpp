/*
 * Sets up two loopback servers and routes each request on the main one by method and path to the
 * scripted members, so a test changes behaviour by assigning members before it drives the app. The
 * log server answers every request with 201 over TLS, using the shared test certificate, whose PEM
 * also goes into the config. The authorization flow follows the SESSION cookie: an unsigned
 * authorize is sent to /login with a fresh cookie, the login post sets SESSION=signed, and a later
 * authorize redirects straight to the code address. requests() and events() read back what each
 * server recorded.
 */
#include "FakeBackend.h"

#include "TestCertificate.h"

#include <QJsonDocument>
#include <QJsonObject>

FakeBackend::FakeBackend()
{
    const TestCertificate &cert = TestCertificate::shared();
    log.listenTls(cert.certificate, cert.key);
    log.onAny([](const RecordedRequest &) { return ScriptedReply::json(R"({"result":"created"})", 201); });
    // Both servers must be listening before testConfig reads their base addresses.
    server.listen();
    config = testConfig(server.baseUrl(), server.baseUrl(), log.baseUrl());
    config.logCertificatePem = cert.certificate.toPem();

    // The handler reads the members through this each time a request arrives, so script changes
    // made after construction still apply; the FakeBackend must outlive the traffic.
    server.onAny([this](const RecordedRequest &r) {
        const QByteArray base = server.baseUrl().toEncoded();
        const QByteArray session = r.cookies().value("SESSION");
        // An authorize sent with SESSION=signed counts as an already signed-in session: it returns
        // code SECOND, or drops the connection when dropSecondAuthorize is set.
        if (r.method == "GET" && r.path == "/oauth/authorize") {
            if (session == "signed") {
                if (dropSecondAuthorize)
                    return ScriptedReply::drop();
                return ScriptedReply::redirect(codeAddress("code=SECOND&state=S1"));
            }
            return ScriptedReply::redirect(base + "/login").withHeader("Set-Cookie", "SESSION=fresh; Path=/");
        }
        if (r.method == "GET" && r.path == "/login")
            return dropLoginPage ? ScriptedReply::drop() : ScriptedReply::html(loginPage);
        if (r.method == "POST" && r.path == "/login") {
            if (dropLoginPost)
                return ScriptedReply::drop();
            // With loginLocation empty, the redirect goes to the code address with
            // code=AUTH1&state=S1.
            return ScriptedReply::redirect(loginLocation.isEmpty() ? codeAddress() : loginLocation)
                .withHeader("Set-Cookie", "SESSION=signed; Path=/");
        }
        if (r.method == "GET" && r.path == "/webjars/springfox-swagger-ui/oauth2-redirect.html")
            return ScriptedReply::html("<html><body>redirect page</body></html>");
        if (r.method == "POST" && r.path == "/oauth/token")
            return r.rawQuery.contains("grant_type=client_credentials") ? clientTokenReply : tokenReply;
        if (r.method == "GET" && r.path == "/clientSpaces")
            return accountReply;
        if (r.method == "POST" && r.path == "/clientSpaces")
            return registerReply;
        if (r.method == "POST" && r.path == "/confirmations")
            return ScriptedReply::json("{}");
        // Any route that is not scripted answers 404, so an unexpected call shows up as a failure
        // instead of a hang.
        return ScriptedReply::html("<html>not found</html>", 404);
    });
}

QByteArray FakeBackend::page(const QByteArray &formToken)
{
    return "<html><body><form class=\"form-signin\" method=\"post\" action=\"/login\">\n"
           "<input type=\"text\" name=\"username\"/>\n"
           "<input name=\"_csrf\" type=\"hidden\" value=\"" + formToken + "\"/>\n"
           "</form></body></html>";
}

QByteArray FakeBackend::redirectAddress() const
{
    return config.redirectAddress().toUtf8();
}

QByteArray FakeBackend::codeAddress(const QByteArray &query) const
{
    return redirectAddress() + "?" + query;
}

QList<RecordedRequest> FakeBackend::requests(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == method && r.path == path)
            found << r;
    }
    return found;
}

QStringList FakeBackend::events(const QString &action) const
{
    QStringList found;
    for (const RecordedRequest &r : log.requests()) {
        // A body that is not a JSON object parses to an empty one, which matches no non-empty
        // action.
        const QJsonObject event = QJsonDocument::fromJson(r.body).object();
        if (event.value(QStringLiteral("action")).toString() == action)
            found << event.value(QStringLiteral("quary")).toString();
    }
    return found;
}
