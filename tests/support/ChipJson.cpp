/*
 * Builds JSON reply bodies for chip calls by plain concatenation, so field order and number
 * formatting are exactly as written here. String fields go through text(), which quotes and
 * escapes them. Numeric fields such as balance, amount and threshold are inserted raw, so callers
 * pass them already formatted as JSON numbers. Fields such as clientSpaceId 77, walletId 9001, the
 * card number and the timestamps are fixed in each body that carries them. list() joins any of
 * these bodies into an array.
 */
#include "ChipJson.h"

#include <QList>

namespace ChipJson {

namespace {
// Wraps the value in double quotes and puts a backslash before each quote or backslash, appending
// every character as UTF-8; for example say "hi" becomes "say \"hi\"". All other characters pass
// through unchanged.
QByteArray text(const QString &value)
{
    QByteArray out = "\"";
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += '\\';
        out += QString(c).toUtf8();
    }
    return out + "\"";
}
} // namespace

QByteArray chip(const QString &id, const QString &productName, const QString &balance,
                const std::optional<QString> &blockedTime)
{
    QByteArray out = "{\"id\":" + text(id) + ",\"clientSpaceId\":77,\"productName\":" + text(productName)
        + ",\"createdTime\":\"2018-07-01T09:00:00.000+03:00\",\"expirationDate\":\"2021-03-31T23:59:59.000+03:00\""
          ",\"smsNotify\":true,\"balance\":"
        + balance.toLatin1() + ",\"defaultCard\":false,\"walletId\":9001";
    // With no blockedTime the key is left out entirely rather than written as null.
    if (blockedTime)
        out += ",\"blockedTime\":" + text(*blockedTime);
    return out + "}";
}

QByteArray operation(const QString &time, const QString &amount, const QString &description)
{
    // The id is "op-" plus the first 12 hex digits of the UTF-8 description, which covers its
    // first six bytes; "Coffee" gives op-436f66666565, so descriptions that share their first six
    // bytes share an id.
    return "{\"id\":\"op-" + description.toUtf8().toHex().left(12) + "\",\"time\":" + text(time) + ",\"amount\":"
        + amount.toLatin1() + ",\"type\":\"PURCHASE\",\"state\":\"COMPLETED\",\"description\":" + text(description)
        + ",\"cardId\":\"4000123456789012\"}";
}

QByteArray limit(const QString &cardId, const QString &type, const std::optional<QString> &amount)
{
    QByteArray out = "{\"cardId\":" + text(cardId) + ",\"id\":" + text(type);
    // With no amount the key is left out, so the limit object has only cardId and id.
    if (amount)
        out += ",\"amount\":" + amount->toLatin1();
    return out + "}";
}

QByteArray deposite(const QString &id, const QString &templateId, const QString &threshold, const QString &amount,
                    bool active, const std::optional<QString> &execTime)
{
    QByteArray out = "{\"id\":" + text(id) + ",\"cardId\":\"4000123456789012\",\"templateId\":" + text(templateId)
        + ",\"balanceThreshold\":" + threshold.toLatin1() + ",\"depositAmount\":" + amount.toLatin1()
        + ",\"active\":" + (active ? "true" : "false");
    if (execTime)
        out += ",\"execTime\":" + text(*execTime);
    return out + "}";
}

QByteArray savedCard(const QString &id, const QString &name)
{
    return "{\"id\":" + text(id) + ",\"name\":" + text(name) + ",\"clientSpaceId\":77}";
}

QByteArray list(const QList<QByteArray> &items)
{
    QByteArray out = "[";
    // A comma goes before every item except the first; an empty list gives "[]".
    for (qsizetype i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items.at(i);
    return out + "]";
}

} // namespace ChipJson
