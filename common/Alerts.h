#pragma once

#include "AlertController.h"

#include <QString>
#include <functional>

class ViewController;

// An alert (not an action sheet) with one button per (title, style) pair, presented
// animated by `screen`. Any button closes it and hands its title to `handler`.
void showAlert(ViewController *screen, const QString &title, const QString &message,
               const QList<AlertController::Action> &actions, std::function<void(const QString &)> handler = {});

// Presents `screen` without animation over the key window's root; does nothing (and
// discards the screen) without a window or a root.
void presentOverRoot(AppContext &context, ViewController *screen);
