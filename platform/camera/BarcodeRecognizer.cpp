/*
 * Decodes barcodes on a dedicated thread. A plain worker object lives on that thread, and
 * readRequested reaches it as a queued call. The worker runs the static read and posts the result
 * back to the recogniser's own thread. That post clears the busy flag and reports any codes. The
 * flag is set and cleared only on the owner's thread, and it is what makes offer drop pictures
 * while a read is in flight.
 */
#include "BarcodeRecognizer.h"

#include <ZXing/ReadBarcode.h>

namespace {

ZXing::BarcodeFormats formatsOf(const QList<RecognisedCode::Type> &types)
{
    // Other adds no format, so a list holding only Other (or nothing) yields an empty set, and
    // read returns no codes.
    ZXing::BarcodeFormats formats;
    for (RecognisedCode::Type t : types) {
        switch (t) {
        case RecognisedCode::Type::EAN8: formats |= ZXing::BarcodeFormat::EAN8; break;
        case RecognisedCode::Type::EAN13: formats |= ZXing::BarcodeFormat::EAN13; break;
        case RecognisedCode::Type::PDF417: formats |= ZXing::BarcodeFormat::PDF417; break;
        case RecognisedCode::Type::Other: break;
        }
    }
    return formats;
}

RecognisedCode::Type typeOf(ZXing::BarcodeFormat format)
{
    switch (format) {
    case ZXing::BarcodeFormat::EAN8: return RecognisedCode::Type::EAN8;
    case ZXing::BarcodeFormat::EAN13: return RecognisedCode::Type::EAN13;
    case ZXing::BarcodeFormat::PDF417: return RecognisedCode::Type::PDF417;
    // Any format outside the three asked for is reported as Other.
    default: return RecognisedCode::Type::Other;
    }
}

} // namespace

BarcodeRecognizer::BarcodeRecognizer(QObject *parent) : QObject(parent)
{
    // Both list types cross threads as signal and call arguments, which queued delivery requires
    // to be registered.
    qRegisterMetaType<QList<RecognisedCode>>();
    qRegisterMetaType<QList<RecognisedCode::Type>>();
    m_thread.setObjectName(QStringLiteral("barcode recognition"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // The worker has no parent. It is deleted on its own thread once the thread's event loop has
    // finished, which the destructor brings about with quit and then waits for.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Runs on the worker; the answer is queued back to this object's thread.
    connect(this, &BarcodeRecognizer::readRequested, m_worker,
            [this](const QImage &picture, const QList<RecognisedCode::Type> &types) {
                const QList<RecognisedCode> codes = read(picture, types);
                QMetaObject::invokeMethod(this, [this, codes] {
                    // The flag is cleared even when nothing was found, so the next frame can be
                    // offered; an empty result is not emitted.
                    m_busy = false;
                    if (!codes.isEmpty())
                        emit recognised(codes);
                }, Qt::QueuedConnection);
            });
    m_thread.start();
}

BarcodeRecognizer::~BarcodeRecognizer()
{
    m_thread.quit();
    m_thread.wait();
}

bool BarcodeRecognizer::offer(const QImage &picture)
{
    // A null picture is refused without marking the recogniser busy.
    if (m_busy || picture.isNull())
        return false;
    m_busy = true;
    emit readRequested(picture, m_types);
    return true;
}

QList<RecognisedCode> BarcodeRecognizer::read(const QImage &picture, const QList<RecognisedCode::Type> &types)
{
    const ZXing::BarcodeFormats formats = formatsOf(types);
    // No formats means "every format" to the reader; here it means none was asked for.
    if (formats.empty())
        return {};
    // Converting to 8-bit greyscale gives one byte per pixel, matching the luminance view. The row
    // stride is passed separately because image rows may be padded beyond the width, and grey must
    // outlive the view.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QList<RecognisedCode> out;
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        out.append({typeOf(r.format()), QString::fromStdString(r.text())});
    }
    return out;
}
