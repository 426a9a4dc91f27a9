/*
 * Defers loading the camera module until a method first needs it, then forwards calls to the
 * backend the module creates and relays its callbacks as this object's signals. backend() does the
 * loading once and caches the result, even a failure. After the first call, every method except
 * isCapturing() either forwards or falls back to the answers of a device without a camera.
 */
#include "LazyCamera.h"

#include "CameraBackend.h"
#include "Logging.h"

#include <QLibrary>

LazyCamera::LazyCamera(QStringList modulePaths, QList<QImage> pictures, int pictureIntervalMs, QObject *parent)
    : Camera(parent), m_modulePaths(std::move(modulePaths)), m_pictures(std::move(pictures)),
      m_pictureIntervalMs(pictureIntervalMs)
{
}

LazyCamera::~LazyCamera() = default;

CameraBackend *LazyCamera::backend() const
{
    if (m_tried)
        return m_backend.get();
    // Set before the search so that a missing module is looked for only once; later calls return
    // the cached null.
    m_tried = true;
    for (const QString &path : m_modulePaths) {
        // Never unloaded: its code stays in use until the app ends.
        QLibrary module(path);
        auto create = reinterpret_cast<CreateCameraBackend>(module.resolve(MURVO_CAMERA_ENTRY));
        if (!create) {
            qCDebug(lcDevice).noquote() << "no camera module at" << path << module.errorString();
            continue;
        }
        m_backend.reset(create(m_pictures, m_pictureIntervalMs));
        // backend() is const, but the callbacks must emit this object's signals; the backend is
        // owned by m_backend, so it cannot outlive self.
        auto *self = const_cast<LazyCamera *>(this);
        m_backend->onCodes = [self](const QList<RecognisedCode> &codes) { emit self->codesRecognised(codes); };
        m_backend->onCapturingChanged = [self] { emit self->capturingChanged(); };
        return m_backend.get();
    }
    qCWarning(lcDevice).noquote() << "the camera module was not found (looked at" << m_modulePaths.join(QStringLiteral(", "))
                                  << "); scanning is off";
    return nullptr;
}

Camera::Permission LazyCamera::permission() const
{
    auto *b = backend();
    // Without the module nothing is refused: access counts as authorized and requestAccess()
    // answers granted, while hasCamera() reports that there is no camera.
    return b ? b->permission() : Permission::Authorized;
}

void LazyCamera::requestAccess(std::function<void(bool)> reply)
{
    if (auto *b = backend())
        b->requestAccess(std::move(reply));
    else
        reply(true);
}

bool LazyCamera::canOpenSettings() const
{
    auto *b = backend();
    return b && b->canOpenSettings();
}

void LazyCamera::openSettings()
{
    if (auto *b = backend())
        b->openSettings();
}

bool LazyCamera::hasCamera() const
{
    auto *b = backend();
    return b && b->hasCamera();
}

bool LazyCamera::startCapture(const QList<RecognisedCode::Type> &types)
{
    auto *b = backend();
    return b && b->startCapture(types);
}

void LazyCamera::stopCapture()
{
    if (auto *b = backend())
        b->stopCapture();
}

bool LazyCamera::isCapturing() const
{
    // Nothing captures before the module is loaded; asking does not load it.
    return m_backend && m_backend->isCapturing();
}

void LazyCamera::setPreviewSink(QObject *videoSink)
{
    if (auto *b = backend())
        b->setPreviewSink(videoSink);
}
