/*
 * Declares builders of raw JSON bodies for chip calls, ready to serve as scripted replies; list()
 * wraps several of them into an array. Optional arguments default to absent, which leaves their
 * key out of the object.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Answer bodies of the chip calls, written as the backend writes them.
namespace ChipJson {

QByteArray chip(const QString &id, const QString &productName, const QString &balance,
                const std::optional<QString> &blockedTime = std::nullopt);
QByteArray operation(const QString &time, const QString &amount, const QString &description);
QByteArray limit(const QString &cardId, const QString &type, const std::optional<QString> &amount);
QByteArray deposite(const QString &id, const QString &templateId, const QString &threshold, const QString &amount,
                    bool active, const std::optional<QString> &execTime = std::nullopt);
QByteArray savedCard(const QString &id, const QString &name);
// "[a,b,...]"
QByteArray list(const QList<QByteArray> &items);

} // namespace ChipJson
