#pragma once

#include "FakeBackend.h"
#include "Records.h"
#include "TestContext.h"

#include <QJsonObject>
#include <QStringList>

// What a payment screen talks to: the application and log servers on loopback (scripted
// per test) and a fresh context signed in to account 77 with the phone 9161234567.
struct PaymentWorld {
    PaymentWorld();

    FakeBackend backend;
    TestContext t;

    // The texts of the toasts on `host` now.
    QStringList toastsOn(QObject *host) const;
    // "quary" texts of the usage events with `action` the log server got so far.
    QStringList events(const QString &action) const { return backend.events(action); }
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return backend.requests(method, path);
    }
    static QJsonObject json(const RecordedRequest &request);
};

// A chip as the backend sends it.
CardItem chip(const QString &id, quint64 walletId, float balance, std::optional<QString> blockedTime = std::nullopt);
