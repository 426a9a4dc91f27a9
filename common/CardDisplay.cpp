#include "CardDisplay.h"

#include "AppContext.h"
#include "FormatterCache.h"
#include "IcuText.h"
#include "SettingsKeys.h"

#include <QTextBoundaryFinder>

#include <charconv>
#include <cmath>

namespace {

// Shortest round-trip digits in fixed notation. Fixed notation needs at most 48
// characters for a float (the smallest subnormal), 39 for the largest.
QByteArray shortestFixed(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QByteArray(buffer, result.ptr - buffer);
}

} // namespace

std::optional<QString> getCardName(const SettingsStore &store, const QString &id)
{
    const auto names = store.stringDictionary(Keys::CardNames);
    if (!names)
        return std::nullopt;
    const auto it = names->constFind(id);
    if (it == names->constEnd())
        return std::nullopt;
    return *it;
}

void setCardName(SettingsStore &store, const QString &id, const QString &name)
{
    StringDictionary names = store.stringDictionary(Keys::CardNames).value_or(StringDictionary());
    names.insert(id, name);
    store.setStringDictionary(Keys::CardNames, names);
}

QString cardDisplayName(const SettingsStore &store, const CardItem &card)
{
    return getCardName(store, card.id).value_or(card.productName);
}

bool isCardBlocked(const CardItem &card)
{
    return card.blockedTime.has_value() && !card.blockedTime->isEmpty();
}

QString formatCardNumber(const QString &id)
{
    // Qt's own grapheme rules: no ICU break data to load for a chip number.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, id);
    // Where characters 4, 8 and 12 end, in UTF-16 units.
    qsizetype cuts[3] = {};
    int count = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1 && count < 12; end = characters.toNextBoundary()) {
        ++count;
        if (count % 4 == 0)
            cuts[count / 4 - 1] = end;
    }
    if (count < 12)
        return id;
    const QString gap = QStringLiteral("  ");
    return id.left(cuts[0]) + gap + id.mid(cuts[0], cuts[1] - cuts[0]) + gap + id.mid(cuts[1], cuts[2] - cuts[1])
        + gap + id.mid(cuts[2]);
}

QString floatText(float value)
{
    QByteArray text = shortestFixed(value);
    if (std::isfinite(value) && !text.contains('.'))
        text += ".0";
    return QString::fromLatin1(text);
}

QString balanceText(float balance)
{
    return floatText(balance) + QStringLiteral(" ₽");
}

QString formatAmount(AppContext &context, float value, int fractionDigits)
{
    const auto *formatter = FormatterCache::of(context).amountFormatter(fractionDigits);
    if (formatter && std::isfinite(value)) {
        // ICU gets the float's shortest decimal, the number the backend sent, rather than
        // the binary value widened to double: 1520.505 is a tie and rounds to 1520.50,
        // where its float (1520.50500488...) would give 1520.51.
        const QByteArray decimal = shortestFixed(value);
        UErrorCode status = U_ZERO_ERROR;
        const icu::number::FormattedNumber number =
            formatter->formatDecimal(icu::StringPiece(decimal.constData(), int32_t(decimal.size())), status);
        const icu::UnicodeString text = number.toTempString(status);
        if (U_SUCCESS(status) && !text.isEmpty())
            return fromIcu(text);
    }
    return floatText(value);
}
