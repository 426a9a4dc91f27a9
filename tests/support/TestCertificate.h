#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A self-signed certificate valid for 127.0.0.1 and localhost, made on the fly so that no
// key material lives in the repository. Clients trust it by adding it as a CA certificate.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    bool isNull() const { return certificate.isNull() || key.isNull(); }

    // Generates a fresh pair (EC P-256, valid from an hour ago for a week).
    static TestCertificate generate();
    // One pair per process, generated on first use.
    static const TestCertificate &shared();
};
