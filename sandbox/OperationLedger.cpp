/*
 * Keeps one chip's entries sorted newest first by inserting each one at its place, keeps a running
 * total of money out per local day, and writes a single entry as JSON byte by byte, with no
 * QJsonObject.
 */
#include "OperationLedger.h"

#include "JsonText.h"
#include "WireFormat.h"

#include <algorithm>

void OperationLedger::add(const OperationRecord &op, const QTimeZone &zone)
{
    const QDateTime local = op.time.toTimeZone(zone);
    Entry entry{op, op.time.toMSecsSinceEpoch(), local.offsetFromUtc(), local.date()};
    // After everything of the same instant or newer: usually the front, as time goes on.
    const auto at = std::partition_point(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) {
        return e.msecsSinceEpoch >= entry.msecsSinceEpoch;
    });
    // Only negative amounts count as spent. They are stored as positive sums under the entry's
    // local day.
    if (op.amount < 0)
        m_spentPerDay[entry.day] -= op.amount;
    m_entries.insert(at - m_entries.cbegin(), std::move(entry));
}

qint64 OperationLedger::spent(const QDate &from, const QDate &to) const
{
    qint64 sum = 0;
    // lowerBound skips the days before `from`. When `from` is after `to`, nothing is added and the
    // result is 0.
    for (auto it = m_spentPerDay.lowerBound(from); it != m_spentPerDay.cend() && it.key() <= to; ++it)
        sum += it.value();
    return sum;
}

void OperationLedger::Entry::writeJson(QByteArray &out) const
{
    const auto text = [&out](const char *keyAndColon, const QString &value) {
        out += keyAndColon;
        JsonText::appendString(out, value);
    };
    // Keys in the order a QJsonObject keeps them (sorted), so the bytes match toJson's.
    out += "{\"amount\":";
    JsonText::appendNumber(out, WireFormat::roubles(record.amount));
    text(",\"cardId\":", record.cardId);
    text(",\"description\":", record.description);
    text(",\"id\":", record.id);
    // The originId key is left out entirely when the value is empty.
    if (!record.originId.isEmpty())
        text(",\"originId\":", record.originId);
    text(",\"state\":", record.state);
    out += ",\"time\":\"";
    WireFormat::appendTimestamp(out, msecsSinceEpoch, offsetFromUtc, !record.wholeSeconds);
    out += '"';
    text(",\"type\":", record.type);
    out += '}';
}
