/*
 * Keeps the settings as one JSON object in memory, read from the file at construction and
 * rewritten whole through QSaveFile after each change made outside a batch. Typed getters give
 * nothing when the key is absent or holds another type; setters go through put, which marks the
 * store dirty only on a real change. A file that cannot be parsed is renamed aside and the store
 * starts empty, and copies left by interrupted writes are deleted before reading.
 */
#include "SettingsStore.h"

#include "Logging.h"
#include "TextShape.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cmath>

namespace {

// Read and write for the owner only, for both the settings file and its temporary copy.
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// JSON keeps every number as a double; only whole numbers within the exactly
// representable range count as integers.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Every integer up to 2^53 in magnitude has an exact double; 3.0 gives 3, while 3.5, infinity
    // and NaN give nothing.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    return qint64(d);
}

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject *parent)
    : QObject(parent), m_path(std::move(filePath))
{
    // A failed load leaves the store empty and not dirty.
    load();
}

void SettingsStore::removeLeftoverCopies()
{
    // QSaveFile writes a complete copy beside the store as "<name>.XXXXXX" and renames it
    // over the store; a crash in between leaves that copy, tokens and all, behind.
    const QFileInfo store(m_path);
    const QString name = store.fileName();
    QDir dir = store.absoluteDir();
    const QStringList candidates = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : candidates) {
        if (!candidate.startsWith(name))
            continue;
        // With a store named "settings.json", "settings.json.a1B2c3" has the seven-character
        // suffix ".a1B2c3" and is removed; "settings.json.corrupt-…" fails the length test and
        // stays.
        const QStringView suffix = QStringView(candidate).sliced(name.size()); // "." and six letters or digits
        if (suffix.size() != 7 || !suffix.startsWith(u'.') || !TextShape::allOf(suffix.sliced(1), TextShape::isAsciiAlnum))
            continue;
        if (dir.remove(candidate))
            qCInfo(lcStore) << "removed a copy of the settings file left by an interrupted write:" << candidate;
        else
            qCWarning(lcStore) << "cannot remove a copy of the settings file left by an interrupted write:" << candidate;
    }
}

void SettingsStore::load()
{
    // Runs before the existence test, so stale copies go even when the store itself is missing.
    removeLeftoverCopies();
    QFile file(m_path);
    // A missing file is a first run: no warning, empty values.
    if (!file.exists())
        return;
    // An existing but unreadable file stays in place and the store starts empty.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot read the settings file" << m_path << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose top level is an array or a scalar also counts as unreadable and is moved
    // aside.
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        m_values = doc.object();
        return;
    }

    // Keep the unreadable file for whoever wants to look at it and start afresh.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = m_path + QStringLiteral(".corrupt-") + stamp;
    // A name already taken gets "-1", then "-2" and so on, so earlier aside copies are never
    // overwritten.
    for (int n = 1; QFile::exists(aside); ++n)
        aside = m_path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(m_path, aside)) {
        m_movedAside = aside;
        qCWarning(lcStore) << "settings file could not be parsed; moved aside to" << aside
                           << "and starting as on a new install";
    } else {
        qCWarning(lcStore) << "settings file could not be parsed and could not be moved aside:" << m_path;
    }
}

std::optional<QString> SettingsStore::string(const NSUserDefaults::Key &key) const
{
    // An absent key reads as an undefined value, which fails the type test like any other
    // mismatch.
    const QJsonValue v = m_values.value(key.rawValue);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> SettingsStore::integer(const NSUserDefaults::Key &key) const
{
    return wholeNumber(m_values.value(key.rawValue));
}

std::optional<bool> SettingsStore::boolean(const NSUserDefaults::Key &key) const
{
    const QJsonValue v = m_values.value(key.rawValue);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QStringList> SettingsStore::stringList(const NSUserDefaults::Key &key) const
{
    const QJsonValue v = m_values.value(key.rawValue);
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &item : v.toArray()) {
        // One non-string element makes the whole list absent rather than shorter.
        if (!item.isString())
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

std::optional<StringDictionary> SettingsStore::stringDictionary(const NSUserDefaults::Key &key) const
{
    const QJsonValue v = m_values.value(key.rawValue);
    if (!v.isObject())
        return std::nullopt;
    StringDictionary out;
    const QJsonObject obj = v.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

std::optional<IntegerDictionary> SettingsStore::integerDictionary(const NSUserDefaults::Key &key) const
{
    const QJsonValue v = m_values.value(key.rawValue);
    if (!v.isObject())
        return std::nullopt;
    IntegerDictionary out;
    const QJsonObject obj = v.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // One value that is not a whole number makes the whole dictionary absent.
        const auto n = wholeNumber(it.value());
        if (!n)
            return std::nullopt;
        out.insert(it.key(), *n);
    }
    return out;
}

void SettingsStore::setString(const NSUserDefaults::Key &key, const QString &value)
{
    put(key.rawValue, value);
}

void SettingsStore::setInteger(const NSUserDefaults::Key &key, qint64 value)
{
    put(key.rawValue, QJsonValue(value));
}

void SettingsStore::setBoolean(const NSUserDefaults::Key &key, bool value)
{
    put(key.rawValue, value);
}

void SettingsStore::setStringList(const NSUserDefaults::Key &key, const QStringList &value)
{
    put(key.rawValue, QJsonArray::fromStringList(value));
}

void SettingsStore::setStringDictionary(const NSUserDefaults::Key &key, const StringDictionary &value)
{
    QJsonObject obj;
    for (auto it = value.begin(); it != value.end(); ++it)
        obj.insert(it.key(), it.value());
    put(key.rawValue, obj);
}

void SettingsStore::setIntegerDictionary(const NSUserDefaults::Key &key, const IntegerDictionary &value)
{
    QJsonObject obj;
    for (auto it = value.begin(); it != value.end(); ++it)
        obj.insert(it.key(), QJsonValue(it.value()));
    put(key.rawValue, obj);
}

// Unlike the setters, removing an absent key neither writes nor emits changed.
void SettingsStore::remove(const NSUserDefaults::Key &key)
{
    if (!m_values.contains(key.rawValue))
        return;
    m_values.remove(key.rawValue);
    m_dirty = true;
    // While a batch is open, the removal only marks the store dirty.
    if (m_openBatches == 0)
        flush();
    emit changed(key.rawValue);
}

void SettingsStore::put(const QString &key, const QJsonValue &value)
{
    // Writing a value the store already holds changes nothing on disk.
    const auto existing = m_values.constFind(key);
    // QJsonValue compares by content, so storing an equal value skips the write.
    if (existing == m_values.constEnd() || *existing != value) {
        m_values.insert(key, value);
        m_dirty = true;
        if (m_openBatches == 0)
            flush();
    }
    // Emitted on every setter call, changed or not, so listeners may see repeats.
    emit changed(key);
}

bool SettingsStore::flush()
{
    // With no pending change, reports success without touching the disk.
    if (!m_dirty)
        return true;
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());

    // The temporary file gets the owner-only mode before any byte of it is written, and
    // only a complete file replaces the old one.
    QSaveFile file(m_path);
    // On any failure m_dirty stays set, so a later flush writes the whole object again.
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "cannot write the settings file" << m_path << file.errorString();
        return false;
    }
    file.setPermissions(ownerOnly);
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    // commit renames the finished temporary over the store; if it fails, the temporary is
    // discarded and the old file remains.
    if (!file.commit()) {
        qCWarning(lcStore) << "cannot save the settings file" << m_path << file.errorString();
        return false;
    }
    // QSaveFile may carry over an older file's wider mode; ours is always owner-only.
    QFile::setPermissions(m_path, ownerOnly);
    // Cleared only once the new file is in place.
    m_dirty = false;
    return true;
}
