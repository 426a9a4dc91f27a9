#pragma once

#include "BackendRecords.h"

#include <QByteArray>
#include <QMap>

// One chip's operations, newest first (those of the same instant in the order they were
// recorded), and the money spent per local day. What the history and the limits need of
// an operation (its instant, the zone's offset then, its local day) is worked out once,
// when it is recorded, so that answers need neither a sort nor a zone look-up.
class OperationLedger
{
public:
    struct Entry {
        OperationRecord record;
        qint64 msecsSinceEpoch = 0;
        int offsetFromUtc = 0; // seconds, the zone's at that instant
        QDate day;             // in the zone

        // The record as `OperationRecord::toJson` gives it, written as compact JSON.
        void writeJson(QByteArray &out) const;
    };

    void add(const OperationRecord &op, const QTimeZone &zone);
    const QList<Entry> &entries() const { return m_entries; }
    // Money out on the local days from..to (inclusive).
    qint64 spent(const QDate &from, const QDate &to) const;

private:
    QList<Entry> m_entries;
    QMap<QDate, qint64> m_spentPerDay;
};

// Its members are all relocatable: inserting in the middle moves memory, not objects.
Q_DECLARE_TYPEINFO(OperationLedger::Entry, Q_RELOCATABLE_TYPE);
