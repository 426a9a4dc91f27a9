/*
 * Runs this same executable again as a child, with the case name in MURVO_FATAL_CASE and stdout
 * and stderr merged. It reports the run as crashed when the child crashed or exited with a nonzero
 * code, along with everything it printed. runFatalCaseIfAsked is the child's side and runs the
 * case instead of the tests.
 */
#include "FatalCase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

FatalOutcome runFatalCase(const QString &name)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MURVO_FATAL_CASE"), name);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForFinished(30000);
    return {child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, QString::fromUtf8(child.readAll())};
}

bool runFatalCaseIfAsked(const std::function<void(const QString &name)> &cases)
{
    const QString name = qEnvironmentVariable("MURVO_FATAL_CASE");
    // An unset or empty variable means an ordinary test run.
    if (name.isEmpty())
        return false;
    cases(name);
    return true;
}
