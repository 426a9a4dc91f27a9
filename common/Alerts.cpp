/*
 * Presents screens modally: an alert whose button titles are fed back to a handler, or any screen
 * over the key window's root.
 */
#include "Alerts.h"

#include "AppContext.h"
#include "ViewController.h"
#include "Window.h"

void showAlert(ViewController *screen, const QString &title, const QString &message,
               const QList<AlertController::Action> &actions, std::function<void(const QString &)> handler)
{
    if (!screen)
        return;
    auto *alert = new AlertController(screen->context(), title, message, actions,
                                      [actions, handler = std::move(handler)](int index) {
                                          if (handler)
                                              handler(actions.at(index).title);
                                      });
    screen->present(alert, true);
}

void presentOverRoot(AppContext &context, ViewController *screen)
{
    Window *window = Window::key(context);
    if (!window || !window->rootViewController()) {
        if (screen)
            screen->discard();
        return;
    }
    window->rootViewController()->present(screen, false);
}
