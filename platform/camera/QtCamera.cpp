/*
 * Drives the default video input through Qt Multimedia. The session, camera and sink are created
 * on the first successful start and reused after. Each frame goes to the preview sink if one is
 * set, and to the recogniser when it is idle. The recogniser's results are forwarded as
 * codesRecognised.
 */
#include "QtCamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

QtCamera::QtCamera(QObject *parent) : Camera(parent)
{
    connect(&m_recognizer, &BarcodeRecognizer::recognised, this, &Camera::codesRecognised);
}

QtCamera::~QtCamera()
{
    stopCapture();
}

void QtCamera::requestAccess(std::function<void(bool)> reply)
{
    // Answered on the next turn of the event loop, as a real question would be.
    QTimer::singleShot(0, this, [reply = std::move(reply)] { reply(true); });
}

bool QtCamera::hasCamera() const
{
    return !QMediaDevices::defaultVideoInput().isNull();
}

bool QtCamera::startCapture(const QList<RecognisedCode::Type> &types)
{
    // Types are updated before the already-capturing check, so calling again while running
    // switches which codes are read.
    m_recognizer.setTypes(types);
    if (isCapturing())
        return true;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return false;
    // Built only once, with the device found at first start; later starts reuse that camera.
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_camera = new QCamera(device, this);
        m_sink = new QVideoSink(this);
        m_session->setCamera(m_camera);
        m_session->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtCamera::frame);
        connect(m_camera, &QCamera::activeChanged, this, &Camera::capturingChanged);
    }
    m_camera->start();
    // Only an error reported synchronously by start is caught here; becoming active is signalled
    // later through capturingChanged.
    if (m_camera->error() != QCamera::NoError)
        return false;
    return true;
}

void QtCamera::stopCapture()
{
    if (m_camera && m_camera->isActive())
        m_camera->stop();
}

bool QtCamera::isCapturing() const
{
    return m_camera && m_camera->isActive();
}

void QtCamera::setPreviewSink(QObject *videoSink)
{
    m_preview = qobject_cast<QVideoSink *>(videoSink);
}

void QtCamera::frame(const QVideoFrame &frame)
{
    if (m_preview)
        m_preview->setVideoFrame(frame);
    // Checking first spares the frame-to-image conversion when the recogniser would drop the
    // picture anyway.
    if (!m_recognizer.isBusy())
        m_recognizer.offer(frame.toImage());
}
