#pragma once

#include "Camera.h"

#include <QImage>
#include <QObject>
#include <QThread>

// Reads EAN-8, EAN-13 and PDF417 codes from pictures on a thread of its own, one picture
// at a time: a picture offered while one is being read is dropped (the next frame comes
// soon enough). Results are reported on the thread that made the recogniser.
class BarcodeRecognizer : public QObject {
    Q_OBJECT
public:
    explicit BarcodeRecognizer(QObject *parent = nullptr);
    ~BarcodeRecognizer() override;

    void setTypes(const QList<RecognisedCode::Type> &types) { m_types = types; }
    // Returns false when the picture was dropped because another is being read.
    bool offer(const QImage &picture);
    bool isBusy() const { return m_busy; }

    // The codes in one picture, read on the calling thread (the worker uses it too).
    static QList<RecognisedCode> read(const QImage &picture, const QList<RecognisedCode::Type> &types);

signals:
    void recognised(const QList<RecognisedCode> &codes);
    // Internal: hands a picture to the worker thread.
    void readRequested(const QImage &picture, const QList<RecognisedCode::Type> &types);

private:
    QThread m_thread;
    QObject *m_worker = nullptr;
    QList<RecognisedCode::Type> m_types;
    bool m_busy = false;
};
