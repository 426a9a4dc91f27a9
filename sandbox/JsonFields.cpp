/*
 * Turns a request body into a JSON object and reads typed fields from it. On a bad field each
 * getter returns a neutral value (empty, 0, false or none) and records the failure. Callers read
 * all the fields, then check error() once.
 */
#include "JsonFields.h"

#include <QJsonDocument>
#include <cmath>

std::variant<JsonFields, ApiError> JsonFields::parse(const QByteArray &body)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // Invalid JSON and valid JSON that is not an object, such as an array, get different 400
    // messages.
    if (parseError.error != QJsonParseError::NoError)
        return ApiError{400, QStringLiteral("Некорректный запрос: тело не является JSON")};
    if (!doc.isObject())
        return ApiError{400, QStringLiteral("Некорректный запрос: ожидается JSON-объект")};
    return JsonFields(doc.object());
}

QString JsonFields::text(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (!v.isString()) {
        fail(key);
        return {};
    }
    return v.toString();
}

std::optional<QString> JsonFields::optionalText(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    // Missing and null both mean no value, with no error recorded; any other non-string, such as
    // 5, records an error.
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString()) {
        fail(key);
        return std::nullopt;
    }
    return v.toString();
}

qint64 JsonFields::integer(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    const double d = v.toDouble();
    // Only whole numbers within ±9e15, where doubles still hold every integer exactly, pass. Both
    // 3 and 3.0 give 3, while 2.5 or a string gives 0 and records an error.
    if (!v.isDouble() || std::trunc(d) != d || std::fabs(d) > 9.0e15) {
        fail(key);
        return 0;
    }
    return qint64(d);
}

double JsonFields::number(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    // Infinite and NaN values are refused as well as non-numbers.
    if (!v.isDouble() || !std::isfinite(v.toDouble())) {
        fail(key);
        return 0;
    }
    return v.toDouble();
}

bool JsonFields::boolean(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (!v.isBool()) {
        fail(key);
        return false;
    }
    return v.toBool();
}

void JsonFields::fail(const QString &key)
{
    // Only the first failure is kept, so later bad fields don't replace the message.
    if (!m_error)
        m_error = ApiError{400, QStringLiteral("Некорректный запрос: поле «%1» отсутствует или имеет неверный тип").arg(key)};
}
