/*
 * Serves one accepted socket: incoming bytes collect in a buffer, takeRequest parses one HTTP/1.x
 * request at a time with strict framing, the handler picks a ScriptedReply, and deliver writes it
 * or acts out its behaviour. Requests are answered strictly in arrival order: m_busy holds back
 * parsing while a delayed reply waits, and m_hung or m_closing stop parsing for good. An optional
 * idle timer closes the connection only when nothing is pending. Streamed replies are fed as the
 * socket drains, and the object deletes itself when the socket disconnects.
 */
#include "ScriptedConnection.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {
// Generous for tests, but bounded so a stream of garbage cannot grow memory forever.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kMaxBodyBytes = 64 * 1024 * 1024;

// Letters, digits and the listed symbols are the characters allowed in an HTTP token, which
// methods and header names must be.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Bytes below 0x20 other than tab, and 0x7f, count as control characters; bytes from 0x80 up pass,
// so UTF-8 text is accepted.
bool hasControlChars(QByteArrayView s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t')
            return true;
        if (u == 0x7f)
            return true;
    }
    return false;
}

// Every header with this name is searched, and each comma-separated part is compared
// case-insensitively, so "Connection: keep-alive, Close" contains close.
bool headerListHasToken(const RecordedRequest &r, const QByteArray &name, const QByteArray &token)
{
    for (const auto &[key, value] : r.headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : value.split(',')) {
            if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// In origin form, "/a%20b?x=1" gives the path "/a b" and the raw query "x=1", with the query left
// encoded.
void splitTarget(RecordedRequest &r)
{
    if (r.target.startsWith('/')) {
        const qsizetype q = r.target.indexOf('?');
        const QByteArray rawPath = q < 0 ? r.target : r.target.left(q);
        r.rawQuery = q < 0 ? QByteArray() : r.target.mid(q + 1);
        r.path = QUrl::fromPercentEncoding(rawPath);
    } else if (r.target.contains("://")) {
        // Absolute form, as a proxy would be asked.
        const QUrl url = QUrl::fromEncoded(r.target);
        r.path = url.path();
        r.rawQuery = url.query(QUrl::FullyEncoded).toLatin1();
    } else {
        // These forms carry no query, so rawQuery stays empty.
        r.path = QString::fromLatin1(r.target); // "*" or authority form
    }
}
} // namespace

ScriptedConnection::ScriptedConnection(QTcpSocket *socket, int number, Handler handler, int idleCloseMs,
                                       QObject *parent)
    : QObject(parent), m_socket(socket), m_number(number), m_handler(std::move(handler)), m_idleCloseMs(idleCloseMs)
{
    // An idleCloseMs of zero or less creates no timer, so only the client or a reply closes the
    // connection.
    if (m_idleCloseMs > 0) {
        m_idle = new QTimer(this);
        m_idle->setSingleShot(true);
        m_idle->setInterval(m_idleCloseMs);
        connect(m_idle, &QTimer::timeout, this, &ScriptedConnection::closeSoon);
        m_idle->start();
    }
    // Reparenting ties the socket's lifetime to this object.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &ScriptedConnection::readIncoming);
    // A disconnect from either side deletes the connection, which also cancels its pending timers
    // and delayed replies.
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Bytes may have arrived (or the TLS handshake carried some) before we connected.
    QTimer::singleShot(0, this, &ScriptedConnection::readIncoming);
}

void ScriptedConnection::readIncoming()
{
    // Bytes are read even when hung or closing so they are discarded; a hung connection ignores
    // everything that follows.
    const QByteArray data = m_socket->readAll();
    if (m_hung || m_closing)
        return;
    // Any arriving byte stops the idle countdown, so a request that is only half received is never
    // cut off.
    if (m_idle && !data.isEmpty())
        m_idle->stop();
    m_buffer += data;
    processBuffer();
    waitIdle();
}

// Idle means answered everything and nothing half-received: only then may it time out.
void ScriptedConnection::waitIdle()
{
    if (m_idle && !m_busy && !m_hung && !m_closing && m_buffer.isEmpty())
        m_idle->start();
}

void ScriptedConnection::processBuffer()
{
    // Loops over pipelined requests in one buffer. It stops when more bytes are needed, when a
    // reply is delayed (m_busy stays set), or when the connection hangs or closes.
    while (!m_busy && !m_hung && !m_closing) {
        RecordedRequest request;
        // Stays 400 unless takeRequest sets a more specific status.
        int errorStatus = 400;
        switch (takeRequest(request, errorStatus)) {
        case Parse::Incomplete:
            return;
        case Parse::Invalid:
            reject(errorStatus);
            return;
        case Parse::Complete:
            break;
        }
        request.connection = m_number;
        const bool http10 = request.version == "HTTP/1.0";
        // HTTP/1.1 keeps the connection open unless Connection: close is sent; HTTP/1.0 closes it
        // unless keep-alive is sent.
        const bool closeAfter = headerListHasToken(request, "Connection", "close")
                || (http10 && !headerListHasToken(request, "Connection", "keep-alive"));
        const bool headOnly = request.method == "HEAD";

        // deliver clears this flag. Until then, a delayed reply keeps later pipelined requests
        // parked in the buffer, and the timer resumes them after delivering.
        m_busy = true;
        const ScriptedReply reply = m_handler(request);
        if (reply.delayMs > 0) {
            // The timer dies with this object, so a client that gave up cancels the answer.
            QTimer::singleShot(reply.delayMs, this, [this, reply, headOnly, closeAfter] {
                deliver(reply, headOnly, closeAfter);
                processBuffer();
                waitIdle();
            });
            return;
        }
        deliver(reply, headOnly, closeAfter);
    }
}

// Returns Incomplete while more bytes could still finish the request. Returns Invalid with
// errorStatus set: 431 for oversized headers, 505 for a wrong version, 501 for Transfer-Encoding,
// 413 for an oversized body, otherwise 400. Complete removes exactly this request's bytes from the
// buffer.
ScriptedConnection::Parse ScriptedConnection::takeRequest(RecordedRequest &out, int &errorStatus)
{
    // Stray empty lines between requests are allowed and skipped.
    while (m_buffer.startsWith("\r\n"))
        m_buffer.remove(0, 2);
    if (m_buffer.isEmpty())
        return Parse::Incomplete;

    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // Headers are still unfinished but already exceed 64 KiB, so waiting cannot help.
        if (m_buffer.size() > kMaxHeaderBytes) {
            errorStatus = 431;
            return Parse::Invalid;
        }
        if (m_buffer.contains("\n\n")) // bare-LF framing: it would never terminate
            return Parse::Invalid;
        // A request line must start with a method; anything else cannot become valid later.
        const qsizetype firstSpace = m_buffer.indexOf(' ');
        // A buffer such as "GE" is still a token and waits for more bytes; one whose first word
        // holds a non-token byte is rejected at once.
        const QByteArrayView head = firstSpace < 0 ? QByteArrayView(m_buffer)
                                                   : QByteArrayView(m_buffer).first(firstSpace);
        return isToken(head) ? Parse::Incomplete : Parse::Invalid;
    }
    if (headerEnd > kMaxHeaderBytes) {
        errorStatus = 431;
        return Parse::Invalid;
    }

    // headerEnd stops before the final CRLF pair, so every line except the last still ends in
    // '\r'; a missing '\r' anywhere else means a bare LF.
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    QList<QByteArray> stripped;
    for (const QByteArray &line : lines) {
        if (!line.endsWith('\r') && &line != &lines.last())
            return Parse::Invalid; // bare LF
        stripped.append(line.endsWith('\r') ? line.chopped(1) : line);
    }

    const QList<QByteArray> parts = stripped.first().split(' ');
    // The request line must split into exactly three parts on single spaces; a doubled space
    // produces an empty part and fails.
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() || hasControlChars(parts[1]))
        return Parse::Invalid;
    if (!parts[2].startsWith("HTTP/"))
        return Parse::Invalid;
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") {
        errorStatus = 505;
        return Parse::Invalid;
    }
    out.method = parts[0];
    out.target = parts[1];
    out.version = parts[2];
    splitTarget(out);

    // Each header name before the colon must be a token, so a line that starts with whitespace has
    // no valid name and is refused; the value is trimmed.
    for (qsizetype i = 1; i < stripped.size(); ++i) {
        const QByteArray &line = stripped[i];
        const qsizetype colon = line.indexOf(':');
        // Folded continuation lines are obsolete and a classic smuggling vector: refuse them.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return Parse::Invalid;
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (hasControlChars(value))
            return Parse::Invalid;
        out.headers.append({line.left(colon), value});
    }

    if (out.hasHeader("Transfer-Encoding")) {
        // Clients under test never stream request bodies; say so instead of guessing framing.
        errorStatus = 501;
        return Parse::Invalid;
    }

    qint64 contentLength = 0;
    bool seenLength = false;
    for (const auto &[key, value] : out.headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Only one to 18 digits are accepted, which always fits a qint64; signs, spaces and empty
        // values are rejected. Repeated Content-Length headers must agree: "5" and "5" pass, while
        // "5" and "6" fail.
        bool ok = value.size() <= 18 && !value.isEmpty();
        for (char c : value)
            ok = ok && c >= '0' && c <= '9';
        const qint64 length = ok ? value.toLongLong(&ok) : -1;
        if (!ok || (seenLength && length != contentLength))
            return Parse::Invalid;
        contentLength = length;
        seenLength = true;
    }
    if (contentLength > kMaxBodyBytes) {
        errorStatus = 413;
        return Parse::Invalid;
    }

    const qsizetype bodyStart = headerEnd + 4;
    // If the body is not all here yet, the buffer is left untouched and the headers are parsed
    // again on the next read.
    if (m_buffer.size() - bodyStart < contentLength)
        return Parse::Incomplete;
    out.body = m_buffer.mid(bodyStart, contentLength);
    // Any bytes beyond this request stay in the buffer for the next pipelined one.
    m_buffer.remove(0, bodyStart + contentLength);
    return Parse::Complete;
}

// m_busy is cleared first so processBuffer may continue after this reply. Hang swallows the
// request and clears the buffer without ever answering. Drop closes with no status line at all.
void ScriptedConnection::deliver(const ScriptedReply &reply, bool headOnly, bool closeAfter)
{
    m_busy = false;
    switch (reply.behaviour) {
    case ScriptedReply::Hang:
        m_hung = true;
        m_buffer.clear();
        return;
    case ScriptedReply::Drop:
        closeSoon();
        return;
    case ScriptedReply::Normal:
    case ScriptedReply::TruncateBody:
    case ScriptedReply::Stream:
        break;
    }

    bool hasLength = false;
    bool replyCloses = false;
    for (const auto &[key, value] : reply.headers) {
        hasLength = hasLength || key.compare("Content-Length", Qt::CaseInsensitive) == 0;
        replyCloses = replyCloses
                || (key.compare("Connection", Qt::CaseInsensitive) == 0
                    && value.toLower().contains("close"));
    }
    const bool streamed = reply.behaviour == ScriptedReply::Stream;
    // Streamed and truncated replies always close: a stream has no length, so the close marks its
    // end, and a truncated body falls short of its length, so the client sees an early close.
    closeAfter = closeAfter || replyCloses || streamed || reply.behaviour == ScriptedReply::TruncateBody;
    // 1xx, 204 and 304 carry no body. 204 and 304 get Content-Length 0 when none is scripted, and
    // 1xx gets no length header.
    const bool bodyless = reply.status < 200 || reply.status == 204 || reply.status == 304;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
            + (reply.reason.isEmpty() ? ScriptedReply::standardReason(reply.status) : reply.reason)
            + "\r\n";
    for (const auto &[key, value] : reply.headers)
        out += key + ": " + value + "\r\n";
    // A scripted Content-Length is sent as written, even when it differs from the body actually
    // sent.
    if (!hasLength && !streamed && reply.status >= 200)
        out += "Content-Length: " + QByteArray::number(bodyless ? 0 : reply.body.size()) + "\r\n";
    if (closeAfter && !replyCloses)
        out += "Connection: close\r\n";
    else if (!closeAfter && m_idleCloseMs > 0)
        out += "Connection: keep-alive\r\nKeep-Alive: timeout=" + QByteArray::number(qMax(1, m_idleCloseMs / 1000))
            + "\r\n";
    out += "\r\n";
    if (streamed && !headOnly && !bodyless) {
        startStream(reply, out);
        return;
    }
    if (!headOnly && !bodyless) {
        // TruncateBody sends the first half of the body, so a 10-byte body sends 5 bytes and then
        // closes.
        out += reply.behaviour == ScriptedReply::TruncateBody ? reply.body.left(reply.body.size() / 2)
                                                              : reply.body;
    }
    m_socket->write(out);
    if (closeAfter)
        closeSoon();
}

void ScriptedConnection::reject(int status)
{
    // The body is the reason phrase and a newline. The connection always closes afterwards, so one
    // reply goes out and the buffer is dropped.
    ScriptedReply reply = ScriptedReply::text(ScriptedReply::standardReason(status) + '\n', status);
    // After a framing error the rest of the stream means nothing.
    deliver(reply, false, true);
}

void ScriptedConnection::closeSoon()
{
    // Setting m_closing stops further parsing and makes later reads discard their data.
    m_closing = true;
    m_buffer.clear();
    // Graceful: pending bytes go out first, then FIN (and close_notify over TLS).
    m_socket->disconnectFromHost();
}

void ScriptedConnection::startStream(const ScriptedReply &reply, QByteArray head)
{
    m_closing = true; // the end of the body is the end of the connection
    m_buffer.clear();
    // An empty scripted body streams the single byte "x" over and over.
    m_streamChunk = reply.body.isEmpty() ? QByteArray("x") : reply.body;
    // A negative streamBytes streams until the peer leaves, a positive one counts down, and zero
    // sends only the head before disconnecting.
    m_streamLeft = reply.streamBytes;
    m_socket->write(head);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ScriptedConnection::feedStream);
    // A client that gives up may reset the connection instead of closing it.
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &QObject::deleteLater);
    feedStream();
}

void ScriptedConnection::feedStream()
{
    // Only a little is kept queued here, so the peer's reading sets the pace.
    constexpr qint64 queued = 256 * 1024;
    // Writes whole chunks until 256 KiB is queued or the socket is no longer connected;
    // bytesWritten calls this again as the queue drains.
    while (m_streamLeft != 0 && m_socket->bytesToWrite() < queued
           && m_socket->state() == QAbstractSocket::ConnectedState) {
        // The last piece is cut to what remains: with a 1000-byte chunk and 300 bytes left, 300
        // bytes are sent.
        const QByteArray piece = m_streamLeft < 0 || m_streamLeft >= m_streamChunk.size()
            ? m_streamChunk
            : m_streamChunk.left(m_streamLeft);
        m_socket->write(piece);
        if (m_streamLeft > 0)
            m_streamLeft -= piece.size();
        // Reports each piece's size as soon as it is queued, not when the peer receives it.
        emit streamed(piece.size());
    }
    // Once the count reaches zero, the graceful disconnect lets the queued bytes flush before the
    // FIN.
    if (m_streamLeft == 0)
        m_socket->disconnectFromHost();
}
