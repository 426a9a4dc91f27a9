#include "AutomationServer.h"

#include "AlertController.h"
#include "AppContext.h"
#include "AppDelegate.h"
#include "NavigationController.h"
#include "Outlets.h"
#include "TabBarController.h"
#include "TableView.h"
#include "TextField.h"
#include "Toast.h"
#include "ToastManager.h"
#include "VirtualScheduler.h"
#include "Window.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QJsonObject failure(const QString &message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

QJsonObject success(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("ok"), true);
    return extra;
}

QJsonValue toJson(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QColor>()) {
        const QColor c = value.value<QColor>();
        return c.isValid() ? QJsonValue(c.name(QColor::HexArgb)) : QJsonValue();
    }
    return QJsonValue::fromVariant(value);
}

// Every property of an outlet, as the view would read it.
QJsonObject describe(const QObject *outlet)
{
    QJsonObject out;
    const QMetaObject *meta = outlet->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (qstrcmp(p.name(), "objectName") == 0)
            continue;
        out.insert(QString::fromLatin1(p.name()), toJson(p.read(outlet)));
    }
    if (auto *table = qobject_cast<const TableView *>(outlet)) {
        QJsonArray swipes;
        for (int r = 0; r < table->rowCount(); ++r)
            swipes.append(QJsonArray::fromStringList(table->swipeActionTitles(r)));
        out.insert(QStringLiteral("swipeActions"), swipes);
    }
    return out;
}

} // namespace

AutomationServer::AutomationServer(AppContext &context, AppDelegate &delegate, QObject *parent)
    : QObject(parent), m_context(context), m_delegate(delegate)
{
}

bool AutomationServer::start(const QString &file, QString *error)
{
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        *error = m_server->errorString();
        return false;
    }
    m_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(QJsonDocument(QJsonObject{{QStringLiteral("port"), int(m_server->serverPort())},
                                        {QStringLiteral("token"), QString::fromLatin1(m_token)}})
                  .toJson(QJsonDocument::Compact));
    if (!out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void AutomationServer::readFrom(QTcpSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
        QJsonObject answer;
        if (!doc.isObject())
            answer = failure(QStringLiteral("not a JSON object: %1").arg(parseError.errorString()));
        else if (doc.object().value(QStringLiteral("token")).toString().toLatin1() != m_token)
            answer = failure(QStringLiteral("wrong token"));
        else
            answer = handle(doc.object());
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    }
    // A line without an end that keeps growing is not ours to hold on to.
    if (socket->bytesAvailable() > 1 << 20) {
        socket->write(QJsonDocument(failure(QStringLiteral("line too long"))).toJson(QJsonDocument::Compact) + '\n');
        socket->disconnectFromHost();
    }
}

QJsonObject AutomationServer::handle(const QJsonObject &command)
{
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    Window *window = Window::key(m_context);
    if (!window)
        return failure(QStringLiteral("no window"));
    ViewController *top = window->topViewController();
    // Outlets are looked up on the top screen, then down the visible chain.
    auto findOutlet = [&](const QString &name) -> QObject * {
        const auto chain = window->visibleChain();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (QObject *o = (*it)->outlet(name))
                return o;
        }
        return nullptr;
    };
    const QString name = command.value(QStringLiteral("outlet")).toString();

    if (cmd == u"window") {
        QJsonArray chain;
        for (ViewController *vc : window->visibleChain())
            chain.append(vc->className());
        QJsonObject out{{QStringLiteral("root"), window->rootViewController() ? window->rootViewController()->className() : QString()},
                        {QStringLiteral("chain"), chain},
                        {QStringLiteral("top"), top ? top->className() : QString()},
                        {QStringLiteral("title"), top ? top->title() : QString()}};
        if (auto *alert = qobject_cast<AlertController *>(top)) {
            out.insert(QStringLiteral("alert"), QJsonObject{{QStringLiteral("title"), alert->title()},
                                                            {QStringLiteral("message"), alert->message()},
                                                            {QStringLiteral("buttons"), QJsonArray::fromStringList(alert->buttonTitles())}});
        }
        QJsonArray toasts;
        for (ViewController *vc : window->visibleChain()) {
            for (Toast *toast : ToastManager::shared(m_context).toasts(vc))
                toasts.append(toast->property("message").toString());
        }
        out.insert(QStringLiteral("toasts"), toasts);
        if (auto *tabs = qobject_cast<TabBarController *>(window->rootViewController()))
            out.insert(QStringLiteral("selectedTab"), tabs->selectedIndex());
        return success(out);
    }
    if (cmd == u"outlets") {
        QJsonObject outlets;
        if (top) {
            for (QObject *o : top->outletObjects())
                outlets.insert(o->objectName(), describe(o));
        }
        return success({{QStringLiteral("screen"), top ? top->className() : QString()}, {QStringLiteral("outlets"), outlets}});
    }
    if (cmd == u"tap") {
        QObject *o = findOutlet(name);
        if (!o)
            return failure(QStringLiteral("no outlet named %1").arg(name));
        bool done = false;
        if (auto *b = qobject_cast<Button *>(o))
            done = b->tap();
        else if (auto *i = qobject_cast<ImageView *>(o))
            done = i->tap();
        else if (auto *s = qobject_cast<Switch *>(o))
            done = s->toggle();
        else
            return failure(QStringLiteral("%1 cannot be tapped").arg(name));
        return done ? success() : failure(QStringLiteral("%1 did not take the tap").arg(name));
    }
    if (cmd == u"type" || cmd == u"delete" || cmd == u"endEditing") {
        if (cmd == u"endEditing") {
            if (top)
                top->endEditing();
            return success();
        }
        auto *field = qobject_cast<TextField *>(findOutlet(name));
        if (!field)
            return failure(QStringLiteral("no text field named %1").arg(name));
        if (cmd == u"type")
            field->typeText(command.value(QStringLiteral("text")).toString());
        else
            for (int n = command.value(QStringLiteral("count")).toInt(1); n > 0; --n)
                field->deleteBackward();
        return success({{QStringLiteral("text"), field->text()}});
    }
    if (cmd == u"select" || cmd == u"swipeAction") {
        auto *table = qobject_cast<TableView *>(findOutlet(name));
        if (!table)
            return failure(QStringLiteral("no table named %1").arg(name));
        const int row = command.value(QStringLiteral("row")).toInt(-1);
        const bool done = cmd == u"select" ? table->selectRow(row)
                                           : table->triggerSwipeAction(row, command.value(QStringLiteral("action")).toInt());
        return done ? success() : failure(QStringLiteral("row %1 cannot do that").arg(row));
    }
    if (cmd == u"alert") {
        auto *alert = qobject_cast<AlertController *>(top);
        if (!alert)
            return failure(QStringLiteral("no alert is shown"));
        return alert->pressButtonTitled(command.value(QStringLiteral("button")).toString())
            ? success()
            : failure(QStringLiteral("the alert has no such button"));
    }
    if (cmd == u"back") {
        NavigationController *nav = top ? top->navigationController() : nullptr;
        return nav && nav->goBack() ? success() : failure(QStringLiteral("nothing to go back to"));
    }
    if (cmd == u"tab") {
        auto *tabs = qobject_cast<TabBarController *>(window->rootViewController());
        if (!tabs)
            return failure(QStringLiteral("the root is not the tab bar"));
        if (top && top != tabs && top->presentingViewController())
            return failure(QStringLiteral("a screen covers the tab bar"));
        return tabs->selectTab(command.value(QStringLiteral("index")).toInt(-1)) ? success()
                                                                                   : failure(QStringLiteral("no such tab"));
    }
    if (cmd == u"swipeLeft")
        return top && top->swipeLeft() ? success() : failure(QStringLiteral("the screen takes no swipe"));
    if (cmd == u"resign") {
        m_delegate.willResignActive();
        return success();
    }
    if (cmd == u"become") {
        m_delegate.didBecomeActive();
        return success();
    }
    if (cmd == u"advance") {
        if (!m_clock)
            return failure(QStringLiteral("the app runs on the real clock (start it with --virtual-clock)"));
        m_clock->advance(std::chrono::milliseconds(command.value(QStringLiteral("ms")).toInteger()));
        return success();
    }
    if (cmd == u"sandbox") {
        if (m_sandboxUrl.isEmpty())
            return failure(QStringLiteral("the app does not run on the embedded sandbox"));
        return success({{QStringLiteral("url"), m_sandboxUrl.toString()}});
    }
    if (cmd == u"screenshot") {
        if (!m_quickWindow)
            return failure(QStringLiteral("no window to grab"));
        const QString path = command.value(QStringLiteral("path")).toString();
        const QImage image = m_quickWindow->grabWindow();
        return !path.isEmpty() && image.save(path, "PNG") ? success()
                                                          : failure(QStringLiteral("cannot write %1").arg(path));
    }
    return failure(QStringLiteral("unknown command \"%1\"").arg(cmd));
}
