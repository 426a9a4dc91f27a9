/*
 * Checks how a typed code becomes a stored record and back. PasswordHash::make derives a four-part
 * list from the list of digits: scheme name, iteration count, hex salt and hex digest. verify
 * derives again with the record's salt and count and compares the result. The storage helpers
 * write, read and remove that record under MBSUserAuthetication::done in a settings store, and any
 * value not in this exact form reads as no code. Most cases pass 1000 iterations to keep
 * derivation cheap; only recordHasItsShape and derivationStaysQuick use the default count.
 */
#include "MBSUserAuthetication.h"
#include "PasswordHash.h"
#include "PasswordStorage.h"
#include "Recorders.h"
#include "TestContext.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPasswordDigestor>
#include <QtTest>

class PasswordHashTest : public QObject {
    Q_OBJECT
private slots:
    void recordHasItsShape();
    void verifiesOnlyTheSameList_data();
    void verifiesOnlyTheSameList();
    void saltIsFreshEachTime();
    void malformedRecordsReadAsNoCode_data();
    void malformedRecordsReadAsNoCode();
    void storageRoundTrip();
    void fileNeverHoldsTheDigits();
    void removeOnlyTouchesAList();
    void derivationStaysQuick();
    void recordIsStandardPbkdf2();
};

void PasswordHashTest::recordHasItsShape()
{
    const QStringList record = PasswordHash::make(digits("1234"));
    QCOMPARE(record.size(), 4);
    QCOMPARE(record[0], QStringLiteral("pbkdf2-sha256"));
    QCOMPARE(record[1], QString::number(PasswordHash::defaultIterations));
    // Hex encoding doubles each byte count, so the salt and digest texts are twice saltBytes and
    // twice digestBytes long.
    QCOMPARE(record[2].size(), PasswordHash::saltBytes * 2);
    QCOMPARE(record[3].size(), PasswordHash::digestBytes * 2);
    QVERIFY(PasswordHash::isRecord(record));
}

void PasswordHashTest::verifiesOnlyTheSameList_data()
{
    QTest::addColumn<QStringList>("code");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << digits("1234") << digits("1234") << true;
    QTest::newRow("zeros") << digits("0000") << digits("0000") << true;
    QTest::newRow("one digit off") << digits("1234") << digits("1235") << false;
    QTest::newRow("swapped") << digits("1234") << digits("1243") << false;
    QTest::newRow("shorter") << digits("1234") << digits("123") << false;
    // Both lists join to the text 1234 yet do not match: the element boundaries take part in the
    // derivation, as the JSON array secret in recordIsStandardPbkdf2 shows.
    QTest::newRow("same text, other split") << QStringList{"12", "3", "4"} << QStringList{"1", "23", "4"} << false;
}

void PasswordHashTest::verifiesOnlyTheSameList()
{
    QFETCH(QStringList, code);
    QFETCH(QStringList, typed);
    QFETCH(bool, matches);
    // The iteration count is stored in the record, so verify derives with the same 1000 iterations
    // used here.
    const QStringList record = PasswordHash::make(code, 1000);
    QCOMPARE(PasswordHash::verify(record, typed), matches);
    // passwordMatches takes either form: here a hashed record, below the plain list of a code
    // still being chosen.
    QCOMPARE(passwordMatches(record, typed), matches);
    // A code being chosen is still compared as a plain list.
    QCOMPARE(passwordMatches(code, typed), matches);
}

void PasswordHashTest::saltIsFreshEachTime()
{
    const QStringList a = PasswordHash::make(digits("1234"), 1000);
    const QStringList b = PasswordHash::make(digits("1234"), 1000);
    // Two records of one code differ in salt and therefore in digest, yet each verifies; comparing
    // two records cannot tell whether their codes are equal.
    QVERIFY(a[2] != b[2]);
    QVERIFY(a[3] != b[3]);
    QVERIFY(PasswordHash::verify(a, digits("1234")));
    QVERIFY(PasswordHash::verify(b, digits("1234")));
}

void PasswordHashTest::malformedRecordsReadAsNoCode_data()
{
    // One valid record; each row below breaks exactly one part of it.
    const QStringList good = PasswordHash::make(digits("1234"), 1000);
    QTest::addColumn<QStringList>("value");
    QTest::newRow("digits in clear") << digits("1234");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("other scheme") << QStringList{"sha1", good[1], good[2], good[3]};
    QTest::newRow("iterations not a number") << QStringList{good[0], "many", good[2], good[3]};
    QTest::newRow("iterations zero") << QStringList{good[0], "0", good[2], good[3]};
    QTest::newRow("iterations absurd") << QStringList{good[0], "2000000000", good[2], good[3]};
    QTest::newRow("salt not hex") << QStringList{good[0], good[1], "zz" + good[2].mid(2), good[3]};
    // The digest is cut to its first 62 hex characters.
    QTest::newRow("digest short") << QStringList{good[0], good[1], good[2], good[3].left(62)};
    QTest::newRow("five parts") << (QStringList(good) << "x");
}

void PasswordHashTest::malformedRecordsReadAsNoCode()
{
    QFETCH(QStringList, value);
    TestContext t;
    // Written as a raw string list, not through saveStoredPassword, so the loader sees the
    // malformed value exactly; both the loader and verify must reject it.
    t->store().setStringList(MBSUserAuthetication::done, value);
    QVERIFY(!loadStoredPassword(t->store()));
    QVERIFY(!PasswordHash::verify(value, digits("1234")));
}

void PasswordHashTest::storageRoundTrip()
{
    TestContext t;
    // A fresh context has no code stored.
    QVERIFY(!loadStoredPassword(t->store()));
    saveStoredPassword(t->store(), digits("4821"));
    const auto stored = loadStoredPassword(t->store());
    QVERIFY(stored);
    QVERIFY(passwordMatches(*stored, digits("4821")));
    QVERIFY(!passwordMatches(*stored, digits("4822")));
    // Another store over the same file sees the same code.
    SettingsStore again(t.storePath());
    QVERIFY(passwordMatches(*loadStoredPassword(again), digits("4821")));
}

void PasswordHashTest::fileNeverHoldsTheDigits()
{
    TestContext t;
    saveStoredPassword(t->store(), digits("7391"));
    // Flushing writes pending values, so the file read below holds the record.
    t->store().flush();
    QFile file(t.storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("pbkdf2-sha256"));
    // Quoted single digits are how the digits look in the JSON list that the derivation uses;
    // their absence shows the file holds no clear copy of the code.
    for (const char *digit : {"\"7\"", "\"3\"", "\"9\"", "\"1\""})
        QVERIFY2(!bytes.contains(digit), digit);
    QVERIFY(!bytes.contains("7391"));
}

void PasswordHashTest::removeOnlyTouchesAList()
{
    TestContext t;
    saveStoredPassword(t->store(), digits("1234"));
    removeStoredPassword(t->store());
    // Both the open store and a new store over the same file have lost the key, so the removal
    // reached the file.
    QVERIFY(!t->store().contains(MBSUserAuthetication::done));
    QVERIFY(!SettingsStore(t.storePath()).contains(MBSUserAuthetication::done));

    // Not a list of texts: left alone.
    t->store().setString(MBSUserAuthetication::done, QStringLiteral("1234"));
    removeStoredPassword(t->store());
    QCOMPARE(t->store().string(MBSUserAuthetication::done), QStringLiteral("1234"));

    // Any list of texts goes, usable or not.
    t->store().setStringList(MBSUserAuthetication::done, digits("1234"));
    removeStoredPassword(t->store());
    QVERIFY(!t->store().contains(MBSUserAuthetication::done));
}

void PasswordHashTest::derivationStaysQuick()
{
    // The code is checked on the main thread; one derivation must not freeze the screen.
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's bookkeeping, not the derivation, would be timed");
#endif
    QElapsedTimer timer;
    timer.start();
    const QStringList record = PasswordHash::make(digits("1234"));
    QVERIFY(PasswordHash::verify(record, digits("1234")));
    // make and verify each run one derivation, so half the elapsed time is the cost of one. For
    // example, 1300 ms elapsed gives 650 ms per derivation, which passes.
    const qint64 perDerivation = timer.elapsed() / 2;
    qInfo() << "one derivation at" << PasswordHash::defaultIterations << "iterations:" << perDerivation << "ms";
    QVERIFY2(perDerivation < 1000, qPrintable(QString::number(perDerivation)));
}

// A record written by hand with Qt's own PBKDF2 verifies: the derivation is the standard
// one, whichever library computes it, so stored codes survive a change of library.
void PasswordHashTest::recordIsStandardPbkdf2()
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // The secret is the digit list as a compact JSON array, the same bytes verify must build from
    // {"4","0","7","1"}; a different encoding of the list would stop existing records from
    // verifying.
    const QByteArray secret = R"(["4","0","7","1"])";
    const QByteArray digest =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, 1000, PasswordHash::digestBytes);
    const QStringList record{"pbkdf2-sha256", "1000", QString::fromLatin1(salt.toHex()),
                             QString::fromLatin1(digest.toHex())};
    QVERIFY(PasswordHash::isRecord(record));
    QVERIFY(PasswordHash::verify(record, {"4", "0", "7", "1"}));
    QVERIFY(!PasswordHash::verify(record, {"4", "0", "7", "2"}));
}

// Runs without a GUI application, since no case here shows a window.
QTEST_GUILESS_MAIN(PasswordHashTest)
#include "tst_passwordhash.moc"
