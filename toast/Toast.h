#pragma once

#include "Scheduler.h"
#include "ToastLayout.h"
#include "ToastStyle.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <optional>

class ToastManager;

// One toast as the overlay draws it and the automation interface sees it. The manager
// drives its phases; the overlay only binds to them, animating opacity towards `opacity`
// over the style's fade duration with `fadeEasing`.
class Toast : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString imageName READ imageName CONSTANT)
    Q_PROPERTY(bool hasMessage READ hasMessage CONSTANT)
    Q_PROPERTY(bool hasTitle READ hasTitle CONSTANT)
    Q_PROPERTY(bool hasImage READ hasImage CONSTANT)
    Q_PROPERTY(ToastStyle style READ style CONSTANT)
    Q_PROPERTY(double duration READ duration CONSTANT)
    Q_PROPERTY(QPointF point READ point CONSTANT)
    Q_PROPERTY(QSizeF size READ size CONSTANT)
    Q_PROPERTY(QRectF frame READ frame CONSTANT)
    Q_PROPERTY(QRectF imageRect READ imageRect CONSTANT)
    Q_PROPERTY(QRectF titleRect READ titleRect CONSTANT)
    Q_PROPERTY(QRectF messageRect READ messageRect CONSTANT)
    Q_PROPERTY(int titleMaximumLineCount READ titleMaximumLineCount CONSTANT)
    Q_PROPERTY(int messageMaximumLineCount READ messageMaximumLineCount CONSTANT)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds CONSTANT)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY phaseChanged)
    Q_PROPERTY(int fadeEasing READ fadeEasing NOTIFY phaseChanged)
    Q_PROPERTY(bool tapToDismiss READ isTapToDismiss NOTIFY phaseChanged)

public:
    enum class Phase {
        Pending,   // built, not on the host yet (possibly queued)
        FadingIn,  // on the host, opacity rising
        Shown,     // fully visible, its duration running
        FadingOut, // closing, opacity falling
        Removed,   // off the host, completion run
    };
    Q_ENUM(Phase)

    using Completion = std::function<void(bool didTap)>;

    Toast(ToastManager *manager, QObject *host, std::optional<QString> message, std::optional<QString> title,
          std::optional<QString> image, const ToastStyle &style, const ToastLayout &layout, QPointF point,
          double duration, Completion completion, QObject *parent);
    ~Toast() override;

    QObject *host() const { return m_host; }
    QString message() const { return m_message.value_or(QString()); }
    QString title() const { return m_title.value_or(QString()); }
    QString imageName() const { return m_image.value_or(QString()); }
    bool hasMessage() const { return m_message.has_value(); }
    bool hasTitle() const { return m_title.has_value(); }
    bool hasImage() const { return m_image.has_value(); }
    const ToastStyle &style() const { return m_style; }
    double duration() const { return m_duration; }
    QPointF point() const { return m_point; }
    QSizeF size() const { return m_layout.size; }
    QRectF frame() const;
    QRectF imageRect() const { return m_layout.imageRect; }
    QRectF titleRect() const { return m_layout.titleRect; }
    QRectF messageRect() const { return m_layout.messageRect; }
    int titleMaximumLineCount() const { return lineLimit(m_style.titleNumberOfLines); }
    int messageMaximumLineCount() const { return lineLimit(m_style.messageNumberOfLines); }
    int fadeMilliseconds() const;

    Phase phase() const { return m_phase; }
    qreal opacity() const;
    int fadeEasing() const;
    bool isTapToDismiss() const { return m_tapToDismiss; }

    // A tap from the user: closes the toast when taps dismiss and it is on screen and not
    // already closing. Returns whether it closed.
    Q_INVOKABLE bool tap();

signals:
    void phaseChanged();

private:
    friend class ToastManager;

    void setPhase(Phase phase);
    static int lineLimit(int numberOfLines);

    QPointer<ToastManager> m_manager;
    QPointer<QObject> m_host;
    std::optional<QString> m_message;
    std::optional<QString> m_title;
    std::optional<QString> m_image;
    ToastStyle m_style;
    ToastLayout m_layout;
    QPointF m_point;
    double m_duration;
    Completion m_completion;
    Phase m_phase = Phase::Pending;
    bool m_tapToDismiss = false;
    // The running fade or display timer; only one runs at a time.
    std::optional<Scheduler::TaskId> m_task;
};
