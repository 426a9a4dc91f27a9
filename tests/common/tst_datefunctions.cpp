/*
 * Data-driven Qt tests pin down three helpers. dateString shifts the day of the context clock by a
 * number of days. startOfMonth, endOfMonth and dayString bound the month of an instant in the
 * context's zone. colorFromHex reads hex text into an optional QColor. Each test slot has a _data
 * slot whose rows QTest runs one by one, and the slot fetches the columns by name and type, so
 * addColumn and QFETCH must agree. Date rows are built in Moscow or Berlin time, so the expected
 * days follow the device's zone.
 */
#include "ColorFromHex.h"
#include "DateFunctions.h"
#include "TestContext.h"

#include <QTest>

class TestDateFunctions : public QObject {
    Q_OBJECT
private slots:
    void dateString_data();
    void dateString();
    void monthRange_data();
    void monthRange();
    void colorFromHex_data();
    void colorFromHex();
};

namespace {

// Shared by the date rows; Moscow keeps a fixed UTC+3 offset in 2019 and 2020, so its rows test
// day boundaries rather than summer time.
const QTimeZone moscow("Europe/Moscow");

// Builds a Moscow wall-clock time with seconds defaulting to 0, so moscowTime(2019, 3, 15, 0, 30)
// is 00:30:00 on 15 March.
QDateTime moscowTime(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), moscow);
}

} // namespace

void TestDateFunctions::dateString_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("shown");

    // One noon reference for three rows: 31 days back from 15 March is 15 days to 28 February and
    // 16 more to 12 February.
    const QDateTime march15 = moscowTime(2019, 3, 15, 12, 0);
    QTest::newRow("31 days back") << march15 << -31 << "2019-02-12";
    QTest::newRow("2 days ahead") << march15 << 2 << "2019-03-17";
    QTest::newRow("today") << march15 << 0 << "2019-03-15";
    // 00:30 in Moscow is still the 14th in UTC: the device's day counts.
    QTest::newRow("just after midnight here") << moscowTime(2019, 3, 15, 0, 30) << 0 << "2019-03-15";
    QTest::newRow("just after midnight, 31 back") << moscowTime(2019, 3, 15, 0, 30) << -31 << "2019-02-12";
    // 23:59:59 on the 14th plus 2 days is the 16th; one second later the same shift would give the
    // 17th.
    QTest::newRow("just before midnight here") << moscowTime(2019, 3, 14, 23, 59, 59) << 2 << "2019-03-16";
    // 28 February plus one day is 29 February only in 2020; the next row expects 1 March for 2019.
    QTest::newRow("into a leap day") << moscowTime(2020, 2, 28, 12, 0) << 1 << "2020-02-29";
    QTest::newRow("no leap day in 2019") << moscowTime(2019, 2, 28, 12, 0) << 1 << "2019-03-01";
    // 23:00 on 31 December in Moscow is still 31 December in UTC, and two days on is 2 January
    // 2020.
    QTest::newRow("into the next year") << moscowTime(2019, 12, 31, 23, 0) << 2 << "2020-01-02";
}

void TestDateFunctions::dateString()
{
    QFETCH(QDateTime, now);
    QFETCH(int, days);
    QFETCH(QString, shown);
    TestContext t;
    // The test clock is pinned to the row's instant, so dateString reads that instant rather than
    // the real time.
    t.clock->setNow(now);
    QCOMPARE(::dateString(*t, days), shown);
}

void TestDateFunctions::monthRange_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("startDay");
    QTest::addColumn<QString>("endDay");

    // Zone id handed to the TestContext in monthRange; it must name the zone the expected bounds
    // are built in.
    const QByteArray m("Europe/Moscow");
    // The expected end is 23:59:59 with zero milliseconds, so an end of 23:59:59.999 would fail
    // QCOMPARE.
    QTest::newRow("mid-March") << m << moscowTime(2019, 3, 15, 12, 0) << moscowTime(2019, 3, 1, 0, 0)
                               << moscowTime(2019, 3, 31, 23, 59, 59) << "2019-03-01" << "2019-03-31";
    // The bounds themselves are fed back in, and each must stay in March.
    QTest::newRow("the first instant of the month") << m << moscowTime(2019, 3, 1, 0, 0) << moscowTime(2019, 3, 1, 0, 0)
                                                    << moscowTime(2019, 3, 31, 23, 59, 59) << "2019-03-01"
                                                    << "2019-03-31";
    QTest::newRow("the last second of the month") << m << moscowTime(2019, 3, 31, 23, 59, 59)
                                                  << moscowTime(2019, 3, 1, 0, 0)
                                                  << moscowTime(2019, 3, 31, 23, 59, 59) << "2019-03-01"
                                                  << "2019-03-31";
    // 00:30 on 1 March in Moscow is still February in UTC.
    QTest::newRow("just after midnight here") << m << moscowTime(2019, 3, 1, 0, 30) << moscowTime(2019, 3, 1, 0, 0)
                                              << moscowTime(2019, 3, 31, 23, 59, 59) << "2019-03-01"
                                              << "2019-03-31";
    // 2020 is a leap year, so February ends on the 29th; the next row expects the 28th for 2019.
    QTest::newRow("February of a leap year") << m << moscowTime(2020, 2, 10, 9, 0) << moscowTime(2020, 2, 1, 0, 0)
                                             << moscowTime(2020, 2, 29, 23, 59, 59) << "2020-02-01" << "2020-02-29";
    QTest::newRow("February of a common year") << m << moscowTime(2019, 2, 10, 9, 0) << moscowTime(2019, 2, 1, 0, 0)
                                               << moscowTime(2019, 2, 28, 23, 59, 59) << "2019-02-01"
                                               << "2019-02-28";
    QTest::newRow("December") << m << moscowTime(2019, 12, 31, 12, 0) << moscowTime(2019, 12, 1, 0, 0)
                              << moscowTime(2019, 12, 31, 23, 59, 59) << "2019-12-01" << "2019-12-31";
    // Berlin moves its clocks on 31 March: the month's last second is in summer time.
    const QTimeZone berlin("Europe/Berlin");
    // The start is at UTC+1 and the end at UTC+2, so the two bounds are 31 days less one hour and
    // one second apart.
    QTest::newRow("a month that changes to summer time")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2019, 3, 15), QTime(12, 0), berlin)
        << QDateTime(QDate(2019, 3, 1), QTime(0, 0), berlin) << QDateTime(QDate(2019, 3, 31), QTime(23, 59, 59), berlin)
        << "2019-03-01" << "2019-03-31";
}

void TestDateFunctions::monthRange()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, date);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, startDay);
    QFETCH(QString, endDay);
    TestContext t;
    // The zone is set before the calls below, since all four take the context and their expected
    // values assume this zone.
    t->setTimeZone(QTimeZone(zone));
    QCOMPARE(startOfMonth(*t, date), start);
    QCOMPARE(endOfMonth(*t, date), end);
    // Each bound must print as its own day in the zone, not as the UTC day.
    QCOMPARE(dayString(*t, startOfMonth(*t, date)), startDay);
    QCOMPARE(dayString(*t, endOfMonth(*t, date)), endDay);
}

void TestDateFunctions::colorFromHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("color");

    // The six-digit rows all expect this colour, opaque through QColor's default alpha of 255.
    const QColor green(0x14, 0xD2, 0xA4);
    QTest::newRow("6 digits") << "#14D2A4" << true << green;
    QTest::newRow("lower case, no #") << "14d2a4" << true << green;
    // With eight digits the pairs read as red, green, blue, alpha, so 80 hex gives an alpha of
    // 128.
    QTest::newRow("8 digits: the last is opacity") << "#FF3A7980" << true << QColor(0xFF, 0x3A, 0x79, 0x80);
    QTest::newRow("fully transparent") << "#00000000" << true << QColor(0, 0, 0, 0);
    QTest::newRow("blanks and line ends around") << "  #14D2A4\r\n" << true << green;
    QTest::newRow("a tab before") << "\t#14D2A4" << true << green;
    // Every # is dropped wherever it stands, but whitespace is trimmed only at the ends; blanks
    // inside make the text invalid.
    QTest::newRow("every # goes") << "##14#D2A4" << true << green;
    const std::pair<const char *, const char *> noColour[] = {
        {"only #", "#"}, {"empty", ""}, {"blanks only", "   "}, {"3 digits", "#FFF"}, {"5 digits", "#14D2A"},
        {"7 digits", "#14D2A4F"}, {"10 digits", "#14D2A4FF00"}, {"not hex", "#GGGGGG"},
        {"hex up to a letter that is not", "#12345G"}, {"0x prefix", "0x1234"}, {"a blank inside", "#14 D2A4"},
        {"a sign", "+14D2A4"}, {"a line end inside", "#14D2A4\n#"}, {"text after a blank", "#14D2A4 x"}};
    // Each pair gives a row name and its text. The colour column holds an empty QColor, which is
    // never compared, because the slot checks the colour only for valid rows.
    for (const auto &[name, text] : noColour)
        QTest::newRow(name) << QString::fromUtf8(text) << false << QColor();
}

void TestDateFunctions::colorFromHex()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QColor, color);
    const auto result = ::colorFromHex(text);
    QCOMPARE(result.has_value(), valid);
    // The optional is dereferenced only when a value is expected.
    if (valid)
        QCOMPARE(*result, color);
}

QTEST_GUILESS_MAIN(TestDateFunctions)
#include "tst_datefunctions.moc"
