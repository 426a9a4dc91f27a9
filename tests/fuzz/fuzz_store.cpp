// The settings store's file loading: any bytes as settings.json. Opening never fails; an
// unreadable file is moved aside byte for byte; every key then reads as its own type or
// as absent, and what is written afterwards reads back after reopening.

#include "FuzzCheck.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

void readEveryWay(const SettingsStore &store, const QString &key)
{
    const NSUserDefaults::Key k(key);
    const int kinds = store.string(k).has_value() + store.integer(k).has_value() + store.boolean(k).has_value()
        + store.stringList(k).has_value() + store.stringDictionary(k).has_value()
        + store.integerDictionary(k).has_value();
    // A value is of one type; only an empty list or dictionary fits two readings.
    FUZZ_CHECK(kinds <= 2);
    store.get<int>(k);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    const QByteArray bytes = fuzzBytes(data, size);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    {
        SettingsStore store(path);
        if (!store.movedAsidePath().isEmpty()) {
            QFile aside(store.movedAsidePath());
            FUZZ_CHECK(aside.open(QIODevice::ReadOnly) && aside.readAll() == bytes);
            aside.remove();
        }
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        for (const QString &key : doc.object().keys())
            readEveryWay(store, key);
        store.setString("AccessToken", QStringLiteral("token"));
        store.setIntegerDictionary("ActionCounts", {{QStringLiteral("btn click"), 3}});
    }
    SettingsStore reopened(path);
    FUZZ_CHECK(reopened.text("AccessToken") == QStringLiteral("token"));
    FUZZ_CHECK(reopened.integerDictionary("ActionCounts").value_or(IntegerDictionary()).value("btn click") == 3);
    QFile::remove(path);
    return 0;
}
