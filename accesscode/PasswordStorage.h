#pragma once

#include <QStringList>
#include <optional>

class AppContext;
class SettingsStore;

// The stored access code under "done". What is kept is the PasswordHash record of the
// code, never its digits; a value of any other form reads as no code.

// The stored record, or nothing when no (usable) code is stored.
std::optional<QStringList> loadStoredPassword(const SettingsStore &store);
// Stores `values` (the code's digit texts) as a fresh record; the store writes through.
void saveStoredPassword(SettingsStore &store, const QStringList &values);
// The same, with the record's key derivation off the main thread; the record is stored
// on the main thread once made.
void saveStoredPassword(AppContext &context, const QStringList &values);
// Deletes the code if "done" holds a list of texts, then flushes the store.
void removeStoredPassword(SettingsStore &store);
// Whether `typed` equals the code `reference` stands for: a stored record is verified,
// a plain list (a new code being chosen) is compared element by element.
bool passwordMatches(const QStringList &reference, const QStringList &typed);
