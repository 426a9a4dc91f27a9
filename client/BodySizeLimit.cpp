#include "BodySizeLimit.h"

#include "ClientLogging.h"

#include <QNetworkReply>

BodySizeLimit::BodySizeLimit(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
{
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
