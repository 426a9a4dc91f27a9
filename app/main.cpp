#include "AppContext.h"
#include "AppDelegate.h"
#include "AppShell.h"
#include "AssetPictures.h"
#include "AutomationServer.h"
#include "CameraChoice.h"
#include "Config.h"
#include "ProcessClock.h"
#include "QtScheduler.h"
#include "Sandbox.h"
#include "SettingsStore.h"
#include "VirtualScheduler.h"
#include "Window.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif
#include <future>
#include <malloc.h>

namespace {

bool hasDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
#ifdef Q_OS_LINUX
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Loads, on a thread of its own, the plugins of the Qt modules that the first screen's
// Controls in the Material style bring in, so that the dynamic loader and their static
// set-up run while the main thread builds the engine rather than on the QML loading
// thread, which the window waits for; the engine later finds them loaded. Where an import
// path comes from the environment the engine may take its modules from elsewhere, and
// nothing is loaded.
std::future<void> preloadQtPlugins()
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsSet("QML_IMPORT_PATH") || qEnvironmentVariableIsSet("QML2_IMPORT_PATH"))
        return {};
    // As the engine looks: the application's folder first, then Qt's.
    const QStringList roots = {QCoreApplication::applicationDirPath(), QLibraryInfo::path(QLibraryInfo::QmlImportsPath)};
    return std::async(std::launch::async, [roots] {
        for (const char *module : {"QtQml/WorkerScript", "QtQuick/Window", "QtQuick/Templates", "QtQuick/Controls",
                                   "QtQuick/Controls/Basic", "QtQuick/Controls/Material", "QtQuick/Controls/Material/impl"}) {
            for (const QString &root : roots) {
                const QString folder = root + QLatin1Char('/') + QLatin1String(module);
                QFile qmldir(folder + QStringLiteral("/qmldir"));
                if (!qmldir.open(QIODevice::ReadOnly))
                    continue;
                while (!qmldir.atEnd()) {
                    const QList<QByteArray> words = qmldir.readLine().simplified().split(' ');
                    const qsizetype at = words.indexOf("plugin");
                    if ((at == 0 || (at == 1 && words.constFirst() == "optional")) && words.size() > at + 1) {
                        const QString file = folder + QStringLiteral("/lib") + QString::fromUtf8(words.at(at + 1)) + QStringLiteral(".so");
                        // Never closed: Qt keeps its QML plugins loaded for good.
                        dlopen(QFile::encodeName(file).constData(), RTLD_LAZY);
                        break;
                    }
                }
                break;
            }
        }
    });
#else
    return {};
#endif
}

int fail(const QString &message)
{
    std::fprintf(stderr, "murvo: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const ProcessClock processClock;
    // One heap for every thread. glibc gives each new thread a heap of its own; the app's
    // threads (QML type loading, the sandbox, the network, workers) allocate little and
    // briefly, and their heaps' free space added up to more than the contention it saves.
    mallopt(M_ARENA_MAX, 1);
    // Blocks of 128 KiB and more (answer bodies, decoded lists, pictures) get mappings of
    // their own and go back to the system when freed, and the heap's free top is given
    // back past 128 KiB. glibc starts with these values but raises both after the first
    // large block is freed, and every later one then stays resident in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    // The few regular expressions left are Qt's own and run a handful of times (the TLS
    // back-end looks for hashed certificates once); compiling them to machine code would
    // map the JIT compiler and an executable page for that.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Murvo: the client of the contactless wristband payment service.\n"
        "Without --config (or MURVO_CONFIG) it runs against an embedded sandbox backend with demo data."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Read the deployment configuration from <file>."),
                                          QStringLiteral("file"));
    const QCommandLineOption storeOption(QStringLiteral("store"),
                                         QStringLiteral("Keep the app's settings in <file> instead of the per-user location."),
                                         QStringLiteral("file"));
    const QCommandLineOption automationOption(
        QStringLiteral("automation"),
        QStringLiteral("Accept automation commands on a random loopback port; write the port and token to <file>."),
        QStringLiteral("file"));
    const QCommandLineOption virtualClockOption(QStringLiteral("virtual-clock"),
                                                QStringLiteral("Let time pass only on automation command."));
    const QCommandLineOption startupOption(QStringLiteral("startup-report"),
                                           QStringLiteral("Print how long start-up takes, then exit."));
    const QCommandLineOption cameraImagesOption(
        QStringLiteral("camera-images"),
        QStringLiteral("Show the PNG and JPG pictures of <dir> in turn instead of the camera's picture."),
        QStringLiteral("dir"));
    parser.addOptions({configOption, storeOption, automationOption, virtualClockOption, startupOption, cameraImagesOption});
    Q_UNUSED(help);
    Q_UNUSED(version);

    QCoreApplication::setApplicationName(QStringLiteral("murvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("murvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MURVO_VERSION));

    // --help, --version and mistakes in the options need no window.
    if (!parser.parse(arguments)) {
        return fail(parser.errorText() + QStringLiteral("\nSee murvo --help."));
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("murvo"))));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("murvo %s\n", MURVO_VERSION);
        return 0;
    }
    if (!hasDisplay()) {
        return fail(QStringLiteral(
            "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Run it on a desktop session, or without a screen: QT_QPA_PLATFORM=offscreen murvo --automation FILE\n"
            "(or under a virtual display: xvfb-run -a scripts/run)."));
    }

    QGuiApplication app(argc, argv);
    const std::future<void> qtPlugins = preloadQtPlugins();
    // The font list is read from fontconfig once, by whoever first needs a font: otherwise
    // the style's set-up on the QML loading thread, which the window waits for. Read here
    // on a thread of its own, it overlaps the rest of the start; the font database guards
    // itself, and the future waits for the thread before the application goes.
    const std::future<void> fontList = std::async(std::launch::async, [] { QFontDatabase::families(); });
    // The installed desktop entry and icon: desktops match the window to them by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("murvo"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // Where the servers are: the operator's file, or our own sandbox.
    QString configPath = parser.value(configOption);
    if (configPath.isEmpty())
        configPath = qEnvironmentVariable("MURVO_CONFIG");
    Config config;
    std::unique_ptr<Sandbox> sandbox;
    if (!configPath.isEmpty()) {
        auto loaded = Config::load(configPath);
        if (auto *error = std::get_if<QString>(&loaded))
            return fail(*error);
        config = std::get<Config>(loaded);
    } else {
        sandbox = std::make_unique<Sandbox>();
        SandboxOptions options;
        // Its certificate is made after the first frame (see below): loading OpenSSL beside
        // the window's set-up slowed that set-up by more than the work it took off it.
        options.certificateLater = true;
        if (!sandbox->start(options))
            return fail(QStringLiteral("the embedded sandbox did not start: %1").arg(sandbox->errorString()));
        config = sandbox->clientConfig();
        std::printf("Running on the embedded sandbox backend (demo data).\n"
                    "Sign in with the phone number +7 %s; the SMS codes appear on this console.\n",
                    qPrintable(sandbox->demoPhone()));
        std::fflush(stdout);
    }

    QString storePath = parser.value(storeOption);
    if (storePath.isEmpty())
        storePath = qEnvironmentVariable("MURVO_STORE");
    if (storePath.isEmpty())
        storePath = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.json");

    VirtualScheduler *virtualClock = nullptr;
    Scheduler *scheduler = nullptr;
    if (parser.isSet(virtualClockOption))
        scheduler = virtualClock = new VirtualScheduler(QDateTime::currentDateTimeUtc());
    else
        scheduler = new QtScheduler();
    AppContext context(config, scheduler, new SettingsStore(storePath), DeviceInfo::current());

    QString cameraError;
    std::unique_ptr<Camera> camera = makeAppCamera(parser.value(cameraImagesOption), &cameraError);
    if (!camera)
        return fail(cameraError);
    context.setCamera(std::move(camera));

    // The first frame comes before any connection or TLS set-up (the window releases the
    // requests made until then); a window that is never drawn lets them go after a second.
    context.holdRequestsUntilFirstFrame();
    if (sandbox) {
        // The sandbox's log certificate is made on a worker once the first frame is out; the
        // requests wait for it, the window does not.
        context.beforeReleasingRequests([&context, &sandbox](std::function<void()> release) {
            QObject::connect(
                sandbox.get(), &Sandbox::tlsFinished, &context,
                [&context, release](const QByteArray &pem) {
                    context.setLogCertificatePem(pem);
                    release();
                },
                Qt::SingleShotConnection);
            sandbox->beginTls();
        });
    }
    QTimer::singleShot(1000, &app, [&context] {
        if (context.holdsRequests())
            context.releaseRequests();
    });

    AppDelegate delegate(context);
    AppShell shell(context);
    if (parser.isSet(startupOption))
        shell.enableStartupReport(processClock);

    delegate.didFinishLaunching();

    // A plain engine, not QQmlApplicationEngine: that one installs a file selector, which
    // looked for "+selector" folders (the app has none) at every file and picture it loaded,
    // and probes for translations the app does not have.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("app"), &shell);
    // Qt's modules come from its folder, the app's from its resources, searched last: an
    // import is looked for on every path in turn, and a look into resources costs ~40,000
    // instructions (each of the app's resource trees holds /qt/qml/Murvo). The default
    // "qrc:/qt-project.org/imports" is for a Qt built into the program, which this is not.
    QStringList importPaths = engine.importPathList();
    importPaths.removeAll(QStringLiteral("qrc:/qt-project.org/imports"));
    importPaths.removeAll(QStringLiteral("qrc:/qt/qml")); // a later Qt has it by default
    importPaths.append(QStringLiteral("qrc:/qt/qml"));
    engine.setImportPathList(importPaths);
    addAssetPictures(engine);
    QQmlComponent mainComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Murvo/App/Main.qml")));
    std::unique_ptr<QObject> root(mainComponent.beginCreate(engine.rootContext()));
    auto *quickWindow = qobject_cast<QQuickWindow *>(root.get());
    if (!quickWindow)
        return fail(QStringLiteral("the user interface could not be loaded: %1").arg(mainComponent.errorString()));
    // Incubation paced by the window, as QQmlApplicationEngine arranges it.
    engine.setIncubationController(quickWindow->incubationController());
    mainComponent.completeCreate();
    // The window's icon comes right after the first frame: reading it loads Qt's SVG icon
    // engine, which the first frame need not wait for.
    QObject::connect(
        quickWindow, &QQuickWindow::frameSwapped, &app,
        [] { QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/murvo.svg"))); },
        Qt::SingleShotConnection);

    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, &AppDelegate::applicationStateChanged);

    std::unique_ptr<AutomationServer> automation;
    if (parser.isSet(automationOption)) {
        automation = std::make_unique<AutomationServer>(context, delegate);
        automation->setVirtualClock(virtualClock);
        automation->setQuickWindow(quickWindow);
        if (sandbox)
            automation->setSandboxUrl(sandbox->apiBaseUrl());
        QString error;
        if (!automation->start(parser.value(automationOption), &error))
            return fail(QStringLiteral("automation could not start: %1").arg(error));
    }
    return app.exec();
}
