/*
 * Builds a screen that another feature would normally open, from JSON records in the command, and
 * pushes it onto the navigation stack of the window's top screen. Each check answers {"ok": false,
 * "error": why} before anything is made, so a refused command leaves the stack as it was.
 */
#include "AutomationScreens.h"

#include "AppContext.h"
#include "NavigationController.h"
#include "Navigator.h"
#include "RecordDecoding.h"
#include "Window.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject refused(const QString &why)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}};
}

} // namespace

QJsonObject openFeatureScreen(AppContext &context, const QJsonObject &command)
{
    Window *window = Window::key(context);
    ViewController *top = window ? window->topViewController() : nullptr;
    NavigationController *nav = top ? top->navigationController() : nullptr;
    // The window may be missing, and a screen presented without a stack of its own has no
    // navigation controller, so there is nowhere to push.
    if (!nav)
        return refused(QStringLiteral("no navigation stack on top"));
    if (!context.navigator())
        return refused(QStringLiteral("no navigator"));

    const QString screen = command.value(QStringLiteral("screen")).toString();
    ViewController *made = nullptr;
    if (screen == u"addBalance") {
        // The record goes back to compact JSON bytes because decodeRecord reads bytes; a missing
        // "card" reaches it as an empty object.
        const auto card = decodeRecord<CardItem>(
            QJsonDocument(command.value(QStringLiteral("card")).toObject()).toJson(QJsonDocument::Compact));
        if (!card)
            return refused(QStringLiteral("\"card\" is not a chip record"));
        made = navigator(context).makeAddBalance(*card);
    } else if (screen == u"sendMoney") {
        const auto cards = decodeRecord<QList<CardItem>>(
            QJsonDocument(command.value(QStringLiteral("cards")).toArray()).toJson(QJsonDocument::Compact));
        if (!cards)
            return refused(QStringLiteral("\"cards\" is not a list of chip records"));
        made = navigator(context).makeSendMoney(*cards);
    } else {
        return refused(QStringLiteral("unknown screen \"%1\" (addBalance, sendMoney)").arg(screen));
    }
    // `made` is set only by the two known screens; every other path has already returned.
    nav->pushViewController(made, true);
    return {{QStringLiteral("ok"), true}};
}
