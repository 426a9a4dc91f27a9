/*
 * Keeps the user's name as a three-entry string dictionary and creates the install identifier the
 * first time it is asked for.
 */
#include "SettingsKeys.h"

#include <QUuid>

std::optional<UserInfo> UserInfo::load(const SettingsStore &store)
{
    const auto dict = store.stringDictionary(Keys::UserInfo);
    // Any of the three entries missing, or any non-string value in the dictionary, means no stored
    // name; extra entries are ignored.
    if (!dict || !dict->contains(QStringLiteral("name")) || !dict->contains(QStringLiteral("surname"))
        || !dict->contains(QStringLiteral("middleName")))
        return std::nullopt;
    return UserInfo{dict->value(QStringLiteral("name")), dict->value(QStringLiteral("surname")),
                    dict->value(QStringLiteral("middleName"))};
}

void UserInfo::save(SettingsStore &store) const
{
    store.setStringDictionary(Keys::UserInfo, {{QStringLiteral("name"), name},
                                               {QStringLiteral("surname"), surname},
                                               {QStringLiteral("middleName"), middleName}});
}

QString getAppID(SettingsStore &store)
{
    if (const auto id = store.string(Keys::AppID))
        return *id;
    // Made only when no string is stored under AppID; a value of another type there is overwritten
    // by the new identifier.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    store.setString(Keys::AppID, id);
    return id;
}
