#pragma once

#include "ParameterEncoding.h"
#include "URLRequest.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

class AppContext;

// Every backend call the app makes, with its arguments. A plain value: copying it copies
// the arguments. Each call turns itself into a complete request; screens never build
// addresses themselves.
class APIRouter {
public:
    enum class Case {
        murvoGetCards,
        murvoGetCardLimit,
        murvoSetCardLimit,
        murvoGetOperations,
        murvoGetAccountByPhone,
        murvoSendAccessCode,
        murvoRegisterAccount,
        murvoGetAccountInfo,
        murvoGetDepositeTemplates,
        murvoDeleteDepositeTemplates,
        murvoDepositeRequest,
        murvoDepositeByTemplateStart,
        murvoDepositeByTemplateFinish,
        murvoGetAutoDeposits,
        murvoAddAutoDeposits,
        murvoEditAutoDeposits,
        murvoDeleteAutoDeposits,
        murvoAddCard,
        murvoCheckAuthorizationToken,
        murvoBlockCard,
        murvoGetFee,
        murvoStartPayments,
        murvoFinishPayments,
        checkCodeLogin,
        checkCodeToken,
        sendStat,
        murvoGetToken1,
        murvoGetPayTemplate,
        murvoGetWallets,
        checkCode1,
    };

    static APIRouter murvoGetCards(const QString &clientSpaceId);
    static APIRouter murvoGetCardLimit(const QString &cardNumber);
    static APIRouter murvoSetCardLimit(const QString &cardNumber, const QString &limitType, qint64 limit);
    static APIRouter murvoGetOperations(const QString &cardId, const QString &clientSpaceId,
                                        const QString &startDate, const QString &endDate);
    static APIRouter murvoGetAccountByPhone(const QString &phone);
    static APIRouter murvoSendAccessCode(const QString &phone, const QString &confirmationType, const QString &uuid);
    static APIRouter murvoRegisterAccount(const QString &uuid, qint64 phone, const QString &confirmationCode,
                                          const QString &firstName, const QString &middleName,
                                          const QString &lastName);
    static APIRouter murvoGetAccountInfo(const QString &account);
    static APIRouter murvoGetDepositeTemplates(const QString &clientSpaceId);
    static APIRouter murvoDeleteDepositeTemplates(const QString &depositeTemplateId);
    static APIRouter murvoDepositeRequest(qint64 amount, const QString &cardId, const QString &description,
                                          const std::optional<QString> &templateName);
    static APIRouter murvoDepositeByTemplateStart(qint64 amount, const QString &cardId, const QString &description,
                                                  const QString &templateId);
    static APIRouter murvoDepositeByTemplateFinish(const QString &operationId);
    static APIRouter murvoGetAutoDeposits(const QString &cardId, const QString &clientSpaceId);
    static APIRouter murvoAddAutoDeposits(const QString &cardId, bool active, float balanceThreshold,
                                          float depositAmount, const QString &templateId);
    static APIRouter murvoEditAutoDeposits(const QString &autoDepositeId, bool active, float balanceThreshold,
                                           float depositAmount, const QString &templateId);
    static APIRouter murvoDeleteAutoDeposits(const QString &autoDepositeId);
    static APIRouter murvoAddCard(const QString &clientSpaceId, const QString &confirmationCode, const QString &id,
                                  const QString &requestId);
    static APIRouter murvoCheckAuthorizationToken(const QString &clientSpaceId);
    static APIRouter murvoBlockCard(const QString &cardId);
    static APIRouter murvoGetFee(const QString &date, const QString &providerId, const QString &walletId);
    static APIRouter murvoStartPayments(float amount, const QString &walletId, const QString &templateId);
    static APIRouter murvoFinishPayments(const QString &id);
    static APIRouter checkCodeLogin(const QString &username, const QString &password, const QString &csrf);
    static APIRouter checkCodeToken(const QString &code);
    static APIRouter sendStat(const QString &action, const QString &query);
    static APIRouter murvoGetToken1();
    static APIRouter murvoGetPayTemplate();
    static APIRouter murvoGetWallets();
    static APIRouter checkCode1();

    Case which() const { return m_case; }
    // The case's name as written above, for diagnostics.
    QString name() const;

    QByteArray method() const;
    // Reads the clock for the daily log path.
    QString path(const AppContext &context) const;
    // Builds fresh identifiers, and for usage events advances the action's count: call
    // once per request.
    std::optional<Parameters> parameters(AppContext &context) const;
    // The authorization header of the case, from the stored tokens and configured secrets.
    QList<std::pair<QByteArray, QByteArray>> headers(const AppContext &context) const;

    // The complete request, or the parameter that could not be encoded.
    std::variant<URLRequest, ParameterEncodingError> asURLRequest(AppContext &context) const;

    // Whether the request carries a credential of ours (bearer or basic).
    bool carriesCredential() const;
    // Whether it is authorized by the sign-up token rather than the user's access token.
    bool carriesSignUpToken() const;

private:
    using Argument = std::variant<QString, qint64, float, bool>;
    APIRouter(Case c, QList<Argument> args, std::optional<QString> optionalText = std::nullopt)
        : m_case(c), m_args(std::move(args)), m_optionalText(std::move(optionalText)) {}

    const QString &text(int index) const { return std::get<QString>(m_args.at(index)); }
    template <typename T>
    T value(int index) const { return std::get<T>(m_args.at(index)); }

    Case m_case;
    QList<Argument> m_args;
    std::optional<QString> m_optionalText;
};
