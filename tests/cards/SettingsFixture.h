#pragma once

#include "CardSettingsViewController.h"
#include "CardsPlaceholderViewController.h"
#include "ChipJson.h"
#include "FakeBackend.h"
#include "RecordDecoding.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "ToastManager.h"
#include "Toast.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

// The chip settings as the user reaches them: the list and the overview below them in
// the navigation stack (stand-ins titled "list" and "overview"), the backend scripted.
namespace SettingsFixture {

inline const QString chipId = QStringLiteral("4000123456789012");
inline const QString limitsPath = QStringLiteral("/cardLimits/4000123456789012/limits/");
inline const QString blockedAt = QStringLiteral("2019-03-01T10:00:00.000+03:00");

inline CardItem makeChip(const std::optional<QString> &blockedTime = std::nullopt)
{
    return *decodeRecord<CardItem>(ChipJson::chip(chipId, "Браслет", "1520.5", blockedTime));
}

inline QStringList toasts(AppContext &context, QObject *host)
{
    QStringList texts;
    for (Toast *toast : ToastManager::shared(context).toasts(host))
        texts << toast->message();
    return texts;
}

inline QJsonObject jsonBody(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

struct Settings {
    FakeBackend b;
    TestContext t{b.config};
    std::unique_ptr<ShownScreen> s;
    CardSettingsViewController *screen = nullptr;

    // Every tab loads when the settings open: by default there is nothing to load.
    Settings()
    {
        t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
        b.server.on("GET", limitsPath, ScriptedReply::json("[]"));
        b.server.on("GET", "/autoDeposits", ScriptedReply::json("[]"));
        b.server.on("GET", "/depositTemplates", ScriptedReply::json("[]"));
    }

    // Opens the settings over the two screens below them and lets the opening move run.
    void show(int selTab = 0, const std::optional<CardItem> &card = makeChip())
    {
        s = std::make_unique<ShownScreen>(t, new CardsPlaceholderViewController(*t, QStringLiteral("list"), QString()));
        s->nav->pushViewController(new CardsPlaceholderViewController(*t, QStringLiteral("overview"), QString()), false);
        screen = new CardSettingsViewController(*t);
        screen->cardItem = card;
        screen->selTab = selTab;
        s->nav->pushViewController(screen, false);
        t.clock->runDue();
    }
    template <typename Tab>
    Tab *tab(int index) const
    {
        return qobject_cast<Tab *>(screen->pages().value(index));
    }
    QStringList toastsOn(QObject *host) { return toasts(*t, host); }
};

} // namespace SettingsFixture
