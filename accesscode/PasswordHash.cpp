#include "PasswordHash.h"

#include "CryptoLibrary.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {
// A record read from disk could ask for any work factor; beyond this it is not ours.
constexpr int maxIterations = 10000000;

bool isLowerHex(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return !text.isEmpty() && text.size() % 2 == 0;
}
} // namespace

QStringList PasswordHash::make(const QStringList &code, int iterations)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), saltBytes / 4);
    const QByteArray digest = derive(code, salt, iterations);
    return {QString::fromLatin1(scheme), QString::number(iterations), QString::fromLatin1(salt.toHex()),
            QString::fromLatin1(digest.toHex())};
}

bool PasswordHash::isRecord(const QStringList &record)
{
    return parse(record).has_value();
}

bool PasswordHash::verify(const QStringList &record, const QStringList &typed)
{
    const auto parts = parse(record);
    if (!parts)
        return false;
    return constantTimeEqual(derive(typed, parts->salt, parts->iterations), parts->digest);
}

std::optional<PasswordHash::Parts> PasswordHash::parse(const QStringList &record)
{
    if (record.size() != 4 || record[0] != QLatin1String(scheme))
        return std::nullopt;
    bool ok = false;
    const int iterations = record[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > maxIterations || record[1] != QString::number(iterations))
        return std::nullopt;
    if (!isLowerHex(record[2]) || !isLowerHex(record[3]) || record[3].size() != digestBytes * 2)
        return std::nullopt;
    return Parts{iterations, QByteArray::fromHex(record[2].toLatin1()), QByteArray::fromHex(record[3].toLatin1())};
}

QByteArray PasswordHash::derive(const QStringList &code, const QByteArray &salt, int iterations)
{
    // The code is a list of texts; its JSON form keeps ["12","3"] apart from ["1","23"].
    const QByteArray secret = QJsonDocument(QJsonArray::fromStringList(code)).toJson(QJsonDocument::Compact);
    // OpenSSL's PBKDF2-HMAC-SHA256 gives the same bytes as Qt's QPasswordDigestor six to
    // eight times faster, and it runs at every entry of the code.
    const CryptoLibrary *crypto = CryptoLibrary::get();
    if (!crypto)
        return {};
    QByteArray digest(digestBytes, Qt::Uninitialized);
    const int done = crypto->PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                               reinterpret_cast<const unsigned char *>(salt.constData()),
                                               int(salt.size()), iterations, crypto->EVP_sha256(), digestBytes,
                                               reinterpret_cast<unsigned char *>(digest.data()));
    return done == 1 ? digest : QByteArray();
}

bool PasswordHash::constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

void PasswordHash::releaseThreadState()
{
    // The main thread keeps its state: its TLS connections use it all along.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        if (const CryptoLibrary *crypto = CryptoLibrary::get())
            crypto->OPENSSL_thread_stop();
    }
}
