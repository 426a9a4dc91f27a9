#pragma once

#include <QString>
#include <optional>

// The mask of the phone field: a complete number fills its 15 characters exactly.
inline const QString phoneMask = QStringLiteral("(NNN) NNN NN NN");

// The text a masked field shows after the user turned `oldText` into `newText`.
// Mask places: N/n digit, X any character upper-cased, x any character, C letter
// upper-cased, c letter; everything else is a literal the field writes by itself.
QString formatByMask(const QString &mask, const QString &oldText, const QString &newText);

// What the phone field makes of an edit before the mask. A paste (more than one character
// arriving at once) of a number as people write it keeps only its digits, and a full
// number with the country prefix (+7 or 8) keeps its ten national digits; otherwise a
// "+" or a dash would use up a place of the mask and the 7 would be taken for the first
// digit. Typing one character at a time is left to the mask.
QString phoneFieldInput(const QString &oldText, const QString &newText);

// The stored form of a phone field's text: without "+7", dashes, blanks and brackets.
QString phoneDigits(const QString &text);

// The stored ten digits as people read them: 9161234567 -> +7(916) 123 45 67.
QString formatPhoneDisplay(const QString &digits);

// A confirmation code as typed: a signed decimal of at most 19 digits that fits 64 bits.
// Anything else, including blanks around it, is not a code.
std::optional<qint64> parseConfirmationCode(const QString &text);
