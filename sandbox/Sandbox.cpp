/*
 * Starts and stops a loopback copy of the backend. One run's state, token store, login sessions,
 * endpoint objects and servers live in a SandboxParts held by m_parts, which exists only while the
 * sandbox runs. start() binds the three listening sockets and pauses them, builds the shared
 * BackendState, registers every endpoint's routes, and makes the log server's certificate now, on
 * a worker, or later. finishTls() puts an HTTP server on each listener and resumes accepting, so
 * no request is served before then. stop() deletes the servers before the parts their handlers
 * use.
 */
#include "Sandbox.h"

#include "AccountEndpoints.h"
#include "ApiServer.h"
#include "AuthServer.h"
#include "AutoDepositEndpoints.h"
#include "BackendState.h"
#include "CardEndpoints.h"
#include "ControlEndpoints.h"
#include "DemoData.h"
#include "DepositEndpoints.h"
#include "LogServer.h"
#include "LoginSessions.h"
#include "LoopbackHttpServer.h"
#include "OperationEndpoints.h"
#include "PaymentEndpoints.h"
#include "PaymentPage.h"
#include "SandboxLogging.h"
#include "SandboxSecrets.h"
#include "SelfSignedCertificate.h"
#include "TokenStore.h"

#include "WireFormat.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>

#include <unistd.h>
#include <future>

// An absent certificate means generation failed, and `error` then says why.
struct CertificateOutcome {
    std::optional<SelfSignedCertificate> certificate;
    QString error;
};

// Everything one run owns. It is built in full by start() before it is stored in m_parts, and it
// is destroyed by stop().
struct SandboxParts {
    SandboxOptions options;
    Config config;
    std::optional<SelfSignedCertificate> certificate; // none until made (its type loads the TLS backend)
    // The certificate being made on a worker (certificateOnWorker), until finishTls().
    std::future<CertificateOutcome> pendingCertificate;
    // Set when makeCertificate has run. If the future is still valid, the certificate is pending.
    // If the future is no longer valid, finishTls has already consumed it.
    bool certificateBegun = false;
    // Stays 0 when no demo data was seeded; demoPhone() relies on that.
    quint64 demoAccountId = 0;
    QStringList demoCardIds;

    // The endpoint objects hold references to the state and the token store. Members are destroyed
    // in reverse order of declaration, so the endpoint objects go before `state` and `tokens`.
    std::unique_ptr<BackendState> state;
    std::unique_ptr<TokenStore> tokens;
    std::unique_ptr<LoginSessions> sessions;
    std::unique_ptr<AuthServer> auth;
    std::unique_ptr<ApiServer> api;
    std::unique_ptr<LogServer> log;
    std::unique_ptr<CardEndpoints> cards;
    std::unique_ptr<OperationEndpoints> operations;
    std::unique_ptr<DepositEndpoints> deposits;
    std::unique_ptr<AutoDepositEndpoints> autoDeposits;
    std::unique_ptr<PaymentPage> paymentPage;
    std::unique_ptr<PaymentEndpoints> payments;
    std::unique_ptr<AccountEndpoints> accounts;
    std::unique_ptr<ControlEndpoints> controls;

    // Owned by the Sandbox object as its children. The listening sockets are made by
    // start(); the HTTP servers, which load Qt's TLS backend as soon as one is made, take
    // them over once the certificate is there.
    QTcpServer *apiListener = nullptr;
    QTcpServer *authListener = nullptr;
    QTcpServer *logListener = nullptr;
    FaultSwitches *faults = nullptr;
    LoopbackHttpServer *apiServer = nullptr;
    LoopbackHttpServer *authServer = nullptr;
    LoopbackHttpServer *logServer = nullptr;
};

namespace {

QUrl baseUrl(const QString &scheme, const QHostAddress &address, quint16 port)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(address.toString());
    url.setPort(port);
    return url;
}

// Uses nothing of the Sandbox, so it can run on a worker thread. The certificate names localhost
// and both loopback addresses.
CertificateOutcome makeLogCertificate()
{
    CertificateOutcome out;
    out.certificate = SelfSignedCertificate::generate(
        {QStringLiteral("localhost")}, {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}, 30,
        &out.error);
    return out;
}

// Only logs a problem; start() and finishTls() carry on regardless.
void checkConfig(const Config &config)
{
    const QString problem = config.validate(QStringLiteral("sandbox"));
    if (!problem.isEmpty())
        qCWarning(lcSandbox) << "generated configuration is not valid:" << problem;
}

// A TLS listener on the socket of a plain one (its backlog included): the plain one
// could be made before Qt's TLS backend was loaded.
QSslServer *tlsListenerFrom(QTcpServer *plain, const SelfSignedCertificate &certificate, QObject *parent)
{
    QSslConfiguration tls;
    // The client is not asked for a certificate; only the server presents one.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setLocalCertificate(certificate.certificate);
    tls.setPrivateKey(certificate.privateKey);
    auto *server = new QSslServer(parent);
    server->setSslConfiguration(tls);
    // The TLS server gets its own duplicate of the descriptor, because finishTls deletes the plain
    // listener right afterwards and that closes the original. On failure the duplicate is closed
    // and the server deleted, so the function gives nullptr with nothing left open.
    const int fd = ::dup(int(plain->socketDescriptor()));
    if (fd < 0 || !server->setSocketDescriptor(fd)) {
        if (fd >= 0)
            ::close(fd);
        delete server;
        return nullptr;
    }
    return server;
}

QUrl withPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(path);
    return url;
}

} // namespace

Sandbox::Sandbox(QObject *parent) : QObject(parent)
{
}

Sandbox::~Sandbox()
{
    // Stopping first ensures the servers are deleted before the parts their handlers call into.
    stop();
}

bool Sandbox::isRunning() const
{
    return m_parts != nullptr;
}

bool Sandbox::start(const SandboxOptions &options)
{
    // A second start() is refused and leaves the running parts untouched.
    if (m_parts) {
        m_error = QStringLiteral("the sandbox is already running");
        return false;
    }
    if (!options.address.isLoopback()) {
        m_error = QStringLiteral("the sandbox listens on loopback addresses only, not %1").arg(options.address.toString());
        return false;
    }
    auto parts = std::make_unique<SandboxParts>();
    parts->options = options;
    // Without a clock from the caller, wall-clock local time is used.
    if (!parts->options.clock)
        parts->options.clock = [] { return QDateTime::currentDateTime(); };
    parts->faults = new FaultSwitches(this);
    const struct {
        QTcpServer **listener;
        quint16 port;
        const char *name;
    } listeners[] = {{&parts->apiListener, options.apiPort, "application"},
                     {&parts->authListener, options.authPort, "authorization"},
                     {&parts->logListener, options.logPort, "log"}};
    // If any listener fails, all three are deleted, along with the fault switches. Deleting a
    // listener that was never made is a no-op, so the earlier rounds of the loop need no special
    // care.
    for (const auto &l : listeners) {
        *l.listener = new QTcpServer(this);
        if (!(*l.listener)->listen(options.address, l.port)) {
            m_error = QStringLiteral("the %1 server cannot listen on %2 port %3")
                          .arg(QLatin1String(l.name), options.address.toString())
                          .arg(l.port);
            delete parts->apiListener;
            delete parts->authListener;
            delete parts->logListener;
            delete parts->faults;
            return false;
        }
        // Connections wait in the backlog until their server is there.
        (*l.listener)->pauseAccepting();
    }
    Config &c = parts->config;
    // The ports are read back from the sockets, so a port of 0 in the options is reported as the
    // port the system actually chose.
    c.apiBaseUrl = baseUrl(QStringLiteral("http"), options.address, parts->apiListener->serverPort());
    c.authBaseUrl = baseUrl(QStringLiteral("http"), options.address, parts->authListener->serverPort());
    c.logBaseUrl = baseUrl(QStringLiteral("https"), options.address, parts->logListener->serverPort());
    // Fresh secrets are made on each start, so clients must take the configuration from
    // clientConfig() for this run.
    c.murvoUserSecret = SandboxSecrets::password(8);
    c.murvoAppSecret = SandboxSecrets::password(10);
    c.logsPassword = SandboxSecrets::password(14);
    c.state = SandboxSecrets::state();
    c.packageName = QStringLiteral("ru.murvo.client");
    // The return address points at the log server, which serves over https.
    c.returnUrl = withPath(c.logBaseUrl, QStringLiteral("/payment-complete"));
    c.helpCenterUrl = withPath(c.apiBaseUrl, QStringLiteral("/sandbox/pages/help"));
    c.documentsSiteUrl = withPath(c.apiBaseUrl, QStringLiteral("/sandbox/site"));
    c.dunmarkTel = QStringLiteral("+78005550101");
    c.dunmarkMail = QStringLiteral("support@dunmark.example");
    c.murvoTel = QStringLiteral("+78005550102");
    c.murvoMail = QStringLiteral("help@murvo.example");
    c.storeUrl = withPath(c.apiBaseUrl, QStringLiteral("/sandbox/pages/store"));

    // One clock is shared by the state, tokens, sessions and log, so a clock supplied for tests
    // moves all of them together.
    const auto clock = parts->options.clock;
    parts->state = std::make_unique<BackendState>(clock, options.timeZone);
    // These callbacks turn events in the parts into this object's signals.
    parts->state->onSms = [this](const SmsCode &sms) { emit smsSent(sms); };
    parts->tokens = std::make_unique<TokenStore>(clock);
    parts->sessions = std::make_unique<LoginSessions>(clock);
    parts->auth = std::make_unique<AuthServer>(
        c, AuthServer::Settings{options.accessTokenLifetimeSecs, options.clientTokenLifetimeSecs, options.rotateRefreshTokens},
        *parts->state, *parts->tokens, *parts->sessions);
    parts->log = std::make_unique<LogServer>(c.logsPassword, clock);
    parts->log->onEvent = [this](const QDate &day, const QJsonObject &event) { emit eventLogged(day, event); };

    parts->api = std::make_unique<ApiServer>(*parts->tokens);
    // Every endpoint object adds its routes to this one table, owned by the ApiServer.
    ApiRouteTable &routes = parts->api->routes();
    parts->cards = std::make_unique<CardEndpoints>(*parts->state);
    parts->operations = std::make_unique<OperationEndpoints>(*parts->state);
    parts->deposits = std::make_unique<DepositEndpoints>(*parts->state, withPath(c.apiBaseUrl, QStringLiteral("/sandbox/pay")));
    parts->autoDeposits = std::make_unique<AutoDepositEndpoints>(*parts->state);
    parts->paymentPage = std::make_unique<PaymentPage>(*parts->state);
    parts->payments = std::make_unique<PaymentEndpoints>(*parts->state);
    parts->accounts = std::make_unique<AccountEndpoints>(*parts->state);
    parts->controls = std::make_unique<ControlEndpoints>(*parts->state, *parts->tokens, *parts->faults, *parts->log);
    parts->cards->addRoutes(routes);
    parts->operations->addRoutes(routes);
    parts->deposits->addRoutes(routes);
    parts->autoDeposits->addRoutes(routes);
    parts->paymentPage->addRoutes(routes);
    parts->payments->addRoutes(routes);
    parts->accounts->addRoutes(routes);
    parts->controls->addRoutes(routes);

    // The demo card list is taken from every card in the state right after seeding.
    if (options.demoData) {
        parts->demoAccountId = seedDemoData(*parts->state, options.demoPhone);
        for (const CardRecord &card : parts->state->cards)
            parts->demoCardIds << card.id;
    }
    // The parts are stored before the TLS step, because finishTls and makeCertificate work through
    // m_parts.
    m_parts = std::move(parts);
    m_error.clear();
    // OpenSSL's first use and Qt's TLS backend cost several milliseconds: a worker can
    // take them while the caller goes on.
    if (options.certificateLater) {
        // begun by beginTls(), or made by finishTls() if that comes first
    } else if (options.certificateOnWorker) {
        makeCertificate(true);
    } else if (finishTls().isEmpty()) {
        const QString error = m_error;
        stop();
        m_error = error;
        return false;
    }
    qCInfo(lcSandbox).noquote() << "sandbox: application server" << c.apiBaseUrl.toString() << "authorization server"
                                << c.authBaseUrl.toString() << "log server" << c.logBaseUrl.toString();
    return true;
}

// On a worker, the certificate is made at once on another thread, which then queues finishTls back
// onto this object's thread. Deferred, it is made only when finishTls calls get(), on the caller's
// thread.
void Sandbox::makeCertificate(bool onWorker)
{
    m_parts->certificateBegun = true;
    m_parts->pendingCertificate = std::async(onWorker ? std::launch::async : std::launch::deferred, [this, onWorker] {
        CertificateOutcome outcome = makeLogCertificate();
        if (onWorker)
            QMetaObject::invokeMethod(this, [this] { finishTls(); }, Qt::QueuedConnection);
        return outcome;
    });
}

// If nothing has begun, this starts the worker. If the certificate was already consumed,
// tlsFinished is emitted again, so a late caller still gets it. While it is pending, nothing is
// done, because the queued finishTls will emit.
void Sandbox::beginTls()
{
    if (!m_parts)
        return;
    if (!m_parts->certificateBegun)
        makeCertificate(true);
    else if (!m_parts->pendingCertificate.valid())
        emit tlsFinished(m_parts->config.logCertificatePem);
}

// Callable more than once. After the first call has consumed the future, it returns the stored
// PEM. If a worker is still running, get() waits for it here.
QByteArray Sandbox::finishTls()
{
    if (!m_parts)
        return {};
    SandboxParts &p = *m_parts;
    if (!p.certificateBegun)
        makeCertificate(false);
    if (!p.pendingCertificate.valid())
        return p.config.logCertificatePem;
    const CertificateOutcome outcome = p.pendingCertificate.get();

    // The listener pointer in the parts is nulled as the server takes the listener over, so stop()
    // does not delete it a second time. resumeAccepting then releases the connections waiting in
    // the backlog.
    const auto serve = [this, &p](const QString &name, QTcpServer *&listener, auto handle) {
        auto *server = new LoopbackHttpServer(name, p.faults, this);
        server->setHandler(handle);
        QTcpServer *taken = std::exchange(listener, nullptr);
        server->serve(taken);
        taken->resumeAccepting();
        return server;
    };
    // The handlers capture a pointer to the parts, which live on the heap until stop() deletes the
    // servers first.
    SandboxParts *parts = &p;
    p.apiServer = serve(QStringLiteral("api"), p.apiListener, [parts](const SandboxRequest &r) { return parts->api->handle(r); });
    p.authServer = serve(QStringLiteral("auth"), p.authListener, [parts](const SandboxRequest &r) { return parts->auth->handle(r); });
    QTcpServer *tlsListener = outcome.certificate ? tlsListenerFrom(p.logListener, *outcome.certificate, this) : nullptr;
    // The plain log listener is deleted in every case; the TLS listener works on its own
    // duplicated descriptor.
    delete std::exchange(p.logListener, nullptr);
    // On failure the application and authorization servers keep serving. Only the log server is
    // missing, and the empty PEM signals that.
    if (!tlsListener) {
        // Without TLS the log server's port stays closed: a client fails at once rather
        // than waiting for an answer that cannot come.
        m_error = outcome.certificate ? QStringLiteral("the log server cannot take over its socket")
                                      : QStringLiteral("cannot make the log server's certificate: %1").arg(outcome.error);
        qCWarning(lcSandbox).noquote() << m_error;
        emit tlsFinished({});
        return {};
    }
    p.logServer = serve(QStringLiteral("log"), tlsListener, [parts](const SandboxRequest &r) { return parts->log->handle(r); });
    p.certificate = outcome.certificate;
    p.config.logCertificatePem = outcome.certificate->certificate.toPem();
    checkConfig(p.config);
    // On success the stored PEM is both emitted and returned, and later calls return it again.
    emit tlsFinished(p.config.logCertificatePem);
    return p.config.logCertificatePem;
}

void Sandbox::stop()
{
    if (!m_parts)
        return;
    // The servers go first: their handlers use the parts.
    delete m_parts->apiServer;
    delete m_parts->authServer;
    delete m_parts->logServer;
    delete m_parts->apiListener;
    delete m_parts->authListener;
    delete m_parts->logListener;
    delete m_parts->faults;
    m_parts.reset();
}

Config Sandbox::clientConfig() const
{
    // This and the accessors below give empty values when the sandbox is not running.
    return m_parts ? m_parts->config : Config{};
}

QUrl Sandbox::apiBaseUrl() const
{
    return m_parts ? m_parts->config.apiBaseUrl : QUrl();
}

QUrl Sandbox::authBaseUrl() const
{
    return m_parts ? m_parts->config.authBaseUrl : QUrl();
}

QUrl Sandbox::logBaseUrl() const
{
    return m_parts ? m_parts->config.logBaseUrl : QUrl();
}

QSslCertificate Sandbox::logCertificate() const
{
    return m_parts && m_parts->certificate ? m_parts->certificate->certificate : QSslCertificate();
}

QString Sandbox::demoPhone() const
{
    // Empty both when not running and when no demo account was seeded.
    return m_parts && m_parts->demoAccountId ? m_parts->options.demoPhone : QString();
}

quint64 Sandbox::demoAccountId() const
{
    return m_parts ? m_parts->demoAccountId : 0;
}

QStringList Sandbox::demoCardIds() const
{
    return m_parts ? m_parts->demoCardIds : QStringList();
}

QList<SmsCode> Sandbox::smsCodes() const
{
    return m_parts ? m_parts->state->smsCodes : QList<SmsCode>();
}

QString Sandbox::lastSmsCode(const QString &phone) const
{
    const QList<SmsCode> codes = smsCodes();
    // Scans from the end, so the code listed last for the phone wins. Gives an empty string when
    // there is none.
    for (auto it = codes.crbegin(); it != codes.crend(); ++it) {
        if (it->phone == phone)
            return it->code;
    }
    return {};
}

QList<CardRecord> Sandbox::cardsOf(const QString &phone) const
{
    QList<CardRecord> out;
    const AccountRecord *account = m_parts ? m_parts->state->accountByPhone(phone) : nullptr;
    if (!account)
        return out;
    for (const CardRecord &card : m_parts->state->cards) {
        if (card.clientSpaceId == account->id)
            out.append(card);
    }
    return out;
}

// Issues a user access token and a refresh token for the account directly, without the
// authorization server. Gives none for an unknown phone or a stopped sandbox.
std::optional<Sandbox::UserTokens> Sandbox::signInDirectly(const QString &phone)
{
    const AccountRecord *account = m_parts ? m_parts->state->accountByPhone(phone) : nullptr;
    if (!account)
        return std::nullopt;
    TokenStore &tokens = *m_parts->tokens;
    return UserTokens{tokens.issueAccessToken(TokenStore::Kind::User, account->id, m_parts->options.accessTokenLifetimeSecs),
                      tokens.issueRefreshToken(account->id)};
}

QList<QJsonObject> Sandbox::loggedEvents(const QDate &day) const
{
    return m_parts ? m_parts->log->events(day) : QList<QJsonObject>();
}

void Sandbox::expireAllTokens(bool refreshTokensToo)
{
    if (!m_parts)
        return;
    m_parts->tokens->expireAccessTokens();
    // Refresh tokens are revoked only when asked; otherwise clients can still refresh.
    if (refreshTokensToo)
        m_parts->tokens->revokeRefreshTokens();
}

void Sandbox::addFault(const SandboxFault &fault)
{
    if (m_parts)
        m_parts->faults->add(fault);
}

void Sandbox::clearFaults()
{
    if (m_parts)
        m_parts->faults->clear();
}

// Debits the chip as a purchase, with no payment steps. Gives 503 when the sandbox is stopped,
// passes on the debit's error, and gives none on success.
std::optional<ApiError> Sandbox::simulatePurchase(const QString &cardId, double roubles, const QString &description)
{
    if (!m_parts)
        return ApiError{503, QStringLiteral("the sandbox is not running")};
    const auto result = m_parts->state->debit(cardId, WireFormat::kopecksFromRoubles(roubles),
                                              QStringLiteral("PURCHASE"), description);
    if (const auto *error = std::get_if<ApiError>(&result))
        return *error;
    return std::nullopt;
}
