/*
 * Tests SettingsStore, a JSON file of keyed values with typed setters and getters. Most tests take
 * the store from a TestContext and open a second SettingsStore on t.storePath() to see what
 * actually reached the file. The tests cover type strictness, defaults, generic access, batched
 * and skipped writes, resetSession, the file mode, recovery from a corrupt file, and cleanup of
 * leftover copies. Crash safety is checked by killing a child copy of this binary, which main
 * turns into a writer when MURVO_STORE_WRITER is set.
 */
#include "AppContext.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestContext.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void typedReads_data();
    void typedReads();
    void missingKeysReadAsDefaults();
    void genericAccessByKey();
    void valuesSurviveReopen();
    void writesGoToDiskOncePerChange();
    void resetSessionClearsInOrderAndKeepsTheRest();
    void fileIsOwnerOnly();
    void corruptFileIsMovedAside();
    void interruptedWritesLeaveAReadableFile();
    void leftoverCopiesAreRemovedOnOpen_data();
    void leftoverCopiesAreRemovedOnOpen();
};

// What each typed read of a value written as `kind` returns (present or absent).
void TestSettingsStore::typedReads_data()
{
    // Each row lists the only getters that may return a value; the text "12", for example, must
    // not read as the integer 12.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("readableAs");

    QTest::newRow("text") << "text" << QStringList{"text"};
    QTest::newRow("integer") << "integer" << QStringList{"integer"};
    QTest::newRow("boolean") << "boolean" << QStringList{"boolean"};
    QTest::newRow("list") << "list" << QStringList{"list"};
    // An empty dictionary fits both dictionary types.
    QTest::newRow("text dictionary") << "textdict" << QStringList{"textdict"};
    QTest::newRow("integer dictionary") << "intdict" << QStringList{"intdict"};
    // A list mixing a text and a number reads as nothing at all.
    QTest::newRow("mixed list") << "mixedlist" << QStringList{};
}

void TestSettingsStore::typedReads()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, readableAs);
    TestContext t;
    SettingsStore &s = t->store();
    const NSUserDefaults::Key key("k");
    if (kind == "text") s.setString(key, "12");
    if (kind == "integer") s.setInteger(key, 12);
    if (kind == "boolean") s.setBoolean(key, true);
    if (kind == "list") s.setStringList(key, {"1", "2"});
    if (kind == "textdict") s.setStringDictionary(key, {{"a", "b"}});
    if (kind == "intdict") s.setIntegerDictionary(key, {{"a", 3}});
    if (kind == "mixedlist") {
        // Written by hand: a list holding a number is no list of texts.
        QFile f(t.storePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"k": ["1", 2]})");
        f.close();
    }
    // Reading from both stores checks each value from memory and again after it has gone through
    // the file.
    SettingsStore reopened(t.storePath());
    for (SettingsStore *store : {&s, &reopened}) {
        if (kind == "mixedlist" && store == &s)
            continue;
        QCOMPARE(store->string(key).has_value(), readableAs.contains("text"));
        QCOMPARE(store->integer(key).has_value(), readableAs.contains("integer"));
        QCOMPARE(store->boolean(key).has_value(), readableAs.contains("boolean"));
        QCOMPARE(store->stringList(key).has_value(), readableAs.contains("list"));
        QCOMPARE(store->stringDictionary(key).has_value(), readableAs.contains("textdict"));
        QCOMPARE(store->integerDictionary(key).has_value(), readableAs.contains("intdict"));
    }
}

void TestSettingsStore::missingKeysReadAsDefaults()
{
    TestContext t;
    SettingsStore &s = t->store();
    // text and flag give an empty string and false for a missing key, while integer gives an empty
    // optional.
    QCOMPARE(s.text(Keys::UserAccountId), QString());
    QCOMPARE(s.flag(Keys::NeedSendCardsCount), false);
    QVERIFY(!s.integer(Keys::quantity));
    // A value of another type is as good as absent.
    s.setInteger(Keys::UserPhoneId, 79161234567);
    QCOMPARE(s.text(Keys::UserPhoneId), QString());
    s.setString(Keys::isBiometricsActivate, "true");
    QCOMPARE(s.flag(Keys::isBiometricsActivate), false);
}

void TestSettingsStore::genericAccessByKey()
{
    TestContext t;
    SettingsStore &s = t->store();
    const NSUserDefaults::Key a("CardNames");
    // A key built from its raw name equals the predefined key and hashes the same, so both address
    // one entry.
    QVERIFY(a == Keys::CardNames);
    QCOMPARE(qHash(a), qHash(Keys::CardNames));
    QVERIFY(!(a == Keys::AppID));

    s.set<StringDictionary>("CardNames", StringDictionary{{"777", "Мой браслет"}});
    QCOMPARE(s.stringDictionary(Keys::CardNames)->value("777"), QString("Мой браслет"));
    QCOMPARE(s.get<StringDictionary>(Keys::CardNames)->size(), 1);
    QVERIFY(!s.get<QString>(Keys::CardNames));
    QVERIFY(!s.get<IntegerDictionary>(Keys::CardNames));

    s.set<int>("quantity", 3);
    // A value written through set<int> reads back through get<qint64>.
    QCOMPARE(s.get<qint64>(Keys::quantity), std::optional<qint64>(3));
    // Setting nullopt removes the key rather than storing an empty value.
    s.set<int>(Keys::quantity, std::nullopt);
    QVERIFY(!s.contains(Keys::quantity));
}

void TestSettingsStore::valuesSurviveReopen()
{
    TestContext t;
    SettingsStore &s = t->store();
    s.setString(Keys::AccessToken, "tok");
    s.setIntegerDictionary(Keys::ActionCounts, {{"btn click", 4}});
    s.setStringList(Keys::done, {"1", "2", "3", "4"});
    s.setBoolean(Keys::NeedSendCardsCount, true);
    s.setInteger(Keys::minutes, 2);
    s.remove(Keys::done);
    QVERIFY(s.flush());

    SettingsStore again(t.storePath());
    QCOMPARE(again.text(Keys::AccessToken), QString("tok"));
    QCOMPARE(again.integerDictionary(Keys::ActionCounts)->value("btn click"), 4);
    QVERIFY(!again.contains(Keys::done));
    QCOMPARE(again.flag(Keys::NeedSendCardsCount), true);
    QCOMPARE(again.integer(Keys::minutes), std::optional<qint64>(2));
}

void TestSettingsStore::writesGoToDiskOncePerChange()
{
    TestContext t;
    SettingsStore &s = t->store();
    // A fresh store reads the file each time, so this shows the file's contents and not the
    // in-memory state.
    const auto onDisk = [&] { return SettingsStore(t.storePath()).text(Keys::AccessToken); };
    s.setString(Keys::AccessToken, "tok");
    QCOMPARE(onDisk(), QString("tok"));

    // Inside a batch nothing is written until the outermost batch closes.
    {
        // Closing the inner batch writes nothing. Only when the outer one closes are both changes
        // written together.
        SettingsStore::Batch outer(s);
        {
            SettingsStore::Batch inner(s);
            s.setString(Keys::AccessToken, "new");
            s.setBoolean(Keys::NeedSendCardsCount, true);
        }
        QCOMPARE(onDisk(), QString("tok"));
        QCOMPARE(s.text(Keys::AccessToken), QString("new"));
    }
    QCOMPARE(onDisk(), QString("new"));
    QVERIFY(SettingsStore(t.storePath()).flag(Keys::NeedSendCardsCount));

    // Setting the value already held leaves the file alone (here: changed behind the
    // store's back, and not overwritten), but still tells the listeners.
    QVERIFY(QFile::remove(t.storePath()));
    QSignalSpy changes(&s, &SettingsStore::changed);
    s.setString(Keys::AccessToken, "new");
    QVERIFY(!QFile::exists(t.storePath()));
    QCOMPARE(changes.count(), 1);
    s.setString(Keys::AccessToken, "newer");
    // A real change writes the whole file again, recreating it.
    QCOMPARE(onDisk(), QString("newer"));
}

void TestSettingsStore::resetSessionClearsInOrderAndKeepsTheRest()
{
    // The same reset is checked without and with a restart request.
    for (bool restart : {false, true}) {
        TestContext t;
        SettingsStore &s = t->store();
        for (const auto &key : {Keys::UserAccountId, Keys::UserPhoneId, Keys::SimpleAuthToken, Keys::AccessToken,
                                Keys::RefreshToken, Keys::FirstStart, Keys::AppID})
            s.setString(key, "value of " + key.rawValue);
        UserInfo{"Иван", "Петров", "Сергеевич"}.save(s);
        s.setBoolean(Keys::NeedSendCardsCount, true);
        s.setIntegerDictionary(Keys::ActionCounts, {{"start app", 2}});
        s.setStringDictionary(Keys::CardNames, {{"1", "x"}});
        s.setStringList(Keys::done, {"1", "2", "3", "4"});
        s.setInteger(Keys::quantity, 2);
        s.setInteger(Keys::minutes, 1);
        s.setBoolean(Keys::isBiometricsActivate, true);

        // The spies are attached after setup, so they record only what resetSession does.
        QSignalSpy changes(&s, &SettingsStore::changed);
        QSignalSpy restarts(t.context, &AppContext::restartRequested);
        resetSession(*t, restart);

        QStringList order;
        for (const auto &args : changes)
            order << args.at(0).toString();
        // Five session texts are changed in this order, then UserInfo; FirstStart, AppID and all
        // other keys are left alone.
        QCOMPARE(order, (QStringList{"UserAccountId", "UserPhoneId", "SimpleAuthToken", "AccessToken", "RefreshToken",
                                     "UserInfo"}));
        QCOMPARE(restarts.count(), restart ? 1 : 0);
        for (const auto &key : {Keys::UserAccountId, Keys::UserPhoneId, Keys::SimpleAuthToken, Keys::AccessToken,
                                Keys::RefreshToken})
            QCOMPARE(s.string(key), std::optional<QString>(QString()));
        QVERIFY(!s.contains(Keys::UserInfo));
        QCOMPARE(s.text(Keys::FirstStart), QString("value of FirstStart"));
        QCOMPARE(s.text(Keys::AppID), QString("value of AppID"));
        QVERIFY(s.flag(Keys::NeedSendCardsCount));
        QCOMPARE(s.integerDictionary(Keys::ActionCounts)->value("start app"), 2);
        QCOMPARE(s.stringDictionary(Keys::CardNames)->value("1"), QString("x"));
        QCOMPARE(s.stringList(Keys::done)->size(), 4);
        QCOMPARE(*s.integer(Keys::quantity), 2);
        QCOMPARE(*s.integer(Keys::minutes), 1);
        QVERIFY(s.flag(Keys::isBiometricsActivate));
    }
}

void TestSettingsStore::fileIsOwnerOnly()
{
    TestContext t;
    // An older file with a wide mode must not keep it.
    QFile old(t.storePath());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("{}");
    old.close();
    // These flags give owner and user read-write and group and others read, a 0644-style mode,
    // which the store must narrow.
    QVERIFY(QFile::setPermissions(t.storePath(), QFileDevice::Permissions(0x6644)));
    SettingsStore s(t.storePath());
    s.setString(Keys::AccessToken, "secret");
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(t.storePath()).constData(), &st), 0);
    // Only the permission bits are compared; after the write the file must be readable and
    // writable by its owner alone.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void TestSettingsStore::corruptFileIsMovedAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    // The JSON is cut off mid-object, so it cannot be parsed.
    const QByteArray garbage = "{\"AccessToken\": \"abc\", trunc";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(garbage);
    f.close();

    // The test fails if the expected warning is not printed while the store opens.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be parsed; moved aside"));
    SettingsStore s(path);
    QVERIFY(!s.contains(Keys::AccessToken));
    QVERIFY(!s.movedAsidePath().isEmpty());
    QFile aside(s.movedAsidePath());
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), garbage);
    // The unreadable file is renamed, not deleted: the moved copy holds the exact bytes, and the
    // original path is free.
    QVERIFY(!QFile::exists(path));

    // The store stays usable, and the next write creates a new file at the original path.
    s.setString(Keys::FirstStart, "false");
    SettingsStore again(path);
    QCOMPARE(again.text(Keys::FirstStart), QString("false"));
}

// The child keeps rewriting the store with a large value until it is killed.
static int runWriter(const QString &path)
{
    SettingsStore s(path);
    // Each value is over 200,000 characters, so each write is long and a kill is likely to land in
    // the middle of one.
    const QString big(200000, QLatin1Char('x'));
    for (int i = 0;; ++i) {
        s.setString(Keys::AccessToken, big + QString::number(i));
        // "ready" is printed only after 21 writes, so the file already holds a large value when
        // the parent starts killing.
        if (i == 20) {
            fputs("ready\n", stdout);
            fflush(stdout);
        }
    }
}

void TestSettingsStore::interruptedWritesLeaveAReadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    {
        SettingsStore s(path);
        s.setString(Keys::UserAccountId, "42");
    }
    for (int round = 0; round < 5; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable makes main in the child run runWriter on this path instead of the tests.
        env.insert("MURVO_STORE_WRITER", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // This waits up to 30 s for "ready"; kill() then stops the child at once, with no chance
        // to finish or clean up.
        QVERIFY(child.waitForReadyRead(30000));
        child.kill();
        QVERIFY(child.waitForFinished());

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        // After each kill the file must still parse, keep the untouched UserAccountId, and hold a
        // written AccessToken.
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.object().value("UserAccountId").toString(), QString("42"));
        QVERIFY(doc.object().value("AccessToken").toString().startsWith("xxxx"));
    }
    // Whatever copies the killed writers left behind are gone once the store is opened.
    SettingsStore reopened(path);
    QCOMPARE(reopened.text(Keys::UserAccountId), QString("42"));
    // Hidden is included so that copies whose names start with a dot are also seen.
    QCOMPARE(QDir(dir.path()).entryList({"settings.json.*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestSettingsStore::leftoverCopiesAreRemovedOnOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withStore");
    QTest::addColumn<bool>("removed");
    // Only names made of "settings.json." plus exactly six letters or digits are removed, even
    // when no store file exists. Other lengths, punctuation, moved-aside files and another file's
    // copies are kept.
    QTest::newRow("copy of an interrupted write") << "settings.json.AbCdEf" << true << true;
    QTest::newRow("letters and digits") << "settings.json.a1B2c3" << true << true;
    QTest::newRow("copy of the very first write") << "settings.json.QwErTy" << false << true;
    QTest::newRow("file moved aside as unreadable") << "settings.json.corrupt-20260115-101010-123" << true << false;
    QTest::newRow("five characters") << "settings.json.abcde" << true << false;
    QTest::newRow("seven characters") << "settings.json.abcdefg" << true << false;
    QTest::newRow("punctuation") << "settings.json.ab-c12" << true << false;
    QTest::newRow("without the dot") << "settings.jsonAbCdEf" << true << false;
    QTest::newRow("another file's copy") << "other.json.AbCdEf" << true << false;
}

void TestSettingsStore::leftoverCopiesAreRemovedOnOpen()
{
    QFETCH(QString, name);
    QFETCH(bool, withStore);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    if (withStore)
        write(path, R"({"UserAccountId": "42"})");
    // The leftover holds different data; the store must never load it, so AccessToken stays
    // absent.
    write(dir.filePath(name), R"({"UserAccountId": "7", "AccessToken": "stale-token"})");

    SettingsStore s(path);
    QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
    // Opening a store does not create a file where none existed.
    QCOMPARE(QFile::exists(path), withStore);
    QCOMPARE(s.text(Keys::UserAccountId), withStore ? QString("42") : QString());
    QVERIFY(!s.contains(Keys::AccessToken));
}

int main(int argc, char **argv)
{
    const QByteArray writer = qgetenv("MURVO_STORE_WRITER");
    // When the variable is set, this process acts only as the writer child and never runs the
    // tests.
    if (!writer.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runWriter(QString::fromLocal8Bit(writer));
    }
    // QTest::qExec runs every private slot of TestSettingsStore; the application object provides
    // the event loop that QSignalSpy and QTRY_VERIFY rely on.
    QCoreApplication app(argc, argv);
    TestSettingsStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
