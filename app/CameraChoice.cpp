#include "CameraChoice.h"

#include "QtCamera.h"
#include "StillImageCamera.h"

#include <QDir>
#include <QImage>
#include <QTimer>

namespace {

// A frame a little more often than a person could aim.
constexpr int pictureIntervalMs = 400;

} // namespace

std::unique_ptr<Camera> makeAppCamera(const QString &picturesFolder, QString *error)
{
    if (picturesFolder.isEmpty())
        return std::make_unique<QtCamera>();

    const QDir dir(picturesFolder);
    QList<QImage> pictures;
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

    auto camera = std::make_unique<StillImageCamera>();
    StillImageCamera *still = camera.get();
    // A real timer: the pictures come whether or not the app's clock is virtual.
    auto *timer = new QTimer(still);
    timer->setInterval(pictureIntervalMs);
    QObject::connect(timer, &QTimer::timeout, still, [still, pictures, next = qsizetype(0)]() mutable {
        if (!still->isCapturing() || still->isReading())
            return;
        if (still->play(pictures.at(next)))
            next = (next + 1) % pictures.size();
    });
    timer->start();
    return camera;
}
