// The direct reading and printing of backend timestamps must give exactly what ICU gives
// for every text it accepts; ICU itself is the judge here.

#include "TimestampReading.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

#include <unicode/smpdtfmt.h>

class TestTimestampReading : public QObject {
    Q_OBJECT
private slots:
    void readsWhatIcuReads_data();
    void readsWhatIcuReads();
    void agreesWithIcuOnManyTexts();
    void printsWhatIcuPrints_data();
    void printsWhatIcuPrints();
};

namespace {

// ZZZZZ is ICU's ISO 8601 offset, either Z or ±HH:mm; the two patterns differ only in the three
// millisecond digits.
const char16_t *const withMs = u"yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ";
const char16_t *const withoutMs = u"yyyy-MM-dd'T'HH:mm:ssZZZZZ";

std::unique_ptr<icu::SimpleDateFormat> icuFormat(const char16_t *pattern, const char *zone = "Europe/Moscow")
{
    UErrorCode status = U_ZERO_ERROR;
    // en_US_POSIX keeps digits and field names fixed whatever the user's locale. Non-lenient
    // parsing refuses out-of-range fields rather than rolling them over.
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
    format->setLenient(false);
    // adoptTimeZone takes ownership of the created zone, so it is not deleted here.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(zone));
    return format;
}

std::optional<UDate> icuRead(const icu::SimpleDateFormat &format, const QString &text)
{
    // Both sides are UTF-16, so the length is given in code units.
    const icu::UnicodeString source(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    icu::ParsePosition position(0);
    const UDate date = format.parse(source, position);
    // A text counts as read only if ICU reports no error and consumed all of it; a valid prefix
    // followed by more text is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    return date;
}

// Checks one text against both patterns; returns whether the direct reading took it.
bool checkAgainstIcu(const QString &text)
{
    // Static locals, so each ICU formatter is built on the first call and reused for every later
    // text.
    static const auto icuWithMs = icuFormat(withMs);
    static const auto icuWithoutMs = icuFormat(withoutMs);
    // The direct reading is tried in both shapes, and true asks for milliseconds.
    const auto quickMs = readBackendTimestamp(text, true);
    const auto quickS = readBackendTimestamp(text, false);
    // Where the direct reading takes a text, it must give ICU's instant. Where it refuses, ICU may
    // still read the text, and that is not checked.
    if (quickMs && icuRead(*icuWithMs, text) != quickMs) {
        qWarning() << text << "with milliseconds: ICU" << icuRead(*icuWithMs, text).value_or(-1) << "direct" << *quickMs;
        return false;
    }
    if (quickS && icuRead(*icuWithoutMs, text) != quickS) {
        qWarning() << text << "without milliseconds: ICU" << icuRead(*icuWithoutMs, text).value_or(-1) << "direct" << *quickS;
        return false;
    }
    // What the second shape takes the first ICU pattern must refuse, or the order of trying would change.
    if (quickS && icuRead(*icuWithMs, text)) {
        qWarning() << text << "read by both patterns";
        return false;
    }
    return true;
}

} // namespace

void TestTimestampReading::readsWhatIcuReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("direct");

    // true marks texts the direct reading must take; false ones it must leave to ICU, whatever ICU
    // makes of them.
    const std::pair<const char *, bool> texts[] = {
        {"2019-03-01T10:05:00.000+03:00", true}, {"2019-03-01T10:05:00+03:00", true},
        {"2019-03-01T10:05:00.000Z", true}, {"2019-03-01T10:05:00Z", true},
        {"2019-03-01T10:05:00.000-00:00", true}, {"2019-03-01T10:05:00.000-05:30", true},
        {"2019-03-01T10:05:00.000+14:00", true}, {"2019-03-01T10:05:00.000+23:59", true},
        {"2020-02-29T23:59:59.999Z", true}, {"1900-01-01T00:00:00.000Z", true},
        {"9999-12-31T23:59:59.999-12:00", true}, {"1970-01-01T00:00:00Z", true},
        {"1969-12-31T23:59:59.999+01:00", true},
        // Left to ICU, which reads some of them its own way or not at all.
        {"2019-02-29T00:00:00.000Z", false}, {"2019-04-31T00:00:00Z", false}, {"2019-13-01T00:00:00Z", false},
        {"2019-00-01T00:00:00Z", false}, {"2019-03-00T00:00:00Z", false}, {"2019-03-01T24:00:00Z", false},
        {"2019-03-01T23:60:00Z", false}, {"2019-03-01T23:59:60Z", false}, {"2019-03-01T10:05:00.000+24:00", false},
        {"2019-03-01T10:05:00.000+03:60", false}, {"2019-03-01T10:05:00.000+0300", false},
        {"2019-03-01T10:05:00.000+03", false}, {"2019-03-01T10:05:00.000z", false},
        {"2019-03-01T10:05:00.5+03:00", false}, {"2019-03-01T10:05:00.1234+03:00", false},
        {"2019-03-01T10:05:00.000+03:00x", false}, {"2019-03-01T10:05:00.000", false}, {"2019-03-01", false},
        {" 2019-03-01T10:05:00Z", false}, {"2019-03-01 10:05:00Z", false}, {"1899-12-31T23:59:59Z", false},
        {"0019-03-01T10:05:00Z", false}, {"2019-3-01T10:05:00Z", false}, {"2019-03-01T10:05:00.000+03:00:00", false},
        {"２０19-03-01T10:05:00Z", false}, {"", false}};
    // The empty text cannot name its row, so that row is called empty.
    for (const auto &[text, direct] : texts)
        QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << direct;
}

void TestTimestampReading::readsWhatIcuReads()
{
    QFETCH(QString, text);
    QFETCH(bool, direct);
    QVERIFY(checkAgainstIcu(text));
    // A text accepted in either shape counts as taken by the direct way.
    QCOMPARE(readBackendTimestamp(text, true).has_value() || readBackendTimestamp(text, false).has_value(), direct);
}

// Random well-formed and slightly broken texts over the whole supported range.
void TestTimestampReading::agreesWithIcuOnManyTexts()
{
    // The fixed seed makes every run draw the same 4000 texts, so a failure repeats.
    QRandomGenerator random(20190301);
    int direct = 0;
    for (int i = 0; i < 4000; ++i) {
        // The offset is in minutes, from -1439 to 1439, since the upper bound is exclusive: -23:59
        // to +23:59.
        const int offset = random.bounded(-23 * 60 - 59, 23 * 60 + 60);
        // Days run to 31 in every month, so some texts name days that do not exist, such as 31
        // April.
        QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", random.bounded(1900, 10000),
                                         random.bounded(1, 13), random.bounded(1, 32), random.bounded(0, 24),
                                         random.bounded(0, 60), random.bounded(0, 60));
        if (random.bounded(2))
            text += QString::asprintf(".%03d", random.bounded(0, 1000));
        // A zero offset is written as Z half the time and as +00:00 otherwise.
        text += offset == 0 && random.bounded(2) ? QStringLiteral("Z")
                                                 : QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+',
                                                                     std::abs(offset) / 60, std::abs(offset) % 60);
        // Every tenth text gets one character replaced by one of ten characters, which may break
        // it or leave it valid.
        if (i % 10 == 0)
            text[random.bounded(int(text.size()))] = QLatin1Char("0:-T.Z+9 x"[random.bounded(10)]);
        QVERIFY2(checkAgainstIcu(text), qPrintable(text));
        direct += readBackendTimestamp(text, true) || readBackendTimestamp(text, false);
    }
    // Most texts are valid dates and must take the direct way.
    QVERIFY2(direct > 3000, qPrintable(QString::number(direct)));
}

void TestTimestampReading::printsWhatIcuPrints_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Zones with summer time, half and quarter hours, a skipped day, and none.
    for (const char *zone : {"Europe/Moscow", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                             "Asia/Kathmandu", "Pacific/Apia", "America/Santiago", "UTC"})
        QTest::newRow(zone) << QByteArray(zone);
}

void TestTimestampReading::printsWhatIcuPrints()
{
    QFETCH(QByteArray, zone);
    // The ICU printer uses the same dd.MM.yyyy HH:mm shape the direct text is built in, in the
    // row's zone.
    const auto icuPrinter = icuFormat(u"dd.MM.yyyy HH:mm", zone.constData());
    // createTimeZone hands ownership to the caller, so the unique_ptr frees the zone.
    const std::unique_ptr<icu::TimeZone> icuZone(icu::TimeZone::createTimeZone(zone.constData()));
    // Seeded from the zone id, so each zone gets its own repeatable samples.
    QRandomGenerator random(qHash(zone));
    // Around 1 January 1900 and 9999 the direct way stops; in between, it must agree.
    const double first = -2208988800000.0 - 2 * 86400000.0;
    const double last = 253402300799999.0 + 2 * 86400000.0;
    for (int i = 0; i < 20000; ++i) {
        // Whole milliseconds, as ICU reads them; every tenth sample near now, where the
        // zones changed their rules most.
        const double span = i % 10 ? last - first : 60.0 * 365 * 86400000.0;
        const double start = i % 10 ? first : 1.0e12;
        const UDate instant = std::floor(start + random.generateDouble() * span);
        const auto local = localMinute(instant, *icuZone);
        // Instants the direct way refuses are skipped, not compared; only the two checks at the
        // end pin the refusal.
        if (!local)
            continue;
        icu::UnicodeString printed;
        icuPrinter->format(instant, printed);
        // getBuffer gives UTF-16 code units, read here as QChar of the same width, with the length
        // in code units.
        const QString expected(reinterpret_cast<const QChar *>(printed.getBuffer()), printed.length());
        // Zero padding matches ICU's dd, MM, yyyy, HH and mm.
        const QString direct = QString::asprintf("%02d.%02d.%04d %02d:%02d", local->day, local->month, local->year,
                                                 local->hour, local->minute);
        QCOMPARE(direct, expected);
    }
    // Two days beyond each end, localMinute must give nothing in every zone.
    QVERIFY(!localMinute(-2208988800000.0 - 86400000.0 * 2, *icuZone));
    QVERIFY(!localMinute(253402300799999.0 + 86400000.0 * 2, *icuZone));
}

QTEST_GUILESS_MAIN(TestTimestampReading)
#include "tst_timestampreading.moc"
