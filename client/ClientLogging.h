#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcStat)

// The diagnostic log never shows a secret, only that one was there.
namespace Redact {
// "<redacted, N chars>"
QString marker(const QString &secret);
// A body with the values of token fields (access, refresh and id tokens, passwords)
// replaced by markers.
QByteArray body(const QByteArray &body);
} // namespace Redact
