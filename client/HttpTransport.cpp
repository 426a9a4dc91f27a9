#include "HttpTransport.h"

#include "AppContext.h"
#include "BodySizeLimit.h"
#include "ClientLogging.h"
#include "ContentDecoding.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <memory>

namespace {

// Failures below HTTP: nothing that arrived, even part of a body, is an answer.
bool isNetworkLayerError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    if (error == QNetworkReply::NoError)
        return false;
    if (code >= 1 && code <= 99)
        return true; // connection, time-out, TLS, redirect errors
    if (error == QNetworkReply::ProxyAuthenticationRequiredError)
        return false; // an HTTP 407 with its body
    if (code >= 101 && code <= 199)
        return true; // proxy errors
    // A reply Qt could not parse as HTTP at all.
    return error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ProtocolUnknownError;
}

bool isLogServer(const AppContext &context, const QUrl &url)
{
    const QUrl &log = context.config().logBaseUrl;
    return url.host() == log.host() && url.port(443) == log.port(443);
}

QSslConfiguration sslFor(const AppContext &context, const QUrl &url)
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const Config &config = context.config();
    if (!config.logCertificatePem.isEmpty() && isLogServer(context, url)) {
        QList<QSslCertificate> trusted = ssl.caCertificates();
        trusted += QSslCertificate::fromData(config.logCertificatePem, QSsl::Pem);
        ssl.setCaCertificates(trusted);
    }
    return ssl;
}

QNetworkRequest::RedirectPolicy policyFor(HttpTransport::Redirects redirects)
{
    switch (redirects) {
    case HttpTransport::Redirects::SameOrigin:
        return QNetworkRequest::SameOriginRedirectPolicy;
    case HttpTransport::Redirects::Manual:
        break;
    }
    return QNetworkRequest::ManualRedirectPolicy;
}

// With its own Accept-Encoding a request gets the answer as sent; unpack it here.
void unpackBody(QNetworkReply *reply, HttpOutcome &outcome)
{
    const QByteArray coding = reply->rawHeader("Content-Encoding");
    if (coding.isEmpty())
        return;
    if (auto unpacked = ContentDecoding::unpack(coding, outcome.body, HttpTransport::maxUnpackedBody)) {
        outcome.body = *unpacked;
        return;
    }
    outcome.body.clear();
    outcome.networkError = true;
    outcome.errorText = QStringLiteral("The answer (Content-Encoding: %1) could not be unpacked.")
                            .arg(QString::fromLatin1(coding));
}

} // namespace

namespace HttpTransport {

void perform(AppContext &context, const URLRequest &request, Redirects redirects,
             std::function<void(const HttpOutcome &)> done)
{
    QNetworkRequest qrequest(request.url);
    // Qt keeps a request's own Accept-Encoding as it is, and then leaves the body packed.
    const bool unpacksItself = !request.header("Accept-Encoding").isNull();
    for (const auto &[name, value] : request.headers)
        qrequest.setRawHeader(name, value);
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policyFor(redirects));
    qrequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                          request.handlesCookies ? QNetworkRequest::Automatic : QNetworkRequest::Manual);
    qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                          request.handlesCookies ? QNetworkRequest::Automatic : QNetworkRequest::Manual);
    if (request.url.scheme() == QLatin1String("https"))
        qrequest.setSslConfiguration(sslFor(context, request.url));
    // All TLS connections of one cached HTTP connection share a TLS context, and it keeps
    // every session ticket the server hands out; a log server that closes after each event
    // hands out new ones every time, about 8 kB per event. Events need no warm connection:
    // it goes once idle, and the tickets with it.
    if (isLogServer(context, request.url))
        qrequest.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);

    QNetworkAccessManager &network = context.network();
    QNetworkReply *reply = network.sendCustomRequest(qrequest, request.method, request.body);
    BodySizeLimit::watch(reply);

    auto timedOut = std::make_shared<bool>(false);
    const auto timer = context.scheduler().singleShot(std::chrono::seconds(timeoutSeconds), reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QPointer<Scheduler> scheduler(&context.scheduler());

    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, timer, scheduler, timedOut, unpacksItself, done = std::move(done)] {
        reply->deleteLater();
        if (scheduler)
            scheduler->cancel(timer);

        HttpOutcome outcome;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        outcome.hasResponse = status.isValid();
        outcome.status = status.toInt();
        outcome.finalUrl = reply->url();
        outcome.location = reply->rawHeader("Location");
        const QNetworkReply::NetworkError error = reply->error();
        const bool bodyArrived = !*timedOut && !isNetworkLayerError(error);
        const QByteArray body = bodyArrived ? BodySizeLimit::readBody(reply) : QByteArray();
        if (BodySizeLimit::exceeded(reply)) {
            outcome.networkError = true;
            outcome.tooLarge = true;
            outcome.errorText = BodySizeLimit::failureText();
        } else if (*timedOut) {
            outcome.networkError = true;
            outcome.errorText = QStringLiteral("The request timed out.");
        } else if (isNetworkLayerError(error) || (error != QNetworkReply::NoError && outcome.status < 400)) {
            // An error on a successful status is the body's own (it could not be unpacked):
            // there is no answer to judge.
            outcome.networkError = true;
            outcome.errorText = reply->errorString();
        } else {
            outcome.body = body;
            if (error != QNetworkReply::NoError)
                outcome.errorText = reply->errorString();
            if (unpacksItself)
                unpackBody(reply, outcome);
        }
        qCDebug(lcApi).noquote() << reply->operation() << reply->url().toString(QUrl::RemoveQuery) << "->"
                                 << (outcome.hasResponse ? QString::number(outcome.status) : QStringLiteral("no answer"))
                                 << outcome.errorText;
        done(outcome);
    });
}

} // namespace HttpTransport
