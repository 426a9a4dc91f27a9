// The camera module: the device's camera (Qt Multimedia) or a still-picture one, both
// reading codes with ZXing-C++, behind the plain interface the app loads it by.
#include "CameraBackend.h"
#include "QtCamera.h"
#include "StillImageCamera.h"

#include <QTimer>
#include <memory>

namespace {

// Owns the Camera and turns its Qt signals into the plain callbacks the app sets, so the app never
// connects to a QObject type from this module.
class ModuleCameraBackend final : public CameraBackend {
public:
    explicit ModuleCameraBackend(std::unique_ptr<Camera> camera) : m_camera(std::move(camera))
    {
        // The camera is the context object, so these connections end when m_camera is destroyed
        // along with this object, and the captured this stays valid while they live. The callbacks
        // stay empty until the app sets them after creation, hence the checks.
        QObject::connect(m_camera.get(), &Camera::codesRecognised, m_camera.get(), [this](const QList<RecognisedCode> &codes) {
            if (onCodes)
                onCodes(codes);
        });
        QObject::connect(m_camera.get(), &Camera::capturingChanged, m_camera.get(), [this] {
            if (onCapturingChanged)
                onCapturingChanged();
        });
    }

    Camera::Permission permission() const override { return m_camera->permission(); }
    void requestAccess(std::function<void(bool)> reply) override { m_camera->requestAccess(std::move(reply)); }
    bool canOpenSettings() const override { return m_camera->canOpenSettings(); }
    void openSettings() override { m_camera->openSettings(); }
    bool hasCamera() const override { return m_camera->hasCamera(); }
    bool startCapture(const QList<RecognisedCode::Type> &types) override { return m_camera->startCapture(types); }
    void stopCapture() override { m_camera->stopCapture(); }
    bool isCapturing() const override { return m_camera->isCapturing(); }
    void setPreviewSink(QObject *videoSink) override { m_camera->setPreviewSink(videoSink); }

private:
    std::unique_ptr<Camera> m_camera;
};

std::unique_ptr<Camera> stillCamera(const QList<QImage> &pictures, int intervalMs)
{
    auto camera = std::make_unique<StillImageCamera>();
    StillImageCamera *still = camera.get();
    // A real timer: the pictures come whether or not the app's clock is virtual.
    auto *timer = new QTimer(still);
    timer->setInterval(intervalMs);
    // The index lives in the lambda, so three pictures play 0, 1, 2, 0 and so on. It advances only
    // when play() accepts the picture, so a refused picture is tried again on the next tick; ticks
    // are skipped while the camera is not capturing or is still reading.
    QObject::connect(timer, &QTimer::timeout, still, [still, pictures, next = qsizetype(0)]() mutable {
        if (!still->isCapturing() || still->isReading())
            return;
        if (still->play(pictures.at(next)))
            next = (next + 1) % pictures.size();
    });
    timer->start();
    return camera;
}

} // namespace

// C linkage keeps the name unmangled, so it matches the MURVO_CAMERA_ENTRY string the loader
// resolves. The caller owns the returned object.
extern "C" Q_DECL_EXPORT CameraBackend *murvoCreateCameraBackend(const QList<QImage> &pictures, int pictureIntervalMs)
{
    if (pictures.isEmpty())
        return new ModuleCameraBackend(std::make_unique<QtCamera>());
    return new ModuleCameraBackend(stillCamera(pictures, pictureIntervalMs));
}
