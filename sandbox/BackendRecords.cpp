/*
 * Turns the sandbox's records into the JSON the client receives. Numeric ids go out as JSON
 * numbers, kopeck amounts pass through WireFormat::roubles and times pass through
 * WireFormat::timestamp in the given zone. Optional fields are left out rather than sent empty.
 */
#include "BackendRecords.h"

#include "WireFormat.h"

#include <QJsonArray>

QJsonObject AccountRecord::toJson() const
{
    // The phone's ten digits are sent as a number, and projectId is always the same text.
    return {{QStringLiteral("id"), double(id)},
            {QStringLiteral("firstName"), firstName},
            {QStringLiteral("lastName"), lastName},
            {QStringLiteral("middleName"), middleName},
            {QStringLiteral("mobilePhone"), phone.toDouble()},
            {QStringLiteral("projectId"), QStringLiteral("murvo")}};
}

QJsonObject CardRecord::toJson(const QTimeZone &zone) const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("clientSpaceId"), double(clientSpaceId)},
                  {QStringLiteral("productName"), productName},
                  {QStringLiteral("createdTime"), WireFormat::timestamp(createdTime, zone)},
                  {QStringLiteral("expirationDate"), WireFormat::timestamp(expirationDate, zone)},
                  {QStringLiteral("smsNotify"), smsNotify},
                  {QStringLiteral("balance"), WireFormat::roubles(balance)},
                  {QStringLiteral("defaultCard"), defaultCard},
                  {QStringLiteral("walletId"), double(walletId)}};
    // blockedTime and its key appear only for a blocked chip; blockCause and the limits are never
    // sent.
    if (isBlocked())
        o.insert(QStringLiteral("blockedTime"), WireFormat::timestamp(blockedTime, zone));
    return o;
}

QJsonObject OperationRecord::toJson(const QTimeZone &zone) const
{
    // The third timestamp argument is the inverse of wholeSeconds, so such operations go out
    // without milliseconds.
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("time"), WireFormat::timestamp(time, zone, !wholeSeconds)},
                  {QStringLiteral("amount"), WireFormat::roubles(amount)},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("state"), state},
                  {QStringLiteral("description"), description},
                  {QStringLiteral("cardId"), cardId}};
    if (!originId.isEmpty())
        o.insert(QStringLiteral("originId"), originId);
    return o;
}

QJsonObject SavedCardRecord::toJson() const
{
    // panMask is not part of the reply.
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("clientSpaceId"), double(clientSpaceId)}};
}

QJsonObject AutoDepositRecord::toJson(const QTimeZone &zone) const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("cardId"), cardId},
                  {QStringLiteral("templateId"), templateId},
                  {QStringLiteral("balanceThreshold"), WireFormat::roubles(balanceThreshold)},
                  {QStringLiteral("depositAmount"), WireFormat::roubles(depositAmount)},
                  {QStringLiteral("active"), active}};
    // execTime appears once a rule has fired; execError appears only while its last run found no
    // saved card, since a successful run clears it.
    if (!execError.isEmpty())
        o.insert(QStringLiteral("execError"), execError);
    if (execTime.isValid())
        o.insert(QStringLiteral("execTime"), WireFormat::timestamp(execTime, zone));
    return o;
}

QJsonObject PayTemplateRecord::toJson(const QTimeZone &zone) const
{
    // Each property becomes an object of id, code and value; clientSpaceId is not sent.
    QJsonArray props;
    for (const PayPropertyRecord &p : properties)
        props.append(QJsonObject{{QStringLiteral("id"), double(p.id)}, {QStringLiteral("code"), p.code}, {QStringLiteral("value"), p.value}});
    return {{QStringLiteral("id"), double(id)},
            {QStringLiteral("name"), name},
            {QStringLiteral("singleUse"), singleUse},
            {QStringLiteral("feeIncluded"), feeIncluded},
            {QStringLiteral("creationDate"), WireFormat::timestamp(creationDate, zone)},
            {QStringLiteral("providerId"), double(providerId)},
            {QStringLiteral("properties"), props}};
}
