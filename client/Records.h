#pragma once

#include <QList>
#include <QString>

#include "Text.h"
#include <QtGlobal>

#include <optional>

// The answer records of the application and authorization servers.
// Plain values: the JSON keys are the field names, fields in declaration order.
// Identifiers stay text or unsigned 64-bit integers exactly as sent; timestamps stay
// text until display. Texts are `Text`: read from the answer's bytes when a screen asks
// for them. Decoding lives in RecordDecoding.h.

// One NFC chip.
struct CardItem {
    Text id;
    quint64 clientSpaceId = 0;
    Text productName;
    Text createdTime;
    Text expirationDate;
    bool smsNotify = false;
    float balance = 0;
    bool defaultCard = false;
    quint64 walletId = 0;
    std::optional<Text> blockedTime;

    bool operator==(const CardItem &) const = default;
};

// One movement on a chip; a negative amount is money out.
struct Operation {
    Text id;
    Text time;
    float amount = 0;
    Text type;
    Text state;
    Text description;
    std::optional<Text> originId;
    Text cardId;

    bool operator==(const Operation &) const = default;
};

// A spending limit of a chip; `id` is the limit type code, no amount = no limit set.
struct Limit {
    Text cardId;
    Text id;
    std::optional<float> amount;

    bool operator==(const Limit &) const = default;
};

// An automatic top-up rule.
struct Deposite {
    Text id;
    Text cardId;
    Text templateId;
    float balanceThreshold = 0;
    float depositAmount = 0;
    bool active = false;
    std::optional<Text> execError;
    std::optional<Text> execTime;
    std::optional<Text> cardName;

    bool operator==(const Deposite &) const = default;
};

// A bank card saved at the service.
struct DepositeTemplate {
    Text id;
    Text name;
    quint64 clientSpaceId = 0;

    bool operator==(const DepositeTemplate &) const = default;
};

// Top-up through the payment operator's page.
struct DepositeRequestObject {
    Text body;
    Text sourceSystemUrl;

    bool operator==(const DepositeRequestObject &) const = default;
};

// Top-up from a saved card, first step.
struct DepositeByTemplateRequest {
    Text id;
    float depositAmount = 0;
    float feeAmount = 0;
    float totalAmount = 0;

    bool operator==(const DepositeByTemplateRequest &) const = default;
};

struct PayProperty {
    quint64 id = 0;
    Text code;
    Text value;

    bool operator==(const PayProperty &) const = default;
};

// A payment template for sending money.
struct PayTemplate {
    quint64 id = 0;
    Text name;
    bool singleUse = false;
    bool feeIncluded = false;
    Text creationDate;
    quint64 providerId = 0;
    std::optional<QList<PayProperty>> properties;

    bool operator==(const PayTemplate &) const = default;
};

// A fee quote.
struct PayFee {
    float feeAmount = 0;
    Text feeDescription;
    float paymentAmount = 0;
    float providerAmount = 0;

    bool operator==(const PayFee &) const = default;
};

struct PayResult {
    Text paymentNumber;

    bool operator==(const PayResult &) const = default;
};

struct Account {
    quint64 id = 0;

    bool operator==(const Account &) const = default;
};

// Account details.
struct UserInfoAnswer {
    quint64 id = 0;
    Text firstName;
    Text lastName;
    Text middleName;
    quint64 mobilePhone = 0;
    Text projectId;

    bool operator==(const UserInfoAnswer &) const = default;
};

// An application error reported inside a body; 401 = the access token is not accepted.
struct ErrorType {
    qint64 errorType = 0;
    std::optional<Text> errorMessage;

    bool operator==(const ErrorType &) const = default;
};

// The token endpoint's answer after sign-in.
struct OAuthResult {
    Text refresh_token;
    Text access_token;

    bool operator==(const OAuthResult &) const = default;
};

// The client-credentials token answer.
struct AnswerToken1 {
    Text access_token;

    bool operator==(const AnswerToken1 &) const = default;
};
