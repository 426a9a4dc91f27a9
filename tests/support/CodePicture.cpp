/*
 * Encodes the text with ZXing, including a margin of 10, then copies the matrix pixel by pixel
 * into a grey image: black where a bit is set and white elsewhere.
 */
#include "CodePicture.h"

#include <QColor>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

QImage codePicture(ZXing::BarcodeFormat format, const std::string &text, int width, int height)
{
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(10).encode(text, width, height);
    constexpr int border = 100;
    // The frame is 100 pixels larger on each side, so a 300 by 300 matrix gives a 500 by 500
    // image.
    QImage frame(bits.width() + 2 * border, bits.height() + 2 * border, QImage::Format_RGB32);
    frame.fill(QColor(200, 200, 200));
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x)
            frame.setPixel(x + border, y + border, bits.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return frame;
}
