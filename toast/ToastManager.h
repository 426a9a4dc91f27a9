#pragma once

#include "Toast.h"
#include "ToastError.h"
#include "ToastPosition.h"
#include "ToastStyle.h"

#include <QHash>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <optional>

class AppContext;
class ToastHost;

// The shared defaults of every toast and the bookkeeping of the toasts on each host
// view. One per application context, made on first use; all timing runs on the
// context's scheduler.
class ToastManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTapToDismissEnabled MEMBER isTapToDismissEnabled)
    Q_PROPERTY(bool isQueueEnabled MEMBER isQueueEnabled)
    Q_PROPERTY(double duration MEMBER duration)

public:
    using Completion = Toast::Completion;

    // The context's manager, made (as the context's child) on first use.
    static ToastManager &shared(AppContext &context);

    ToastStyle style;
    bool isTapToDismissEnabled = true;
    bool isQueueEnabled = false;
    double duration = 3.0; // seconds
    ToastPosition position = ToastPosition::bottom;

    // Builds a toast and shows or queues it on `host`; absent duration, position and style
    // take the defaults above. Returns the toast, or nullptr when there was nothing to
    // show (message, title and image all absent).
    Toast *makeToast(QObject *host, std::optional<QString> message, std::optional<double> duration = {},
                     std::optional<ToastPosition> position = {}, std::optional<QString> title = {},
                     std::optional<QString> image = {}, std::optional<ToastStyle> style = {},
                     Completion completion = {});
    // The same with the box centred on `point` (host coordinates).
    Toast *makeToast(QObject *host, std::optional<QString> message, std::optional<double> duration,
                     QPointF point, std::optional<QString> title = {}, std::optional<QString> image = {},
                     std::optional<ToastStyle> style = {}, Completion completion = {});

    static std::optional<ToastError> checkParameters(const std::optional<QString> &message,
                                                     const std::optional<QString> &title,
                                                     const std::optional<QString> &image);

    // The toasts on `host` now, oldest first, and those waiting for their turn.
    QList<Toast *> toasts(QObject *host) const;
    QList<Toast *> queuedToasts(QObject *host) const;
    // The record of `host` (made on first use), which the overlay repeats over.
    Q_INVOKABLE ToastHost *toastHost(QObject *host);

    // The geometry new hosts start with until the view reports its own.
    void setDefaultHostGeometry(QSizeF size, QMarginsF safeAreaInsets);
    QSizeF defaultHostSize() const { return m_defaultSize; }
    QMarginsF defaultSafeAreaInsets() const { return m_defaultInsets; }

signals:
    // The toasts shown or queued on `host` changed.
    void toastsChanged(QObject *host);

private:
    friend class Toast;

    explicit ToastManager(AppContext &context);

    Toast *build(QObject *host, std::optional<QString> message, std::optional<QString> title,
                 std::optional<QString> image, const ToastStyle &style, const std::optional<QPointF> &point,
                 double duration, Completion completion, const char *failureLine);
    void show(Toast *toast);
    void present(Toast *toast);
    void fadeInFinished(Toast *toast);
    bool close(Toast *toast, bool didTap);
    void remove(Toast *toast, bool didTap);
    ToastHost *hostOf(const Toast *toast) const;

    AppContext &m_context;
    QHash<QObject *, ToastHost *> m_hosts;
    QSizeF m_defaultSize;
    QMarginsF m_defaultInsets;
};
