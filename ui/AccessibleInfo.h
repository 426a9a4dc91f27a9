#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The accessible name (and role) of the item it is declared in, given to the item only
// while an assistive client such as a screen reader uses the app. Writing Accessible.name
// or Accessible.role in QML makes Qt build the item's accessibility interface as soon as
// the item is made, client or not: about a tenth of a millisecond for each item, on every
// screen and list cell. Qt's own controls wait the same way, and name themselves by their
// text.
//
//     ToolButton { text: "‹"; AccessibleInfo { name: "Назад" } }
class AccessibleInfo : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // One of Accessible's roles; 0 keeps the item's own.
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY roleChanged)
public:
    explicit AccessibleInfo(QObject *parent = nullptr);
    ~AccessibleInfo() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    int role() const { return m_role; }
    void setRole(int role);

    void classBegin() override {}
    void componentComplete() override;

    // Puts the name and role on the item if a client is there: now, or once control
    // returns to the event loop.
    void apply();
    void applySoon();

signals:
    void nameChanged();
    void roleChanged();

private:
    QString m_name;
    bool m_nameSet = false; // a role alone leaves the item's own name
    int m_role = 0;
    bool m_complete = false;
};
