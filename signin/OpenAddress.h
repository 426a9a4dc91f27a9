#pragma once

#include <QString>

class AppContext;

// Opens an address outside the app (browser, telephone, mail). A text that is not a
// valid address opens nothing; returns whether it was handed on.
bool openAddress(AppContext &context, const QString &address);
