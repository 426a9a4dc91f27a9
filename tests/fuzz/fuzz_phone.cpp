// The phone field's mask and the confirmation-code parser. The input is split at its
// first zero bytes into the parts each function takes.
//   mask formatting: the result never outgrows the mask; on the phone mask it holds at
//   most ten digits and nothing but the mask's own characters;
//   code parsing: a code is accepted only when the whole text is an optional sign and
//   1 to 19 digits, and its value is what those digits say.

#include "FuzzCheck.h"
#include "PhoneFormatting.h"

#include <QList>

namespace {

void checkPhoneMask(const QString &oldText, const QString &newText)
{
    const QString shown = formatByMask(phoneMask, oldText, newText);
    FUZZ_CHECK(shown.size() <= phoneMask.size());
    int digits = 0;
    for (const QChar c : shown) {
        FUZZ_CHECK((c >= u'0' && c <= u'9') || QStringLiteral("() ").contains(c));
        digits += c >= u'0' && c <= u'9';
    }
    FUZZ_CHECK(digits <= 10);
    FUZZ_CHECK(phoneDigits(shown).size() == digits);
}

void checkCode(const QString &text)
{
    const std::optional<qint64> code = parseConfirmationCode(text);
    if (!code)
        return;
    const QStringView digits = text.startsWith(u'+') || text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
    FUZZ_CHECK(!digits.isEmpty() && digits.size() <= 19);
    for (const QChar c : digits)
        FUZZ_CHECK(c >= u'0' && c <= u'9');
    bool ok = false;
    FUZZ_CHECK(text.toLongLong(&ok, 10) == *code && ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzzBytes(data, size).split('\0');
    const QString first = QString::fromUtf8(parts.value(0));
    const QString second = QString::fromUtf8(parts.value(1));
    checkPhoneMask(first, second);
    // Any mask at all: only the size bound holds for every mask.
    if (parts.size() >= 3) {
        const QString mask = QString::fromUtf8(parts.value(2));
        FUZZ_CHECK(formatByMask(mask, first, second).size() <= mask.size());
    }
    checkCode(first);
    return 0;
}
