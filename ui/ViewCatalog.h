#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Finds the QML view of a screen or a cell: the file named after its class in one of the
// app's QML modules, or after the nearest base class that has one. A class without any
// view is a mistake and is reported as one.
class ViewCatalog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QUrl viewFor(QObject *owner) const;
    static QUrl find(const QMetaObject *meta);
    // Every view file of the app's modules by name (the catalog's own lookup table).
    static QStringList viewNames();
};
