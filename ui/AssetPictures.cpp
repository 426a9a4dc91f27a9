#include "AssetPictures.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSvgRenderer>

#include <algorithm>

namespace {

bool isPictureName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

// A picture keeps its proportions: a width or a height alone scales it, both fit it inside.
QSize drawnSize(QSize natural, QSize asked)
{
    const bool byWidth = asked.width() > 0, byHeight = asked.height() > 0;
    if ((!byWidth && !byHeight) || natural.isEmpty())
        return natural;
    qreal scale = byWidth ? qreal(asked.width()) / natural.width() : qreal(asked.height()) / natural.height();
    if (byWidth && byHeight)
        scale = std::min(scale, qreal(asked.height()) / natural.height());
    return {qMax(1, qRound(natural.width() * scale)), qMax(1, qRound(natural.height() * scale))};
}

class AssetPictureProvider : public QQuickImageProvider {
public:
    AssetPictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        // The style's tick, from the style's resources. Loaded as a file, by Qt Quick or by
        // a reader left to detect the format, it would first load every image-format
        // plug-in there is to ask each whether it reads PNG.
        if (id == u"style-check") {
            QImageReader reader(QStringLiteral(":/qt-project.org/imports/QtQuick/Controls/Material/images/check.png"), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage tick = reader.read();
            if (size)
                *size = tick.size();
            return tick;
        }
        // A name only: nothing but the app's own pictures can be asked for.
        if (!isPictureName(id))
            return {};
        QSvgRenderer renderer(QStringLiteral(":/assets/%1.svg").arg(id));
        if (!renderer.isValid())
            return {};
        const QSize natural = renderer.defaultSize();
        if (size)
            *size = natural;
        const QSize drawn = drawnSize(natural, requestedSize);
        if (drawn.isEmpty())
            return {};
        QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
};

} // namespace

void addAssetPictures(QQmlEngine &engine)
{
    if (!engine.imageProvider(QStringLiteral("assets")))
        engine.addImageProvider(QStringLiteral("assets"), new AssetPictureProvider);
}
