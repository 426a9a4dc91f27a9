/*
 * Keeps one toast's content, style, precomputed layout and centre point, and turns its phase into
 * what the overlay binds to: a target opacity, an easing and a tap that asks the manager to close
 * it. Only the manager, a friend, changes the phase through setPhase, and each real change emits
 * phaseChanged so the notifying properties re-read.
 */
#include "Toast.h"

#include "ToastManager.h"

#include <QEasingCurve>
#include <climits>
#include <cmath>

Toast::Toast(ToastManager *manager, QObject *host, std::optional<QString> message, std::optional<QString> title,
             std::optional<QString> image, const ToastStyle &style, const ToastLayout &layout, QPointF point,
             double duration, Completion completion, QObject *parent)
    : QObject(parent), m_manager(manager), m_host(host), m_message(std::move(message)), m_title(std::move(title)),
      m_image(std::move(image)), m_style(style), m_layout(layout), m_point(point), m_duration(duration),
      m_completion(std::move(completion))
{
}

Toast::~Toast() = default;

QRectF Toast::frame() const
{
    const QSizeF s = m_layout.size;
    // The frame is centred on the point: point (100, 50) with size 80×20 gives a rect from (60,
    // 40), 80×20.
    return QRectF(m_point - QPointF(s.width() / 2, s.height() / 2), s);
}

int Toast::fadeMilliseconds() const
{
    // The fade is given in seconds and rounded to whole milliseconds: 0.25 becomes 250.
    return int(std::lround(m_style.fadeDuration * 1000));
}

qreal Toast::opacity() const
{
    // A target, not the current value: FadingIn already answers 1 so the overlay animates up
    // towards it; Pending, FadingOut and Removed answer 0.
    return (m_phase == Phase::FadingIn || m_phase == Phase::Shown) ? 1.0 : 0.0;
}

int Toast::fadeEasing() const
{
    // Ease out into view, ease in out of it.
    return m_phase == Phase::FadingOut ? QEasingCurve::InQuad : QEasingCurve::OutQuad;
}

bool Toast::tap()
{
    // False when taps do not dismiss, or when the manager is gone and its QPointer is null;
    // otherwise the manager decides.
    if (!m_tapToDismiss || !m_manager)
        return false;
    return m_manager->close(this, true);
}

void Toast::setPhase(Phase phase)
{
    // Unchanged phases emit nothing, so bindings are not re-read.
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

// Zero or negative means no limit and becomes INT_MAX; 3 stays 3.
int Toast::lineLimit(int numberOfLines)
{
    // The overlay's text items take a count, where "no limit" is the largest one.
    return numberOfLines > 0 ? numberOfLines : INT_MAX;
}
