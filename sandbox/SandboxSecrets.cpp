/*
 * Makes fresh random client secrets from the system's secure generator.
 */
#include "SandboxSecrets.h"

#include "WireFormat.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace SandboxSecrets {

QString password(int length)
{
    return WireFormat::randomToken(length);
}

QString state()
{
    // 84 bytes, a multiple of 3, encode to 112 Base64 characters without padding.
    QByteArray bytes(84, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace SandboxSecrets
