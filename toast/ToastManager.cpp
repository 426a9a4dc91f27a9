/*
 * Builds, shows, queues, times and removes toasts, one manager per application context. A toast
 * moves makeToast → build → show, where it may wait in the host's queue, then present (fading in)
 * → fadeInFinished (shown) → close (fading out) → remove. Each of those phases arms one scheduler
 * timer held in the toast's m_task, replacing the previous one. close cancels the pending timer so
 * a tap and the display timer cannot both act. Host records live in m_hosts, keyed by the host
 * object, and are deleted when that object is destroyed.
 */
#include "ToastManager.h"

#include "AppContext.h"
#include "ToastHost.h"
#include "ToastLayout.h"
#include "ToastLogging.h"

#include <cmath>

namespace {

std::chrono::milliseconds toMilliseconds(double seconds)
{
    // Rounds to the nearest millisecond: 0.2 s becomes 200 ms and 2.5 s becomes 2500 ms.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// A phone-sized portrait view with a notch and a home indicator, for when neither the
// device nor the view has told us better.
const QSizeF fallbackHostSize(390, 844);
// QMarginsF takes left, top, right, bottom, so 47 is the top inset and 34 the bottom.
const QMarginsF fallbackSafeArea(0, 47, 0, 34);

} // namespace

// Looks only among the context's direct children. The constructor parents the new manager to the
// context, so the next call finds it and the context owns it.
ToastManager &ToastManager::shared(AppContext &context)
{
    if (auto *existing = context.findChild<ToastManager *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ToastManager(context);
}

ToastManager::ToastManager(AppContext &context)
    : QObject(&context), m_context(context), m_defaultInsets(fallbackSafeArea)
{
    const QSizeF screen = context.device().screenSize;
    // The device's screen size is used only when it is valid and non-empty; otherwise the fallback
    // size applies.
    m_defaultSize = screen.isValid() && !screen.isEmpty() ? screen : fallbackHostSize;
}

std::optional<ToastError> ToastManager::checkParameters(const std::optional<QString> &message,
                                                        const std::optional<QString> &title,
                                                        const std::optional<QString> &image)
{
    // Fails only when all three are absent; any present value passes, whatever its content.
    if (!message && !title && !image)
        return ToastError::missingParameters;
    return std::nullopt;
}

// The centre is computed after build because it needs the measured size. It uses the host record's
// geometry as it is at this moment.
Toast *ToastManager::makeToast(QObject *host, std::optional<QString> message, std::optional<double> duration,
                               std::optional<ToastPosition> position, std::optional<QString> title,
                               std::optional<QString> image, std::optional<ToastStyle> style, Completion completion)
{
    Toast *toast = build(host, std::move(message), std::move(title), std::move(image), style.value_or(this->style),
                         std::nullopt, duration.value_or(this->duration), std::move(completion),
                         "Error: message, title, and image are all nil");
    if (!toast)
        return nullptr;
    toast->m_point = toastHost(host)->centerPoint(position.value_or(this->position), toast->size(),
                                                  toast->style().verticalPadding);
    show(toast);
    return toast;
}

// The point overload never reads the position default; the point is stored as given.
Toast *ToastManager::makeToast(QObject *host, std::optional<QString> message, std::optional<double> duration,
                               QPointF point, std::optional<QString> title, std::optional<QString> image,
                               std::optional<ToastStyle> style, Completion completion)
{
    Toast *toast = build(host, std::move(message), std::move(title), std::move(image), style.value_or(this->style),
                         point, duration.value_or(this->duration), std::move(completion),
                         "Error: message, title, and image cannot all be nil");
    if (toast)
        show(toast);
    return toast;
}

Toast *ToastManager::build(QObject *host, std::optional<QString> message, std::optional<QString> title,
                           std::optional<QString> image, const ToastStyle &style, const std::optional<QPointF> &point,
                           double duration, Completion completion, const char *failureLine)
{
    // Parameters are checked before the host, so a call with neither gives only the parameters
    // warning.
    if (checkParameters(message, title, image)) {
        qCWarning(lcToast).noquote() << failureLine;
        return nullptr;
    }
    if (!host) {
        qCWarning(lcToast) << "No host view for the toast";
        return nullptr;
    }
    ToastHost *record = toastHost(host);
    // toastHost makes the record here if the host is new, so a host's first toast is measured
    // against the default geometry.
    const ToastLayout layout = ToastLayout::measure(message, title, image.has_value(), style, record->size());
    return new Toast(this, host, std::move(message), std::move(title), std::move(image), style, layout,
                     point.value_or(QPointF()), duration, std::move(completion), record);
}

// Unlike toastHost, these lookups never create a record; an unknown host yields an empty list.
QList<Toast *> ToastManager::toasts(QObject *host) const
{
    const ToastHost *record = m_hosts.value(host);
    return record ? record->shown() : QList<Toast *>();
}

QList<Toast *> ToastManager::queuedToasts(QObject *host) const
{
    const ToastHost *record = m_hosts.value(host);
    return record ? record->queued() : QList<Toast *>();
}

ToastHost *ToastManager::toastHost(QObject *host)
{
    if (!host)
        return nullptr;
    if (ToastHost *existing = m_hosts.value(host))
        return existing;
    // The record is made lazily and parented to the manager.
    auto *record = new ToastHost(host, m_defaultSize, m_defaultInsets, this);
    m_hosts.insert(host, record);
    // A host that goes away takes its toasts with it; their pending timers are bound to
    // the toasts and so are dropped too. Completions do not run: nobody is left to care.
    connect(host, &QObject::destroyed, this, [this, host] { delete m_hosts.take(host); });
    return record;
}

// Only records made afterwards start with this geometry; existing hosts keep theirs.
void ToastManager::setDefaultHostGeometry(QSizeF size, QMarginsF safeAreaInsets)
{
    m_defaultSize = size;
    m_defaultInsets = safeAreaInsets;
}

ToastHost *ToastManager::hostOf(const Toast *toast) const
{
    return m_hosts.value(toast->host());
}

void ToastManager::show(Toast *toast)
{
    ToastHost *record = hostOf(toast);
    // Toasts wait only when queueing is on and the host already shows one; otherwise they stack.
    // For example, three toasts made together with the queue on: the first shows, and the other
    // two follow one at a time as each is removed.
    if (isQueueEnabled && record->count() > 0) {
        record->enqueue(toast);
        emit toastsChanged(toast->host());
        return;
    }
    present(toast);
}

void ToastManager::present(Toast *toast)
{
    ToastHost *record = hostOf(toast);
    // Tap-to-dismiss is taken when the toast is presented, so a queued toast uses the setting
    // current at its turn.
    toast->m_tapToDismiss = isTapToDismissEnabled;
    // On the host at opacity 0 first, so the overlay's delegate exists before the
    // opacity rises and the rise is animated.
    record->appendShown(toast);
    emit toastsChanged(toast->host());
    toast->setPhase(Toast::Phase::FadingIn);
    // The toast is the timer's context, so the timer goes away with the toast.
    toast->m_task = m_context.scheduler().singleShot(toMilliseconds(toast->style().fadeDuration), toast,
                                                     [this, toast] { fadeInFinished(toast); });
}

void ToastManager::fadeInFinished(Toast *toast)
{
    toast->setPhase(Toast::Phase::Shown);
    // With the defaults, a toast is on screen about 0.2 + 3 + 0.2 = 3.4 s.
    toast->m_task = m_context.scheduler().singleShot(toMilliseconds(toast->duration()), toast,
                                                     [this, toast] { close(toast, false); });
}

bool ToastManager::close(Toast *toast, bool didTap)
{
    // A toast already fading out or removed returns false, so a second close changes nothing and
    // the first didTap stands.
    if (toast->phase() != Toast::Phase::FadingIn && toast->phase() != Toast::Phase::Shown)
        return false;
    // Whatever runs now (the fade-in or the display timer) must not fire later.
    if (toast->m_task)
        m_context.scheduler().cancel(*toast->m_task);
    toast->setPhase(Toast::Phase::FadingOut);
    toast->m_task = m_context.scheduler().singleShot(toMilliseconds(toast->style().fadeDuration), toast,
                                                     [this, toast, didTap] { remove(toast, didTap); });
    return true;
}

void ToastManager::remove(Toast *toast, bool didTap)
{
    // The task that fired is this one, so its handle is dropped rather than cancelled.
    toast->m_task.reset();
    ToastHost *record = hostOf(toast);
    QObject *host = toast->host();
    record->removeShown(toast);
    toast->setPhase(Toast::Phase::Removed);
    emit toastsChanged(host);
    // The completion is moved out first and deletion is deferred, so the toast pointer stays valid
    // while the completion runs. The toast is already off the host by then, so the completion may
    // make new toasts.
    const Completion completion = std::move(toast->m_completion);
    toast->deleteLater();
    if (completion)
        completion(didTap);
    // The completion may have closed the host; only a living host shows what waits.
    if (ToastHost *still = m_hosts.value(host); still == record) {
        // The oldest waiting toast is presented next.
        if (Toast *next = record->takeQueued())
            present(next);
    }
}
