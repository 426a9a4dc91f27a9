#include "ContentDecoding.h"

#include <QList>

#include <zlib.h>

namespace {

enum class Wrapper { GzipOrZlib, Raw };

std::optional<QByteArray> inflateAll(const QByteArray &packed, Wrapper wrapper, qsizetype maxSize)
{
    z_stream stream{};
    // 15 + 32: detect a gzip or zlib header; -15: bare deflate data without any header.
    if (inflateInit2(&stream, wrapper == Wrapper::Raw ? -MAX_WBITS : MAX_WBITS + 32) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());

    QByteArray out;
    char chunk[16 * 1024];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break; // damaged, or cut off (Z_BUF_ERROR with no input left)
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > maxSize) {
            status = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> undo(const QByteArray &coding, const QByteArray &body, qsizetype maxSize)
{
    if (coding.isEmpty() || coding == "identity")
        return body;
    if (coding == "gzip" || coding == "x-gzip")
        return inflateAll(body, Wrapper::GzipOrZlib, maxSize);
    if (coding == "deflate") {
        // The standard wraps deflate data in zlib framing; some servers send it bare.
        if (auto wrapped = inflateAll(body, Wrapper::GzipOrZlib, maxSize))
            return wrapped;
        return inflateAll(body, Wrapper::Raw, maxSize);
    }
    return std::nullopt;
}

} // namespace

namespace ContentDecoding {

std::optional<QByteArray> unpack(const QByteArray &contentEncoding, const QByteArray &body, qsizetype maxSize)
{
    if (body.isEmpty())
        return body; // a redirect or a bodiless status may still name a coding
    const QList<QByteArray> codings = contentEncoding.toLower().split(',');
    std::optional<QByteArray> result = body;
    for (auto it = codings.crbegin(); it != codings.crend() && result; ++it)
        result = undo(it->trimmed(), *result, maxSize);
    return result;
}

} // namespace ContentDecoding
