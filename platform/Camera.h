#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <functional>

// A machine-readable code seen by the camera.
struct RecognisedCode {
    enum class Type { EAN8, EAN13, PDF417, Other };
    Type type = Type::Other;
    // Empty when the code carries no text.
    QString text;
    bool hasText() const { return !text.isEmpty(); }
};
Q_DECLARE_METATYPE(RecognisedCode)

// The camera and the code recognition behind it. Everything it reports arrives on the
// main thread; recognition itself runs elsewhere and never blocks the interface.
class Camera : public QObject {
    Q_OBJECT
public:
    enum class Permission { Authorized, NotDetermined, Restricted, Denied };
    Q_ENUM(Permission)

    using QObject::QObject;

    virtual Permission permission() const = 0;
    // Asks the user for access; `reply` runs once, on the main thread.
    virtual void requestAccess(std::function<void(bool granted)> reply) = 0;
    // The platform's settings page where the user can allow the camera, if it has one.
    virtual bool canOpenSettings() const { return false; }
    virtual void openSettings() {}

    virtual bool hasCamera() const = 0;
    // Starts capturing and recognising codes of `types`; false when capture cannot start.
    virtual bool startCapture(const QList<RecognisedCode::Type> &types) = 0;
    virtual void stopCapture() = 0;
    virtual bool isCapturing() const = 0;
    // Where preview frames go: the video sink of a view (a QVideoSink), or none.
    virtual void setPreviewSink(QObject *videoSink) = 0;

signals:
    // The codes found in one frame, in the recogniser's order (capture goes on).
    void codesRecognised(const QList<RecognisedCode> &codes);
    void capturingChanged();
};

// A device without a camera: the "scanning not supported" case.
class NoCamera final : public Camera {
    Q_OBJECT
public:
    using Camera::Camera;
    Permission permission() const override { return Permission::Authorized; }
    void requestAccess(std::function<void(bool)> reply) override { reply(true); }
    bool hasCamera() const override { return false; }
    bool startCapture(const QList<RecognisedCode::Type> &) override { return false; }
    void stopCapture() override {}
    bool isCapturing() const override { return false; }
    void setPreviewSink(QObject *) override {}
};
