/*
 * Runs a local automation endpoint. start() listens on the loopback address at a port the system
 * picks, writes that port and a fresh random token to an owner-only file, and swaps in a URL
 * opener that records instead of opening. Each connection sends one JSON command per line; a line
 * with the right token is dispatched by its "cmd" to a handler in m_commands, which the
 * constructor fills once, and each answer goes back as one compact JSON line. Handlers find
 * screens and outlets along the window's visible chain, searched from the top down, and act on
 * them as a user would. Connections that have not yet sent a valid token are counted as strangers:
 * their number is capped, and each is aborted after a handshake delay.
 */
#include "AutomationServer.h"

#include "AlertController.h"
#include "AppContext.h"
#include "AppDelegate.h"
#include "AutomationScreens.h"
#include "NavigationController.h"
#include "Outlets.h"
#include "PagerTabStripViewController.h"
#include "StallWatch.h"
#include "TabBarController.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TextField.h"
#include "Toast.h"
#include "ToastManager.h"
#include "VirtualScheduler.h"
#include "Window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QJsonObject failure(const QString &message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// insert replaces an existing key, so an "ok" inside `extra` always comes out as true.
QJsonObject success(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("ok"), true);
    return extra;
}

// Turns a property value into JSON for describe: a color becomes its #AARRGGBB name (null when
// invalid), a date becomes yyyy-MM-dd, and a QObject pointer becomes null because it has no JSON
// form; anything else goes through QJsonValue::fromVariant.
QJsonValue toJson(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QColor>()) {
        const QColor c = value.value<QColor>();
        return c.isValid() ? QJsonValue(c.name(QColor::HexArgb)) : QJsonValue();
    }
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().toString(Qt::ISODate);
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return QJsonValue();
    return QJsonValue::fromVariant(value);
}

// Declared ahead because describeOutlets calls it before its body.
QJsonObject describe(const QObject *outlet);

// The outlets of a screen or a cell by name, with every property the view reads.
QJsonObject describeOutlets(const OutletOwner *owner)
{
    QJsonObject out;
    // Keys are object names, so of two outlets with the same name only the last one listed stays
    // in the answer.
    for (const QObject *o : owner->outletObjects())
        out.insert(o->objectName(), describe(o));
    return out;
}

QJsonObject describe(const QObject *outlet)
{
    QJsonObject out;
    const QMetaObject *meta = outlet->metaObject();
    // The count includes inherited properties, QObject's objectName among them; objectName and
    // model are both left out of the answer.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (qstrcmp(p.name(), "objectName") == 0 || qstrcmp(p.name(), "model") == 0)
            continue;
        out.insert(QString::fromLatin1(p.name()), toJson(p.read(outlet)));
    }
    // A table also reports its row count and, for each row, the titles of that row's swipe
    // actions, e.g. two rows give [["Delete"], []].
    if (auto *table = qobject_cast<const TableView *>(outlet)) {
        out.insert(QStringLiteral("rowCount"), table->numberOfRows());
        QJsonArray swipes;
        for (int r = 0; r < table->numberOfRows(); ++r)
            swipes.append(QJsonArray::fromStringList(table->swipeActionTitles(r)));
        out.insert(QStringLiteral("swipeActions"), swipes);
    }
    return out;
}

// Only JSON numbers count: a missing key or a string such as "2" yields the fallback, so {"row":
// "2"} reads as -1.
int intField(const QJsonObject &command, const char *name, int fallback = -1)
{
    const QJsonValue v = command.value(QLatin1String(name));
    return v.isDouble() ? v.toInt() : fallback;
}

} // namespace

AutomationServer::AutomationServer(AppContext &context, AppDelegate &delegate, QObject *parent)
    : QObject(parent), m_context(context), m_delegate(delegate)
{
    // The command table is filled once, here; start() only opens the socket, and handle() can
    // dispatch without it.
    addCommands();
}

quint16 AutomationServer::port() const
{
    // serverPort() is 0 while nothing listens, so this reads 0 before start() succeeds.
    return m_server ? m_server->serverPort() : 0;
}

// Listening comes first because the file must hold the actual port. Every failure writes to
// *error, so callers must pass a non-null pointer.
bool AutomationServer::start(const QString &file, QString *error)
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        *error = m_server->errorString();
        return false;
    }
    // Two 64-bit random values in hex, one after the other; leading zeros are dropped, so the
    // token is at most 32 characters long.
    m_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never sees a
    // half-written port and token.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    // Restricting the permissions before writing keeps the token unreadable to others while it is
    // on disk; the call after commit sets them again on the final name.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(QJsonDocument(QJsonObject{{QStringLiteral("port"), int(m_server->serverPort())},
                                        {QStringLiteral("token"), QString::fromLatin1(m_token)}})
                  .toJson(QJsonDocument::Compact));
    if (!out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    connect(m_server, &QTcpServer::newConnection, this, &AutomationServer::accept);
    // The context owns the opener from here on; m_urls is only kept so that "opened" can read what
    // was recorded.
    auto urls = std::make_unique<RecordingUrlOpener>();
    m_urls = urls.get();
    m_context.setUrlOpener(std::move(urls));
    return true;
}

void AutomationServer::accept()
{
    // Drains every pending connection at once; those over the stranger cap are aborted and never
    // read.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_strangers.size() >= m_maxStrangers) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Parented to the server, so any socket still open goes when the server goes.
        socket->setParent(this);
        m_strangers.insert(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_strangers.remove(socket);
            socket->deleteLater();
        });
        // The timer is parented to the socket and dies with it. When it fires, a socket that is
        // still a stranger (no line with the right token yet) is aborted; a socket that
        // authenticated was removed from the set and stays open.
        QTimer::singleShot(m_handshakeMs, socket, [this, socket] {
            if (m_strangers.remove(socket))
                socket->abort();
        });
    }
}

void AutomationServer::readFrom(QTcpSocket *socket)
{
    // Only complete lines are handled; a partial line stays buffered until the rest arrives.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        // Blank lines get no answer at all.
        if (line.isEmpty())
            continue;
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
        QJsonObject answer;
        if (!doc.isObject()) {
            answer = failure(QStringLiteral("not a JSON object: %1").arg(parseError.errorString()));
        } else if (doc.object().value(QStringLiteral("token")).toString().toLatin1() != m_token) {
            answer = failure(QStringLiteral("wrong token"));
        } else {
            // The first good line ends stranger status, which also frees a place under
            // m_maxStrangers.
            m_strangers.remove(socket);
            answer = handle(doc.object());
        }
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    }
    // A line without an end that keeps growing is not ours to hold on to.
    if (socket->bytesAvailable() > 1 << 20) {
        socket->write(QJsonDocument(failure(QStringLiteral("line too long"))).toJson(QJsonDocument::Compact) + '\n');
        // The error line is written first; disconnectFromHost closes only after pending output is
        // sent, so the client sees why it was dropped.
        socket->disconnectFromHost();
    }
}

QJsonObject AutomationServer::handle(const QJsonObject &command)
{
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    const auto it = m_commands.constFind(cmd);
    // Unknown names are refused before the window check, so they fail even while there is no
    // window.
    if (it == m_commands.cend())
        return failure(QStringLiteral("unknown command \"%1\"").arg(cmd));
    // Handlers, and the window and top lambdas in addCommands, dereference Window::key without
    // checking; they rely on this refusal.
    if (!Window::key(m_context))
        return failure(QStringLiteral("no window"));
    return (*it)(command);
}

// Looks for the table from the top screen down. The first screen with an outlet of that name
// decides the outcome: if its table has no such row, the search stops with an error and lower
// screens are not tried. A missing "row" means -1.
OutletOwner *AutomationServer::findCell(const QJsonObject &command, QString *error) const
{
    Window *window = Window::key(m_context);
    const QString tableName = command.value(QStringLiteral("table")).toString();
    const int row = intField(command, "row");
    const auto chain = window->visibleChain();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto *table = qobject_cast<TableView *>((*it)->outlet(tableName))) {
            if (TableViewCell *cell = table->cellForRow(row))
                return cell;
            *error = QStringLiteral("%1 has no row %2").arg(tableName).arg(row);
            return nullptr;
        }
    }
    *error = QStringLiteral("no table named %1").arg(tableName);
    return nullptr;
}

View *AutomationServer::findOutlet(const QJsonObject &command, QString *error) const
{
    const QString name = command.value(QStringLiteral("outlet")).toString();
    // With both "table" and "row" the outlet is looked up inside that row's cell; otherwise among
    // the screens' own outlets.
    if (command.contains(QStringLiteral("table")) && command.contains(QStringLiteral("row"))) {
        OutletOwner *cell = findCell(command, error);
        if (!cell)
            return nullptr;
        if (auto *outlet = qobject_cast<View *>(cell->outlet(name)))
            return outlet;
        *error = QStringLiteral("no outlet named %1 in that row").arg(name);
        return nullptr;
    }
    // Outlets are looked up on the top screen, then down the visible chain.
    const auto chain = Window::key(m_context)->visibleChain();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (auto *outlet = qobject_cast<View *>((*it)->outlet(name)))
            return outlet;
    }
    *error = QStringLiteral("no outlet named %1").arg(name);
    return nullptr;
}

void AutomationServer::addCommands()
{
    auto window = [this] { return Window::key(m_context); };
    auto top = [this] { return Window::key(m_context)->topViewController(); };

    // A snapshot of what the user sees: the root's class, the class names of the visible chain,
    // the top screen, the title in the navigation bar, any alert's text and buttons, the toasts of
    // every visible screen, the selected tab when the root is a tab bar, and the page of a pager.
    m_commands.insert(QStringLiteral("window"), [this, window, top](const QJsonObject &) {
        QJsonArray chain;
        for (ViewController *vc : window()->visibleChain())
            chain.append(vc->className());
        ViewController *shown = top();
        // The title the navigation bar shows: its stack's top screen (a pager's page has none).
        ViewController *titled = shown;
        if (NavigationController *nav = shown ? shown->navigationController() : nullptr)
            titled = nav->topViewController();
        QJsonObject out{{QStringLiteral("root"), window()->rootViewController() ? window()->rootViewController()->className() : QString()},
                        {QStringLiteral("chain"), chain},
                        {QStringLiteral("top"), shown ? shown->className() : QString()},
                        {QStringLiteral("title"), titled ? titled->title() : QString()}};
        if (auto *alert = qobject_cast<AlertController *>(shown)) {
            out.insert(QStringLiteral("alert"), QJsonObject{{QStringLiteral("title"), alert->title()},
                                                            {QStringLiteral("message"), alert->message()},
                                                            {QStringLiteral("buttons"), QJsonArray::fromStringList(alert->buttonTitles())}});
        }
        QJsonArray toasts;
        for (ViewController *vc : window()->visibleChain()) {
            for (Toast *toast : ToastManager::shared(m_context).toasts(vc))
                toasts.append(toast->property("message").toString());
        }
        out.insert(QStringLiteral("toasts"), toasts);
        if (auto *tabs = qobject_cast<TabBarController *>(window()->rootViewController()))
            out.insert(QStringLiteral("selectedTab"), tabs->selectedIndex());
        // The chain runs from the root to the top and insert replaces, so with several pagers
        // visible the one nearest the top wins.
        for (ViewController *vc : window()->visibleChain()) {
            if (auto *pager = qobject_cast<PagerTabStripViewController *>(vc))
                out.insert(QStringLiteral("pagerTab"), pager->currentIndex());
        }
        return success(out);
    });

    // The top screen's outlets; with "table", that table's rows (from "from", "count" rows).
    m_commands.insert(QStringLiteral("outlets"), [this, top](const QJsonObject &c) {
        ViewController *shown = top();
        if (!c.contains(QStringLiteral("table")))
            return success({{QStringLiteral("screen"), shown ? shown->className() : QString()},
                            {QStringLiteral("outlets"), shown ? describeOutlets(shown) : QJsonObject()}});
        QString error;
        QJsonObject probe = c;
        probe.insert(QStringLiteral("row"), 0);
        const auto chain = Window::key(m_context)->visibleChain();
        TableView *table = nullptr;
        // Finds the first table with that name, searching from the top screen down.
        for (auto it = chain.rbegin(); it != chain.rend() && !table; ++it)
            table = qobject_cast<TableView *>((*it)->outlet(c.value(QStringLiteral("table")).toString()));
        if (!table)
            return failure(QStringLiteral("no table named %1").arg(c.value(QStringLiteral("table")).toString()));
        // "from" is clamped to at least 0 and "count" defaults to every row. With 6 rows, from 5
        // and count 3 give row 5 only; a count of 0 or less gives none.
        const int from = qMax(0, intField(c, "from", 0));
        const int count = intField(c, "count", table->numberOfRows());
        QJsonArray rows;
        for (int r = from; r < table->numberOfRows() && r < from + count; ++r) {
            TableViewCell *cell = table->cellForRow(r);
            // cellForRow may return null; such a row still appears, with empty names and no
            // outlets.
            rows.append(QJsonObject{{QStringLiteral("reuseIdentifier"), cell ? cell->reuseIdentifier() : QString()},
                                    {QStringLiteral("cell"), cell ? cell->className() : QString()},
                                    {QStringLiteral("swipeActions"), QJsonArray::fromStringList(table->swipeActionTitles(r))},
                                    {QStringLiteral("outlets"), cell ? describeOutlets(cell) : QJsonObject()}});
        }
        return success({{QStringLiteral("rowCount"), table->numberOfRows()}, {QStringLiteral("rows"), rows}});
    });

    // Any outlet that takes taps: buttons, switches, and images and labels made tappable.
    m_commands.insert(QStringLiteral("tap"), [this](const QJsonObject &c) {
        QString error;
        View *o = findOutlet(c, &error);
        if (!o)
            return failure(error);
        bool done = false;
        // Switches are toggled rather than tapped. The answer tells apart an outlet that cannot
        // take taps from one that refused this tap.
        if (auto *b = qobject_cast<Button *>(o))
            done = b->tap();
        else if (auto *i = qobject_cast<ImageView *>(o))
            done = i->tap();
        else if (auto *l = qobject_cast<Label *>(o))
            done = l->tap();
        else if (auto *s = qobject_cast<Switch *>(o))
            done = s->toggle();
        else
            return failure(QStringLiteral("%1 cannot be tapped").arg(o->objectName()));
        return done ? success() : failure(QStringLiteral("%1 did not take the tap").arg(o->objectName()));
    });
    m_commands.insert(QStringLiteral("toggle"), [this](const QJsonObject &c) {
        QString error;
        auto *s = qobject_cast<Switch *>(findOutlet(c, &error));
        if (!s)
            return failure(error.isEmpty() ? QStringLiteral("not a switch") : error);
        return s->toggle() ? success({{QStringLiteral("on"), s->isOn()}})
                           : failure(QStringLiteral("%1 did not take the toggle").arg(s->objectName()));
    });

    // Tells apart a missing outlet, whose error comes from findOutlet, from one that exists but is
    // not a text field.
    auto field = [this](const QJsonObject &c, QString *error) -> TextField * {
        View *o = findOutlet(c, error);
        auto *f = qobject_cast<TextField *>(o);
        if (o && !f)
            *error = QStringLiteral("no text field named %1").arg(o->objectName());
        return f;
    };
    m_commands.insert(QStringLiteral("type"), [field](const QJsonObject &c) {
        QString error;
        TextField *f = field(c, &error);
        if (!f)
            return failure(error);
        f->typeText(c.value(QStringLiteral("text")).toString());
        // The answer carries the field's text afterwards, so a caller sees what the field actually
        // kept.
        return success({{QStringLiteral("text"), f->text()}});
    });
    m_commands.insert(QStringLiteral("paste"), [field](const QJsonObject &c) {
        QString error;
        TextField *f = field(c, &error);
        if (!f)
            return failure(error);
        // Sets the whole text in one call, the current text with the new text appended, instead of
        // typing it.
        f->replaceAll(f->text() + c.value(QStringLiteral("text")).toString());
        return success({{QStringLiteral("text"), f->text()}});
    });
    m_commands.insert(QStringLiteral("delete"), [field](const QJsonObject &c) {
        QString error;
        TextField *f = field(c, &error);
        if (!f)
            return failure(error);
        // Deletes one character by default; a count of 0 or less deletes nothing.
        for (int n = intField(c, "count", 1); n > 0; --n)
            f->deleteBackward();
        return success({{QStringLiteral("text"), f->text()}});
    });
    m_commands.insert(QStringLiteral("setDate"), [field](const QJsonObject &c) {
        QString error;
        TextField *f = field(c, &error);
        if (!f)
            return failure(error);
        // Only yyyy-MM-dd is accepted; any other form gives an invalid date and a refusal.
        const QDate date = QDate::fromString(c.value(QStringLiteral("date")).toString(), Qt::ISODate);
        if (!date.isValid())
            return failure(QStringLiteral("\"date\" must be yyyy-MM-dd"));
        return f->pickDate(date) ? success({{QStringLiteral("text"), f->text()}})
                                 : failure(QStringLiteral("%1 has no date picker").arg(f->objectName()));
    });
    m_commands.insert(QStringLiteral("endEditing"), [top](const QJsonObject &) {
        if (ViewController *shown = top())
            shown->endEditing();
        return success();
    });
    m_commands.insert(QStringLiteral("returnKey"), [field](const QJsonObject &c) {
        QString error;
        TextField *f = field(c, &error);
        if (!f)
            return failure(error);
        // Emits the signal directly; no key event passes through the window.
        emit f->returnPressed();
        return success();
    });

    // Rewrites the command so findOutlet looks the table up among the screens' outlets: "row" is
    // dropped and the table's name moves to "outlet", so the cell path is never taken. {"table":
    // "list", "row": 2} becomes {"outlet": "list"}. When "table" is not a string, "outlet" names
    // the table.
    auto table = [this](const QJsonObject &c, QString *error) -> TableView * {
        QJsonObject byName = c;
        byName.remove(QStringLiteral("row"));
        byName.insert(QStringLiteral("outlet"), c.value(QStringLiteral("table")).isString() ? c.value(QStringLiteral("table"))
                                                                                             : c.value(QStringLiteral("outlet")));
        byName.remove(QStringLiteral("table"));
        View *o = findOutlet(byName, error);
        auto *t = qobject_cast<TableView *>(o);
        if (o && !t)
            *error = QStringLiteral("no table named %1").arg(o->objectName());
        return t;
    };
    m_commands.insert(QStringLiteral("select"), [table](const QJsonObject &c) {
        QString error;
        TableView *t = table(c, &error);
        if (!t)
            return failure(error);
        // A missing row reads as -1 and is left to selectRow to refuse.
        const int row = intField(c, "row");
        return t->selectRow(row) ? success() : failure(QStringLiteral("row %1 cannot be selected").arg(row));
    });
    m_commands.insert(QStringLiteral("swipeAction"), [table](const QJsonObject &c) {
        QString error;
        TableView *t = table(c, &error);
        if (!t)
            return failure(error);
        const int row = intField(c, "row");
        // "action" picks a swipe action of the row by index, the first one by default.
        return t->triggerSwipeAction(row, intField(c, "action", 0))
            ? success()
            : failure(QStringLiteral("row %1 has no such swipe action").arg(row));
    });

    m_commands.insert(QStringLiteral("alert"), [top](const QJsonObject &c) {
        auto *alert = qobject_cast<AlertController *>(top());
        if (!alert)
            return failure(QStringLiteral("no alert is shown"));
        // The button is chosen by its title.
        return alert->pressButtonTitled(c.value(QStringLiteral("button")).toString())
            ? success()
            : failure(QStringLiteral("the alert has no such button"));
    });
    m_commands.insert(QStringLiteral("back"), [top](const QJsonObject &) {
        ViewController *shown = top();
        NavigationController *nav = shown ? shown->navigationController() : nullptr;
        // Fails both when the top screen has no stack and when the stack has nothing to go back
        // to.
        return nav && nav->goBack() ? success() : failure(QStringLiteral("nothing to go back to"));
    });
    m_commands.insert(QStringLiteral("tab"), [window, top](const QJsonObject &c) {
        auto *tabs = qobject_cast<TabBarController *>(window()->rootViewController());
        if (!tabs)
            return failure(QStringLiteral("the root is not the tab bar"));
        ViewController *shown = top();
        // Refuses while another screen is presented over the tab bar, so a tab never switches
        // under a covering screen.
        if (shown && shown != tabs && tabs->presentedViewController())
            return failure(QStringLiteral("a screen covers the tab bar"));
        return tabs->selectTab(intField(c, "index")) ? success() : failure(QStringLiteral("no such tab"));
    });
    m_commands.insert(QStringLiteral("pagerTab"), [window](const QJsonObject &c) {
        const auto chain = window()->visibleChain();
        // Acts on the pager nearest the top of the chain.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (auto *pager = qobject_cast<PagerTabStripViewController *>(*it))
                return pager->selectTab(intField(c, "index")) ? success() : failure(QStringLiteral("no such page"));
        }
        return failure(QStringLiteral("no pager is shown"));
    });
    m_commands.insert(QStringLiteral("swipeLeft"), [top](const QJsonObject &) {
        ViewController *shown = top();
        return shown && shown->swipeLeft() ? success() : failure(QStringLiteral("the screen takes no swipe"));
    });
    m_commands.insert(QStringLiteral("resign"), [this](const QJsonObject &) {
        // Lets a client drive the app's active and inactive transitions without the platform.
        m_delegate.willResignActive();
        return success();
    });
    m_commands.insert(QStringLiteral("become"), [this](const QJsonObject &) {
        m_delegate.didBecomeActive();
        return success();
    });
    m_commands.insert(QStringLiteral("advance"), [this](const QJsonObject &c) {
        // m_clock is null unless the app runs on the virtual clock.
        if (!m_clock)
            return failure(QStringLiteral("the app runs on the real clock (start it with --virtual-clock)"));
        // Work off the main thread takes real time, which a jump of the virtual clock would
        // otherwise overtake: let it come back first, as it would in real time.
        QDeadlineTimer patience(60000);
        // Waits at most 60 s, in slices of up to 20 ms; when that runs out the clock is advanced
        // anyway.
        while (m_context.workRunner().pending() > 0 && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // A missing "ms" reads as 0, so the clock moves by nothing.
        m_clock->advance(std::chrono::milliseconds(c.value(QStringLiteral("ms")).toInteger()));
        return success();
    });
    // What the app would have opened in the browser since automation started.
    m_commands.insert(QStringLiteral("opened"), [this](const QJsonObject &) {
        QJsonArray urls;
        if (m_urls) {
            for (const QUrl &url : m_urls->opened)
                urls.append(url.toString(QUrl::FullyEncoded));
        }
        return success({{QStringLiteral("urls"), urls}});
    });
    m_commands.insert(QStringLiteral("open"), [this](const QJsonObject &c) { return openFeatureScreen(m_context, c); });
    m_commands.insert(QStringLiteral("sandbox"), [this](const QJsonObject &) {
        // The URL is empty unless the app runs on the embedded sandbox.
        if (m_sandboxUrl.isEmpty())
            return failure(QStringLiteral("the app does not run on the embedded sandbox"));
        return success({{QStringLiteral("url"), m_sandboxUrl.toString()}});
    });
    // The longest time the main thread was kept from its event loop: {"restart": true}
    // starts watching afresh, {"stop": true} ends it; the answer has the figure so far.
    m_commands.insert(QStringLiteral("stalls"), [this](const QJsonObject &c) {
        // The watch is made on the first "stalls" command and belongs to the server. A restart
        // happens before the figure is read, and a stop after, so the answer holds what was
        // measured up to the stop.
        if (!m_stalls)
            m_stalls = new StallWatch(this);
        if (c.value(QStringLiteral("restart")).toBool())
            m_stalls->restart();
        const double longest = m_stalls->longestMs();
        if (c.value(QStringLiteral("stop")).toBool())
            m_stalls->stop();
        return success({{QStringLiteral("longestMs"), longest}, {QStringLiteral("watching"), m_stalls->isRunning()}});
    });
    m_commands.insert(QStringLiteral("screenshot"), [this](const QJsonObject &c) {
        if (!m_quickWindow)
            return failure(QStringLiteral("no window to grab"));
        const QString path = c.value(QStringLiteral("path")).toString();
        // Renders the current frame of the window; a missing "path" fails as "cannot write" with
        // an empty name.
        const QImage image = m_quickWindow->grabWindow();
        return !path.isEmpty() && image.save(path, "PNG") ? success()
                                                          : failure(QStringLiteral("cannot write %1").arg(path));
    });
}
