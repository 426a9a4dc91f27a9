#pragma once

#include <QImage>
#include <string>

#include <ZXing/BarcodeFormat.h>

// A camera frame showing one code: `text` written as `format` by the same library the
// recogniser reads with, black on white with a quiet margin, on a larger grey background
// as a frame of the world would be. `width` and `height` size the code itself.
QImage codePicture(ZXing::BarcodeFormat format, const std::string &text, int width, int height);
