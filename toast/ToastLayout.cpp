/*
 * Measures a toast's box from its style and the host's current size. The texts are wrapped within
 * a share of the host, the title first and the message in whatever height is left. Each rectangle
 * is then placed in box coordinates, and the total size covers the image column and the text
 * column.
 */
#include "ToastLayout.h"

#include <QFontMetricsF>
#include <algorithm>

namespace {

// Wraps the text inside `bounds` with the given alignment. A positive line count caps the height
// at that many line spacings; for example, 2 lines at a spacing of 19 cap it at 38. Both sides are
// then clamped to the bounds, so an unbreakable word cannot widen the box.
QSizeF measureText(const QString &text, const QFont &font, Qt::Alignment alignment, int numberOfLines,
                   const QSizeF &bounds)
{
    const QFontMetricsF metrics(font);
    const QRectF wrapped = metrics.boundingRect(QRectF(QPointF(0, 0), bounds),
                                                int(Qt::TextWordWrap) | int(alignment), text);
    qreal height = wrapped.height();
    if (numberOfLines > 0)
        height = std::min(height, numberOfLines * metrics.lineSpacing());
    return QSizeF(std::min(wrapped.width(), bounds.width()), std::min(height, bounds.height()));
}

} // namespace

ToastLayout ToastLayout::measure(const std::optional<QString> &message, const std::optional<QString> &title,
                                 bool hasImage, const ToastStyle &style, const QSizeF &hostSize)
{
    const qreal hPad = style.horizontalPadding;
    const qreal vPad = style.verticalPadding;
    ToastLayout layout;

    if (hasImage)
        layout.imageRect = QRectF(QPointF(hPad, vPad), style.imageSize);
    // The text column starts after the image plus one padding. With an 80-wide image and padding
    // 10, it starts at 100; without an image, it starts at 10.
    const qreal textLeft = hasImage ? layout.imageRect.right() + hPad : hPad;

    // The share of the host minus the text's left edge and the right padding. On 390 × 0.8 = 312
    // with text at 100, that leaves 202. Clamped at 0 so a tiny host cannot give a negative bound.
    const qreal maxWidth = std::max<qreal>(0, hostSize.width() * style.maxWidthPercentage - textLeft - hPad);
    const qreal maxHeight = std::max<qreal>(0, hostSize.height() * style.maxHeightPercentage - 2 * vPad);

    QSizeF titleSize;
    QSizeF messageSize;
    if (title)
        titleSize = measureText(*title, style.titleFont, style.titleAlignment, style.titleNumberOfLines,
                                QSizeF(maxWidth, maxHeight));
    if (message) {
        // The message gets what the title left over.
        const qreal used = title ? titleSize.height() + vPad : 0;
        // The title's height and the gap between title and message come off the bound, and the
        // result is floored at 0.
        messageSize = measureText(*message, style.messageFont, style.messageAlignment,
                                  style.messageNumberOfLines,
                                  QSizeF(maxWidth, std::max<qreal>(0, maxHeight - used)));
    }

    // Both texts share the wider one's width so their alignments line up.
    const qreal textWidth = std::max(titleSize.width(), messageSize.width());
    qreal textBottom = vPad;
    if (title) {
        layout.titleRect = QRectF(textLeft, vPad, textWidth, titleSize.height());
        textBottom = layout.titleRect.bottom();
    }
    if (message) {
        const qreal top = title ? textBottom + vPad : vPad;
        layout.messageRect = QRectF(textLeft, top, textWidth, messageSize.height());
        textBottom = layout.messageRect.bottom();
    }

    // Width and height start from the image's box; the text column can only enlarge them. For
    // example, an 80 image gives a height of 100, while a text bottom of 80 needs only 90, so the
    // box stays 100 high. With nothing present the size is 0×0.
    qreal width = hasImage ? layout.imageRect.right() + hPad : 0;
    qreal height = hasImage ? layout.imageRect.bottom() + vPad : 0;
    if (title || message) {
        width = std::max(width, textLeft + textWidth + hPad);
        height = std::max(height, textBottom + vPad);
    }
    layout.size = QSizeF(width, height);
    return layout;
}
