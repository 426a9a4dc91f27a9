#pragma once

#include "ToastManager.h"

class ViewController;

// How screens show a notice: `makeToast(this, text)` lays it over the screen with the
// shared defaults of the context's ToastManager.
Toast *makeToast(ViewController *host, const QString &message);

// The full form; an absent duration, position or style takes the manager's default.
Toast *makeToast(ViewController *host, std::optional<QString> message, std::optional<double> duration,
                 std::optional<ToastPosition> position, std::optional<QString> title = {},
                 std::optional<QString> image = {}, std::optional<ToastStyle> style = {},
                 ToastManager::Completion completion = {});

// The form that centres the box on `point` (the host's coordinates) instead.
Toast *makeToast(ViewController *host, std::optional<QString> message, std::optional<double> duration,
                 QPointF point, std::optional<QString> title = {}, std::optional<QString> image = {},
                 std::optional<ToastStyle> style = {}, ToastManager::Completion completion = {});
