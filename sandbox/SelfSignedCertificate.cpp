/*
 * Generates an EC P-256 key and a self-signed certificate through the OpenSSL functions
 * CryptoLibrary provides, then hands both to Qt as PEM. generate() runs a fixed sequence: key,
 * version and serial, validity, subject and issuer, extensions, signature and PEM encoding. It
 * stops at the first failing step with a message naming that step and OpenSSL's queued error.
 */
#include "SelfSignedCertificate.h"

#include "CryptoLibrary.h"

#include <memory>

namespace {

// OpenSSL objects freed by the library's own call.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T *)>;

// Reports only the oldest queued OpenSSL error, prefixed with the name of the step that failed.
QString openSslError(const CryptoLibrary &c, const char *what)
{
    const unsigned long code = c.ERR_get_error();
    char buffer[256] = {};
    c.ERR_error_string_n(code, buffer, sizeof buffer);
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(buffer));
}

bool addExtension(const CryptoLibrary &c, X509 *cert, int nid, const QByteArray &value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are both the certificate itself, which lets extensions such as the
    // subject key identifier ("hash") be derived from it.
    c.X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION> ext(c.X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData()), c.X509_EXTENSION_free);
    // Fails when OpenSSL rejects the configuration text or the extension cannot be attached.
    return ext && c.X509_add_ext(cert, ext.get(), -1) == 1;
}

QByteArray bioText(const CryptoLibrary &c, BIO *bio)
{
    char *data = nullptr;
    // BIO_get_mem_data, which is a macro over this call.
    const long size = c.BIO_ctrl(bio, BIO_CTRL_INFO, 0, reinterpret_cast<char *>(&data));
    // The memory BIO's buffer is only pointed at; the QByteArray constructor copies it before the
    // BIO is freed.
    return QByteArray(data, int(size));
}

} // namespace

std::optional<SelfSignedCertificate> SelfSignedCertificate::generate(const QStringList &dnsNames,
                                                                     const QList<QHostAddress> &addresses,
                                                                     int validDays, QString *error)
{
    const CryptoLibrary *crypto = CryptoLibrary::get();
    if (!crypto) {
        if (error)
            *error = QStringLiteral("OpenSSL's libcrypto could not be loaded");
        return std::nullopt;
    }
    const CryptoLibrary &c = *crypto;
    auto fail = [error, &c](const char *what) -> std::optional<SelfSignedCertificate> {
        if (error)
            *error = openSslError(c, what);
        return std::nullopt;
    };

    // EVP_EC_gen("P-256"), which is a macro over this call.
    Owned<EVP_PKEY> key(c.EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), c.EVP_PKEY_free);
    // Each Owned pointer pairs an OpenSSL object with its own free function, so every early return
    // below releases what was built so far.
    if (!key)
        return fail("key generation");
    Owned<X509> cert(c.X509_new(), c.X509_free);
    // Version value 2 means X.509 v3, which the extensions added below require.
    if (!cert || c.X509_set_version(cert.get(), 2) != 1)
        return fail("certificate");

    unsigned char serial[16];
    if (c.RAND_bytes(serial, sizeof serial) != 1)
        return fail("serial number");
    // Clearing the top bit keeps the 16-byte serial positive when it is read as a big-endian
    // integer.
    serial[0] &= 0x7f; // a positive serial number
    Owned<BIGNUM> bn(c.BN_bin2bn(serial, sizeof serial, nullptr), c.BN_free);
    if (!bn || !c.BN_to_ASN1_INTEGER(bn.get(), c.X509_get_serialNumber(cert.get())))
        return fail("serial number");

    // Validity begins an hour in the past, so a client whose clock runs slightly behind still
    // accepts the certificate.
    c.X509_gmtime_adj(c.X509_getm_notBefore(cert.get()), -3600);
    // With validDays 30, the end lies 30 × 24 × 3600 = 2,592,000 seconds from now.
    c.X509_gmtime_adj(c.X509_getm_notAfter(cert.get()), long(validDays) * 24 * 3600);
    c.X509_set_pubkey(cert.get(), key.get());

    X509_NAME *name = c.X509_get_subject_name(cert.get());
    // The common name is the first DNS name, or "localhost" when none is given.
    const QByteArray commonName = (dnsNames.isEmpty() ? QStringLiteral("localhost") : dnsNames.first()).toUtf8();
    c.X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Sandbox"), -1, -1, 0);
    c.X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char *>(commonName.constData()), -1, -1, 0);
    // Setting the issuer equal to the subject is what makes the certificate self-signed.
    c.X509_set_issuer_name(cert.get(), name);

    QStringList altNames;
    for (const QString &dns : dnsNames)
        altNames << QStringLiteral("DNS:") + dns;
    for (const QHostAddress &a : addresses)
        altNames << QStringLiteral("IP:") + a.toString();
    // The certificate is marked as a CA that may sign certificates, so a client that adds it to
    // its CA certificates can treat it as the root; extended key usage limits it to server
    // authentication.
    if (!addExtension(c, cert.get(), NID_basic_constraints, "critical,CA:TRUE")
        || !addExtension(c, cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign")
        || !addExtension(c, cert.get(), NID_ext_key_usage, "serverAuth")
        || !addExtension(c, cert.get(), NID_subject_key_identifier, "hash")
        || (!altNames.isEmpty()
            && !addExtension(c, cert.get(), NID_subject_alt_name, altNames.join(QLatin1Char(',')).toUtf8())))
        return fail("certificate extensions");
    // X509_sign returns the signature size, with 0 meaning failure.
    if (c.X509_sign(cert.get(), key.get(), c.EVP_sha256()) == 0)
        return fail("signing");

    Owned<BIO> certBio(c.BIO_new(c.BIO_s_mem()), c.BIO_free_all);
    Owned<BIO> keyBio(c.BIO_new(c.BIO_s_mem()), c.BIO_free_all);
    // The private key is written without a cipher or password.
    if (!certBio || !keyBio || c.PEM_write_bio_X509(certBio.get(), cert.get()) != 1
        || c.PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return fail("PEM encoding");

    SelfSignedCertificate out;
    out.certificate = QSslCertificate(bioText(c, certBio.get()), QSsl::Pem);
    out.privateKey = QSslKey(bioText(c, keyBio.get()), QSsl::Ec, QSsl::Pem);
    // Reading the PEM back through Qt checks that Qt can load what OpenSSL wrote before the pair
    // is returned.
    if (out.certificate.isNull() || out.privateKey.isNull()) {
        if (error)
            *error = QStringLiteral("the generated certificate or key could not be loaded");
        return std::nullopt;
    }
    return out;
}
