/*
 * Serves the sandbox's account routes: lookup by phone, SMS confirmation codes, registration and
 * details. Each handler checks its input in a fixed order and returns the first failure through
 * errorReply as an ApiError with an HTTP-like status. Only after every check passes does it read
 * or change BackendState, so a refused call leaves the state untouched.
 */
#include "AccountEndpoints.h"

#include "BackendState.h"
#include "JsonFields.h"
#include "TextShape.h"

namespace {

bool isPhone(const QString &text)
{
    // Exactly ten ASCII digits: "9161234567" passes, while "+79161234567" (twelve characters) and
    // "916 123 45 67" fail.
    return TextShape::isDigits(text, 10, 10);
}

const ApiError badPhone{400, QStringLiteral("Некорректный номер телефона: ожидается 10 цифр")};
const ApiError badProject{400, QStringLiteral("Неизвестный проект")};

} // namespace

void AccountEndpoints::addRoutes(ApiRouteTable &routes)
{
    routes.add("GET", QStringLiteral("/clientSpaces"), ApiAccess::Client, [this](const ApiCall &c) { return findByPhone(c); });
    routes.add("POST", QStringLiteral("/clientSpaces"), ApiAccess::Client, [this](const ApiCall &c) { return registerAccount(c); });
    routes.add("POST", QStringLiteral("/confirmations"), ApiAccess::Client, [this](const ApiCall &c) { return sendCode(c); });
    routes.add("GET", QStringLiteral("/clientSpaces/{}"), ApiAccess::User, [this](const ApiCall &c) { return details(c); });
}

SandboxReply AccountEndpoints::findByPhone(const ApiCall &call)
{
    const QString phone = call.request.queryValue(QStringLiteral("mobilePhone"));
    if (!isPhone(phone))
        return errorReply(badPhone);
    // The only project accepted is the one literal; a missing projectId reads as an empty value
    // and is refused too.
    if (call.request.queryValue(QStringLiteral("projectId")) != u"murvo")
        return errorReply(badProject);
    const AccountRecord *account = m_state.accountByPhone(phone);
    if (!account)
        return errorReply({404, QStringLiteral("Учетная запись с таким номером телефона не найдена")});
    return SandboxReply::json(QJsonObject{{QStringLiteral("id"), double(account->id)}});
}

SandboxReply AccountEndpoints::sendCode(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const QString type = body.text(QStringLiteral("confirmationType"));
    const QString phone = body.text(QStringLiteral("mobilePhone"));
    const QString project = body.text(QStringLiteral("projectId"));
    const QString requestId = body.text(QStringLiteral("requestId"));
    // The error is checked once, after all four fields are read and before any of them is used.
    if (const auto error = body.error())
        return errorReply(*error);
    if (!isPhone(phone))
        return errorReply(badPhone);
    if (project != u"murvo")
        return errorReply(badProject);
    // A requestId of only spaces counts as missing.
    if (requestId.trimmed().isEmpty())
        return errorReply({400, QStringLiteral("Не указан идентификатор запроса (requestId)")});

    const bool exists = m_state.accountByPhone(phone) != nullptr;
    // The type is checked against the account's existence only after the phone, project and
    // requestId checks. CREATE_CS needs the phone to be free (409 otherwise), CS_NEW_PASSWORD and
    // CREATE_CARD need an existing account (404 otherwise), and any other type is 400.
    if (type == u"CREATE_CS") {
        if (exists)
            return errorReply({409, QStringLiteral("Учетная запись с таким номером телефона уже существует")});
    } else if (type == u"CS_NEW_PASSWORD" || type == u"CREATE_CARD") {
        if (!exists)
            return errorReply({404, QStringLiteral("Учетная запись с таким номером телефона не найдена")});
    } else {
        return errorReply({400, QStringLiteral("Неизвестный тип подтверждения: %1").arg(type)});
    }
    // The code is issued under this requestId, phone and type, and the reply echoes the request
    // back.
    m_state.issueSmsCode(phone, type, requestId);
    return SandboxReply::json(QJsonObject{{QStringLiteral("requestId"), requestId},
                                          {QStringLiteral("confirmationType"), type},
                                          {QStringLiteral("state"), QStringLiteral("SENT")}});
}

SandboxReply AccountEndpoints::registerAccount(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const QString code = body.text(QStringLiteral("confirmationCode"));
    // Here the phone arrives as a JSON number, not text.
    const qint64 phoneNumber = body.integer(QStringLiteral("mobilePhone"));
    const QString firstName = body.text(QStringLiteral("firstName"));
    const QString middleName = body.text(QStringLiteral("middleName"));
    const QString lastName = body.text(QStringLiteral("lastName"));
    const QString requestId = body.text(QStringLiteral("requestId"));
    if (const auto error = body.error())
        return errorReply(*error);
    // The number is turned back into text for the ten-digit check. 9161234567 gives "9161234567"
    // and passes, but a leading zero is lost, so 0123456789 becomes nine digits and is refused,
    // and a negative number fails on its sign.
    const QString phone = QString::number(phoneNumber);
    if (!isPhone(phone))
        return errorReply(badPhone);
    // Middle name may be empty; first and last name may not be blank.
    if (firstName.trimmed().isEmpty() || lastName.trimmed().isEmpty())
        return errorReply({400, QStringLiteral("Не заполнены имя или фамилия")});
    // An existing account is refused before the code is checked.
    if (m_state.accountByPhone(phone))
        return errorReply({409, QStringLiteral("Учетная запись с таким номером телефона уже существует")});
    // The same code then signs the new user in, so it stays usable for the login form.
    if (const CodeCheck check = m_state.confirmCode(requestId, phone, QStringLiteral("CREATE_CS"), code, true);
        check != CodeCheck::Accepted)
        return errorReply(codeRefusal(check));
    // The account is created only after the code was accepted for CREATE_CS under this requestId
    // and phone.
    const AccountRecord &account = m_state.createAccount(phone, firstName, middleName, lastName);
    return SandboxReply::json(QJsonObject{{QStringLiteral("id"), double(account.id)}});
}

SandboxReply AccountEndpoints::details(const ApiCall &call)
{
    bool ok = false;
    // A missing path argument reads as empty and fails to parse, giving 400.
    const quint64 id = call.args.value(0).toULongLong(&ok, 10);
    if (!ok)
        return errorReply({400, QStringLiteral("Некорректный идентификатор учетной записи")});
    // A caller may read only its own account: the id in the path must equal the id the call was
    // made for.
    if (id != call.accountId)
        return errorReply({403, QStringLiteral("Доступ к данным другой учетной записи запрещён")});
    const AccountRecord *account = m_state.accountById(id);
    if (!account)
        return errorReply({404, QStringLiteral("Учетная запись не найдена")});
    return SandboxReply::json(account->toJson());
}
