#pragma once

#include "SettingsStore.h"

// The keys of everything the app keeps between runs.
namespace Keys {
// The stored session.
inline const NSUserDefaults::Key UserAccountId{"UserAccountId"};
inline const NSUserDefaults::Key UserPhoneId{"UserPhoneId"};
inline const NSUserDefaults::Key SimpleAuthToken{"SimpleAuthToken"};
inline const NSUserDefaults::Key AccessToken{"AccessToken"};
inline const NSUserDefaults::Key RefreshToken{"RefreshToken"};
inline const NSUserDefaults::Key UserInfo{"UserInfo"};
// Start-up and reporting.
inline const NSUserDefaults::Key FirstStart{"FirstStart"};
inline const NSUserDefaults::Key NeedSendCardsCount{"NeedSendCardsCount"};
inline const NSUserDefaults::Key AppID{"AppID"};
inline const NSUserDefaults::Key ActionCounts{"ActionCounts"};
inline const NSUserDefaults::Key CardNames{"CardNames"};
// The access code.
inline const NSUserDefaults::Key done{"done"};
inline const NSUserDefaults::Key quantity{"quantity"};
inline const NSUserDefaults::Key minutes{"minutes"};
inline const NSUserDefaults::Key isBiometricsActivate{"isBiometricsActivate"};
} // namespace Keys

// The user's name as shown on the profile, kept under Keys::UserInfo.
struct UserInfo {
    QString name;
    QString surname;
    QString middleName;

    static std::optional<UserInfo> load(const SettingsStore &store);
    void save(SettingsStore &store) const;
};

// The install identifier: created as an upper-case UUID on first use and kept for ever.
QString getAppID(SettingsStore &store);
