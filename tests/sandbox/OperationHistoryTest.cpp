/*
 * Checks two sandbox answers against slow reference computations made in the test itself: the
 * /operations history page and the spent() totals. A History builds a BackendState with a movable
 * clock and a chosen zone, registers the operation routes, creates one account with two chips, and
 * keeps its own list of each operation in the order it was added. fill() loads operations taken
 * from the edge instants and the clock's now, out of time order. plainAnswer() then filters,
 * stably sorts and pages that list, and the real route's JSON must match it byte for byte. The
 * spending test adds debits and credits at each edge instant and compares spent() with a direct
 * sum over many date ranges, in six zones.
 */
#include "OperationHistoryTest.h"

#include "ApiRouteTable.h"
#include "BackendState.h"
#include "OperationEndpoints.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

const QString chip = QStringLiteral("4601234567890");
const QString otherChip = QStringLiteral("4601234567807");

// Seconds and milliseconds default to zero, so the edge list can name the last millisecond before
// a change.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Instants where days, months, years or the zone's offset change, in several zones.
QList<QDateTime> edgeInstants()
{
    // Every entry but the last is in UTC; the last has no zone and is read in the process's local
    // zone.
    return {
        utc(1900, 1, 1, 0, 0),                     // before the epoch, offsets with seconds
        utc(1969, 12, 31, 23, 59, 59, 999),
        utc(2010, 3, 27, 22, 59, 59, 999),         // Moscow: summer time begins
        utc(2010, 3, 27, 23, 0),
        utc(2010, 10, 30, 22, 30),                 // Moscow: 02:30 twice
        utc(2010, 10, 30, 23, 30),
        utc(2014, 10, 25, 21, 59, 59),             // Moscow: +04:00 to +03:00
        utc(2014, 10, 25, 22, 0),
        utc(2017, 10, 15, 3, 0),                   // São Paulo: the day starts at 01:00
        utc(2018, 2, 18, 1, 59, 59, 999),          // São Paulo: midnight goes back to 23:00
        utc(2018, 2, 18, 2, 30),
        utc(2023, 12, 31, 20, 59, 59, 999),        // Moscow: the year's last moment
        utc(2023, 12, 31, 21, 0),
        utc(2023, 12, 31, 23, 30),                 // Berlin and UTC: still the old year
        utc(2024, 2, 29, 21, 0),
        utc(2024, 3, 31, 0, 59, 59),               // Berlin: summer time begins
        utc(2024, 3, 31, 1, 0),
        utc(2024, 10, 27, 0, 30),                  // Berlin: 02:30 twice
        utc(2024, 10, 27, 1, 30),
        utc(2024, 5, 14, 21, 0),                   // Moscow: midnight of "today"
        QDateTime(QDate(2024, 5, 1), QTime(10, 0)), // local time of the process (UTC here)
    };
}

// Texts that stress JSON escaping: quotes, backslash and slash, control characters, a character
// outside the basic plane, unpaired surrogates, a line separator and a null QString. Since the
// route's body must equal QJsonObject's output byte for byte, any escaping difference fails the
// test.
const QStringList descriptions{
    QStringLiteral("Кофейня «Зерно»"),
    QStringLiteral("Say \"hi\" \\ back / forth"),
    QStringLiteral("tab\tnew\nline\r\x01\x1f\x7f end"),
    QStringLiteral("emoji 😀 and ё"),
    QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00), // unpaired surrogates
    QStringLiteral("line\u2028separator"),
    QString(),
};

// Both signs, zero, values above 2^53 and one close to the qint64 maximum; only the negative ones
// count toward spending totals.
const QList<qint64> amounts{0, -1, 1, -12345, 12345, 10, -100, 100000, -150050, 900719925474099,
                            Q_INT64_C(123456789012345600), Q_INT64_C(9000000000000000000), -5};

// One sandbox state at a fixed moment in one zone, with the operation routes called directly
// through the route table rather than over the network.
struct History {
    QTimeZone zone;
    // The clock lambda reads this member on each call, so assigning to now moves the sandbox's
    // clock.
    QDateTime now;
    BackendState state;
    ApiRouteTable routes;
    // Declared after state, so state is already constructed when endpoints is built from it.
    OperationEndpoints endpoints{state};
    quint64 accountId = 0;
    QList<OperationRecord> recorded; // in the order they were recorded

    // The clock lambda captures this, so a History has to stay at the address it was built at.
    explicit History(const QByteArray &zoneId)
        : zone(zoneId), now(utc(2024, 5, 15, 12, 0)), state([this] { return now; }, zone)
    {
        endpoints.addRoutes(routes);
        // The account id scopes the query in answer() and is set on both cards.
        accountId = state.createAccount(QStringLiteral("9161234567"), QStringLiteral("Анна"), {}, {}).id;
        // Both chips belong to one account, but only chip is ever asked for, so otherChip's
        // operations must be left out of its answers and totals.
        for (const QString &id : {chip, otherChip}) {
            CardRecord c;
            c.id = id;
            c.clientSpaceId = accountId;
            state.cards.append(c);
        }
    }

    // Each operation goes into the state and into recorded; recorded is what the reference answers
    // and sums are built from.
    void add(const OperationRecord &op)
    {
        state.addOperation(op);
        recorded.append(op);
    }

    // Builds a GET as the router would see it, finds its route by method and path and calls the
    // handler directly. query is appended after the fixed cardId and clientSpaceId parameters, so
    // when not empty it must begin with '&', as Query::text() makes it.
    QByteArray answer(const QString &query)
    {
        SandboxRequest request;
        request.method = "GET";
        request.url = QUrl(QStringLiteral("http://127.0.0.1/operations?cardId=%1&clientSpaceId=%2%3").arg(chip).arg(accountId).arg(query));
        request.path = QStringLiteral("/operations");
        const ApiRouteTable::Match match = routes.find(request.method, request.path);
        return match.route->handler(ApiCall{request, match.args, accountId}).body;
    }

    // The calendar day in the history's zone; both the reference filter and the reference sums
    // decide on this day, not on the UTC date.
    QDate dayOf(const OperationRecord &op) const { return op.time.toTimeZone(zone).date(); }
};

// Every edge instant (and "now") several times over, in an order that is not the time
// order, with the texts and amounts cycling through their lists.
void fill(History &h)
{
    const QList<QDateTime> instants = edgeInstants();
    for (int i = 0; i < 3 * instants.size(); ++i) {
        // Every fifth operation (i = 4, 9, 14, ...) lands exactly on now, so several share one
        // instant and the answer must keep their recorded order among ties.
        const QDateTime when = i % 5 == 4 ? h.now : instants[(i * 7) % instants.size()];
        // The different moduli vary the fields independently: each third is a DEPOSIT, odd i carry
        // an origin id, and i % 4 == 3 (3, 7, 11, ...) goes to otherChip.
        OperationRecord op{QStringLiteral("op-%1").arg(i), when, amounts[i % amounts.size()],
                           i % 3 == 0 ? QStringLiteral("DEPOSIT") : QStringLiteral("PURCHASE"), QStringLiteral("COMPLETED"),
                           descriptions[i % descriptions.size()], i % 2 ? QStringLiteral("origin-%1").arg(i) : QString(),
                           i % 4 == 3 ? otherChip : chip, i % 3 == 1};
        h.add(op);
    }
    // Made through record() at the clock's now rather than add(), so its returned record is
    // appended to recorded by hand.
    h.recorded.append(h.state.record(chip, -700, QStringLiteral("PURCHASE"), QStringLiteral("at the clock's now")));
}

// Date bounds are optional; paging parameters are sent only when paged is set, and otherwise the
// reference's offset 0 and limit 999 take every operation.
struct Query {
    std::optional<QDate> from;
    std::optional<QDate> to;
    qint64 offset = 0;
    qint64 limit = 999;
    bool paged = false;

    QString text() const
    {
        QString q;
        if (from)
            q += QStringLiteral("&startDate=") + from->toString(Qt::ISODate);
        if (to)
            q += QStringLiteral("&endDate=") + to->toString(Qt::ISODate);
        if (paged)
            q += QStringLiteral("&$offset=%1&$limit=%2").arg(offset).arg(limit);
        return q;
    }
};

// The answer as it used to be made: filter, stable sort, one QJsonObject per operation.
QByteArray plainAnswer(const History &h, const Query &q)
{
    QList<OperationRecord> all;
    for (const OperationRecord &op : h.recorded) {
        const QDate d = h.dayOf(op);
        // A missing bound leaves that side open; both bounds are inclusive.
        if (op.cardId == chip && (!q.from || d >= *q.from) && (!q.to || d <= *q.to))
            all.append(op);
    }
    // Newest first by millisecond; stable_sort keeps recorded order among equal instants, which
    // the route has to reproduce.
    std::stable_sort(all.begin(), all.end(), [](const OperationRecord &a, const OperationRecord &b) {
        return a.time.toMSecsSinceEpoch() > b.time.toMSecsSinceEpoch();
    });
    QJsonArray page;
    // Written as i - offset < limit rather than i < offset + limit so that a limit of the qint64
    // maximum with offset 1 does not overflow.
    for (qint64 i = q.offset; i < all.size() && i - q.offset < q.limit; ++i)
        page.append(all[i].toJson(h.zone));
    // Compact form, so the comparison with the route's body is byte for byte.
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

QList<Query> queries()
{
    const auto day = [](int y, int m, int d) { return std::optional<QDate>(QDate(y, m, d)); };
    const qint64 most = std::numeric_limits<qint64>::max();
    // Includes a reversed range (15 May to 14 May), which must give an empty list, a zero limit,
    // and an offset of 1000 past every operation.
    QList<Query> all{
        {},
        {day(2024, 1, 1), {}},
        {{}, day(2023, 12, 31)},
        {day(2024, 2, 29), day(2024, 3, 1)},
        {day(1900, 1, 1), day(1969, 12, 31)},
        {day(2024, 5, 15), day(2024, 5, 14)},
        {{}, {}, 3, 4, true},
        {{}, {}, 0, 0, true},
        {{}, {}, 1000, 999, true},
        {day(2010, 1, 1), {}, 2, 5, true},
        {{}, {}, 0, most, true},
        {{}, {}, 1, most, true},
    };
    // Single days around the edges: both ends of the range are inclusive.
    for (const QDate &d : {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2010, 10, 31), QDate(2014, 10, 26), QDate(2017, 10, 15),
                           QDate(2018, 2, 17), QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 5, 15)})
        all.append({d, d});
    return all;
}

} // namespace

void OperationHistoryTest::historyMatchesThePlainAnswer_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The same data serve both tests; the zones differ in summer time, in offsets and in which way
    // day boundaries fall.
    for (const char *zone : {"Europe/Moscow", "Europe/Berlin", "America/Sao_Paulo", "America/New_York", "Asia/Kolkata", "UTC"})
        QTest::newRow(zone) << QByteArray(zone);
}

void OperationHistoryTest::historyMatchesThePlainAnswer()
{
    QFETCH(QByteArray, zone);
    History h(zone);
    QVERIFY(h.zone.isValid());
    fill(h);
    // Each query's body from the route must equal the reference; on failure the message shows the
    // query and both bodies.
    for (const Query &q : queries()) {
        const QByteArray expected = plainAnswer(h, q);
        const QByteArray actual = h.answer(q.text());
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("query %1:\n got      %2\n expected %3")
                                 .arg(q.text(), QString::fromUtf8(actual), QString::fromUtf8(expected))));
    }
    // Keeps both sides from matching trivially empty: of the 63 looped operations 48 are on chip,
    // plus the record() one, so 49 appear.
    QVERIFY(plainAnswer(h, {}).count("\"id\":") > 40);
}

void OperationHistoryTest::spendingTotalsMatchThePlainSums_data()
{
    historyMatchesThePlainAnswer_data();
}

void OperationHistoryTest::spendingTotalsMatchThePlainSums()
{
    QFETCH(QByteArray, zone);
    History h(zone);
    fill(h);
    // Purchases, top-ups and refunds at the clock's moments, through the money paths.
    h.state.card(chip)->balance = Q_INT64_C(1) << 40;
    for (const QDateTime &when : edgeInstants()) {
        // Moving now before the calls stamps these money operations with that edge instant.
        h.now = when;
        const auto bought = h.state.debit(chip, 4321, QStringLiteral("PURCHASE"), QStringLiteral("Метро"));
        // debit() hands back an OperationRecord on success, and this test requires success.
        QVERIFY(std::holds_alternative<OperationRecord>(bought));
        h.recorded.append(std::get<OperationRecord>(bought));
        h.recorded.append(h.state.credit(chip, 5000, QStringLiteral("DEPOSIT"), QStringLiteral("Пополнение")));
        h.recorded.append(h.state.credit(chip, 4321, QStringLiteral("REFUND"), QStringLiteral("Возврат")));
    }

    // Every day holding an operation, with the day before and after, seeds the ranges.
    QSet<QDate> days;
    for (const OperationRecord &op : std::as_const(h.recorded))
        days << h.dayOf(op).addDays(-1) << h.dayOf(op) << h.dayOf(op).addDays(1);
    // A range over the whole history and a reversed range, which must total zero.
    QList<std::pair<QDate, QDate>> ranges{{QDate(1900, 1, 1), QDate(2100, 1, 1)}, {QDate(2024, 5, 16), QDate(2024, 5, 1)}};
    for (const QDate &d : std::as_const(days)) {
        // For each seed day: that day alone, its calendar month, and a year from it.
        ranges << std::pair{d, d} << std::pair{QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1)}
               << std::pair{d, d.addYears(1)};
    }
    for (const QString &card : {chip, otherChip}) {
        for (const auto &[from, to] : std::as_const(ranges)) {
            qint64 plain = 0;
            for (const OperationRecord &op : std::as_const(h.recorded)) {
                const QDate d = h.dayOf(op);
                // Spending is the negated sum of that card's negative amounts whose zone day lies
                // inside the inclusive range; deposits and refunds are positive and never lower
                // it.
                if (op.cardId == card && op.amount < 0 && d >= from && d <= to)
                    plain -= op.amount;
            }
            if (h.state.spent(card, from, to) != plain)
                QFAIL(qPrintable(QStringLiteral("%1 from %2 to %3: %4, expected %5")
                                     .arg(card, from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                                     .arg(h.state.spent(card, from, to))
                                     .arg(plain)));
        }
    }
    // Now is 15 May in all six zones, and record() spent 700 on chip then, so today's total must
    // be above zero.
    QVERIFY(h.state.spent(chip, QDate(2024, 5, 15), QDate(2024, 5, 15)) > 0);
}
