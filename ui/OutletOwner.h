#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <utility>

class View;

// Whatever owns outlets: a screen, or one row of a table. Outlets are children with
// objectName = the outlet's name, found again by that name by tests and automation.
class OutletOwner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by screens")
    Q_PROPERTY(QString className READ className CONSTANT)
    Q_PROPERTY(QList<QObject *> outlets READ outletObjects CONSTANT)
public:
    explicit OutletOwner(QObject *parent = nullptr);

    QString className() const;

    Q_INVOKABLE QObject *outlet(const QString &name) const;
    QList<QObject *> outletObjects() const;
    QList<View *> outletViews() const { return m_outlets; }

    // A tap outside any field ends editing, hiding the keyboard.
    Q_INVOKABLE virtual void endEditing();

    // Taken off for good. The object goes once no view shows it any more, so a view in a
    // closing animation never reads an owner that is already gone.
    void discard();
    bool isDiscarded() const { return m_discarded; }
    // Views say when they start and stop showing this owner.
    Q_INVOKABLE void viewAttached() { ++m_views; }
    Q_INVOKABLE void viewDetached();

protected:
    // Extra arguments go to the outlet's constructor after (name, parent), for outlets
    // that need more than a name (a view that reaches the app's services).
    template <typename T, typename... Args>
    T *addOutlet(const QString &name, Args &&...args)
    {
        auto *outlet = new T(name, this, std::forward<Args>(args)...);
        m_outlets.append(outlet);
        return outlet;
    }

private:
    QList<View *> m_outlets;
    int m_views = 0;
    bool m_discarded = false;
};
