// Runs the sandbox backend alone: application, authorization and log servers on loopback.

#include "Sandbox.h"
#include "TextShape.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// These are both ends of a socket pair: onSignal writes one byte to the first end, and a
// QSocketNotifier watches the second. They stay -1 unless socketpair succeeds, and the handlers
// are only installed in that case.
int signalPipe[2] = {-1, -1};

// Runs inside the signal handler, so it only calls write. The event loop sees the byte on the
// other end and quits there, outside the handler.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed write leaves
// any earlier file as it was. On failure, error receives the file's message.
bool writeConfig(const Config &config, const QString &path, QString *error)
{
    QSaveFile file(path);
    // The file holds the client secrets: readable by its owner only.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = file.errorString();
        return false;
    }
    file.write(config.toJson());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Accepts 0 to 65535. "70000" parses but ok is cleared, so main rejects it before the truncated
// value is used.
quint16 portOption(const QCommandLineParser &parser, const QString &name, bool *ok)
{
    const uint port = parser.value(name).toUInt(ok);
    *ok = *ok && port <= 65535;
    return quint16(port);
}

} // namespace

// Parses the options into SandboxOptions, starts the sandbox and optionally writes the client
// configuration. It then prints the addresses and runs the event loop until SIGINT or SIGTERM.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("murvo-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Backend emulator for the Murvo client, on loopback."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("api-port"), QStringLiteral("Application server port (0 = free)."), QStringLiteral("port"), QStringLiteral("8081")},
        {QStringLiteral("auth-port"), QStringLiteral("Authorization server port (0 = free)."), QStringLiteral("port"), QStringLiteral("9090")},
        {QStringLiteral("log-port"), QStringLiteral("Log server (HTTPS) port (0 = free)."), QStringLiteral("port"), QStringLiteral("9443")},
        {QStringLiteral("write-config"), QStringLiteral("Write the matching client configuration to <path>."), QStringLiteral("path")},
        {QStringLiteral("token-lifetime"), QStringLiteral("User access-token lifetime in seconds."), QStringLiteral("seconds"), QStringLiteral("3600")},
        {QStringLiteral("signup-token-lifetime"), QStringLiteral("Sign-up (client-credentials) token lifetime in seconds."),
         QStringLiteral("seconds"), QStringLiteral("43200")},
        {QStringLiteral("keep-refresh-tokens"), QStringLiteral("Do not rotate refresh tokens on renewal.")},
        {QStringLiteral("demo-phone"), QStringLiteral("Ten-digit phone of the demo account."), QStringLiteral("digits"), QStringLiteral("9161234567")},
        {QStringLiteral("no-demo-data"), QStringLiteral("Start without the demo account.")},
    });
    parser.process(app);

    SandboxOptions options;
    // All five flags must be true for the run to go on. A bad value exits with code 2, while a
    // failure to start or to write the configuration exits with 1.
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false, ok5 = false;
    options.apiPort = portOption(parser, QStringLiteral("api-port"), &ok1);
    options.authPort = portOption(parser, QStringLiteral("auth-port"), &ok2);
    options.logPort = portOption(parser, QStringLiteral("log-port"), &ok3);
    options.accessTokenLifetimeSecs = parser.value(QStringLiteral("token-lifetime")).toInt(&ok4);
    options.clientTokenLifetimeSecs = parser.value(QStringLiteral("signup-token-lifetime")).toInt(&ok5);
    options.rotateRefreshTokens = !parser.isSet(QStringLiteral("keep-refresh-tokens"));
    options.demoData = !parser.isSet(QStringLiteral("no-demo-data"));
    options.demoPhone = parser.value(QStringLiteral("demo-phone"));
    QTextStream err(stderr);
    QTextStream out(stdout);
    // The demo phone must be ten digits even when no-demo-data is set.
    if (!ok1 || !ok2 || !ok3 || !ok4 || !ok5 || options.accessTokenLifetimeSecs <= 0 || options.clientTokenLifetimeSecs <= 0
        || !TextShape::isDigits(options.demoPhone, 10, 10)) {
        err << "murvo-sandbox: bad option value; see --help\n";
        return 2;
    }

    // The console gets the SMS lines below; the library's own copy would double them.
    QLoggingCategory::setFilterRules(QStringLiteral("murvo.sandbox.sms.info=false"));
    Sandbox sandbox;
    // Connected before start, so no smsSent from the start on is missed on the console.
    QObject::connect(&sandbox, &Sandbox::smsSent, &app, [&out](const SmsCode &sms) {
        out << "SMS to +7" << sms.phone << ": code " << sms.code << " (" << sms.confirmationType << ")\n";
        out.flush();
    });
    if (!sandbox.start(options)) {
        err << "murvo-sandbox: " << sandbox.errorString() << '\n';
        return 1;
    }
    // The configuration is written only after a successful start, from the running sandbox's
    // clientConfig.
    if (parser.isSet(QStringLiteral("write-config"))) {
        QString error;
        if (!writeConfig(sandbox.clientConfig(), parser.value(QStringLiteral("write-config")), &error)) {
            err << "murvo-sandbox: cannot write the configuration: " << error << '\n';
            return 1;
        }
        out << "client configuration written to " << parser.value(QStringLiteral("write-config")) << '\n';
    }
    out << "application server:   " << sandbox.apiBaseUrl().toString() << '\n'
        << "authorization server: " << sandbox.authBaseUrl().toString() << '\n'
        << "log server:           " << sandbox.logBaseUrl().toString() << '\n';
    if (options.demoData)
        out << "demo account phone:   +7" << sandbox.demoPhone() << '\n';
    out << "controls:             " << sandbox.apiBaseUrl().toString() << "/sandbox/sms\n"
        << "Ctrl-C stops.\n";
    out.flush();

    // If socketpair fails, no handlers are installed and SIGINT and SIGTERM keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    return app.exec();
}
