/*
 * Answers the payment routes from the shared BackendState: the caller's templates and wallets, a
 * fee quote, and a payment made in two calls. startPayment checks the template, wallet, amount,
 * fee and balance, but only records a PendingPayment under a fresh number. finishPayment, called
 * with that number, debits the chip and marks the payment finished, so money moves only in the
 * second call. Every lookup is limited to records whose clientSpaceId is the caller's account.
 */
#include "PaymentEndpoints.h"

#include "BackendState.h"
#include "JsonFields.h"
#include "WireFormat.h"

#include <QJsonArray>
#include <cmath>

namespace {

const PayTemplateRecord *ownTemplate(BackendState &state, quint64 accountId, quint64 id)
{
    for (const PayTemplateRecord &t : state.payTemplates) {
        if (t.id == id && t.clientSpaceId == accountId)
            return &t;
    }
    return nullptr;
}

// A provider counts as the caller's when any of the caller's templates names it. There is no
// separate list of providers.
bool ownProvider(BackendState &state, quint64 accountId, quint64 providerId)
{
    for (const PayTemplateRecord &t : state.payTemplates) {
        if (t.providerId == providerId && t.clientSpaceId == accountId)
            return true;
    }
    return false;
}

// Only these four exact texts are accepted. Any other text, the empty one included, gives none,
// and fee() answers that with 400.
std::optional<bool> queryBool(const QString &text)
{
    if (text == u"1" || text == u"true")
        return true;
    if (text == u"0" || text == u"false")
        return false;
    return std::nullopt;
}

} // namespace

qint64 PaymentEndpoints::feeFor(qint64 amount)
{
    // Rounded 2 % with a floor of 1250. Example: 100000 gives 2000, while 50000 gives 1000, which
    // is raised to 1250. The two rules meet at 62500.
    return std::max<qint64>(std::llround(double(amount) * 0.02), 1250);
}

void PaymentEndpoints::addRoutes(ApiRouteTable &routes)
{
    routes.add("GET", QStringLiteral("/templates"), ApiAccess::User, [this](const ApiCall &c) { return templates(c); });
    routes.add("GET", QStringLiteral("/wallets"), ApiAccess::User, [this](const ApiCall &c) { return wallets(c); });
    routes.add("GET", QStringLiteral("/fee"), ApiAccess::User, [this](const ApiCall &c) { return fee(c); });
    routes.add("POST", QStringLiteral("/payments"), ApiAccess::User, [this](const ApiCall &c) { return startPayment(c); });
    routes.add("PUT", QStringLiteral("/payments/{}"), ApiAccess::User, [this](const ApiCall &c) { return finishPayment(c); });
}

SandboxReply PaymentEndpoints::templates(const ApiCall &call)
{
    QJsonArray out;
    for (const PayTemplateRecord &t : m_state.payTemplates) {
        if (t.clientSpaceId == call.accountId)
            out.append(t.toJson(m_state.zone()));
    }
    return SandboxReply::json(out);
}

SandboxReply PaymentEndpoints::wallets(const ApiCall &call)
{
    QJsonArray out;
    // Each card is listed as a wallet, carrying its walletId, its card id and its balance.
    for (const CardRecord &c : m_state.cards) {
        if (c.clientSpaceId == call.accountId)
            out.append(QJsonObject{{QStringLiteral("id"), double(c.walletId)},
                                   {QStringLiteral("cardId"), c.id},
                                   {QStringLiteral("balance"), WireFormat::roubles(c.balance)}});
    }
    return SandboxReply::json(out);
}

SandboxReply PaymentEndpoints::fee(const ApiCall &call)
{
    const SandboxRequest &r = call.request;
    bool amountOk = false;
    const double amount = r.queryValue(QStringLiteral("amount")).toDouble(&amountOk);
    const auto included = queryBool(r.queryValue(QStringLiteral("feeIncluded")));
    bool walletOk = false;
    bool providerOk = false;
    const quint64 walletId = r.queryValue(QStringLiteral("walletId")).toULongLong(&walletOk, 10);
    const quint64 providerId = r.queryValue(QStringLiteral("providerId")).toULongLong(&providerOk, 10);
    // The date must parse as a day, but it does not change the quote. The amount must be finite
    // and above zero.
    if (!amountOk || !std::isfinite(amount) || amount <= 0 || !included || !walletOk || !providerOk
        || !WireFormat::parseDay(r.queryValue(QStringLiteral("date"))))
        return errorReply({400, QStringLiteral("Некорректные параметры расчёта комиссии")});
    // The wallet and the provider must both belong to the caller; otherwise the answer is 404,
    // after the 400 checks.
    if (!m_state.cardByWallet(call.accountId, walletId))
        return errorReply({404, QStringLiteral("Кошелёк не найден")});
    if (!ownProvider(m_state, call.accountId, providerId))
        return errorReply({404, QStringLiteral("Поставщик услуг не найден")});

    const qint64 kopecks = WireFormat::kopecksFromRoubles(amount);
    const qint64 fee = feeFor(kopecks);
    // Example with 10000 kopecks and a fee of 1250. With the fee included, the payment is 10000
    // and the provider gets 8750. Without it, the payment is 11250 and the provider gets 10000. A
    // negative provider share is shown as 0.
    const qint64 payment = *included ? kopecks : kopecks + fee;
    const qint64 provider = *included ? kopecks - fee : kopecks;
    return SandboxReply::json(QJsonObject{{QStringLiteral("feeAmount"), WireFormat::roubles(fee)},
                                          {QStringLiteral("feeDescription"), QStringLiteral("Комиссия 2%, не менее 12,50 ₽")},
                                          {QStringLiteral("paymentAmount"), WireFormat::roubles(payment)},
                                          {QStringLiteral("providerAmount"), WireFormat::roubles(std::max<qint64>(provider, 0))}});
}

SandboxReply PaymentEndpoints::startPayment(const ApiCall &call)
{
    auto parsed = JsonFields::parse(call.request.body);
    if (auto *error = std::get_if<ApiError>(&parsed))
        return errorReply(*error);
    JsonFields &body = std::get<JsonFields>(parsed);
    const double amount = body.number(QStringLiteral("amount"));
    const QString templateText = body.text(QStringLiteral("templateId"));
    const QString walletText = body.text(QStringLiteral("walletId"));
    const bool included = body.boolean(QStringLiteral("feeIncluded"));
    // Field problems are checked once, after all four reads, so one error reply covers them.
    if (const auto error = body.error())
        return errorReply(*error);

    bool ok = false;
    // `ok` is reused: the wallet parse below overwrites it, so each check reads the result of its
    // own parse.
    const PayTemplateRecord *tmpl = ownTemplate(m_state, call.accountId, templateText.toULongLong(&ok, 10));
    if (!ok || !tmpl)
        return errorReply({404, QStringLiteral("Шаблон платежа не найден")});
    const CardRecord *card = m_state.cardByWallet(call.accountId, walletText.toULongLong(&ok, 10));
    if (!ok || !card)
        return errorReply({404, QStringLiteral("Кошелёк не найден")});
    const qint64 kopecks = WireFormat::kopecksFromRoubles(amount);
    if (kopecks <= 0)
        return errorReply({400, QStringLiteral("Сумма перевода должна быть больше нуля")});
    const qint64 fee = feeFor(kopecks);
    // With the fee included, the chip pays `kopecks` and the fee comes out of it, so the amount
    // must be larger than the fee. Example: 1250 with a fee of 1250 is rejected.
    if (included && kopecks <= fee)
        return errorReply({400, QStringLiteral("Сумма перевода меньше комиссии")});
    if (card->isBlocked())
        return errorReply({409, QStringLiteral("NFC-чип заблокирован, перевод невозможен")});
    // The balance is checked here but not set aside. The debit in finishPayment is what moves
    // money, and any error it returns is passed on.
    const qint64 total = included ? kopecks : kopecks + fee;
    if (card->balance < total)
        return errorReply({409, QStringLiteral("Недостаточно средств на NFC-чипе")});

    PendingPayment p;
    p.paymentNumber = QString::number(m_state.nextId());
    p.clientSpaceId = call.accountId;
    p.cardId = card->id;
    p.templateId = tmpl->id;
    // The stored amount is the total the chip pays, fee included.
    p.amount = total;
    p.fee = fee;
    p.created = m_state.now();
    m_state.payments.insert(p.paymentNumber, p);
    return SandboxReply::json(QJsonObject{{QStringLiteral("paymentNumber"), p.paymentNumber}});
}

SandboxReply PaymentEndpoints::finishPayment(const ApiCall &call)
{
    auto it = m_state.payments.find(call.args.value(0));
    if (it == m_state.payments.end() || it->clientSpaceId != call.accountId)
        return errorReply({404, QStringLiteral("Платёж не найден")});
    if (it->finished)
        return errorReply({409, QStringLiteral("Платёж уже завершён")});
    // The template is looked up again by id. If none of the caller's templates matches any more,
    // the description falls back to a fixed text.
    const PayTemplateRecord *tmpl = ownTemplate(m_state, call.accountId, it->templateId);
    const QString description = tmpl ? tmpl->name : QStringLiteral("Перевод");
    // The entry is copied before the debit and found again by number afterwards, so nothing reads
    // through `it` after that call.
    const PendingPayment payment = *it;
    const auto result = m_state.debit(payment.cardId, payment.amount, QStringLiteral("PAYMENT"), description,
                                      payment.paymentNumber);
    if (const auto *error = std::get_if<ApiError>(&result))
        return errorReply(*error);
    // `finished` is set only after a successful debit. A failed debit leaves the payment open, so
    // another PUT can retry it.
    m_state.payments[payment.paymentNumber].finished = true;
    return SandboxReply::json(QJsonObject{{QStringLiteral("paymentNumber"), payment.paymentNumber},
                                          {QStringLiteral("state"), QStringLiteral("COMPLETED")}});
}
