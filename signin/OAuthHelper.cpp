#include "OAuthHelper.h"

#include "APIRouter.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "BackendCookies.h"
#include "HttpTransport.h"
#include "Navigator.h"
#include "RedirectFollower.h"
#include "SettingsKeys.h"
#include "SignInLogging.h"

#include <memory>

namespace {

// Exactly as the authorization server writes its login form.
const QString formTokenMarker = QStringLiteral("<input name=\"_csrf\" type=\"hidden\" value=\"");
const QString formTokenTerminator = QStringLiteral("\"/>");
const QString codeMarker = QStringLiteral("code=");
const QString codeTerminator = QStringLiteral("&state");

// One sign-in attempt: what it needs from step to step. Nothing is stored before the
// tokens arrive, so an attempt that fails leaves the old session untouched.
struct Attempt {
    AppContext &context;
    qint64 code;
    OAuthHelper::OnError onError;

    void fail(const char *where)
    {
        qCInfo(lcSignin) << "sign-in stopped:" << where;
        onError(QString());
    }
};
using AttemptPtr = std::shared_ptr<Attempt>;

std::optional<QString> between(const QString &text, const QString &marker, const QString &terminator)
{
    const qsizetype start = text.indexOf(marker, 0, Qt::CaseSensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + marker.size();
    const qsizetype end = text.indexOf(terminator, from, Qt::CaseSensitive);
    if (end < 0)
        return std::nullopt;
    return text.mid(from, end - from);
}

// A raw page request: redirects followed hop by hop, cookies kept in the one shared jar.
void fetch(AppContext &context, const APIRouter &router, std::function<void(const HttpOutcome &)> done)
{
    auto built = router.asURLRequest(context);
    if (auto *error = std::get_if<ParameterEncodingError>(&built)) {
        HttpOutcome outcome;
        outcome.networkError = true;
        outcome.errorText = error->description();
        done(outcome);
        return;
    }
    RedirectFollower::perform(context, std::get<URLRequest>(built), std::move(done));
}

// The status does not matter here, only whether a page came back at all.
bool failed(const HttpOutcome &outcome)
{
    return outcome.networkError || !outcome.hasResponse;
}

void startSession(const AttemptPtr &attempt, const OAuthResult &tokens)
{
    SettingsStore &store = attempt->context.store();
    store.setString(Keys::AccessToken, tokens.access_token);
    store.setString(Keys::RefreshToken, tokens.refresh_token);
    qCInfo(lcSignin) << "signed in";
    navigator(attempt->context).routeToMainTabBar();
}

void exchangeCode(const AttemptPtr &attempt, const QString &authorizationCode)
{
    AppContext &context = attempt->context;
    // Not signed in yet: there is no user session whose token could be renewed.
    ApiPay::requestRecord<OAuthResult>(
        context, APIRouter::checkCodeToken(authorizationCode), false,
        [attempt](const OAuthResult &tokens) { startSession(attempt, tokens); },
        [attempt](const QString &message) {
            ApiPay::sendStat(attempt->context, QStringLiteral("error"), QStringLiteral("getOAthToken: ") + message);
            attempt->onError(message);
        });
}

void afterLogin(const AttemptPtr &attempt, const HttpOutcome &outcome)
{
    if (failed(outcome))
        return attempt->fail("the login form could not be posted");
    if (outcome.finalUrl.isEmpty())
        return attempt->fail("the login form led nowhere");
    const auto code = OAuthHelper::authorizationCode(outcome.finalUrl.toString(QUrl::FullyEncoded));
    if (!code)
        return attempt->fail("no authorization code in the final address (a wrong confirmation code?)");
    // One more authorization request in the fresh login session; the exchange goes on
    // whatever it answers.
    fetch(attempt->context, APIRouter::checkCode1(),
          [attempt, code = *code](const HttpOutcome &) { exchangeCode(attempt, code); });
}

void afterLoginPage(const AttemptPtr &attempt, const HttpOutcome &outcome)
{
    if (failed(outcome))
        return attempt->fail("the login page could not be fetched");
    const auto token = OAuthHelper::formToken(QString::fromUtf8(outcome.body));
    if (!token)
        return attempt->fail("the login page has no form token");
    const QString phone = attempt->context.store().text(Keys::UserPhoneId);
    fetch(attempt->context, APIRouter::checkCodeLogin(phone, QString::number(attempt->code), *token),
          [attempt](const HttpOutcome &login) { afterLogin(attempt, login); });
}

} // namespace

void OAuthHelper::step1(AppContext &context, qint64 code, OnError onError)
{
    auto attempt = std::make_shared<Attempt>(Attempt{context, code, std::move(onError)});
    // The server must see a client that is not logged in, or it would skip the login form.
    clearBackendCookies(context);
    fetch(context, APIRouter::checkCode1(), [attempt](const HttpOutcome &page) { afterLoginPage(attempt, page); });
}

void OAuthHelper::getToken1(AppContext &context, std::function<void()> onSuccess, OnError onError)
{
    ApiPay::requestRecord<AnswerToken1>(
        context, APIRouter::murvoGetToken1(), false,
        [&context, onSuccess = std::move(onSuccess)](const AnswerToken1 &answer) {
            context.store().setString(Keys::SimpleAuthToken, answer.access_token);
            onSuccess();
        },
        std::move(onError));
}

std::optional<QString> OAuthHelper::formToken(const QString &page)
{
    return between(page, formTokenMarker, formTokenTerminator);
}

std::optional<QString> OAuthHelper::authorizationCode(const QString &address)
{
    return between(address, codeMarker, codeTerminator);
}
