/*
 * Reads, writes and deletes the access code under the settings key MBSUserAuthetication::done.
 * Every write is a fresh PasswordHash record, and any stored value that is not a record reads as
 * absent. passwordMatches lets one check serve both a stored record and a plain code that is still
 * being chosen.
 */
#include "PasswordStorage.h"

#include "AppContext.h"
#include "MBSUserAuthetication.h"
#include "PasswordHash.h"
#include "SettingsStore.h"

std::optional<QStringList> loadStoredPassword(const SettingsStore &store)
{
    auto value = store.stringList(MBSUserAuthetication::done);
    if (!value || !PasswordHash::isRecord(*value))
        return std::nullopt;
    return value;
}

void saveStoredPassword(SettingsStore &store, const QStringList &values)
{
    store.setStringList(MBSUserAuthetication::done, PasswordHash::make(values));
}

void saveStoredPassword(AppContext &context, const QStringList &values)
{
    // values is captured by copy, so the job keeps its own list; the lambda it returns does the
    // store write.
    context.workRunner().run(&context, [&context, values] {
        const QStringList record = PasswordHash::make(values);
        // Runs on the same thread that ran make, so that thread's OpenSSL state is released; when
        // that thread is the main thread, this call does nothing.
        PasswordHash::releaseThreadState();
        return [&context, record] { context.store().setStringList(MBSUserAuthetication::done, record); };
    });
}

void removeStoredPassword(SettingsStore &store)
{
    if (!store.stringList(MBSUserAuthetication::done))
        return;
    store.remove(MBSUserAuthetication::done);
    store.flush();
}

bool passwordMatches(const QStringList &reference, const QStringList &typed)
{
    if (PasswordHash::isRecord(reference))
        return PasswordHash::verify(reference, typed);
    return reference == typed;
}
