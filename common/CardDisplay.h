#pragma once

#include "Records.h"

#include <QString>
#include <optional>

class AppContext;
class SettingsStore;

// How chips are shown on every chip screen. Names the user gives chips live on the
// device only, under Keys::CardNames; they are never sent to the backend.

// The user's name for chip `id`, if any. A stored value of another type than a text to
// text dictionary counts as no names at all.
std::optional<QString> getCardName(const SettingsStore &store, const QString &id);
// Stores `name` for chip `id`, replacing an older one and keeping the others.
void setCardName(SettingsStore &store, const QString &id, const QString &name);
// The user's name for the chip, else its product name.
QString cardDisplayName(const SettingsStore &store, const CardItem &card);
// A chip is blocked when it carries a block time that is not empty.
bool isCardBlocked(const CardItem &card);

// The chip number in four groups (characters 1-4, 5-8, 9-12, the rest) joined by two
// spaces; characters are what the user sees as one (grapheme clusters). An id shorter
// than 12 characters cannot be grouped so and is shown unchanged.
QString formatCardNumber(const QString &id);

// The shortest plain decimal text that reads back as the same 32-bit float, always with
// a fractional digit: 100 gives "100.0", 12.5 gives "12.5". Never in exponent form.
QString floatText(float value);
// A chip balance: floatText + " ₽".
QString balanceText(float balance);

// `value` with exactly `fractionDigits` fraction digits in the device locale, without
// grouping, rounded half to even ("1520,50" in Russian); floatText when the formatter
// gives no text.
QString formatAmount(AppContext &context, float value, int fractionDigits);
