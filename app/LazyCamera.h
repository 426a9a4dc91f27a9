#pragma once

#include "Camera.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <memory>

class CameraBackend;

// The app's camera, loaded from the camera module the first time a screen asks anything
// of it (Qt Multimedia and the barcode reader cost start-up time and memory that an app
// which never scans need not pay). Without the module it is a device without a camera.
class LazyCamera final : public Camera {
    Q_OBJECT
public:
    // `modulePaths`: where to look for the module, in turn. `pictures`: shown in turn
    // instead of the camera's picture when not empty.
    LazyCamera(QStringList modulePaths, QList<QImage> pictures, int pictureIntervalMs, QObject *parent = nullptr);
    ~LazyCamera() override;

    Permission permission() const override;
    void requestAccess(std::function<void(bool granted)> reply) override;
    bool canOpenSettings() const override;
    void openSettings() override;
    bool hasCamera() const override;
    bool startCapture(const QList<RecognisedCode::Type> &types) override;
    void stopCapture() override;
    bool isCapturing() const override;
    void setPreviewSink(QObject *videoSink) override;

private:
    CameraBackend *backend() const;

    QStringList m_modulePaths;
    QList<QImage> m_pictures;
    int m_pictureIntervalMs;
    mutable bool m_tried = false;
    mutable std::unique_ptr<CameraBackend> m_backend;
};
