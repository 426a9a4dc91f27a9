#pragma once

#include <QJsonObject>

class AppContext;

// The "open" command: a screen that another feature opens with records (a chip's top-up,
// sending money from chips), made by the context's navigator from records given as the
// backend's JSON and pushed onto the stack on top, as the opening screen would.
//   {"screen": "addBalance", "card": {CardItem}}
//   {"screen": "sendMoney", "cards": [{CardItem}, ...]}
// Answers {"ok": true} or {"ok": false, "error": why}.
QJsonObject openFeatureScreen(AppContext &context, const QJsonObject &command);
