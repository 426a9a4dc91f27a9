/*
 * Makes the style's default fonts: the default face at a pixel size.
 */
#include "ToastStyle.h"

QFont ToastStyle::systemFont(int pixelSize, bool bold)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
