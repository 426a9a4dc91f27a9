#pragma once

#include <QString>
#include <unicode/unistr.h>

// QString and ICU both hold UTF-16, so texts cross over without transcoding.

// A read-only ICU view of `text`; valid while `text` lives unchanged.
inline icu::UnicodeString icuView(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

inline QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
