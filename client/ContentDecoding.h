#pragma once

#include <QByteArray>
#include <optional>

// Unpacks answer bodies for requests that state their own Accept-Encoding: the network
// layer only unpacks what it asked for itself.
namespace ContentDecoding {

// The body as sent before the codings named in a Content-Encoding header were applied
// ("gzip", "x-gzip", "deflate", "identity"; several are undone last first). Nothing when
// a coding is unknown, the data is damaged, or the unpacked body would exceed `maxSize`.
std::optional<QByteArray> unpack(const QByteArray &contentEncoding, const QByteArray &body, qsizetype maxSize);

} // namespace ContentDecoding
