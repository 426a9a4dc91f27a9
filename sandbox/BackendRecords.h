#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <optional>
#include <variant>

// An application error, answered as {"errorType": code, "errorMessage": message}.
struct ApiError {
    int errorType = 400;
    QString message;
};

template <class T>
using Result = std::variant<T, ApiError>;

// The sandbox's own data, in its own shapes; amounts in kopecks. `toJson` gives the
// record the client receives.

struct AccountRecord {
    quint64 id = 0;
    QString phone; // ten national digits
    QString firstName;
    QString middleName;
    QString lastName;
    QJsonObject toJson() const;
};

struct CardRecord {
    QString id; // the chip's number (its barcode)
    quint64 clientSpaceId = 0;
    QString productName;
    QDateTime createdTime;
    QDateTime expirationDate;
    bool smsNotify = true;
    qint64 balance = 0;
    bool defaultCard = false;
    quint64 walletId = 0;
    QDateTime blockedTime; // invalid = not blocked
    QString blockCause;
    qint64 dayLimit = 0;   // 0 = none
    qint64 monthLimit = 0; // 0 = none
    bool isBlocked() const { return blockedTime.isValid(); }
    QJsonObject toJson(const QTimeZone &zone) const;
};

struct OperationRecord {
    QString id;
    QDateTime time;
    qint64 amount = 0; // negative = money out
    QString type;
    QString state;
    QString description;
    QString originId; // empty = none
    QString cardId;
    bool wholeSeconds = false; // its time is written without milliseconds
    QJsonObject toJson(const QTimeZone &zone) const;
};

// A saved bank card ("deposit template").
struct SavedCardRecord {
    QString id;
    QString name;
    quint64 clientSpaceId = 0;
    QString panMask; // "•••• 4242", never the full number
    QJsonObject toJson() const;
};

// An automatic top-up rule.
struct AutoDepositRecord {
    QString id;
    QString cardId;
    QString templateId;
    qint64 balanceThreshold = 0;
    qint64 depositAmount = 0;
    bool active = false;
    QString execError;  // empty = none
    QDateTime execTime; // invalid = never ran
    QJsonObject toJson(const QTimeZone &zone) const;
};

struct PayPropertyRecord {
    quint64 id = 0;
    QString code;
    QString value;
};

struct PayTemplateRecord {
    quint64 id = 0;
    quint64 clientSpaceId = 0;
    QString name;
    bool singleUse = false;
    bool feeIncluded = true;
    QDateTime creationDate;
    quint64 providerId = 0;
    QList<PayPropertyRecord> properties;
    QJsonObject toJson(const QTimeZone &zone) const;
};

// A confirmation code "sent by SMS".
struct SmsCode {
    QString phone; // ten digits
    QString confirmationType; // "CS_NEW_PASSWORD", "CREATE_CS", "CREATE_CARD"
    QString requestId;
    QString code;  // decimal digits
    QDateTime issued;
    bool usedForLogin = false;
    bool usedForConfirmation = false;
    int wrongGuesses = 0; // wrong codes tried while this one was waiting
};

// A top-up waiting for its second step: the card page (new card) or the finish call.
struct PendingDeposit {
    QString id;
    quint64 clientSpaceId = 0;
    QString cardId;
    qint64 amount = 0;
    qint64 fee = 0;
    QString description;
    QString originId;
    QString savedCardId;  // saved-card top-up
    QString templateName; // new card to be saved under this name; empty = don't save
    QUrl returnUrl;
    QDateTime created;
    bool finished = false;
};

struct PendingPayment {
    QString paymentNumber;
    quint64 clientSpaceId = 0;
    QString cardId;
    quint64 templateId = 0;
    qint64 amount = 0;
    qint64 fee = 0;
    QDateTime created;
    bool finished = false;
};
