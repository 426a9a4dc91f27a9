#pragma once

#include "BarcodeRecognizer.h"
#include "Camera.h"

#include <QImage>
#include <QPointer>

class QVideoSink;

// A camera that shows still pictures instead of the world: for tests, screenshots and
// demos. Its permission, presence and start-up can be set; a question for access waits
// until the test answers it. Each picture played goes to the preview and through the real
// recogniser.
class StillImageCamera final : public Camera {
    Q_OBJECT
public:
    explicit StillImageCamera(QObject *parent = nullptr);

    Permission permission() const override { return permissionState; }
    void requestAccess(std::function<void(bool)> reply) override;
    bool canOpenSettings() const override { return settingsPage; }
    void openSettings() override { ++settingsOpened; }

    bool hasCamera() const override { return present; }
    bool startCapture(const QList<RecognisedCode::Type> &types) override;
    void stopCapture() override;
    bool isCapturing() const override { return m_capturing; }
    void setPreviewSink(QObject *videoSink) override;

    // Shows `picture` as the next frame; false when it was not read (no capture, or the
    // recogniser is still busy with the previous one).
    bool play(const QImage &picture);
    // Whether a picture is still being read.
    bool isReading() const { return m_recognizer.isBusy(); }
    // Answers the question for access under way.
    void answerAccess(bool granted);

    Permission permissionState = Permission::Authorized;
    bool present = true;
    bool startFails = false;
    bool settingsPage = false;
    int settingsOpened = 0;
    int accessRequests = 0;
    int starts = 0;
    int stops = 0;

private:
    BarcodeRecognizer m_recognizer;
    QPointer<QVideoSink> m_preview;
    std::function<void(bool)> m_pending;
    bool m_capturing = false;
};
