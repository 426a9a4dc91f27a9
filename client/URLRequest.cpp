/*
 * Looks up and replaces headers by case-insensitive name in a request's ordered header list, and
 * words a parameter-encoding error.
 */
#include "URLRequest.h"

#include <QString>

QByteArray URLRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void URLRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &[key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the first match is replaced; it keeps its place in the list and its original
            // name spelling.
            existing = value;
            return;
        }
    }
    headers.append({name, value});
}

QString ParameterEncodingError::description() const
{
    return QStringLiteral("Parameter encoding failed: %1").arg(reason);
}
