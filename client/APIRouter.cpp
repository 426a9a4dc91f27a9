/*
 * Turns each backend call into an HTTP request. Static factories pack a Case and its arguments
 * into positional slots. method, buildPath, parameters and headers each switch on the Case and
 * read those slots by index, so a factory's argument order must match the indices used there.
 * asURLRequest joins them: it picks the base address, escapes path segments, adds authorization
 * and content headers, then puts the parameters in a form body, a query string or a JSON body
 * before parsing the final address strictly. parameters mints new identifiers and calls
 * UsageEvent::record, so each request should build it once.
 */
#include "APIRouter.h"

#include "AppContext.h"
#include "SettingsKeys.h"
#include "UsageEvent.h"

#include <QMetaEnum>
#include <QUuid>

using C = APIRouter::Case;

namespace {

// Accept value sent only on the three browser-style sign-in requests (checkCodeLogin,
// checkCodeToken, checkCode1), in place of application/json.
const QByteArray formAccept = QByteArrayLiteral(
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8,"
    "application/signed-exchange;v=b3;q=0.9");

// A new upper-case UUID without braces on every call, so building the parameters of
// murvoDepositeRequest, murvoDepositeByTemplateStart or murvoAddAutoDeposits twice gives two
// different identifiers.
QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString withoutTrailingSlash(const QUrl &url)
{
    QString text = url.toString(QUrl::FullyEncoded);
    // Removes every trailing slash, so a base ending in "/api//" ends in "/api", and appending a
    // path that starts with '/' leaves exactly one separator.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QByteArray basic(const QString &user, const QString &password)
{
    // The standard Basic scheme: user and password are joined by a colon, UTF-8 encoded, then
    // Base64 encoded. User "a" with password "b" gives "Basic YTpi".
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

// Selects which configured base address a case is sent to.
enum class Base { Api, Auth, Log };

// Four sign-in cases go to the auth base and usage events to the log base. Every case not listed
// here goes to the API base.
Base baseOf(C c)
{
    switch (c) {
    case C::checkCodeLogin:
    case C::checkCodeToken:
    case C::murvoGetToken1:
    case C::checkCode1:
        return Base::Auth;
    case C::sendStat:
        return Base::Log;
    default:
        return Base::Api;
    }
}

} // namespace

// --- construction -----------------------------------------------------------------

APIRouter APIRouter::murvoGetCards(const QString &clientSpaceId) { return {C::murvoGetCards, {clientSpaceId}}; }
APIRouter APIRouter::murvoGetCardLimit(const QString &cardNumber) { return {C::murvoGetCardLimit, {cardNumber}}; }
// The limit sits in slot 2 as qint64. parameters reads it with value<qint64>(2), and std::get
// throws if the stored type differs.
APIRouter APIRouter::murvoSetCardLimit(const QString &cardNumber, const QString &limitType, qint64 limit)
{
    return {C::murvoSetCardLimit, {cardNumber, limitType, limit}};
}
APIRouter APIRouter::murvoGetOperations(const QString &cardId, const QString &clientSpaceId, const QString &startDate,
                                        const QString &endDate)
{
    return {C::murvoGetOperations, {cardId, clientSpaceId, startDate, endDate}};
}
APIRouter APIRouter::murvoGetAccountByPhone(const QString &phone) { return {C::murvoGetAccountByPhone, {phone}}; }
APIRouter APIRouter::murvoSendAccessCode(const QString &phone, const QString &confirmationType, const QString &uuid)
{
    return {C::murvoSendAccessCode, {phone, confirmationType, uuid}};
}
// The phone is a number here (slot 1), unlike the string phone of the other sign-up calls, and it
// goes into the JSON body as an integer.
APIRouter APIRouter::murvoRegisterAccount(const QString &uuid, qint64 phone, const QString &confirmationCode,
                                          const QString &firstName, const QString &middleName, const QString &lastName)
{
    return {C::murvoRegisterAccount, {uuid, phone, confirmationCode, firstName, middleName, lastName}};
}
APIRouter APIRouter::murvoGetAccountInfo(const QString &account) { return {C::murvoGetAccountInfo, {account}}; }
APIRouter APIRouter::murvoGetDepositeTemplates(const QString &clientSpaceId)
{
    return {C::murvoGetDepositeTemplates, {clientSpaceId}};
}
APIRouter APIRouter::murvoDeleteDepositeTemplates(const QString &depositeTemplateId)
{
    return {C::murvoDeleteDepositeTemplates, {depositeTemplateId}};
}
// The optional template name is kept outside the positional slots and is added to the parameters
// only when present.
APIRouter APIRouter::murvoDepositeRequest(qint64 amount, const QString &cardId, const QString &description,
                                          const std::optional<QString> &templateName)
{
    return {C::murvoDepositeRequest, {amount, cardId, description}, templateName};
}
APIRouter APIRouter::murvoDepositeByTemplateStart(qint64 amount, const QString &cardId, const QString &description,
                                                  const QString &templateId)
{
    return {C::murvoDepositeByTemplateStart, {amount, cardId, description, templateId}};
}
APIRouter APIRouter::murvoDepositeByTemplateFinish(const QString &operationId)
{
    return {C::murvoDepositeByTemplateFinish, {operationId}};
}
APIRouter APIRouter::murvoGetAutoDeposits(const QString &cardId, const QString &clientSpaceId)
{
    return {C::murvoGetAutoDeposits, {cardId, clientSpaceId}};
}
// The threshold and amount are stored as float, and parameters reads slots 2 and 3 back as float.
// Storing them as another type would make std::get throw.
APIRouter APIRouter::murvoAddAutoDeposits(const QString &cardId, bool active, float balanceThreshold,
                                          float depositAmount, const QString &templateId)
{
    return {C::murvoAddAutoDeposits, {cardId, active, balanceThreshold, depositAmount, templateId}};
}
APIRouter APIRouter::murvoEditAutoDeposits(const QString &autoDepositeId, bool active, float balanceThreshold,
                                           float depositAmount, const QString &templateId)
{
    return {C::murvoEditAutoDeposits, {autoDepositeId, active, balanceThreshold, depositAmount, templateId}};
}
APIRouter APIRouter::murvoDeleteAutoDeposits(const QString &autoDepositeId)
{
    return {C::murvoDeleteAutoDeposits, {autoDepositeId}};
}
APIRouter APIRouter::murvoAddCard(const QString &clientSpaceId, const QString &confirmationCode, const QString &id,
                                  const QString &requestId)
{
    return {C::murvoAddCard, {clientSpaceId, confirmationCode, id, requestId}};
}
APIRouter APIRouter::murvoCheckAuthorizationToken(const QString &clientSpaceId)
{
    return {C::murvoCheckAuthorizationToken, {clientSpaceId}};
}
APIRouter APIRouter::murvoBlockCard(const QString &cardId) { return {C::murvoBlockCard, {cardId}}; }
APIRouter APIRouter::murvoGetFee(const QString &date, const QString &providerId, const QString &walletId)
{
    return {C::murvoGetFee, {date, providerId, walletId}};
}
// The amount sits in slot 0 as float, walletId in slot 1 and templateId in slot 2.
APIRouter APIRouter::murvoStartPayments(float amount, const QString &walletId, const QString &templateId)
{
    return {C::murvoStartPayments, {amount, walletId, templateId}};
}
APIRouter APIRouter::murvoFinishPayments(const QString &id) { return {C::murvoFinishPayments, {id}}; }
APIRouter APIRouter::checkCodeLogin(const QString &username, const QString &password, const QString &csrf)
{
    return {C::checkCodeLogin, {username, password, csrf}};
}
APIRouter APIRouter::checkCodeToken(const QString &code) { return {C::checkCodeToken, {code}}; }
APIRouter APIRouter::sendStat(const QString &action, const QString &query) { return {C::sendStat, {action, query}}; }
// Takes no arguments; the request carries only the fixed client-credentials grant.
APIRouter APIRouter::murvoGetToken1() { return {C::murvoGetToken1, {}}; }
APIRouter APIRouter::murvoGetPayTemplate() { return {C::murvoGetPayTemplate, {}}; }
APIRouter APIRouter::murvoGetWallets() { return {C::murvoGetWallets, {}}; }
APIRouter APIRouter::checkCode1() { return {C::checkCode1, {}}; }

// --- derived values ---------------------------------------------------------------

QString APIRouter::name() const
{
    // Indexed by the Case's integer value, so this list must keep the enum's exact order and
    // length. A new case needs its name added at the same position.
    static const char *const names[] = {
        "murvoGetCards", "murvoGetCardLimit", "murvoSetCardLimit", "murvoGetOperations", "murvoGetAccountByPhone",
        "murvoSendAccessCode", "murvoRegisterAccount", "murvoGetAccountInfo", "murvoGetDepositeTemplates",
        "murvoDeleteDepositeTemplates", "murvoDepositeRequest", "murvoDepositeByTemplateStart",
        "murvoDepositeByTemplateFinish", "murvoGetAutoDeposits", "murvoAddAutoDeposits", "murvoEditAutoDeposits",
        "murvoDeleteAutoDeposits", "murvoAddCard", "murvoCheckAuthorizationToken", "murvoBlockCard", "murvoGetFee",
        "murvoStartPayments", "murvoFinishPayments", "checkCodeLogin", "checkCodeToken", "sendStat",
        "murvoGetToken1", "murvoGetPayTemplate", "murvoGetWallets", "checkCode1",
    };
    return QString::fromLatin1(names[int(m_case)]);
}

QByteArray APIRouter::method() const
{
    // The chosen method also decides in asURLRequest whether parameters go into the query. Cases
    // not listed here, such as murvoGetCards or murvoGetFee, are GET.
    switch (m_case) {
    case C::murvoSetCardLimit:
    case C::murvoDepositeByTemplateFinish:
    case C::murvoEditAutoDeposits:
    case C::murvoFinishPayments:
        return "PUT";
    case C::murvoSendAccessCode:
    case C::murvoRegisterAccount:
    case C::murvoDepositeRequest:
    case C::murvoDepositeByTemplateStart:
    case C::murvoAddAutoDeposits:
    case C::murvoAddCard:
    case C::murvoBlockCard:
    case C::murvoStartPayments:
    case C::checkCodeLogin:
    case C::checkCodeToken:
    case C::sendStat:
    case C::murvoGetToken1:
        return "POST";
    case C::murvoDeleteDepositeTemplates:
    case C::murvoDeleteAutoDeposits:
        return "DELETE";
    default:
        return "GET";
    }
}

// The path with the arguments inserted; `escape` makes each inserted argument a single
// percent-escaped path segment, so an identifier can never reach another endpoint or
// start a query.
static QString buildPath(C c, const std::function<QString(int)> &arg, const AppContext &context, bool escape)
{
    // With escape off, as path() uses it, arguments are inserted exactly as given. With escape on,
    // each argument goes through escapeStrict before insertion.
    auto seg = [&](int i) { return escape ? QString::fromLatin1(ParameterEncoding::escapeStrict(arg(i))) : arg(i); };
    switch (c) {
    case C::murvoGetCards:
    case C::murvoAddCard:
    case C::murvoCheckAuthorizationToken:
        return QStringLiteral("/cards");
    case C::murvoGetCardLimit:
        // The trailing slash after "limits" is part of the path. withoutTrailingSlash trims only
        // the base, so this slash reaches the server.
        return QStringLiteral("/cardLimits/%1/limits/").arg(seg(0));
    case C::murvoSetCardLimit:
        // Uses slot 0 (card number) and slot 1 (limit type). The limit itself, slot 2, travels in
        // the body.
        return QStringLiteral("/cardLimits/%1/limits/%2").arg(seg(0), seg(1));
    case C::murvoGetOperations:
        return QStringLiteral("/operations");
    case C::murvoGetAccountByPhone:
    case C::murvoRegisterAccount:
        return QStringLiteral("/clientSpaces");
    case C::murvoSendAccessCode:
        return QStringLiteral("/confirmations");
    case C::murvoGetAccountInfo:
        return QStringLiteral("/clientSpaces/%1").arg(seg(0));
    case C::murvoGetDepositeTemplates:
        return QStringLiteral("/depositTemplates");
    case C::murvoDeleteDepositeTemplates:
        return QStringLiteral("/depositTemplates/%1").arg(seg(0));
    case C::murvoDepositeRequest:
        return QStringLiteral("/depositRequests");
    case C::murvoDepositeByTemplateStart:
        return QStringLiteral("/deposits");
    case C::murvoDepositeByTemplateFinish:
        return QStringLiteral("/deposits/%1").arg(seg(0));
    case C::murvoGetAutoDeposits:
    case C::murvoAddAutoDeposits:
        return QStringLiteral("/autoDeposits");
    case C::murvoEditAutoDeposits:
    case C::murvoDeleteAutoDeposits:
        return QStringLiteral("/autoDeposits/%1").arg(seg(0));
    case C::murvoBlockCard:
        return QStringLiteral("/cards/%1/blocks").arg(seg(0));
    case C::murvoGetFee:
        return QStringLiteral("/fee");
    case C::murvoStartPayments:
        return QStringLiteral("/payments");
    case C::murvoFinishPayments:
        return QStringLiteral("/payments/%1").arg(seg(0));
    case C::checkCodeLogin:
        return QStringLiteral("/login");
    case C::checkCodeToken:
    case C::murvoGetToken1:
        return QStringLiteral("/oauth/token");
    case C::sendStat:
        // The log path comes from UsageEvent and depends on the context, so two calls can give
        // different paths.
        return UsageEvent::logPath(context);
    case C::murvoGetPayTemplate:
        return QStringLiteral("/templates");
    case C::murvoGetWallets:
        return QStringLiteral("/wallets");
    case C::checkCode1:
        return QStringLiteral("/oauth/authorize");
    }
    // Reached only for a value outside the enum. The empty path then sends the request to the bare
    // base address.
    return {};
}

QString APIRouter::path(const AppContext &context) const
{
    // Returns the path with raw arguments. asURLRequest does not call this; it calls buildPath
    // with escaping on.
    return buildPath(m_case, [this](int i) { return text(i); }, context, false);
}

std::optional<Parameters> APIRouter::parameters(AppContext &context) const
{
    const Config &config = context.config();
    // A constant sent as projectId on the two phone-based sign-up calls that take one.
    const QString murvo = QStringLiteral("murvo");
    switch (m_case) {
    case C::murvoGetCards:
    case C::murvoCheckAuthorizationToken:
    case C::murvoGetDepositeTemplates:
        // All three cases are GET, so the client space id ends up in the query string.
        return Parameters{{QStringLiteral("clientSpaceId"), text(0)}};
    case C::murvoSetCardLimit:
        // Only the amount is sent; the card number and limit type are already in the path.
        return Parameters{{QStringLiteral("amount"), value<qint64>(2)}};
    case C::murvoGetOperations:
        // Asks for up to 999 operations from offset 0 in a single page.
        return Parameters{{QStringLiteral("$limit"), qint64(999)},
                          {QStringLiteral("$offset"), qint64(0)},
                          {QStringLiteral("cardId"), text(0)},
                          {QStringLiteral("clientSpaceId"), text(1)},
                          {QStringLiteral("startDate"), text(2)},
                          {QStringLiteral("endDate"), text(3)}};
    case C::murvoGetAccountByPhone:
        return Parameters{{QStringLiteral("mobilePhone"), text(0)}, {QStringLiteral("projectId"), murvo}};
    case C::murvoSendAccessCode:
        return Parameters{{QStringLiteral("confirmationType"), text(1)},
                          {QStringLiteral("mobilePhone"), text(0)},
                          {QStringLiteral("projectId"), murvo},
                          {QStringLiteral("requestId"), text(2)}};
    case C::murvoRegisterAccount:
        // Slot order differs from key order: slot 0 is the request id, slot 1 the numeric phone
        // and slot 2 the confirmation code.
        return Parameters{{QStringLiteral("confirmationCode"), text(2)},
                          {QStringLiteral("mobilePhone"), value<qint64>(1)},
                          {QStringLiteral("firstName"), text(3)},
                          {QStringLiteral("middleName"), text(4)},
                          {QStringLiteral("lastName"), text(5)},
                          {QStringLiteral("requestId"), text(0)}};
    case C::murvoDepositeRequest: {
        // originId is a new UUID on every build, so rebuilding these parameters for a retry sends
        // a different originId.
        Parameters p{{QStringLiteral("amount"), value<qint64>(0)},
                     {QStringLiteral("cardId"), text(1)},
                     {QStringLiteral("description"), text(2)},
                     {QStringLiteral("originId"), newIdentifier()},
                     {QStringLiteral("returnUrl"), config.returnUrl.toString(QUrl::FullyEncoded)}};
        if (m_optionalText)
            p.append({QStringLiteral("templateName"), *m_optionalText});
        return p;
    }
    case C::murvoDepositeByTemplateStart:
        return Parameters{{QStringLiteral("amount"), value<qint64>(0)},
                          {QStringLiteral("cardId"), text(1)},
                          {QStringLiteral("description"), text(2)},
                          {QStringLiteral("originId"), newIdentifier()},
                          {QStringLiteral("templateId"), text(3)}};
    case C::murvoGetAutoDeposits:
        return Parameters{{QStringLiteral("cardId"), text(0)}, {QStringLiteral("clientSpaceId"), text(1)}};
    case C::murvoAddAutoDeposits:
        // id is a fresh UUID and cardId is slot 0. The edit case below sends neither, because its
        // identifier is already in the path.
        return Parameters{{QStringLiteral("active"), value<bool>(1)},
                          {QStringLiteral("balanceThreshold"), value<float>(2)},
                          {QStringLiteral("cardId"), text(0)},
                          {QStringLiteral("depositAmount"), value<float>(3)},
                          {QStringLiteral("id"), newIdentifier()},
                          {QStringLiteral("templateId"), text(4)}};
    case C::murvoEditAutoDeposits:
        return Parameters{{QStringLiteral("active"), value<bool>(1)},
                          {QStringLiteral("balanceThreshold"), value<float>(2)},
                          {QStringLiteral("depositAmount"), value<float>(3)},
                          {QStringLiteral("templateId"), text(4)}};
    case C::murvoAddCard:
        return Parameters{{QStringLiteral("clientSpaceId"), text(0)},
                          {QStringLiteral("confirmationCode"), text(1)},
                          {QStringLiteral("id"), text(2)},
                          {QStringLiteral("requestId"), text(3)}};
    case C::murvoBlockCard:
        // Sends a fixed cause text; the card id travels only in the path.
        return Parameters{{QStringLiteral("cause"), QStringLiteral("blocked from rerUda")}};
    case C::murvoGetFee:
        // The amount is fixed at 100 and the fee is counted as included. The factory takes no
        // amount argument.
        return Parameters{{QStringLiteral("amount"), qint64(100)},
                          {QStringLiteral("date"), text(0)},
                          {QStringLiteral("feeIncluded"), true},
                          {QStringLiteral("providerId"), text(1)},
                          {QStringLiteral("walletId"), text(2)}};
    case C::murvoStartPayments:
        // Keys follow the factory's slot order: amount is slot 0, walletId slot 1, templateId slot
        // 2.
        return Parameters{{QStringLiteral("amount"), value<float>(0)},
                          {QStringLiteral("templateId"), text(2)},
                          {QStringLiteral("walletId"), text(1)},
                          {QStringLiteral("feeIncluded"), true}};
    case C::checkCodeLogin: {
        // The values are escaped so that nothing in them can add form fields; the digits
        // and tokens of a normal sign-in come out byte for byte as they went in.
        const QString body = QStringLiteral("username=") + QString::fromLatin1(ParameterEncoding::escapeStrict(text(0)))
            + QStringLiteral("&password=") + QString::fromLatin1(ParameterEncoding::escapeStrict(text(1)))
            + QStringLiteral("&_csrf=") + QString::fromLatin1(ParameterEncoding::escapeStrict(text(2)));
        // Wrapped as a single "body" parameter. asURLRequest copies its text verbatim as the form
        // body instead of encoding the list.
        return Parameters{{QStringLiteral("body"), body}};
    }
    case C::checkCodeToken: {
        // The code comes out of the redirect address already form-encoded; escaping it
        // again would turn "A%2FB" into "A%252FB".
        const QString body = QStringLiteral("grant_type=authorization_code&code=")
            + QString::fromLatin1(ParameterEncoding::escapeFormSeparators(text(0)))
            + QStringLiteral("&client_id=murvoUser&redirect_uri=")
            + QString::fromLatin1(ParameterEncoding::escapeStrict(config.redirectAddress()));
        // Only the code is escaped for form separators; the redirect address is escaped strictly.
        return Parameters{{QStringLiteral("body"), body}};
    }
    case C::sendStat:
        // Built entirely by UsageEvent::record from the action and the query. As a POST, the
        // result becomes a JSON body.
        return UsageEvent::record(context, text(0), text(1));
    case C::murvoGetToken1:
        return Parameters{{QStringLiteral("grant_type"), QStringLiteral("client_credentials")}};
    case C::checkCode1:
        // state and the redirect address come from config, so every authorize request carries the
        // same values until config changes.
        return Parameters{{QStringLiteral("response_type"), QStringLiteral("code")},
                          {QStringLiteral("client_id"), QStringLiteral("murvoUser")},
                          {QStringLiteral("redirect_uri"), config.redirectAddress()},
                          {QStringLiteral("state"), config.state}};
    case C::murvoGetCardLimit:
    case C::murvoGetAccountInfo:
    case C::murvoDeleteDepositeTemplates:
    case C::murvoDepositeByTemplateFinish:
    case C::murvoDeleteAutoDeposits:
    case C::murvoFinishPayments:
    case C::murvoGetPayTemplate:
    case C::murvoGetWallets:
        // These cases send no parameters. Their argument is already in the path, or they take
        // none, so asURLRequest adds neither a body nor a query.
        return std::nullopt;
    }
    return std::nullopt;
}

QList<std::pair<QByteArray, QByteArray>> APIRouter::headers(const AppContext &context) const
{
    const Config &config = context.config();
    const SettingsStore &store = context.store();
    switch (m_case) {
    case C::checkCodeLogin:
    case C::checkCode1:
        return {};
    case C::checkCodeToken:
        // Three cases authenticate with Basic credentials built from configured secrets. Login and
        // authorize return no headers at all.
        return {{"Authorization", basic(QStringLiteral("murvoUser"), config.murvoUserSecret)}};
    case C::sendStat:
        return {{"Authorization", basic(QStringLiteral("logs"), config.logsPassword)}};
    case C::murvoGetToken1:
        return {{"Authorization", basic(QStringLiteral("murvoApp"), config.murvoAppSecret)}};
    default: {
        // Every other case carries a bearer token read from the store each time the headers are
        // built: the sign-up token for the four sign-up cases, the user's access token otherwise.
        const QString token = store.text(carriesSignUpToken() ? Keys::SimpleAuthToken : Keys::AccessToken);
        return {{"Authorization", "Bearer " + token.toUtf8()}};
    }
    }
}

bool APIRouter::carriesSignUpToken() const
{
    switch (m_case) {
    case C::murvoGetAccountByPhone:
    case C::murvoSendAccessCode:
    case C::murvoRegisterAccount:
    case C::murvoAddCard:
        return true;
    default:
        return false;
    }
}

bool APIRouter::carriesCredential() const
{
    // False exactly for the two cases whose headers() returns an empty list.
    return m_case != C::checkCodeLogin && m_case != C::checkCode1;
}

std::variant<URLRequest, ParameterEncodingError> APIRouter::asURLRequest(AppContext &context) const
{
    const Config &config = context.config();
    const Base base = baseOf(m_case);
    const QUrl &baseUrl = base == Base::Auth ? config.authBaseUrl : base == Base::Log ? config.logBaseUrl : config.apiBaseUrl;
    // The escaped path, unlike path(), so an argument cannot change the path's structure.
    const QString encodedPath = buildPath(m_case, [this](int i) { return text(i); }, context, true);

    URLRequest request;
    request.method = method();
    request.headers = headers(context);

    // The auth base without trailing slashes. It feeds Origin and Referer, which are set even for
    // checkCode1 when another base is configured.
    const QByteArray authBase = withoutTrailingSlash(config.authBaseUrl).toUtf8();
    switch (m_case) {
    case C::checkCodeLogin:
    case C::checkCodeToken:
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        request.setHeader("Origin", authBase);
        request.setHeader("Upgrade-Insecure-Requests", "1");
        // The two form posts also receive the browser headers below. checkCode1 gets those headers
        // without the form content type, Origin or upgrade header.
        Q_FALLTHROUGH();
    case C::checkCode1:
        request.setHeader("Referer", authBase + "/login");
        request.setHeader("Cache-Control", "max-age=0");
        request.setHeader("Connection", "keep-alive");
        request.setHeader("Accept", formAccept);
        request.setHeader("Accept-Language", "ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7");
        request.setHeader("Accept-Encoding", "gzip, deflate");
        break;
    default:
        // The JSON pair is set for every API and log case, even a GET that has no body.
        request.setHeader("Accept", "application/json");
        request.setHeader("Content-Type", "application/json");
        break;
    }
    // The authorization header set went in first; adding it again would only set the same
    // values in place.
    request.handlesCookies = true;

    QByteArray query;
    const std::optional<Parameters> params = parameters(context);
    if (params) {
        auto fail = [](const auto &result) { return std::get_if<ParameterEncodingError>(&result); };
        const bool form = m_case == C::checkCodeLogin || m_case == C::checkCodeToken;
        const bool inQuery = m_case == C::murvoGetToken1 || m_case == C::checkCode1
            || (m_case != C::sendStat && (request.method == "GET" || request.method == "DELETE"));
        if (form) {
            // constFirst is the single "body" parameter built in parameters(); std::get<QString>
            // requires its value to hold a string.
            request.body = std::get<QString>(params->constFirst().second).toUtf8();
        } else if (inQuery) {
            const auto encoded = ParameterEncoding::query(*params);
            // An encoding error abandons the request and is returned in its place.
            if (auto *error = fail(encoded))
                return *error;
            query = std::get<QByteArray>(encoded);
        } else {
            const auto encoded = ParameterEncoding::json(*params);
            if (auto *error = fail(encoded))
                return *error;
            request.body = std::get<QByteArray>(encoded);
            // Usage events also get a fixed pipeline query beside their JSON body.
            if (m_case == C::sendStat)
                query = "pipeline=timestamper";
        }
    }

    // The base, trimmed of slashes, plus the escaped path. Example: a base ending in "/api/" and
    // murvoBlockCard("7") give a path ending "/api/cards/7/blocks".
    QByteArray address = withoutTrailingSlash(baseUrl).toUtf8() + encodedPath.toUtf8();
    if (!query.isEmpty())
        address += '?' + query;
    // Every part was encoded above. In StrictMode, invalid input leaves the QUrl invalid instead
    // of being silently corrected.
    request.url = QUrl::fromEncoded(address, QUrl::StrictMode);
    return request;
}
