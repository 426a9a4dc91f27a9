#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <type_traits>

// A key of the settings store. Compares and hashes by its text, and a text literal
// converts to it, so `store.get<QString>("AppID")` and `store.get<QString>(Keys::AppID)`
// address the same entry.
namespace NSUserDefaults {
struct Key {
    QString rawValue;

    Key(const char *literal) : rawValue(QString::fromUtf8(literal)) {}
    explicit Key(QString raw) : rawValue(std::move(raw)) {}

    friend bool operator==(const Key &a, const Key &b) { return a.rawValue == b.rawValue; }
    friend size_t qHash(const Key &key, size_t seed = 0) { return qHash(key.rawValue, seed); }
};
} // namespace NSUserDefaults

using StringDictionary = QMap<QString, QString>;
using IntegerDictionary = QMap<QString, qint64>;

// The app's whole persistent state: one flat namespace of typed values kept in a JSON
// file that only its owner can read. Every change is written through at once, replacing
// the file atomically, so a crash never leaves a half-written store behind.
//
// A value of another type than the one asked for reads as absent.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QString filePath, QObject *parent = nullptr);

    QString filePath() const { return m_path; }
    // The file the store found unreadable at start and moved aside, if any.
    QString movedAsidePath() const { return m_movedAside; }

    std::optional<QString> string(const NSUserDefaults::Key &key) const;
    std::optional<qint64> integer(const NSUserDefaults::Key &key) const;
    std::optional<bool> boolean(const NSUserDefaults::Key &key) const;
    std::optional<QStringList> stringList(const NSUserDefaults::Key &key) const;
    std::optional<StringDictionary> stringDictionary(const NSUserDefaults::Key &key) const;
    std::optional<IntegerDictionary> integerDictionary(const NSUserDefaults::Key &key) const;

    // The reads with the defaults every caller uses for a missing key.
    QString text(const NSUserDefaults::Key &key) const { return string(key).value_or(QString()); }
    bool flag(const NSUserDefaults::Key &key) const { return boolean(key).value_or(false); }

    void setString(const NSUserDefaults::Key &key, const QString &value);
    void setInteger(const NSUserDefaults::Key &key, qint64 value);
    void setBoolean(const NSUserDefaults::Key &key, bool value);
    void setStringList(const NSUserDefaults::Key &key, const QStringList &value);
    void setStringDictionary(const NSUserDefaults::Key &key, const StringDictionary &value);
    void setIntegerDictionary(const NSUserDefaults::Key &key, const IntegerDictionary &value);

    bool contains(const NSUserDefaults::Key &key) const { return m_values.contains(key.rawValue); }
    void remove(const NSUserDefaults::Key &key);

    // Writes the store out now if anything is unsaved; false when the file could not be
    // written (the values stay in memory and the next change tries again).
    bool flush();

    // Changes made while a batch is open are written out once, when the outermost batch
    // closes, rather than once each: every write syncs the file to disk.
    class Batch {
    public:
        explicit Batch(SettingsStore &store) : m_store(store) { ++store.m_openBatches; }
        ~Batch()
        {
            if (--m_store.m_openBatches == 0)
                m_store.flush();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsStore &m_store;
    };

    // Generic typed access: reading yields the value as T or nothing; writing nothing
    // removes the key.
    template <typename T>
    std::optional<T> get(const NSUserDefaults::Key &key) const;
    template <typename T>
    void set(const NSUserDefaults::Key &key, const std::optional<T> &value);

signals:
    void changed(const QString &key);

private:
    void removeLeftoverCopies();
    void load();
    void put(const QString &key, const QJsonValue &value);

    QString m_path;
    QString m_movedAside;
    QJsonObject m_values;
    bool m_dirty = false;
    int m_openBatches = 0;
};

template <typename T>
std::optional<T> SettingsStore::get(const NSUserDefaults::Key &key) const
{
    if constexpr (std::is_same_v<T, QString>)
        return string(key);
    else if constexpr (std::is_same_v<T, bool>)
        return boolean(key);
    else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, int>) {
        const auto v = integer(key);
        if (!v || (std::is_same_v<T, int> && (*v < INT_MIN || *v > INT_MAX)))
            return std::nullopt;
        return T(*v);
    } else if constexpr (std::is_same_v<T, QStringList>)
        return stringList(key);
    else if constexpr (std::is_same_v<T, StringDictionary>)
        return stringDictionary(key);
    else if constexpr (std::is_same_v<T, IntegerDictionary>)
        return integerDictionary(key);
    else
        static_assert(sizeof(T) == 0, "type not kept in the settings store");
}

template <typename T>
void SettingsStore::set(const NSUserDefaults::Key &key, const std::optional<T> &value)
{
    if (!value) {
        remove(key);
        return;
    }
    if constexpr (std::is_same_v<T, QString>)
        setString(key, *value);
    else if constexpr (std::is_same_v<T, bool>)
        setBoolean(key, *value);
    else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, int>)
        setInteger(key, *value);
    else if constexpr (std::is_same_v<T, QStringList>)
        setStringList(key, *value);
    else if constexpr (std::is_same_v<T, StringDictionary>)
        setStringDictionary(key, *value);
    else if constexpr (std::is_same_v<T, IntegerDictionary>)
        setIntegerDictionary(key, *value);
    else
        static_assert(sizeof(T) == 0, "type not kept in the settings store");
}
