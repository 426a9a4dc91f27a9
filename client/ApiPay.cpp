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
    QByteArray sentAuthorization;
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

void repeat(AppContext &context, const std::shared_ptr<Call> &call)
{
    auto again = std::make_shared<Call>(*call);
    again->mayRenew = false;
    // The session check's repeat is an ordinary chips request: no answer at all now
    // reaches the error callback instead of the error screen.
    if (again->judge == ApiPay::Judge::CheckToken)
        again->judge = ApiPay::Judge::Record;
    start(context, again);
}

void rejected(AppContext &context, const std::shared_ptr<Call> &call, const QString &message)
{
    const bool credentialsChanged = authorizationNow(context, call->router) != call->sentAuthorization;
    if (call->mayRenew) {
        // Renewed by another call since this one left: use the new token straight away.
        if (credentialsChanged)
            repeat(context, call);
        else
            TokenRenewal::of(context).renew([&context, call] { repeat(context, call); });
        return;
    }
    // Several repeats may be rejected together; the session ends once, by the first.
    if (credentialsChanged) {
        qCInfo(lcApi) << "rejected again after the session changed; nothing more to do for" << call->router.name();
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
    fail(*call, outcome.errorText.isEmpty() ? QStringLiteral("Other error") : outcome.errorText);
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
    QPointer<AppContext> guard(&context);
    HttpTransport::perform(context, request, HttpTransport::Redirects::SameOrigin,
                           [guard, call](const HttpOutcome &outcome) {
                               if (!guard)
                                   return;
                               AppContext &ctx = *guard;
                               // A bodiless success is still success for a call that wants no record.
                               if (call->judge == ApiPay::Judge::Request && !outcome.networkError
                                   && outcome.hasResponse && outcome.status < 400 && outcome.body.isEmpty()) {
                                   call->deliver(QByteArray());
                                   return;
                               }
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
                     OnError onError)
{
    start(context, std::make_shared<Call>(Call{router, judge, mayRenew, std::move(deliver), std::move(onError), {}}));
}

void ApiPay::send(AppContext &context, const APIRouter &router)
{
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

void ApiPay::requestAccount(AppContext &context, const APIRouter &router, OnRecord<Account> onSuccess, OnError onError)
{
    execute(context, router, Judge::Account, false,
            [onSuccess = std::move(onSuccess)](const QByteArray &body) {
                const auto account = decodeRecord<Account>(body);
                if (!account)
                    return false;
                onSuccess(*account);
                return true;
            },
            std::move(onError));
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
