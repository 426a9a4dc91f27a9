#pragma once

#include "ToastPosition.h"

#include <QAbstractListModel>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>

class Toast;

// What the toast component keeps for one host view: the toasts on it (a list model the
// overlay repeats over, role "toast"), the ones waiting their turn, and the host's size
// and safe-area insets the centre points are computed from.
class ToastHost : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject *host READ host CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY toastsChanged)
    Q_PROPERTY(QList<QObject *> toasts READ toastObjects NOTIFY toastsChanged)
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY toastsChanged)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY geometryChanged)
    Q_PROPERTY(QMarginsF safeAreaInsets READ safeAreaInsets WRITE setSafeAreaInsets NOTIFY geometryChanged)

public:
    enum Role { ToastRole = Qt::UserRole + 1 };

    ToastHost(QObject *host, QSizeF size, QMarginsF safeAreaInsets, QObject *parent);

    QObject *host() const { return m_host; }
    QList<Toast *> shown() const { return m_shown; }
    QList<Toast *> queued() const { return m_queue; }
    int count() const { return int(m_shown.size()); }
    int queuedCount() const { return int(m_queue.size()); }
    QList<QObject *> toastObjects() const;

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);
    QMarginsF safeAreaInsets() const { return m_insets; }
    void setSafeAreaInsets(QMarginsF insets);

    // Where a box of `toastSize` is centred for `position`: horizontally in the middle;
    // at the top or bottom `verticalPadding` inside the safe area, or in the middle.
    QPointF centerPoint(ToastPosition position, QSizeF toastSize, qreal verticalPadding) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void toastsChanged();
    void geometryChanged();

private:
    friend class ToastManager;

    void appendShown(Toast *toast);
    void removeShown(Toast *toast);
    void enqueue(Toast *toast);
    Toast *takeQueued();

    QPointer<QObject> m_host;
    QList<Toast *> m_shown;
    QList<Toast *> m_queue;
    QSizeF m_size;
    QMarginsF m_insets;
};
