#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The stored form of the access code: a salted PBKDF2-SHA256 digest kept as the list of
// texts ["pbkdf2-sha256", iterations, salt in hex, digest in hex], so a copy of the
// settings file does not give the code away.
class PasswordHash {
public:
    static constexpr auto scheme = "pbkdf2-sha256";
    static constexpr int defaultIterations = 100000;
    static constexpr int saltBytes = 16;
    static constexpr int digestBytes = 32;

    // A fresh record for `code` with a new random salt.
    static QStringList make(const QStringList &code, int iterations = defaultIterations);
    // Whether `record` has the exact shape this class writes.
    static bool isRecord(const QStringList &record);
    // Whether `typed` is the code `record` was made from; false for any malformed record.
    static bool verify(const QStringList &record, const QStringList &typed);
    // A derivation leaves OpenSSL's per-thread state behind; a worker thread lets it go
    // before it returns to its pool, where it could outlive the program's end.
    static void releaseThreadState();

private:
    struct Parts {
        int iterations;
        QByteArray salt;
        QByteArray digest;
    };
    static std::optional<Parts> parse(const QStringList &record);
    static QByteArray derive(const QStringList &code, const QByteArray &salt, int iterations);
    static bool constantTimeEqual(const QByteArray &a, const QByteArray &b);
};
