#include "DeviceInfo.h"

#include <QCoreApplication>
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

QString machineIdentifier()
{
#ifdef Q_OS_UNIX
    utsname names{};
    if (uname(&names) == 0)
        return QString::fromLocal8Bit(names.machine);
#endif
    return QSysInfo::currentCpuArchitecture();
}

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

DeviceInfo DeviceInfo::current()
{
    DeviceInfo info;
    info.manufacturer = vendor();
    info.model = machineIdentifier();
    info.osVersion = QSysInfo::productVersion();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            info.screenSize = screen->size();
    }
    info.appVersion = QCoreApplication::applicationVersion();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDateTime born = QFileInfo(docs).birthTime();
    if (born.isValid())
        info.documentsCreated = born;
    return info;
}
