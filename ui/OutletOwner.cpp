/*
 * Holds a screen's or a row's outlets, found by objectName, and counts the views showing the
 * owner. Because of that count, discard can put off deletion until the last view detaches.
 */
#include "OutletOwner.h"

#include "Outlets.h"
#include "TextField.h"

OutletOwner::OutletOwner(QObject *parent) : QObject(parent)
{
}

QString OutletOwner::className() const
{
    return QString::fromLatin1(metaObject()->className());
}

QObject *OutletOwner::outlet(const QString &name) const
{
    for (View *o : m_outlets) {
        if (o->objectName() == name)
            return o;
    }
    return nullptr;
}

QList<QObject *> OutletOwner::outletObjects() const
{
    QList<QObject *> out;
    out.reserve(m_outlets.size());
    for (View *o : m_outlets)
        out.append(o);
    return out;
}

void OutletOwner::endEditing()
{
    for (View *o : m_outlets) {
        if (auto *field = qobject_cast<TextField *>(o))
            field->endEditing();
    }
}

void OutletOwner::discard()
{
    m_discarded = true;
    // With no view showing it, deletion is queued now; otherwise viewDetached queues it when the
    // count reaches zero.
    if (m_views == 0)
        deleteLater();
}

void OutletOwner::viewDetached()
{
    // An extra detach at zero is ignored, so the count never goes negative.
    if (m_views > 0 && --m_views == 0 && m_discarded)
        deleteLater();
}
