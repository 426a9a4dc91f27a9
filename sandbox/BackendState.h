#pragma once

#include "BackendRecords.h"
#include "OperationLedger.h"

#include <QHash>
#include <functional>

// How a typed SMS code fared. After a few wrong guesses a code is used up: the right one is
// refused too, and only a new SMS helps.
enum class CodeCheck { Accepted, Wrong, UsedUp };

// Everything the application server knows, and the money movements that keep it
// consistent (limits, balances, automatic top-ups). Endpoints read and change it; it
// knows nothing of HTTP.
class BackendState
{
public:
    using Clock = std::function<QDateTime()>;

    BackendState(Clock clock, const QTimeZone &zone);

    QDateTime now() const { return m_clock(); }
    QDate today() const { return now().toTimeZone(m_zone).date(); }
    const QTimeZone &zone() const { return m_zone; }

    // Called for every code "sent by SMS".
    std::function<void(const SmsCode &)> onSms;

    QList<AccountRecord> accounts;
    QList<CardRecord> cards;
    QList<SavedCardRecord> savedCards;
    QList<AutoDepositRecord> autoDeposits;
    QList<PayTemplateRecord> payTemplates;
    QList<SmsCode> smsCodes;
    QHash<QString, PendingDeposit> deposits;
    QHash<QString, PendingPayment> payments;

    quint64 nextId() { return ++m_lastId; }

    AccountRecord *accountById(quint64 id);
    AccountRecord *accountByPhone(const QString &phone);
    // A new account with its "send to my phone" payment template.
    AccountRecord &createAccount(const QString &phone, const QString &firstName, const QString &middleName,
                                 const QString &lastName);

    CardRecord *card(const QString &id);
    // The chip when it exists and belongs to `accountId`, else null.
    CardRecord *ownCard(quint64 accountId, const QString &id);
    CardRecord *cardByWallet(quint64 accountId, quint64 walletId);
    SavedCardRecord *ownSavedCard(quint64 accountId, const QString &id);
    AutoDepositRecord *ownAutoDeposit(quint64 accountId, const QString &id);

    SmsCode issueSmsCode(const QString &phone, const QString &type, const QString &requestId);
    // Whether `code` is the one sent for `requestId` to `phone` with `type` (and still fresh).
    // `consume` makes it unusable for further confirmations.
    CodeCheck confirmCode(const QString &requestId, const QString &phone, const QString &type, const QString &code,
                          bool consume);
    // Whether `password` is a fresh sign-in code sent to `phone`; a match is used up.
    CodeCheck takeLoginCode(const QString &phone, const QString &password);

    // Money out of a chip, refused when blocked, short of money or over a limit.
    Result<OperationRecord> debit(const QString &cardId, qint64 amount, const QString &type,
                                  const QString &description, const QString &originId = {});
    OperationRecord credit(const QString &cardId, qint64 amount, const QString &type, const QString &description,
                           const QString &originId = {});
    OperationRecord record(const QString &cardId, qint64 amount, const QString &type, const QString &description,
                           const QString &originId = {}, const QDateTime &time = {});
    // Files an operation under its chip, in time order.
    void addOperation(const OperationRecord &op);

    // Money spent from a chip on the local days from..to (inclusive).
    qint64 spent(const QString &cardId, const QDate &from, const QDate &to) const;
    // The chip's operations, newest first (empty for an unknown chip).
    OperationLedger operationsOf(const QString &cardId) const { return m_ledgers.value(cardId); }

private:
    void runAutoDeposits(CardRecord &card);
    // Tries `guess` against the fresh codes `waiting` picks; a wrong guess counts against
    // every one of them. `use` marks the code that matched.
    CodeCheck tryCode(const std::function<bool(const SmsCode &)> &waiting, const QString &guess,
                      const std::function<void(SmsCode &)> &use);

    Clock m_clock;
    QTimeZone m_zone;
    QHash<QString, OperationLedger> m_ledgers; // by chip
    quint64 m_lastId = 1000000;
};

// Decimal codes compare by value: "0123" and "123" are the same code.
bool sameCode(const QString &a, const QString &b);
// Why a code that was not accepted was refused, as the application server says it.
ApiError codeRefusal(CodeCheck check);
