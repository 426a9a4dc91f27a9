#pragma once

#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <optional>

// A freshly generated key pair and self-signed server certificate (OpenSSL), for TLS on
// loopback: the sandbox's log server and test fixtures. A client trusts it by adding
// `certificate` to its CA certificates; nothing is ever written to disk.
struct SelfSignedCertificate {
    QSslCertificate certificate;
    QSslKey privateKey; // EC P-256

    // A certificate for the given names and addresses (subject alternative names),
    // valid from an hour ago for `validDays`. None, with `error` set, when OpenSSL fails.
    static std::optional<SelfSignedCertificate> generate(
        const QStringList &dnsNames = {QStringLiteral("localhost")},
        const QList<QHostAddress> &addresses = {QHostAddress(QHostAddress::LocalHost)},
        int validDays = 30, QString *error = nullptr);
};
