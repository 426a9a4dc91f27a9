#pragma once

#include "BarcodeRecognizer.h"
#include "Camera.h"

#include <QPointer>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// The device's default video camera through Qt Multimedia. Frames go to the preview as
// they come; a frame is handed to the recogniser whenever it is free.
class QtCamera final : public Camera {
    Q_OBJECT
public:
    explicit QtCamera(QObject *parent = nullptr);
    ~QtCamera() override;

    // The desktop asks nobody: a camera that exists may be used.
    Permission permission() const override { return Permission::Authorized; }
    void requestAccess(std::function<void(bool)> reply) override;

    bool hasCamera() const override;
    bool startCapture(const QList<RecognisedCode::Type> &types) override;
    void stopCapture() override;
    bool isCapturing() const override;
    void setPreviewSink(QObject *videoSink) override;

private:
    void frame(const QVideoFrame &frame);

    std::unique_ptr<QMediaCaptureSession> m_session;
    QCamera *m_camera = nullptr;
    QVideoSink *m_sink = nullptr;
    QPointer<QVideoSink> m_preview;
    BarcodeRecognizer m_recognizer;
};
