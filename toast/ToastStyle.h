#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QSizeF>

// How a toast looks and how fast it fades. A value: every toast keeps its own copy, so
// changing the shared default later never restyles a toast already on screen. A gadget so
// the overlay can read the fields by name.
struct ToastStyle {
    Q_GADGET
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QColor messageColor MEMBER messageColor)
    Q_PROPERTY(qreal maxWidthPercentage MEMBER maxWidthPercentage)
    Q_PROPERTY(qreal maxHeightPercentage MEMBER maxHeightPercentage)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius)
    Q_PROPERTY(QFont titleFont MEMBER titleFont)
    Q_PROPERTY(QFont messageFont MEMBER messageFont)
    Q_PROPERTY(Qt::Alignment titleAlignment MEMBER titleAlignment)
    Q_PROPERTY(Qt::Alignment messageAlignment MEMBER messageAlignment)
    Q_PROPERTY(int titleNumberOfLines MEMBER titleNumberOfLines)
    Q_PROPERTY(int messageNumberOfLines MEMBER messageNumberOfLines)
    Q_PROPERTY(bool displayShadow MEMBER displayShadow)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(float shadowOpacity MEMBER shadowOpacity)
    Q_PROPERTY(qreal shadowRadius MEMBER shadowRadius)
    Q_PROPERTY(QSizeF shadowOffset MEMBER shadowOffset)
    Q_PROPERTY(QSizeF imageSize MEMBER imageSize)
    Q_PROPERTY(QSizeF activitySize MEMBER activitySize)
    Q_PROPERTY(double fadeDuration MEMBER fadeDuration)
    Q_PROPERTY(QColor activityIndicatorColor MEMBER activityIndicatorColor)
    Q_PROPERTY(QColor activityBackgroundColor MEMBER activityBackgroundColor)

public:
    QColor backgroundColor = QColor::fromRgbF(0, 0, 0, 0.8f);
    QColor titleColor = Qt::white;
    QColor messageColor = Qt::white;
    qreal maxWidthPercentage = 0.8;  // of the host's width
    qreal maxHeightPercentage = 0.8; // of the host's height
    qreal horizontalPadding = 10.0;
    qreal verticalPadding = 10.0;
    qreal cornerRadius = 10.0;
    QFont titleFont = systemFont(16, true);
    QFont messageFont = systemFont(16, false);
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Qt::Alignment messageAlignment = Qt::AlignLeft;
    int titleNumberOfLines = 0; // 0: as many as the text needs
    int messageNumberOfLines = 0;
    bool displayShadow = false;
    QColor shadowColor = Qt::black;
    float shadowOpacity = 0.8f;
    qreal shadowRadius = 6.0;
    QSizeF shadowOffset{4, 4};
    QSizeF imageSize{80, 80};
    QSizeF activitySize{100, 100};
    double fadeDuration = 0.2; // seconds
    QColor activityIndicatorColor = Qt::white;
    QColor activityBackgroundColor = QColor::fromRgbF(0, 0, 0, 0.8f);

    bool operator==(const ToastStyle &) const = default;

    // The platform's default face at `pixelSize` device-independent pixels, the unit the
    // phone toolkit's point sizes correspond to.
    static QFont systemFont(int pixelSize, bool bold);
};
