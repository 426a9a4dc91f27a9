#pragma once

#include <QLoggingCategory>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcAccessCode)

// A list of typed digits as the log may show it: its shape, never the digits.
QString maskedListNotation(const QStringList &values);
