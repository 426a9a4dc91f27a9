/*
 * Builds the app's camera as a LazyCamera that loads the camera module on first use. It passes
 * either the pictures to show instead of the device's picture, or an empty list for the device's
 * camera. A pictures folder that yields no decodable picture gives null, with the reason in
 * `error`.
 */
#include "CameraChoice.h"

#include "LazyCamera.h"

#include <QCoreApplication>

#include <QDir>
#include <QImage>

namespace {

// A frame a little more often than a person could aim.
constexpr int pictureIntervalMs = 400;

} // namespace

std::unique_ptr<Camera> makeAppCamera(const QString &picturesFolder, QString *error)
{
    // Beside the executable in the build tree; in the library folder once installed.
    const QString here = QCoreApplication::applicationDirPath();
    const QStringList modulePaths{here + QStringLiteral("/" MURVO_CAMERA_MODULE),
                                  here + QStringLiteral("/" MURVO_INSTALLED_MODULES "/" MURVO_CAMERA_MODULE)};
    // An empty folder name selects the device's camera, and no folder is read.
    if (picturesFolder.isEmpty())
        return std::make_unique<LazyCamera>(modulePaths, QList<QImage>(), pictureIntervalMs);
    const QDir dir(picturesFolder);
    QList<QImage> pictures;
    // Sorted by name, ignoring case, so a.png, B.jpg and c.jpeg show in that order; files that
    // fail to decode are skipped below.
    const QStringList names = dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                                            QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        QImage picture(dir.filePath(name));
        if (!picture.isNull())
            pictures.append(picture);
    }
    if (pictures.isEmpty()) {
        *error = QStringLiteral("no PNG or JPG picture to show in %1").arg(dir.absolutePath());
        return nullptr;
    }
    return std::make_unique<LazyCamera>(modulePaths, pictures, pictureIntervalMs);
}
