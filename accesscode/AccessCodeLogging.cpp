/*
 * Defines the access-code log category and masks a list, so three entries become ["*", "*", "*"].
 */
#include "AccessCodeLogging.h"

Q_LOGGING_CATEGORY(lcAccessCode, "murvo.accesscode")

QString maskedListNotation(const QStringList &values)
{
    QStringList masked;
    for (qsizetype i = 0; i < values.size(); ++i)
        masked << QStringLiteral("\"*\"");
    return QLatin1Char('[') + masked.join(QStringLiteral(", ")) + QLatin1Char(']');
}
