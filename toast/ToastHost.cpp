/*
 * Keeps, for one host view, a flat list model of the toasts on screen and a first-in-first-out
 * queue of the ones waiting, both changed only through the private methods its friend ToastManager
 * calls. Changes to the shown list are wrapped in row insert and remove notifications, so the
 * overlay's repeater adds or drops a single delegate, and then toastsChanged refreshes count,
 * toasts and queuedCount. Queue changes emit only toastsChanged, because queued toasts are not
 * rows.
 */
#include "ToastHost.h"

#include "Toast.h"

ToastHost::ToastHost(QObject *host, QSizeF size, QMarginsF safeAreaInsets, QObject *parent)
    : QAbstractListModel(parent), m_host(host), m_size(size), m_insets(safeAreaInsets)
{
}

QList<QObject *> ToastHost::toastObjects() const
{
    QList<QObject *> objects;
    for (Toast *toast : m_shown)
        objects.append(toast);
    return objects;
}

void ToastHost::setSize(QSizeF size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit geometryChanged();
}

void ToastHost::setSafeAreaInsets(QMarginsF insets)
{
    if (m_insets == insets)
        return;
    m_insets = insets;
    emit geometryChanged();
}

// Only the vertical part depends on the position. With a 390×844 host, insets top 47 and bottom
// 34, padding 10 and a 60-high toast, x is 195. The top case gives y = 47+10+30 = 87, and the
// bottom case gives 844−34−10−30 = 770.
QPointF ToastHost::centerPoint(ToastPosition position, QSizeF toastSize, qreal verticalPadding) const
{
    const qreal x = m_size.width() / 2;
    const qreal halfHeight = toastSize.height() / 2;
    switch (position) {
    case ToastPosition::top:
        return QPointF(x, m_insets.top() + verticalPadding + halfHeight);
    case ToastPosition::center:
        // The centre case ignores the insets, the padding and the toast's size.
        return QPointF(x, m_size.height() / 2);
    case ToastPosition::bottom:
        break;
    }
    // The bottom case breaks out of the switch to reach this line, as would any value outside the
    // three cases.
    return QPointF(x, m_size.height() - m_insets.bottom() - verticalPadding - halfHeight);
}

int ToastHost::rowCount(const QModelIndex &parent) const
{
    // The model is flat, so a valid parent (a child level) has no rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ToastHost::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects rows out of range and child indexes, so at() below is never given a bad
    // row.
    if (role != ToastRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return QVariant::fromValue<QObject *>(m_shown.at(index.row()));
}

QHash<int, QByteArray> ToastHost::roleNames() const
{
    return {{ToastRole, "toast"}};
}

void ToastHost::appendShown(Toast *toast)
{
    const int row = int(m_shown.size());
    beginInsertRows(QModelIndex(), row, row);
    m_shown.append(toast);
    endInsertRows();
    emit toastsChanged();
}

void ToastHost::removeShown(Toast *toast)
{
    // A toast that is not on the host is ignored and no signal is emitted.
    const int row = int(m_shown.indexOf(toast));
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_shown.removeAt(row);
    endRemoveRows();
    emit toastsChanged();
}

void ToastHost::enqueue(Toast *toast)
{
    m_queue.append(toast);
    emit toastsChanged();
}

Toast *ToastHost::takeQueued()
{
    // An empty queue yields nullptr and emits nothing; otherwise the oldest waiting toast comes
    // out first.
    if (m_queue.isEmpty())
        return nullptr;
    Toast *next = m_queue.takeFirst();
    emit toastsChanged();
    return next;
}
