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
    constexpr qint64 piece = 256 * 1024;
    QByteArray body;
    body.reserve(qMin(reply->bytesAvailable(), maxBytes + 1));
    while (reply->bytesAvailable() > 0) {
        const QByteArray more = reply->read(piece);
        if (more.isEmpty())
            break;
        body += more;
        if (body.size() > maxBytes) {
            if (limit)
                limit->m_exceeded = true;
            qCWarning(lcApi).noquote() << "answer from" << reply->url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                       << "refused: unpacks to more than" << maxBytes << "bytes";
            return {};
        }
    }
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
