#include "BodySizeLimit.h"

#include "ClientLogging.h"

#include <QNetworkReply>

BodySizeLimit::BodySizeLimit(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
{
    // Qt keeps reading into the reply's buffer while the main thread is busy; a bounded
    // buffer holds the transfer back instead, so a loaded machine cannot outrun the check.
    reply->setReadBufferSize(maxBytes + 1);
    // The announced length is known with the headers, before any of the body is kept.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        check(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    // Nobody reads the body before the end, so what is buffered is all that arrived.
    connect(reply, &QNetworkReply::readyRead, this, [this] { check(m_reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        check(qMax(received, total));
    });
}

BodySizeLimit *BodySizeLimit::watch(QNetworkReply *reply, qint64 maxBytes)
{
    return new BodySizeLimit(reply, maxBytes);
}

QByteArray BodySizeLimit::readBody(QNetworkReply *reply)
{
    auto *limit = reply->findChild<BodySizeLimit *>(QString(), Qt::FindDirectChildrenOnly);
    const qint64 maxBytes = limit ? limit->m_maxBytes : defaultMaxBytes;
    // Room after the end for the JSON parser, which then reads the body where it lies.
    constexpr qint64 parserPadding = 64;
    const qint64 available = reply->bytesAvailable();
    if (available > maxBytes) {
        if (limit)
            limit->m_exceeded = true;
        qCWarning(lcApi).noquote() << "answer from" << reply->url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                   << "refused: unpacks to more than" << maxBytes << "bytes";
        return {};
    }
    QByteArray body;
    body.reserve(available + parserPadding);
    body.resize(available);
    const qint64 read = available > 0 ? reply->read(body.data(), available) : 0;
    body.truncate(qMax<qint64>(read, 0));
    return body;
}

bool BodySizeLimit::exceeded(const QNetworkReply *reply)
{
    const auto *limit = reply->findChild<BodySizeLimit *>(QString(), Qt::FindDirectChildrenOnly);
    return limit && limit->m_exceeded;
}

QString BodySizeLimit::failureText()
{
    return QStringLiteral("Слишком большой ответ сервера");
}

void BodySizeLimit::check(qint64 bytes)
{
    if (m_exceeded || bytes <= m_maxBytes || !m_reply->isRunning())
        return;
    m_exceeded = true;
    qCWarning(lcApi).noquote() << "answer from" << m_reply->url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                               << "stopped: more than" << m_maxBytes << "bytes";
    m_reply->abort();
}
