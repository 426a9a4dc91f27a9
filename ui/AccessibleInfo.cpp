#include "AccessibleInfo.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSet>

namespace {

QSet<AccessibleInfo *> &liveInfos()
{
    static QSet<AccessibleInfo *> infos;
    return infos;
}

// As last announced to activation observers; the platform's own answer may come later.
bool announcedActive = false;

bool clientActive()
{
    return announcedActive || QAccessible::isActive();
}

// Names every item that waits for one when a client arrives.
struct ActivationRelay : QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool active) override
    {
        announcedActive = active;
        if (!active)
            return;
        const QList<AccessibleInfo *> infos = liveInfos().values();
        for (AccessibleInfo *info : infos)
            info->applySoon();
    }
};

void watchActivation()
{
    // Installed for the app's whole life.
    static ActivationRelay relay;
    static const bool installed = (QAccessible::installActivationObserver(&relay), true);
    Q_UNUSED(installed);
}

} // namespace

AccessibleInfo::AccessibleInfo(QObject *parent) : QObject(parent)
{
    watchActivation();
    liveInfos().insert(this);
}

AccessibleInfo::~AccessibleInfo()
{
    liveInfos().remove(this);
}

void AccessibleInfo::setName(const QString &name)
{
    if (m_nameSet && m_name == name)
        return;
    m_name = name;
    m_nameSet = true;
    apply();
    emit nameChanged();
}

void AccessibleInfo::setRole(int role)
{
    if (m_role == role)
        return;
    m_role = role;
    apply();
    emit roleChanged();
}

void AccessibleInfo::componentComplete()
{
    m_complete = true;
    applySoon();
}

void AccessibleInfo::applySoon()
{
    // After the item's own start: a control sets its default role when it completes, or
    // when a client arrives, and would otherwise write over this one.
    if (clientActive())
        QMetaObject::invokeMethod(this, &AccessibleInfo::apply, Qt::QueuedConnection);
}

void AccessibleInfo::apply()
{
    QObject *item = parent();
    if (!m_complete || !item || !clientActive())
        return;
    // The attached Accessible properties, resolved through this file's imports.
    QQmlContext *context = qmlContext(this);
    if (m_role != 0)
        QQmlProperty(item, QStringLiteral("Accessible.role"), context).write(m_role);
    if (m_nameSet)
        QQmlProperty(item, QStringLiteral("Accessible.name"), context).write(m_name);
}
