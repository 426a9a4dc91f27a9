#pragma once

#include "ToastStyle.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// The box of one toast, measured once when it is built: its size and where the image,
// the title and the message go inside it (box coordinates). The overlay draws exactly
// this, so the centre point computed from the size matches what the user sees.
struct ToastLayout {
    QSizeF size;
    QRectF imageRect;   // empty without an image
    QRectF titleRect;   // empty without a title
    QRectF messageRect; // empty without a message

    // The image on the left, the title above the message, everything inside the paddings,
    // the texts wrapped within the style's share of the host.
    static ToastLayout measure(const std::optional<QString> &message, const std::optional<QString> &title,
                               bool hasImage, const ToastStyle &style, const QSizeF &hostSize);
};
