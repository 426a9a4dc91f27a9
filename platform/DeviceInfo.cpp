/*
 * Gathers device and installation facts for usage events from uname, the DMI vendor file, Qt's
 * system information, the primary screen and the app data folder's timestamps, with a Qt value
 * taking over wherever the platform source gives nothing.
 */
#include "DeviceInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <sys/utsname.h>
#endif

namespace {

// uname's machine field; off Unix, or when uname fails, Qt's name for the CPU architecture.
QString machineIdentifier()
{
#ifdef Q_OS_UNIX
    utsname names{};
    if (uname(&names) == 0)
        return QString::fromLocal8Bit(names.machine);
#endif
    return QSysInfo::currentCpuArchitecture();
}

// The DMI file exists only where Linux exposes the firmware tables; a missing, unreadable or blank
// file gives Qt's product type instead.
QString vendor()
{
    QFile file(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString v = QString::fromUtf8(file.readAll()).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return QSysInfo::productType();
}

} // namespace

std::optional<QDateTime> DeviceInfo::folderCreated(const QString &folder)
{
    // mkpath also succeeds for a folder that already exists, so only an empty path or one that
    // cannot be made yields nothing.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return std::nullopt;
    const QFileInfo info(folder);
    if (const QDateTime born = info.birthTime(); born.isValid())
        return born;
    if (const QDateTime changed = info.lastModified(); changed.isValid())
        return changed;
    return std::nullopt;
}

DeviceInfo DeviceInfo::current(const QString &appDataFolder)
{
    DeviceInfo info;
    info.manufacturer = vendor();
    info.model = machineIdentifier();
    info.osVersion = QSysInfo::productVersion();
    // A console-only QCoreApplication has no screens; screenSize then stays empty.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            info.screenSize = screen->size();
    }
    info.appVersion = QCoreApplication::applicationVersion();
    // The app's own folder, not a shared one: the same for every app and every reinstall
    // would say nothing about this installation.
    info.appDataCreated = folderCreated(appDataFolder);
    return info;
}
