#pragma once

#include <QByteArray>
#include <QDebug>
#include <QSharedData>
#include <QString>
#include <QStringView>

#include <utility>

// A text field of an answer record. Decoding keeps the texts of one answer as positions
// in one shared block of UTF-8 bytes; a QString is only made when a screen reads the
// field. A Text can also hold a text of its own (assigned from a QString).
//
// It reads like a QString: it converts to one implicitly, compares by content and has
// the few queries screens ask of record texts.
class Text {
public:
    // The UTF-8 bytes the texts of one answer point into.
    struct Block : QSharedData {
        QByteArray bytes;

        // A block with room for `size` bytes, not yet referenced. Each thread keeps the
        // last answer-sized block it let go and hands it out again: answers come one
        // after another, and a new block for each made the allocator give the memory back
        // to the system and fault it in again every time.
        static Block *take(qsizetype size);
        // Deletes or keeps an unreferenced block.
        static void release(Block *block);
    };

    Text() = default;
    Text(const QString &text);
    Text(const char16_t *text) : Text(QString::fromUtf16(text)) {}
    Text(const char *utf8) : Text(QString::fromUtf8(utf8)) {}
    // Becomes the `size` bytes at `offset` of `block`; `ascii` when they are all below
    // 0x80. The Text takes over one reference to `block` that the caller counted for it: a
    // decoder counts the references of all its texts at once instead of one atomic step
    // each, and fills its fields in place.
    struct CountedReference {};
    void assign(Block *block, qsizetype offset, qsizetype size, bool ascii, CountedReference)
    {
        if (m_block && !m_block->ref.deref())
            Block::release(m_block);
        m_block = block;
        m_offset = quint32(offset);
        m_size = quint32(size);
        m_ascii = ascii;
    }
    Text(const Text &other) : m_block(other.m_block), m_offset(other.m_offset), m_size(other.m_size), m_ascii(other.m_ascii)
    {
        if (m_block)
            m_block->ref.ref();
    }
    Text(Text &&other) noexcept
        : m_block(std::exchange(other.m_block, nullptr)), m_offset(other.m_offset), m_size(other.m_size),
          m_ascii(other.m_ascii)
    {
        other.m_size = 0;
    }
    Text &operator=(const Text &other)
    {
        Text copy(other);
        swap(copy);
        return *this;
    }
    Text &operator=(Text &&other) noexcept
    {
        Text moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~Text()
    {
        if (m_block && !m_block->ref.deref())
            Block::release(m_block);
    }
    void swap(Text &other) noexcept
    {
        std::swap(m_block, other.m_block);
        std::swap(m_offset, other.m_offset);
        const quint32 size = m_size, ascii = m_ascii;
        m_size = other.m_size;
        m_ascii = other.m_ascii;
        other.m_size = size;
        other.m_ascii = ascii;
    }

    QString toString() const;
    operator QString() const { return toString(); }

    bool isEmpty() const { return m_size == 0; }
    // In UTF-16 units, as QString::size().
    qsizetype size() const { return m_ascii ? qsizetype(m_size) : toString().size(); }
    QByteArrayView utf8() const;

    bool startsWith(QStringView prefix) const { return toString().startsWith(prefix); }
    bool contains(QStringView part) const { return toString().contains(part); }

    friend bool operator==(const Text &a, const Text &b) { return a.utf8() == b.utf8(); }
    friend bool operator!=(const Text &a, const Text &b) { return !(a == b); }
    friend bool operator==(const Text &a, const QString &b) { return a.toString() == b; }
    friend bool operator!=(const Text &a, const QString &b) { return !(a == b); }
    friend bool operator==(const QString &a, const Text &b) { return b == a; }
    friend bool operator!=(const QString &a, const Text &b) { return !(b == a); }
    friend bool operator==(const Text &a, QLatin1StringView b) { return a.toString() == b; }
    friend bool operator!=(const Text &a, QLatin1StringView b) { return !(a == b); }
    friend bool operator==(const Text &a, const char16_t *b) { return a.toString() == QStringView(b); }
    friend bool operator!=(const Text &a, const char16_t *b) { return !(a == b); }
    friend bool operator==(const Text &a, const char *utf8) { return a.utf8() == QByteArrayView(utf8); }
    friend bool operator!=(const Text &a, const char *utf8) { return !(a == utf8); }

private:
    Block *m_block = nullptr; // one reference held
    quint32 m_offset = 0;
    // An answer is far below 2 GB, so the size leaves a bit for the ASCII flag.
    quint32 m_size : 31 = 0;
    quint32 m_ascii : 1 = 1;
};

// Sixteen bytes: the records of one answer hold thousands of texts.
static_assert(sizeof(void *) != 8 || sizeof(Text) == 16);

size_t qHash(const Text &text, size_t seed = 0);
QDebug operator<<(QDebug debug, const Text &text);
// QString + Text, as for two QStrings.
inline QString operator+(const QString &a, const Text &b) { return a + b.toString(); }
inline QString operator+(const Text &a, const QString &b) { return a.toString() + b; }
// The exact text of valid UTF-8 (as a JSON parser hands it over) without a second check.
QString textFromValidUtf8(const char *bytes, qsizetype size);
