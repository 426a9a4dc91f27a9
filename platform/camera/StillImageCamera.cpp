/*
 * Lets tests feed still pictures through the real recogniser as if they came from a camera. The
 * test controls permission and presence, and counts start and stop transitions. Each played
 * picture is copied into a video frame for the preview and then offered for reading, and results
 * are passed on only while capturing.
 */
#include "StillImageCamera.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>

StillImageCamera::StillImageCamera(QObject *parent) : Camera(parent)
{
    connect(&m_recognizer, &BarcodeRecognizer::recognised, this, [this](const QList<RecognisedCode> &codes) {
        // A frame read after capture stopped reports nothing, as a stopped camera would.
        if (m_capturing)
            emit codesRecognised(codes);
    });
}

void StillImageCamera::requestAccess(std::function<void(bool)> reply)
{
    ++accessRequests;
    // A second request before an answer replaces the first, whose reply is never called.
    m_pending = std::move(reply);
}

void StillImageCamera::answerAccess(bool granted)
{
    permissionState = granted ? Permission::Authorized : Permission::Denied;
    // The pending reply is cleared before it is called, so a reply that asks again stores a fresh
    // question; with none pending, only the permission changes.
    if (auto reply = std::exchange(m_pending, {}))
        reply(granted);
}

bool StillImageCamera::startCapture(const QList<RecognisedCode::Type> &types)
{
    if (!present || startFails)
        return false;
    m_recognizer.setTypes(types);
    // Repeated starts count and signal once; later calls only update the types.
    if (!m_capturing) {
        ++starts;
        m_capturing = true;
        emit capturingChanged();
    }
    return true;
}

void StillImageCamera::stopCapture()
{
    if (!m_capturing)
        return;
    ++stops;
    m_capturing = false;
    emit capturingChanged();
}

void StillImageCamera::setPreviewSink(QObject *videoSink)
{
    m_preview = qobject_cast<QVideoSink *>(videoSink);
}

bool StillImageCamera::play(const QImage &picture)
{
    if (!m_capturing)
        return false;
    if (m_preview) {
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
        QVideoFrame frame(QVideoFrameFormat(rgba.size(), QVideoFrameFormat::Format_RGBA8888));
        if (frame.map(QVideoFrame::WriteOnly)) {
            // Rows are copied one by one because the frame's stride may differ from the image's;
            // each copy takes the shorter of the two line lengths.
            for (int y = 0; y < rgba.height(); ++y)
                std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgba.constScanLine(y),
                            size_t(std::min<qsizetype>(rgba.bytesPerLine(), frame.bytesPerLine(0))));
            frame.unmap();
            m_preview->setVideoFrame(frame);
        }
    }
    // If mapping the frame failed, the preview is skipped but the picture is still offered for
    // reading.
    return m_recognizer.offer(picture);
}
