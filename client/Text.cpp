#include "Text.h"

#include <QHashFunctions>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// How many bytes of a word have their top bit set, given a word whose other bits are
// clear. (std::popcount would do, but without -mpopcnt it is a library call.)
inline std::size_t bytesFlagged(std::uint64_t topBits)
{
    return std::size_t(((topBits >> 7) * 0x0101010101010101ull) >> 56);
}

} // namespace

// The parser has already validated the UTF-8 and resolved every escape (surrogate pairs
// too), so the bytes are widened here without QString::fromUtf8's second validation,
// which dominated the reading of Cyrillic texts.
QString textFromValidUtf8(const char *text, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);

    // One pass for the UTF-16 length: one unit per byte that is not a continuation byte
    // (10xxxxxx), one more per 4-byte sequence (11110xxx), which becomes a surrogate pair.
    std::uint64_t highBits = 0;
    qsizetype continuations = 0;
    qsizetype fourByteLeads = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        const std::uint64_t high = word & 0x8080808080808080ull;
        highBits |= high;
        continuations += qsizetype(bytesFlagged(high & ~(word << 1)));
        fourByteLeads += qsizetype(bytesFlagged(high & (word << 1) & (word << 2) & (word << 3)));
    }
    for (; i < size; ++i) {
        highBits |= bytes[i] & 0x80;
        continuations += (bytes[i] & 0xC0) == 0x80;
        fourByteLeads += bytes[i] >= 0xF0;
    }

    // Identifiers, timestamps and codes are ASCII: Qt widens those with SIMD.
    if (!highBits)
        return QString::fromLatin1(text, size);

    QString result(size - continuations + fourByteLeads, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (i = 0; i < size;) {
        const char32_t c = bytes[i];
        if (c < 0x80) {
            *out++ = char16_t(c);
            i += 1;
        } else if (c < 0xE0) {
            *out++ = char16_t(((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            *out++ = char16_t(((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F));
            i += 3;
        } else {
            const char32_t point = (((c & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12)
                                    | ((bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F))
                    - 0x10000;
            *out++ = char16_t(0xD800 + (point >> 10));
            *out++ = char16_t(0xDC00 + (point & 0x3FF));
            i += 4;
        }
    }
    return result;
}

namespace {

// Blocks larger than this are not kept: one unusually large answer should not hold its
// size for good.
constexpr qsizetype largestKeptBlock = 512 * 1024;

struct KeptBlock {
    Text::Block *block = nullptr;
    ~KeptBlock();
};
thread_local KeptBlock kept;
// Texts that outlive their thread's kept block (statics at exit) are simply deleted.
thread_local bool keptGone = false;

KeptBlock::~KeptBlock()
{
    keptGone = true;
    delete std::exchange(block, nullptr);
}

} // namespace

Text::Block *Text::Block::take(qsizetype size)
{
    Block *block = nullptr;
    if (!keptGone && kept.block && kept.block->bytes.capacity() >= size)
        block = std::exchange(kept.block, nullptr);
    else
        block = new Block;
    block->bytes.resize(size);
    return block;
}

void Text::Block::release(Block *block)
{
    const qsizetype capacity = block->bytes.capacity();
    if (keptGone || capacity > largestKeptBlock || !block->bytes.isDetached()
        || (kept.block && kept.block->bytes.capacity() >= capacity)) {
        delete block;
        return;
    }
    delete std::exchange(kept.block, block);
}

Text::Text(const QString &text)
{
    if (text.isEmpty())
        return;
    m_block = new Block;
    m_block->ref.ref();
    m_block->bytes = text.toUtf8();
    m_size = quint32(m_block->bytes.size());
    m_ascii = m_size == quint32(text.size());
}

QByteArrayView Text::utf8() const
{
    if (!m_block)
        return {};
    return QByteArrayView(m_block->bytes.constData() + m_offset, qsizetype(m_size));
}

QString Text::toString() const
{
    if (m_size == 0)
        return QString();
    const char *bytes = m_block->bytes.constData() + m_offset;
    return m_ascii ? QString::fromLatin1(bytes, qsizetype(m_size)) : textFromValidUtf8(bytes, qsizetype(m_size));
}

size_t qHash(const Text &text, size_t seed)
{
    return qHash(text.utf8(), seed);
}

QDebug operator<<(QDebug debug, const Text &text)
{
    return debug << text.toString();
}
