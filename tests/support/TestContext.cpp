/*
 * Builds the per-test application setup. testConfig fills a Config from three base URLs and
 * otherwise fixed strings. TestContext wires an AppContext to a virtual scheduler, a settings
 * store inside its own temporary directory, a fixed device description, and recording or fake
 * device facilities. It keeps raw pointers to those facilities after handing the unique_ptrs to
 * the context, so tests can inspect what the app asked of them.
 */
#include "TestContext.h"

#include "SettingsStore.h"

// Only the three base URLs vary between calls; every other field is the same constant each time.
Config testConfig(const QUrl &api, const QUrl &auth, const QUrl &log)
{
    Config c;
    c.apiBaseUrl = api;
    c.authBaseUrl = auth;
    c.logBaseUrl = log;
    c.murvoUserSecret = QStringLiteral("u5Er-s3c");
    c.murvoAppSecret = QStringLiteral("aPp-s3cr3t");
    c.logsPassword = QStringLiteral("l0gs-pa55word!");
    c.state = QString(QStringLiteral("QUJD")).repeated(28);
    c.packageName = QStringLiteral("ru.example.murvo");
    c.returnUrl = QUrl(QStringLiteral("https://pay.example.ru/return"));
    c.helpCenterUrl = QUrl(QStringLiteral("https://help.example.ru/"));
    c.documentsSiteUrl = QUrl(QStringLiteral("https://docs.example.ru"));
    c.dunmarkTel = QStringLiteral("+74950000001");
    c.dunmarkMail = QStringLiteral("support@dunmark.example.ru");
    c.murvoTel = QStringLiteral("+74950000002");
    c.murvoMail = QStringLiteral("help@murvo.example.ru");
    c.storeUrl = QUrl(QStringLiteral("https://store.example.ru/murvo"));
    return c;
}

TestContext::TestContext(Config config)
{
    clock = new VirtualScheduler();
    // dir is a member and is constructed before this body runs, so each TestContext writes to its
    // own settings file.
    auto *store = new SettingsStore(storePath());
    DeviceInfo device;
    device.manufacturer = QStringLiteral("TestVendor");
    device.model = QStringLiteral("x86_64");
    device.osVersion = QStringLiteral("12");
    device.screenSize = QSizeF(390, 844);
    device.appVersion = QStringLiteral("1.0.0");
    device.appDataCreated = QDateTime(QDate(2026, 1, 1), QTime(9, 30, 15), Qt::UTC);
    context = new AppContext(std::move(config), clock, store, device);
    context->setTimeZone(QTimeZone("Europe/Moscow"));
    context->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    // The raw pointer is taken before std::move, because the unique_ptr is empty once moved into
    // the context; the same order is kept for each facility below.
    auto h = std::make_unique<RecordingHaptics>();
    haptics = h.get();
    context->setHaptics(std::move(h));
    auto b = std::make_unique<FakeBiometrics>();
    biometrics = b.get();
    context->setBiometrics(std::move(b));
    auto t = std::make_unique<RecordingBackgroundTasks>();
    backgroundTasks = t.get();
    context->setBackgroundTasks(std::move(t));
    auto u = std::make_unique<RecordingUrlOpener>();
    urlOpener = u.get();
    context->setUrlOpener(std::move(u));
    // Every step at once, so a test reads the outcome right after the action.
    context->setWorkRunner(std::make_unique<InlineWorkRunner>());
}

// The context is deleted in the body, and dir is destroyed only afterwards, so the temporary
// directory and settings file outlive the context.
TestContext::~TestContext()
{
    delete context;
}

QString TestContext::storePath() const
{
    return dir.filePath(QStringLiteral("settings.json"));
}
