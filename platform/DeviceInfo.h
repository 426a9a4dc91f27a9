#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <optional>

// What the usage events tell about the device and the installation.
struct DeviceInfo {
    QString manufacturer;  // the machine's vendor, else the platform's name
    QString model;         // hardware machine identifier (uname's "machine")
    QString osVersion;
    QSizeF screenSize;     // main screen in points (device-independent pixels)
    QString appVersion;    // empty when the application has none
    std::optional<QDateTime> appDataCreated; // when this app's own data folder was made: its install

    // Reads the machine this process runs on. Call after the GUI application exists to
    // get a screen size, and after it has its name, which the default data folder carries.
    static DeviceInfo current(const QString &appDataFolder
                              = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    // When `folder` was made; made now if it does not exist yet. A file system that keeps
    // no birth times gives the folder's last change, which stays its creation as long as
    // nothing is written into it.
    static std::optional<QDateTime> folderCreated(const QString &folder);
};
