/*
 * Screens show toasts through these free functions. Each looks up the ToastManager shared by the
 * screen's context and forwards every argument unchanged, so queueing, defaults and layout are all
 * the manager's.
 */
#include "MakeToast.h"

#include "ViewController.h"

Toast *makeToast(ViewController *host, const QString &message)
{
    // A typed empty position selects the position overload; duration, position and style are then
    // left to the manager's defaults.
    return makeToast(host, message, std::nullopt, std::optional<ToastPosition>());
}

Toast *makeToast(ViewController *host, std::optional<QString> message, std::optional<double> duration,
                 std::optional<ToastPosition> position, std::optional<QString> title,
                 std::optional<QString> image, std::optional<ToastStyle> style, ToastManager::Completion completion)
{
    // `host` is dereferenced to reach its context, so it must not be null.
    return ToastManager::shared(host->context())
        .makeToast(host, std::move(message), duration, position, std::move(title), std::move(image),
                   std::move(style), std::move(completion));
}

Toast *makeToast(ViewController *host, std::optional<QString> message, std::optional<double> duration,
                 QPointF point, std::optional<QString> title, std::optional<QString> image,
                 std::optional<ToastStyle> style, ToastManager::Completion completion)
{
    // Same forwarding, but the manager centres the box on `point`.
    return ToastManager::shared(host->context())
        .makeToast(host, std::move(message), duration, point, std::move(title), std::move(image),
                   std::move(style), std::move(completion));
}
