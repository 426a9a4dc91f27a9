/*
 * Defines two logging categories that show info messages and above unless configured otherwise,
 * and redaction that replaces secret JSON string values in logged bodies with a length marker.
 */
#include "ClientLogging.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcApi, "murvo.api", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStat, "murvo.stat", QtInfoMsg)

namespace Redact {

QString marker(const QString &secret)
{
    return QStringLiteral("<redacted, %1 chars>").arg(secret.size());
}

QByteArray body(const QByteArray &body)
{
    static const QRegularExpression field(
        QStringLiteral(R"re("(access_token|refresh_token|id_token|password|confirmationCode)"\s*:\s*"((?:[^"\\]|\\.)*)")re"));
    QString text = QString::fromUtf8(body);
    QString out;
    qsizetype last = 0;
    auto it = field.globalMatch(text);
    // With no secret field, the body is returned as it came, skipping the UTF-8 round trip.
    if (!it.hasNext())
        return body;
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        // The field is rewritten without its original spacing around the colon.
        out += QStringLiteral("\"%1\":\"%2\"").arg(m.captured(1), marker(m.captured(2)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

} // namespace Redact
