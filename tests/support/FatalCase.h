#pragma once

#include <QString>
#include <functional>

// Programming errors stop the app. A test checks one by running its own executable again
// with MURVO_FATAL_CASE set to the case's name; the child runs the case instead of the tests.
struct FatalOutcome {
    bool crashed = false;
    QString output;
};

// Runs the named case in a child process and reports how it ended.
FatalOutcome runFatalCase(const QString &name);
// In main(): when this process is such a child, runs the case from `cases` and returns true.
bool runFatalCaseIfAsked(const std::function<void(const QString &name)> &cases);
