/*
 * Builds the shared fixture for payment screen tests and a chip record made directly in code
 * instead of decoded from JSON.
 */
#include "PaymentWorld.h"

#include "SettingsKeys.h"
#include "ToastManager.h"

#include <QJsonDocument>

// t is built from backend's config, so backend has to be declared before t.
PaymentWorld::PaymentWorld() : t(backend.config)
{
    // These keys are what later requests carry: clientSpaceId 77 and the header Bearer acc-1, as
    // the payment tests check.
    t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    t->store().setString(Keys::AccessToken, QStringLiteral("acc-1"));
}

QStringList PaymentWorld::toastsOn(QObject *host) const
{
    QStringList texts;
    for (Toast *toast : ToastManager::shared(*t).toasts(host))
        texts << toast->message();
    return texts;
}

QJsonObject PaymentWorld::json(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

CardItem chip(const QString &id, quint64 walletId, float balance, std::optional<QString> blockedTime)
{
    CardItem c;
    c.id = id;
    c.clientSpaceId = 77;
    // The product name ends with the id's last two characters.
    c.productName = QStringLiteral("Браслет ") + id.right(2);
    c.createdTime = QStringLiteral("2025-01-10T10:00:00.000+03:00");
    c.expirationDate = QStringLiteral("2028-01-10T10:00:00.000+03:00");
    c.balance = balance;
    c.walletId = walletId;
    c.blockedTime = blockedTime;
    return c;
}
