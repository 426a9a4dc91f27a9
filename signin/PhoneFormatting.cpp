#include "PhoneFormatting.h"

#include "TextShape.h"

namespace {

bool isPlace(QChar m)
{
    return m == u'N' || m == u'n' || m == u'X' || m == u'x' || m == u'C' || m == u'c';
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || QStringView(u"ğüşöçıİĞÜŞÖÇ").contains(c);
}

// What `c` becomes at mask place `m`, or nothing when it does not fit there.
std::optional<QString> fit(QChar m, QChar c)
{
    switch (m.unicode()) {
    case u'N':
    case u'n':
        return TextShape::isAsciiDigit(c) ? std::optional(QString(c)) : std::nullopt;
    case u'X':
        return QString(c).toUpper();
    case u'x':
        return QString(c);
    case u'C':
        return isLetter(c) ? std::optional(QString(c).toUpper()) : std::nullopt;
    case u'c':
        return isLetter(c) ? std::optional(QString(c)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

QString formatByMask(const QString &mask, const QString &oldText, const QString &newText)
{
    QString literals;
    for (QChar m : mask) {
        if (!isPlace(m) && !literals.contains(m))
            literals.append(m);
    }

    // Deleting a bracket or blank alone would change nothing the user sees, as the mask
    // writes it back at once: take the character in front of it with it.
    QString edited = newText;
    if (edited.size() == oldText.size() - 1) {
        qsizetype p = 0;
        for (qsizetype i = 0; i < edited.size(); ++i) {
            if (edited.at(i) != oldText.at(i)) {
                p = i;
                break;
            }
        }
        if (literals.contains(oldText.at(p))) {
            for (qsizetype i = p - 1; i >= 0; --i) {
                if (!literals.contains(edited.at(i))) {
                    edited.remove(i, 1);
                    break;
                }
            }
        }
    }

    QString raw;
    for (QChar c : edited) {
        if (!literals.contains(c))
            raw.append(c);
    }
    if (raw.isEmpty())
        return QString();

    QString result;
    qsizetype r = 0;
    qsizetype stoppedAt = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar m = mask.at(i);
        if (!isPlace(m)) {
            result.append(m);
        } else {
            if (const auto shown = fit(m, raw.at(r)))
                result.append(*shown);
            ++r;
        }
        if (r >= raw.size()) {
            stoppedAt = i;
            break;
        }
    }
    // The closing literal of a complete entry belongs to it.
    if (stoppedAt >= 0 && stoppedAt == mask.size() - 2 && !isPlace(mask.back()))
        result.append(mask.back());
    return result;
}

QString phoneFieldInput(const QString &oldText, const QString &newText)
{
    // The inserted part is what lies between the common beginning and the common end.
    qsizetype same = 0;
    while (same < oldText.size() && same < newText.size() && oldText.at(same) == newText.at(same))
        ++same;
    qsizetype sameEnd = 0;
    while (sameEnd < oldText.size() - same && sameEnd < newText.size() - same
           && oldText.at(oldText.size() - 1 - sameEnd) == newText.at(newText.size() - 1 - sameEnd))
        ++sameEnd;
    if (newText.size() - same - sameEnd <= 1)
        return newText;

    QString digits;
    for (const QChar c : newText) {
        if (TextShape::isAsciiDigit(c))
            digits.append(c);
    }
    const bool countryPrefix = newText.trimmed().startsWith(QStringLiteral("+7"))
        || (digits.size() == 11 && (digits.front() == u'7' || digits.front() == u'8'));
    if (countryPrefix)
        digits.remove(0, 1);
    return digits;
}

QString phoneDigits(const QString &text)
{
    QString digits = text;
    digits.remove(QStringLiteral("+7"));
    for (const char *c : {"-", " ", "(", ")"})
        digits.remove(QLatin1String(c));
    return digits;
}

QString formatPhoneDisplay(const QString &digits)
{
    return QStringLiteral("+7(") + digits.mid(0, 3) + QStringLiteral(") ") + digits.mid(3, 3) + QLatin1Char(' ')
        + digits.mid(6, 2) + QLatin1Char(' ') + digits.mid(8);
}

std::optional<qint64> parseConfirmationCode(const QString &text)
{
    // The whole text must be the code, without a final line break.
    if (!TextShape::isSignedDigits(text, 19))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}
