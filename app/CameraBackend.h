#pragma once

#include "Camera.h"

#include <QImage>
#include <QList>
#include <functional>

// The camera as the camera module hands it over: plain C++ across the module boundary, so
// that neither side needs the other's copy of a QObject type. The module, with Qt
// Multimedia and the barcode reader behind it, is only loaded when a screen first asks for
// the camera; an app that never scans never loads them.
class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual Camera::Permission permission() const = 0;
    virtual void requestAccess(std::function<void(bool granted)> reply) = 0;
    virtual bool canOpenSettings() const = 0;
    virtual void openSettings() = 0;
    virtual bool hasCamera() const = 0;
    virtual bool startCapture(const QList<RecognisedCode::Type> &types) = 0;
    virtual void stopCapture() = 0;
    virtual bool isCapturing() const = 0;
    virtual void setPreviewSink(QObject *videoSink) = 0;

    // Set by the app; called on the main thread.
    std::function<void(const QList<RecognisedCode> &)> onCodes;
    std::function<void()> onCapturingChanged;
};

// The module's one entry point: the device's camera when `pictures` is empty, otherwise a
// camera that shows them in turn, one every `pictureIntervalMs`.
using CreateCameraBackend = CameraBackend *(*)(const QList<QImage> &pictures, int pictureIntervalMs);
#define MURVO_CAMERA_ENTRY "murvoCreateCameraBackend"
