#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The answer records of the application and authorization servers.
// Plain values: the JSON keys are the field names, fields in declaration order.
// Identifiers stay text or unsigned 64-bit integers exactly as sent; timestamps stay
// text until display. Decoding lives in RecordDecoding.h.

// One NFC chip.
struct CardItem {
    QString id;
    quint64 clientSpaceId = 0;
    QString productName;
    QString createdTime;
    QString expirationDate;
    bool smsNotify = false;
    float balance = 0;
    bool defaultCard = false;
    quint64 walletId = 0;
    std::optional<QString> blockedTime;

    bool operator==(const CardItem &) const = default;
};

// One movement on a chip; a negative amount is money out.
struct Operation {
    QString id;
    QString time;
    float amount = 0;
    QString type;
    QString state;
    QString description;
    std::optional<QString> originId;
    QString cardId;

    bool operator==(const Operation &) const = default;
};

// A spending limit of a chip; `id` is the limit type code, no amount = no limit set.
struct Limit {
    QString cardId;
    QString id;
    std::optional<float> amount;

    bool operator==(const Limit &) const = default;
};

// An automatic top-up rule.
struct Deposite {
    QString id;
    QString cardId;
    QString templateId;
    float balanceThreshold = 0;
    float depositAmount = 0;
    bool active = false;
    std::optional<QString> execError;
    std::optional<QString> execTime;
    std::optional<QString> cardName;

    bool operator==(const Deposite &) const = default;
};

// A bank card saved at the service.
struct DepositeTemplate {
    QString id;
    QString name;
    quint64 clientSpaceId = 0;

    bool operator==(const DepositeTemplate &) const = default;
};

// Top-up through the payment operator's page.
struct DepositeRequestObject {
    QString body;
    QString sourceSystemUrl;

    bool operator==(const DepositeRequestObject &) const = default;
};

// Top-up from a saved card, first step.
struct DepositeByTemplateRequest {
    QString id;
    float depositAmount = 0;
    float feeAmount = 0;
    float totalAmount = 0;

    bool operator==(const DepositeByTemplateRequest &) const = default;
};

struct PayProperty {
    quint64 id = 0;
    QString code;
    QString value;

    bool operator==(const PayProperty &) const = default;
};

// A payment template for sending money.
struct PayTemplate {
    quint64 id = 0;
    QString name;
    bool singleUse = false;
    bool feeIncluded = false;
    QString creationDate;
    quint64 providerId = 0;
    std::optional<QList<PayProperty>> properties;

    bool operator==(const PayTemplate &) const = default;
};

// A fee quote.
struct PayFee {
    float feeAmount = 0;
    QString feeDescription;
    float paymentAmount = 0;
    float providerAmount = 0;

    bool operator==(const PayFee &) const = default;
};

struct PayResult {
    QString paymentNumber;

    bool operator==(const PayResult &) const = default;
};

struct Account {
    quint64 id = 0;

    bool operator==(const Account &) const = default;
};

// Account details.
struct UserInfoAnswer {
    quint64 id = 0;
    QString firstName;
    QString lastName;
    QString middleName;
    quint64 mobilePhone = 0;
    QString projectId;

    bool operator==(const UserInfoAnswer &) const = default;
};

// An application error reported inside a body; 401 = the access token is not accepted.
struct ErrorType {
    qint64 errorType = 0;
    std::optional<QString> errorMessage;

    bool operator==(const ErrorType &) const = default;
};

// The token endpoint's answer after sign-in.
struct OAuthResult {
    QString refresh_token;
    QString access_token;

    bool operator==(const OAuthResult &) const = default;
};

// The client-credentials token answer.
struct AnswerToken1 {
    QString access_token;

    bool operator==(const AnswerToken1 &) const = default;
};
