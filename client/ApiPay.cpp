#include "ApiPay.h"

#include "AppContext.h"
#include "ClientLogging.h"
#include "HttpTransport.h"
#include "SettingsKeys.h"
#include "TokenRenewal.h"

#include <QPointer>
#include <memory>

namespace {

struct Call {
    APIRouter router;
    ApiPay::Judge judge;
    bool mayRenew;
    ApiPay::Deliver deliver;
    ApiPay::OnError onError;
    QByteArray sentAuthorization{};
    int sessionWhenSent = 0;        // how many sessions had ended when the call left
    bool repeatedForNewCredentials = false;
    ApiPay::OnError onNoAnswer;     // optional: failures without any answer
};

void start(AppContext &context, std::shared_ptr<Call> call);

QByteArray authorizationNow(const AppContext &context, const APIRouter &router)
{
    for (const auto &[name, value] : router.headers(context)) {
        if (name == "Authorization")
            return value;
    }
    return {};
}

void fail(const Call &call, const QString &text)
{
    call.onError(text);
}

void repeat(AppContext &context, const std::shared_ptr<Call> &call, bool forNewCredentials = false)
{
    auto again = std::make_shared<Call>(*call);
    again->mayRenew = false;
    again->repeatedForNewCredentials = call->repeatedForNewCredentials || forNewCredentials;
    // The session check's repeat is an ordinary chips request: no answer at all now
    // reaches the error callback instead of the error screen.
    if (again->judge == ApiPay::Judge::CheckToken)
        again->judge = ApiPay::Judge::Record;
    start(context, again);
}

// A repeat that left before another call's renewal stored new tokens: its rejection says
// nothing about them, so it goes once more with the current ones. Should even that one be
// overtaken by yet another renewal, the screen hears of the rejection.
void rejectedWithOldCredentials(AppContext &context, const std::shared_ptr<Call> &call, const QString &message)
{
    if (!call->repeatedForNewCredentials) {
        repeat(context, call, true);
        return;
    }
    fail(*call, message);
}

void rejected(AppContext &context, const std::shared_ptr<Call> &call, const QString &message)
{
    // Several calls may be rejected together; the session ends once, by the first, and
    // that restart is the outcome of the others.
    if (context.endedSessions() != call->sessionWhenSent) {
        qCInfo(lcApi) << "rejected after the session ended; nothing more to do for" << call->router.name();
        return;
    }
    // The sign-up token's own request carries the app's client credentials: its refusal
    // says nothing about the user's session.
    if (call->router.which() == APIRouter::Case::murvoGetToken1) {
        fail(*call, message);
        return;
    }
    // A sign-up token is fetched once before sign-in and may have expired days later (a
    // chip added long after): renewing the user's token could not help, a new sign-up
    // token can. It is no part of the session, so however this ends the session stays.
    const bool signUp = call->router.carriesSignUpToken();
    const bool credentialsChanged = authorizationNow(context, call->router) != call->sentAuthorization;
    if (call->mayRenew) {
        // Renewed by another call since this one left: use the new token straight away.
        if (credentialsChanged) {
            repeat(context, call);
        } else if (signUp) {
            // Without a new token the caller hears the refusal itself; the renewal's own
            // failure is in the log.
            TokenRenewal::of(context, TokenRenewal::Token::SignUp)
                .renew([&context, call, message](bool renewed) {
                    if (renewed)
                        repeat(context, call);
                    else
                        fail(*call, message);
                });
        } else {
            TokenRenewal::of(context).renew([&context, call](bool) { repeat(context, call); });
        }
        return;
    }
    if (credentialsChanged) {
        rejectedWithOldCredentials(context, call, message);
        return;
    }
    if (signUp) {
        fail(*call, message);
        return;
    }
    // Signed out already: there is no session to end, and starting over would only ask
    // again and again. The screen hears of the failure instead.
    const SettingsStore &store = context.store();
    if (store.text(Keys::AccessToken).isEmpty() && store.text(Keys::RefreshToken).isEmpty()) {
        fail(*call, message);
        return;
    }
    resetSession(context, true);
}

// Only an object can be an application error; a list answer skips a second full parse.
bool mayBeErrorType(const QByteArray &body)
{
    for (const char c : body) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return c == '{';
    }
    return false;
}

void judgeBody(AppContext &context, const std::shared_ptr<Call> &call, const QByteArray &body)
{
    if (lcApi().isDebugEnabled())
        qCDebug(lcApi).noquote() << QString::fromUtf8(Redact::body(body));

    if (const auto error = mayBeErrorType(body) ? decodeRecord<ErrorType>(body) : std::nullopt) {
        const QString message = error->errorMessage.value_or(QStringLiteral("Other error!"));
        if (call->judge == ApiPay::Judge::Account) {
            fail(*call, message);
            return;
        }
        if (error->errorType == 401) {
            qCInfo(lcApi) << "401 error!!!";
            rejected(context, call, message);
            return;
        }
        qCInfo(lcApi) << "other error!!!";
        fail(*call, message);
        return;
    }
    if (call->judge == ApiPay::Judge::Request) {
        call->deliver(body);
        return;
    }
    if (!call->deliver(body)) {
        qCInfo(lcApi) << "obj == null!!!";
        fail(*call, QStringLiteral("obj == null!!!"));
    }
}

// An answer that arrived whole but without a body. A call that wants no record succeeds
// on it; one that wants a record hears "obj == null!!!" as for any other body that is not
// one. A 401 still goes to renewal; account lookups keep the transfer's error text.
bool judgedAsEmptyAnswer(AppContext &context, const std::shared_ptr<Call> &call, const HttpOutcome &outcome)
{
    if (outcome.networkError || !outcome.hasResponse || !outcome.body.isEmpty())
        return false;
    switch (call->judge) {
    case ApiPay::Judge::Request:
        if (outcome.status >= 400)
            return false;
        call->deliver(QByteArray());
        return true;
    case ApiPay::Judge::Record:
    case ApiPay::Judge::CheckToken:
        if (outcome.status == 401)
            return false;
        judgeBody(context, call, outcome.body);
        return true;
    case ApiPay::Judge::Account:
        break;
    }
    return false;
}

void judgeTransportFailure(AppContext &context, const std::shared_ptr<Call> &call, const HttpOutcome &outcome)
{
    if (call->judge != ApiPay::Judge::Account && outcome.hasResponse && outcome.status == 401) {
        qCInfo(lcApi) << "401 error!!!";
        rejected(context, call, outcome.errorText.isEmpty() ? QStringLiteral("Other error") : outcome.errorText);
        return;
    }
    qCInfo(lcApi).noquote() << call->router.name() << "failed:"
                            << (outcome.errorText.isEmpty() ? QStringLiteral("(no description)") : outcome.errorText);
    if (call->judge == ApiPay::Judge::CheckToken && !outcome.hasResponse) {
        context.requestErrorScreen();
        return;
    }
    const QString text = outcome.errorText.isEmpty() ? QStringLiteral("Other error") : outcome.errorText;
    if (call->onNoAnswer && (outcome.networkError || !outcome.hasResponse)) {
        call->onNoAnswer(text);
        return;
    }
    fail(*call, text);
}

void start(AppContext &context, std::shared_ptr<Call> call)
{
    auto built = call->router.asURLRequest(context);
    if (auto *error = std::get_if<ParameterEncodingError>(&built)) {
        HttpOutcome outcome;
        outcome.networkError = true;
        outcome.errorText = error->description();
        // Still a callback on a later turn of the event loop, like every other outcome.
        QPointer<AppContext> guard(&context);
        QMetaObject::invokeMethod(
            &context, [guard, call, outcome] { if (guard) judgeTransportFailure(*guard, call, outcome); },
            Qt::QueuedConnection);
        return;
    }
    const URLRequest &request = std::get<URLRequest>(built);
    call->sentAuthorization = request.header("Authorization");
    call->sessionWhenSent = context.endedSessions();
    QPointer<AppContext> guard(&context);
    HttpTransport::perform(context, request, HttpTransport::Redirects::SameOrigin,
                           [guard, call](const HttpOutcome &outcome) {
                               if (!guard)
                                   return;
                               AppContext &ctx = *guard;
                               if (judgedAsEmptyAnswer(ctx, call, outcome))
                                   return;
                               if (outcome.transportFailed())
                                   judgeTransportFailure(ctx, call, outcome);
                               else
                                   judgeBody(ctx, call, outcome.body);
                           });
}

void logOnly(AppContext &context, const APIRouter &router, const QLoggingCategory &category)
{
    auto built = router.asURLRequest(context);
    if (auto *error = std::get_if<ParameterEncodingError>(&built)) {
        qCWarning(category).noquote() << router.name() << error->description();
        return;
    }
    const QString name = router.name();
    HttpTransport::perform(context, std::get<URLRequest>(built), HttpTransport::Redirects::SameOrigin,
                           [name, &category](const HttpOutcome &outcome) {
                               if (outcome.networkError)
                                   qCInfo(category).noquote() << name << "failed:" << outcome.errorText;
                               else if (category.isDebugEnabled())
                                   qCDebug(category).noquote() << name << outcome.status
                                                               << QString::fromUtf8(Redact::body(outcome.body));
                           });
}

} // namespace

void ApiPay::execute(AppContext &context, const APIRouter &router, Judge judge, bool mayRenew, Deliver deliver,
                     OnError onError, OnError onNoAnswer)
{
    start(context, std::make_shared<Call>(Call{.router = router,
                                               .judge = judge,
                                               .mayRenew = mayRenew,
                                               .deliver = std::move(deliver),
                                               .onError = std::move(onError),
                                               .onNoAnswer = std::move(onNoAnswer)}));
}

void ApiPay::send(AppContext &context, const APIRouter &router)
{
    // Nobody waits for the answer, yet an SMS refused for an expired sign-up token would
    // never arrive: such a call renews the token and goes once more.
    if (router.carriesSignUpToken()) {
        const QString name = router.name();
        execute(context, router, Judge::Request, true, [](const QByteArray &) { return true; },
                [name](const QString &error) { qCInfo(lcApi).noquote() << name << "failed:" << error; });
        return;
    }
    logOnly(context, router, lcApi());
}

void ApiPay::sendStat(AppContext &context, const QString &action, const QString &query)
{
    logOnly(context, APIRouter::sendStat(action, query), lcStat());
}

void ApiPay::request(AppContext &context, const APIRouter &router, bool mayRenew, OnSuccess onSuccess, OnError onError)
{
    execute(context, router, Judge::Request, mayRenew,
            [onSuccess = std::move(onSuccess)](const QByteArray &) {
                onSuccess();
                return true;
            },
            std::move(onError));
}

void ApiPay::requestAccount(AppContext &context, const APIRouter &router, OnRecord<Account> onSuccess, OnError onError,
                            OnError onNoAnswer)
{
    execute(context, router, Judge::Account, false,
            [onSuccess = std::move(onSuccess)](const QByteArray &body) {
                const auto account = decodeRecord<Account>(body);
                if (!account)
                    return false;
                onSuccess(*account);
                return true;
            },
            std::move(onError), std::move(onNoAnswer));
}

void ApiPay::registerAccount(AppContext &context, const QString &uuid, const QString &phone,
                             const QString &confirmationCode, const QString &firstName, const QString &middleName,
                             const QString &lastName, OnRecord<Account> onSuccess, OnError onError)
{
    // The phone number and the name are personal data: only a developer who asks sees them.
    qCDebug(lcApi).noquote() << "registerAccount:" << uuid << phone << Redact::marker(confirmationCode) << firstName
                             << middleName << lastName;
    bool whole = false;
    qint64 number = phone.toLongLong(&whole, 10);
    if (!whole)
        number = 0;
    requestAccount(context,
                   APIRouter::murvoRegisterAccount(uuid, number, confirmationCode, firstName, middleName, lastName),
                   std::move(onSuccess), std::move(onError));
}

void ApiPay::checkToken(AppContext &context, const APIRouter &router, OnSuccess onSuccess, OnError onError,
                        bool mayRenew)
{
    execute(context, router, Judge::CheckToken, mayRenew,
            [onSuccess = std::move(onSuccess)](const QByteArray &body) {
                if (!decodeRecord<QList<CardItem>>(body))
                    return false;
                onSuccess();
                return true;
            },
            std::move(onError));
}
