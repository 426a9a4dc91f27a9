#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QList>
#include <QUrl>
#include <functional>

// Small doors to device facilities the desktop lacks or that tests must watch. The
// desktop versions do nothing or say "not available"; tests use the recording ones.

// Vibration and haptic taps.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate() = 0;      // a full vibration (a wrong code)
    virtual void impactLight() = 0;  // a light tap (a keypad press)
};

// Fingerprint or face checks.
class Biometrics {
public:
    enum class Kind { None, TouchID, FaceID };
    // An evaluation's outcome: success, or an error code of the platform with its text.
    struct Reply {
        bool success = false;
        int errorCode = 0;
        QString errorText;
    };
    virtual ~Biometrics() = default;
    // Whether a check can run now; when not, the reason code and text.
    virtual bool canEvaluate(int *errorCode, QString *errorText) = 0;
    virtual Kind kind() = 0;
    // Runs the check; the reply may come on another thread.
    virtual void evaluate(const QString &reason, std::function<void(Reply)> reply) = 0;
};

// Extra running time for work that must finish after the app leaves the screen.
class BackgroundTasks {
public:
    virtual ~BackgroundTasks() = default;
    virtual int begin(const QString &name) = 0;
    virtual void end(int id) = 0;
};

// Opens addresses outside the app (browser, telephone, mail).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl &url) = 0;
};

// --- the desktop ---

class DesktopHaptics final : public Haptics {
public:
    void vibrate() override {}
    void impactLight() override {}
};

class DesktopBiometrics final : public Biometrics {
public:
    bool canEvaluate(int *errorCode, QString *errorText) override;
    Kind kind() override { return Kind::None; }
    void evaluate(const QString &, std::function<void(Reply)> reply) override;
};

class DesktopBackgroundTasks final : public BackgroundTasks {
public:
    int begin(const QString &) override { return ++m_last; }
    void end(int) override {}

private:
    int m_last = 0;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl &url) override;
};

// Writes the addresses down instead of opening them: in tests, and while a script drives
// the app, where an unattended run must not start browsers on the machine.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};
