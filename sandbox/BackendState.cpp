/*
 * Holds the sandbox's data and the rules that change it. Lookups scan the lists and return
 * pointers into them, null when nothing matches, and ownership compares clientSpaceId with the
 * caller's account. debit and credit move money and write operations into per-card ledgers through
 * record; a debit may then trigger one automatic top-up. tryCode matches SMS codes and counts
 * wrong guesses.
 */
#include "BackendState.h"

#include "SandboxLogging.h"
#include "WireFormat.h"

namespace {
// Codes older than 15 minutes are ignored; the list keeps at most 500 codes, dropping the oldest
// first.
constexpr int smsCodeLifetimeSecs = 15 * 60;
constexpr qsizetype maxSmsCodes = 500;
// Three tries for a six-digit code: typing slips are forgiven, guessing all million is not.
constexpr int maxWrongGuesses = 3;
} // namespace

// Compares the codes as base-10 numbers, so leading zeros do not count: "007" equals "7". Text
// that does not parse never matches, and a leading '+' on either side is refused.
bool sameCode(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const qulonglong va = a.toULongLong(&okA, 10);
    const qulonglong vb = b.toULongLong(&okB, 10);
    return okA && okB && va == vb && !a.startsWith(QLatin1Char('+')) && !b.startsWith(QLatin1Char('+'));
}

ApiError codeRefusal(CodeCheck check)
{
    if (check == CodeCheck::UsedUp)
        return {429, QStringLiteral("Слишком много неверных попыток: код больше не действует. Запросите новый код")};
    return {400, QStringLiteral("Код подтверждения неверен или устарел")};
}

BackendState::BackendState(Clock clock, const QTimeZone &zone) : m_clock(std::move(clock)), m_zone(zone)
{
}

AccountRecord *BackendState::accountById(quint64 id)
{
    for (AccountRecord &a : accounts) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

AccountRecord *BackendState::accountByPhone(const QString &phone)
{
    for (AccountRecord &a : accounts) {
        if (a.phone == phone)
            return &a;
    }
    return nullptr;
}

AccountRecord &BackendState::createAccount(const QString &phone, const QString &firstName,
                                           const QString &middleName, const QString &lastName)
{
    // Every new account also gets a payment template for its own phone. The returned reference
    // points into accounts and holds only until that list changes.
    AccountRecord a{nextId(), phone, firstName, middleName, lastName};
    accounts.append(a);
    PayTemplateRecord t;
    t.id = nextId();
    t.clientSpaceId = a.id;
    t.name = QStringLiteral("Перевод на свой номер %1").arg(phone);
    t.feeIncluded = true;
    t.creationDate = now();
    t.providerId = 301;
    t.properties = {{1, QStringLiteral("PHONE"), phone}};
    payTemplates.append(t);
    return accounts.last();
}

CardRecord *BackendState::card(const QString &id)
{
    for (CardRecord &c : cards) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

CardRecord *BackendState::ownCard(quint64 accountId, const QString &id)
{
    CardRecord *c = card(id);
    return c && c->clientSpaceId == accountId ? c : nullptr;
}

CardRecord *BackendState::cardByWallet(quint64 accountId, quint64 walletId)
{
    for (CardRecord &c : cards) {
        if (c.walletId == walletId && c.clientSpaceId == accountId)
            return &c;
    }
    return nullptr;
}

SavedCardRecord *BackendState::ownSavedCard(quint64 accountId, const QString &id)
{
    for (SavedCardRecord &s : savedCards) {
        if (s.id == id && s.clientSpaceId == accountId)
            return &s;
    }
    return nullptr;
}

AutoDepositRecord *BackendState::ownAutoDeposit(quint64 accountId, const QString &id)
{
    for (AutoDepositRecord &d : autoDeposits) {
        const CardRecord *c = card(d.cardId);
        if (d.id == id && c && c->clientSpaceId == accountId)
            return &d;
    }
    return nullptr;
}

SmsCode BackendState::issueSmsCode(const QString &phone, const QString &type, const QString &requestId)
{
    SmsCode sms{phone, type, requestId, WireFormat::randomDigits(6), now()};
    smsCodes.append(sms);
    if (smsCodes.size() > maxSmsCodes)
        smsCodes.removeFirst();
    qCInfo(lcSandboxSms).noquote() << QStringLiteral("SMS to +7%1: code %2").arg(phone, sms.code);
    if (onSms)
        onSms(sms);
    return sms;
}

CodeCheck BackendState::confirmCode(const QString &requestId, const QString &phone, const QString &type,
                                    const QString &code, bool consume)
{
    // A confirmation code must match the request id, phone and type and not yet be used for a
    // confirmation; with consume false it is checked without being marked.
    return tryCode(
        [&](const SmsCode &s) {
            return s.requestId == requestId && s.phone == phone && s.confirmationType == type && !s.usedForConfirmation;
        },
        code, [consume](SmsCode &s) { s.usedForConfirmation = s.usedForConfirmation || consume; });
}

CodeCheck BackendState::takeLoginCode(const QString &phone, const QString &password)
{
    // Login accepts only codes of the two account-related types, each at most once for login,
    // whatever their confirmation use.
    return tryCode(
        [&](const SmsCode &s) {
            return s.phone == phone && !s.usedForLogin
                && (s.confirmationType == QLatin1String("CS_NEW_PASSWORD")
                    || s.confirmationType == QLatin1String("CREATE_CS"));
        },
        password, [](SmsCode &s) { s.usedForLogin = true; });
}

// Scans the waiting, unexpired codes in order. The first one equal to the guess is used and
// Accepted returned at once, without counting misses on codes scanned before it. Otherwise each
// waiting code with tries left gets one more miss, and UsedUp is returned only if some code is at
// the limit and none has tries left. Example: one code at 2 misses goes to 3, giving UsedUp; add a
// second code at 0, it goes to 1 and the answer is Wrong.
CodeCheck BackendState::tryCode(const std::function<bool(const SmsCode &)> &waiting, const QString &guess,
                                const std::function<void(SmsCode &)> &use)
{
    bool usedUp = false;
    QList<SmsCode *> missed;
    for (SmsCode &s : smsCodes) {
        if (!waiting(s) || s.issued.secsTo(now()) > smsCodeLifetimeSecs)
            continue;
        if (s.wrongGuesses >= maxWrongGuesses) {
            usedUp = true;
            continue;
        }
        if (sameCode(s.code, guess)) {
            use(s);
            return CodeCheck::Accepted;
        }
        missed.append(&s);
    }
    bool anyLeft = false;
    for (SmsCode *s : missed) {
        ++s->wrongGuesses;
        anyLeft = anyLeft || s->wrongGuesses < maxWrongGuesses;
        usedUp = usedUp || s->wrongGuesses >= maxWrongGuesses;
    }
    if (usedUp && !anyLeft) {
        qCInfo(lcSandbox) << "SMS code used up by wrong guesses";
        return CodeCheck::UsedUp;
    }
    return CodeCheck::Wrong;
}

Result<OperationRecord> BackendState::debit(const QString &cardId, qint64 amount, const QString &type,
                                            const QString &description, const QString &originId)
{
    CardRecord *c = card(cardId);
    if (!c)
        return ApiError{404, QStringLiteral("NFC-чип не найден")};
    if (amount <= 0)
        return ApiError{400, QStringLiteral("Сумма должна быть больше нуля")};
    if (c->isBlocked())
        return ApiError{409, QStringLiteral("NFC-чип заблокирован, операция невозможна")};
    if (c->balance < amount)
        return ApiError{409, QStringLiteral("Недостаточно средств на NFC-чипе")};
    const QDate day = today();
    // Limits count what was already spent in the period plus this amount: with a day limit of
    // 50000, 45000 spent and 6000 asked, 51000 exceeds it and the debit is refused.
    if (c->dayLimit > 0 && spent(cardId, day, day) + amount > c->dayLimit)
        return ApiError{409, QStringLiteral("Превышен дневной лимит расходов по NFC-чипу")};
    // The month runs from its first day to the day before the next month's first, such as days 1
    // to 30 of a 30-day month.
    const QDate monthStart(day.year(), day.month(), 1);
    if (c->monthLimit > 0 && spent(cardId, monthStart, monthStart.addMonths(1).addDays(-1)) + amount > c->monthLimit)
        return ApiError{409, QStringLiteral("Превышен месячный лимит расходов по NFC-чипу")};
    c->balance -= amount;
    // The debit is recorded before the auto top-ups run, so the top-up's operation comes after it.
    const OperationRecord op = record(cardId, -amount, type, description, originId);
    runAutoDeposits(*c);
    return op;
}

OperationRecord BackendState::credit(const QString &cardId, qint64 amount, const QString &type,
                                     const QString &description, const QString &originId)
{
    // An unknown card id still gets an operation, only without a balance change; the amount is not
    // checked.
    if (CardRecord *c = card(cardId))
        c->balance += amount;
    return record(cardId, amount, type, description, originId);
}

OperationRecord BackendState::record(const QString &cardId, qint64 amount, const QString &type,
                                     const QString &description, const QString &originId, const QDateTime &time)
{
    OperationRecord op{WireFormat::newUuid(), time.isValid() ? time : now(), amount, type,
                       QStringLiteral("COMPLETED"), description, originId, cardId};
    addOperation(op);
    return op;
}

void BackendState::addOperation(const OperationRecord &op)
{
    m_ledgers[op.cardId].add(op, m_zone);
}

qint64 BackendState::spent(const QString &cardId, const QDate &from, const QDate &to) const
{
    const auto ledger = m_ledgers.constFind(cardId);
    return ledger == m_ledgers.cend() ? 0 : ledger->spent(from, to);
}

void BackendState::runAutoDeposits(CardRecord &c)
{
    for (AutoDepositRecord &rule : autoDeposits) {
        // Only active rules of this chip fire, and only while the balance is under the threshold:
        // a balance of 3000 under a threshold of 5000 fires, 5000 does not.
        if (rule.cardId != c.id || !rule.active || c.balance >= rule.balanceThreshold)
            continue;
        rule.execTime = now();
        const SavedCardRecord *source = ownSavedCard(c.clientSpaceId, rule.templateId);
        // A rule whose saved card is gone records the error, and the next rule is tried.
        if (!source) {
            rule.execError = QStringLiteral("Карта для автопополнения не найдена");
            continue;
        }
        rule.execError.clear();
        // The top-up goes through credit, not debit, so it cannot start another round of auto
        // top-ups.
        credit(c.id, rule.depositAmount, QStringLiteral("AUTO_DEPOSIT"),
               QStringLiteral("Автопополнение с карты %1").arg(source->name), rule.id);
        return; // one rule per fall below the threshold
    }
}
