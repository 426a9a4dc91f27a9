#pragma once

#include "BackendRecords.h"

#include <QJsonObject>
#include <optional>

// Strict reading of a JSON request body. Each getter records the first missing or
// wrongly typed field; the caller reads what it needs and then checks `error()`.
class JsonFields
{
public:
    // The body as a JSON object, or the error to answer with.
    static std::variant<JsonFields, ApiError> parse(const QByteArray &body);
    explicit JsonFields(QJsonObject object) : m_object(std::move(object)) {}

    QString text(const QString &key);
    std::optional<QString> optionalText(const QString &key); // missing or null = none
    qint64 integer(const QString &key);                       // a whole JSON number
    double number(const QString &key);                        // any JSON number
    bool boolean(const QString &key);

    std::optional<ApiError> error() const { return m_error; }

private:
    void fail(const QString &key);

    QJsonObject m_object;
    std::optional<ApiError> m_error;
};
