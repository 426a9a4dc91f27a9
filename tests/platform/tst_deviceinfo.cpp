/*
 * Tests DeviceInfo, which reports when the app's data folder was made, as an optional QDateTime.
 * current() creates a missing folder, parents included, and so reports roughly the present time.
 * An existing folder gives its birth time or, if the filesystem has none, its last-modified time.
 * A path that cannot be a folder gives no value.
 */
#include "DeviceInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The install time of usage events: the app's own data folder, made on first start.
class TestDeviceInfo : public QObject {
    Q_OBJECT
private slots:
    void missingDataFolderIsMadeNow();
    void existingDataFolderKeepsItsTime();
    void unusableFolderGivesNoTime();
};

void TestDeviceInfo::missingDataFolderIsMadeNow()
{
    QTemporaryDir home;
    const QString folder = home.filePath("share/murvo");
    // The two-second margin on each side allows for coarse filesystem timestamps.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    const DeviceInfo info = DeviceInfo::current(folder);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(info.appDataCreated);
    QVERIFY2(*info.appDataCreated >= before && *info.appDataCreated <= after,
             qPrintable(info.appDataCreated->toString(Qt::ISODateWithMs)));
}

void TestDeviceInfo::existingDataFolderKeepsItsTime()
{
    QTemporaryDir home;
    const QString folder = home.filePath("murvo");
    QVERIFY(QDir().mkpath(folder));
    const QFileInfo made(folder);
    // The expected value follows the same rule: birth time when valid, otherwise last
    // modification.
    const QDateTime expected = made.birthTime().isValid() ? made.birthTime() : made.lastModified();
    QCOMPARE(DeviceInfo::folderCreated(folder), std::optional<QDateTime>(expected));
    QCOMPARE(DeviceInfo::current(folder).appDataCreated, std::optional<QDateTime>(expected));
}

void TestDeviceInfo::unusableFolderGivesNoTime()
{
    QTemporaryDir home;
    QFile blocker(home.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder cannot be made beneath a regular file, so no time is given; an empty path gives
    // none either.
    QCOMPARE(DeviceInfo::folderCreated(home.filePath("file/murvo")), std::optional<QDateTime>());
    QCOMPARE(DeviceInfo::folderCreated(QString()), std::optional<QDateTime>());
}

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
