#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <optional>

// What the usage events tell about the device and the installation.
struct DeviceInfo {
    QString manufacturer;  // the machine's vendor, else the platform's name
    QString model;         // hardware machine identifier (uname's "machine")
    QString osVersion;
    QSizeF screenSize;     // main screen in points (device-independent pixels)
    QString appVersion;    // empty when the application has none
    std::optional<QDateTime> documentsCreated;

    // Reads the machine this process runs on. Call after the GUI application exists to
    // get a screen size.
    static DeviceInfo current();
};
