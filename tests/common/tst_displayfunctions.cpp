/*
 * Data-driven Qt tests pin down the display helpers: card names kept in a JSON settings store,
 * grouping of card numbers, balance and amount text, and backend timestamps shown as local date
 * and expiry text. Each slot builds its own TestContext, or a SettingsStore over a temporary file,
 * sets locale or zone where rows need it, and compares each helper's output with the row. Store
 * tests write the settings file first, so the helpers read what is on disk. The renaming test then
 * reopens the store path to show the names survive a fresh read. The last test checks that
 * separate contexts keep their own formatting and follow later locale and zone changes.
 */
#include "CardDisplay.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestContext.h"
#include "TimestampDisplay.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cfloat>

class TestDisplayFunctions : public QObject {
    Q_OBJECT
private slots:
    void cardNames_data();
    void cardNames();
    void renamingKeepsOtherChipsAndLasts();
    void formatCardNumber_data();
    void formatCardNumber();
    void balanceText_data();
    void balanceText();
    void formatAmount_data();
    void formatAmount();
    void timestamps_data();
    void timestamps();
    void compareDates_data();
    void compareDates();
    void formattersFollowTheContext();
};

namespace {

// A context whose device is in `zone` (a Qt zone id; "UTC+03:00" is a bare offset).
std::unique_ptr<TestContext> contextIn(const QByteArray &zone)
{
    // The context is returned through a unique_ptr, so callers write **t: one star for the pointer
    // and one for TestContext's own operator*.
    auto t = std::make_unique<TestContext>();
    (*t)->setTimeZone(QTimeZone(zone));
    return t;
}

// Builds a card with only an id and a product name, so cardDisplayName has a fallback when no name
// is stored.
CardItem chip(const QString &id)
{
    CardItem card;
    card.id = id;
    card.productName = QStringLiteral("NFC-браслет");
    return card;
}

} // namespace

void TestDisplayFunctions::cardNames_data()
{
    QTest::addColumn<QByteArray>("storeFile");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<StringDictionary>("afterRenamingAnother");

    // After chip 5000 is renamed, a store whose CardNames is missing or unreadable is expected to
    // hold only the new name.
    const StringDictionary onlyNew{{"5000", "Часы"}};
    QTest::newRow("nothing stored") << QByteArray("{}") << false << QString() << onlyNew;
    QTest::newRow("a stored name") << QByteArray(R"({"CardNames":{"4000":"Браслет дочки"}})") << true
                                   << "Браслет дочки" << StringDictionary{{"4000", "Браслет дочки"}, {"5000", "Часы"}};
    // An empty string still counts as found, so the display name is empty rather than the product
    // name.
    QTest::newRow("an empty name is a name") << QByteArray(R"({"CardNames":{"4000":""}})") << true << ""
                                             << StringDictionary{{"4000", ""}, {"5000", "Часы"}};
    // Names of other chips survive the rename, while chip 4000 is still not found.
    QTest::newRow("only another chip named")
        << QByteArray(R"({"CardNames":{"6000":"Старый"}})") << false << QString()
        << StringDictionary{{"6000", "Старый"}, {"5000", "Часы"}};
    // Values of another type read as no names at all and are replaced by the next rename.
    QTest::newRow("a text instead of a dictionary") << QByteArray(R"({"CardNames":"Браслет"})") << false
                                                    << QString() << onlyNew;
    // One non-text value spoils the whole dictionary: even the readable name of 4000 is not found,
    // and it is dropped on the rename.
    QTest::newRow("a dictionary with a number in it")
        << QByteArray(R"({"CardNames":{"4000":"Браслет","6000":7}})") << false << QString() << onlyNew;
    QTest::newRow("a list") << QByteArray(R"({"CardNames":["4000","Браслет"]})") << false << QString() << onlyNew;
}

void TestDisplayFunctions::cardNames()
{
    QFETCH(QByteArray, storeFile);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(StringDictionary, afterRenamingAnother);

    // The file is closed before SettingsStore opens it, so the JSON is fully written;
    // QTemporaryDir removes it when the slot ends.
    QTemporaryDir dir;
    QFile file(dir.filePath("settings.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(storeFile);
    file.close();
    SettingsStore store(file.fileName());

    const auto stored = getCardName(store, "4000");
    QCOMPARE(stored.has_value(), found);
    if (found)
        QCOMPARE(*stored, name);
    // With no stored name, the display falls back to the product name set by chip().
    QCOMPARE(cardDisplayName(store, chip("4000")), found ? name : QString("NFC-браслет"));

    setCardName(store, "5000", "Часы");
    // The dictionary is compared as an optional, so a missing or unreadable dictionary after the
    // rename also fails.
    QCOMPARE(store.stringDictionary(Keys::CardNames), std::optional(afterRenamingAnother));
    QCOMPARE(getCardName(store, "5000"), std::optional<QString>("Часы"));
}

void TestDisplayFunctions::renamingKeepsOtherChipsAndLasts()
{
    TestContext t;
    setCardName(t->store(), "4000", "Первый");
    setCardName(t->store(), "5000", "Второй");
    // The second rename of 4000 must overwrite its name and leave 5000 alone.
    setCardName(t->store(), "4000", "Новое имя");
    QCOMPARE(cardDisplayName(t->store(), chip("4000")), QString("Новое имя"));

    // A second store over the same path reads the file again, so these checks pass only if the
    // names reached the file.
    SettingsStore reopened(t.storePath());
    QCOMPARE(getCardName(reopened, "4000"), std::optional<QString>("Новое имя"));
    QCOMPARE(getCardName(reopened, "5000"), std::optional<QString>("Второй"));
    QVERIFY(!getCardName(reopened, "6000"));
}

void TestDisplayFunctions::formatCardNumber_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shown");

    // Rows expect three groups of four characters, each followed by two blanks, then the rest as
    // the fourth group. Fewer than 12 characters come back unchanged.
    QTest::newRow("16 characters") << "4000123456789012" << "4000  1234  5678  9012";
    QTest::newRow("18 characters: the last six together") << "400012345678901234" << "4000  1234  5678  901234";
    QTest::newRow("12 characters: an empty fourth group") << "400012345678" << "4000  1234  5678  ";
    QTest::newRow("11 characters: unchanged") << "40001234567" << "40001234567";
    QTest::newRow("empty") << "" << "";
    // "é" written as e + U+0301 is one character of two code units.
    QTest::newRow("a combining accent counts once") << QString::fromUtf8("4000e\u0301123456789012")
                                                    << QString::fromUtf8("4000  e\u0301123  4567  89012");
    // Eleven characters stay unchanged even though they take 12 code units, so the count is by
    // characters.
    QTest::newRow("11 characters in 12 code units: unchanged") << QString::fromUtf8("4000e\u0301123456")
                                                               << QString::fromUtf8("4000e\u0301123456");
    // A flag is two code points, four code units, one character.
    QTest::newRow("a flag counts once") << QString::fromUtf8("\U0001F1F7\U0001F1FA12345678901")
                                        << QString::fromUtf8("\U0001F1F7\U0001F1FA123  4567  8901  ");
}

void TestDisplayFunctions::formatCardNumber()
{
    QFETCH(QString, id);
    QFETCH(QString, shown);
    QCOMPARE(::formatCardNumber(id), shown);
}

void TestDisplayFunctions::balanceText_data()
{
    QTest::addColumn<float>("balance");
    QTest::addColumn<QString>("shown");

    // Rows expect the shortest decimal that reads back as the same float. There is never an
    // exponent, there is at least one fractional digit, and a blank and the rouble sign follow.
    QTest::newRow("zero") << 0.0f << "0.0 ₽";
    QTest::newRow("1520.5") << 1520.5f << "1520.5 ₽";
    QTest::newRow("whole roubles get a fractional digit") << 100.0f << "100.0 ₽";
    QTest::newRow("12.5") << 12.5f << "12.5 ₽";
    // Widened to double, 0.1f would print with many more digits; the text must come from the float
    // itself.
    QTest::newRow("0.1 is not its widened double") << 0.1f << "0.1 ₽";
    QTest::newRow("1520.505") << 1520.505f << "1520.505 ₽";
    QTest::newRow("negative") << -30.25f << "-30.25 ₽";
    QTest::newRow("tiny: no exponent") << 1e-7f << "0.0000001 ₽";
    QTest::newRow("large: no exponent") << 1e10f << "10000000000.0 ₽";
    // Above 2^24 floats step by 2, so the literal 16777217 is stored as 16777216, and that is what
    // prints.
    QTest::newRow("beyond 2^24 the float's own value") << 16777217.0f << "16777216.0 ₽";
    QTest::newRow("largest float") << FLT_MAX << "340282346638528859811704183484516925440.0 ₽";
}

void TestDisplayFunctions::balanceText()
{
    QFETCH(float, balance);
    QFETCH(QString, shown);
    QCOMPARE(::balanceText(balance), shown);
    // The text reads back as the same float.
    QCOMPARE(shown.chopped(2).toFloat(), balance);
}

void TestDisplayFunctions::formatAmount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("shown");

    // Russian uses a decimal comma and English a point; no row expects group separators, even
    // above a million.
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("ru 1520.5") << ru << 1520.5f << 2 << "1520,50";
    QTest::newRow("en 1520.5") << en << 1520.5f << 2 << "1520.50";
    QTest::newRow("ru negative") << ru << -30.0f << 2 << "-30,00";
    QTest::newRow("en negative") << en << -30.0f << 2 << "-30.00";
    QTest::newRow("ru zero") << ru << 0.0f << 2 << "0,00";
    QTest::newRow("ru no grouping") << ru << 1234567.5f << 2 << "1234567,50";
    QTest::newRow("en no grouping") << en << 1234567.5f << 2 << "1234567.50";
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0,12
    // and 0,38.
    QTest::newRow("half to even: 0.125 down") << ru << 0.125f << 2 << "0,12";
    QTest::newRow("half to even: 0.375 up") << ru << 0.375f << 2 << "0,38";
    // With 0 digits the same half-to-even rule gives a whole number: 1500.5 goes to 1500 and
    // 1501.5 to 1502.
    QTest::newRow("half to even: 1500.5 down") << ru << 1500.5f << 0 << "1500";
    QTest::newRow("half to even: 1501.5 up") << ru << 1501.5f << 0 << "1502";
    QTest::newRow("half to even: -1500.5") << ru << -1500.5f << 0 << "-1500";
    // The float nearest 1520.505 lies a little above it; the decimal is what is rounded.
    QTest::newRow("decimal tie 1520.505") << ru << 1520.505f << 2 << "1520,50";
    // 2.675f is also rounded as its shortest decimal, a tie, so half to even gives 2.68 because 8
    // is even.
    QTest::newRow("decimal tie 2.675") << en << 2.675f << 2 << "2.68";
    QTest::newRow("0.1") << ru << 0.1f << 2 << "0,10";
    QTest::newRow("large") << ru << 1e10f << 2 << "10000000000,00";
    // Digits of -1 gives the plain float text with a point, even under the Russian locale.
    QTest::newRow("no formatter: the float text") << ru << 1520.5f << -1 << "1520.5";
}

void TestDisplayFunctions::formatAmount()
{
    QFETCH(QLocale, locale);
    QFETCH(float, value);
    QFETCH(int, digits);
    QFETCH(QString, shown);
    TestContext t;
    // The locale is set before formatting; formattersFollowTheContext shows that later changes
    // apply too.
    t->setLocale(locale);
    QCOMPARE(::formatAmount(*t, value, digits), shown);
}

void TestDisplayFunctions::timestamps_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("expDate");

    const QByteArray moscow("Europe/Moscow");
    const QString withMs = QStringLiteral("2019-03-01T10:05:00.000+03:00");
    // A bare UTC+03:00 offset and Moscow print the same here, while a UTC device shows the clock
    // three hours earlier.
    QTest::newRow("milliseconds, device in UTC+3") << QByteArray("UTC+03:00") << withMs << "01.03.2019 10:05"
                                                   << "03/19";
    QTest::newRow("milliseconds, Moscow") << moscow << withMs << "01.03.2019 10:05" << "03/19";
    QTest::newRow("milliseconds, device in UTC") << QByteArray("UTC") << withMs << "01.03.2019 07:05" << "03/19";
    // Z means UTC, so 10:05 UTC is 13:05 in Moscow.
    QTest::newRow("milliseconds, Z") << moscow << "2019-03-01T10:05:00.000Z" << "01.03.2019 13:05" << "03/19";
    QTest::newRow("summer time in Berlin") << QByteArray("Europe/Berlin") << "2019-07-01T10:05:00.000Z"
                                           << "01.07.2019 12:05" << "07/19";
    QTest::newRow("no milliseconds") << moscow << "2019-03-01T10:05:00+03:00" << "01.03.2019 10:05" << "03/19";
    // 22:30 UTC on 31 March is 01:30 on 1 April in Moscow, so both the day and the expiry month
    // move forward.
    QTest::newRow("no milliseconds, Z, next day and month here") << moscow << "2021-03-31T22:30:00Z"
                                                                 << "01.04.2021 01:30" << "04/21";
    QTest::newRow("expiry at the month's last second") << moscow << "2021-03-31T23:59:59.000+03:00"
                                                       << "31.03.2021 23:59" << "03/21";
    // A date without a time is expected as midnight in the device's zone, which is why New York
    // also shows 00:00 on the 1st.
    QTest::newRow("date only") << moscow << "2019-03-01" << "01.03.2019 00:00" << "03/19";
    QTest::newRow("date only is local midnight anywhere") << QByteArray("America/New_York") << "2019-03-01"
                                                          << "01.03.2019 00:00" << "03/19";
    // Before 1900 the text has the same shape, and the expiry keeps only the last two digits of
    // the year, 99.
    QTest::newRow("before 1900") << QByteArray("UTC") << "1899-12-31T23:00:00.000Z" << "31.12.1899 23:00"
                                 << "12/99";

    // Texts that do not parse are expected back unchanged from both formatters. These include a
    // time without an offset, 30 February and a trailing x.
    for (const char *raw : {"вчера", "", "2019-03-01T10:05:00.000+03:00x", "2019-03-01T10:05", "2019-03-01x",
                            "2019-03-01T10:05:00.000", "2019-03-01T10:05:00", "2019-02-30",
                            "2019-02-30T10:05:00.000+03:00", "01.03.2019"})
        QTest::addRow("unchanged: \"%s\"", raw) << moscow << QString::fromUtf8(raw) << QString::fromUtf8(raw)
                                                 << QString::fromUtf8(raw);
}

void TestDisplayFunctions::timestamps()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QString, dateTime);
    QFETCH(QString, expDate);
    const auto t = contextIn(zone);
    QCOMPARE(formatDateTime(**t, text), dateTime);
    QCOMPARE(formatExpDate(**t, text), expDate);
}

void TestDisplayFunctions::compareDates_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");

    // The two texts differ by one millisecond, which is enough for a strict order.
    const QString early = QStringLiteral("2019-03-01T10:05:00.000+03:00");
    const QString later = QStringLiteral("2019-03-01T10:05:00.001+03:00");
    QTest::newRow("earlier first") << early << later << -1;
    QTest::newRow("later first") << later << early << 1;
    QTest::newRow("the same text") << early << early << 0;
    // 10:05 at +03:00 is 07:05 UTC, the same instant, so the result is 0.
    QTest::newRow("the same instant in another offset") << early << "2019-03-01T07:05:00.000Z" << 0;
    // As text 10:05 comes after 09:05, but 10:05+03:00 is 07:05 UTC, two hours before 09:05 UTC,
    // so the result is -1.
    QTest::newRow("offsets decide, not the text") << "2019-03-01T10:05:00.000+03:00"
                                                  << "2019-03-01T09:05:00.000+00:00" << -1;
    // A text that does not parse on either side gives 0, as if the two were equal.
    QTest::newRow("a unparsable") << "вчера" << later << 0;
    QTest::newRow("b unparsable") << early << "" << 0;
    // Only the shape with milliseconds parses here; a text without them or a bare date is treated
    // as unparsable.
    QTest::newRow("no milliseconds does not parse") << "2019-03-01T09:00:00+03:00" << later << 0;
    QTest::newRow("a date alone does not parse") << early << "2019-03-02" << 0;
}

void TestDisplayFunctions::compareDates()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    TestContext t;
    QCOMPARE(::compareDates(*t, a, b), order);
}

// The formatters are kept per context: a change of locale or zone must still show.
void TestDisplayFunctions::formattersFollowTheContext()
{
    // A fresh TestContext is expected to give a decimal comma and a UTC+3 time, as the first two
    // comparisons show.
    TestContext t;
    TestContext other;
    other->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    other->setTimeZone(QTimeZone("UTC"));
    const QString time = QStringLiteral("2019-03-01T10:05:00.000+03:00");

    QCOMPARE(::formatAmount(*t, 1520.5f, 2), QString("1520,50"));
    QCOMPARE(::formatDateTime(*t, time), QString("01.03.2019 10:05"));
    // The settings of other must not leak into the first context, nor the reverse.
    QCOMPARE(::formatAmount(*other, 1520.5f, 2), QString("1520.50"));
    QCOMPARE(::formatDateTime(*other, time), QString("01.03.2019 07:05"));

    t->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(::formatAmount(*t, 1520.5f, 2), QString("1520.50"));
    // Yekaterinburg is UTC+5, so 07:05 UTC prints as 12:05.
    t->setTimeZone(QTimeZone("Asia/Yekaterinburg"));
    QCOMPARE(::formatDateTime(*t, time), QString("01.03.2019 12:05"));
    // A bare date stays local midnight after the zone change as well.
    QCOMPARE(::formatDateTime(*t, "2019-03-01"), QString("01.03.2019 00:00"));
    t->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(::formatAmount(*t, 1520.5f, 2), QString("1520,50"));
    // Switching the first context back to Russian leaves other in English.
    QCOMPARE(::formatAmount(*other, 1520.5f, 2), QString("1520.50"));
}

QTEST_GUILESS_MAIN(TestDisplayFunctions)
#include "tst_displayfunctions.moc"
