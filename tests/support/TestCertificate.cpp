#include "TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {
template<auto Free>
struct Deleter {
    template<typename T>
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

QByteArray drain(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

bool addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool setRandomSerial(X509 *cert)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    bytes[0] &= 0x7f; // serials must be positive
    std::unique_ptr<BIGNUM, Deleter<BN_free>> bn(BN_bin2bn(bytes, sizeof bytes, nullptr));
    return bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert)) != nullptr;
}
} // namespace

TestCertificate TestCertificate::generate()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert)
        return TestCertificate();

    X509 *x = cert.get();
    bool ok = X509_set_version(x, X509_VERSION_3) == 1 && setRandomSerial(x)
            && X509_gmtime_adj(X509_getm_notBefore(x), -3600) != nullptr
            && X509_gmtime_adj(X509_getm_notAfter(x), 7 * 24 * 3600) != nullptr
            && X509_set_pubkey(x, key.get()) == 1;
    X509_NAME *name = X509_get_subject_name(x);
    ok = ok
            && X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char *>("Murvo tests"), -1, -1, 0)
            && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0)
            && X509_set_issuer_name(x, name) == 1;
    // It is its own trust anchor, so it has to be allowed to act as a CA.
    ok = ok && addExtension(x, NID_basic_constraints, "critical,CA:TRUE")
            && addExtension(x, NID_key_usage, "critical,digitalSignature,keyCertSign")
            && addExtension(x, NID_ext_key_usage, "serverAuth")
            && addExtension(x, NID_subject_key_identifier, "hash")
            && addExtension(x, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    ok = ok && X509_sign(x, key.get(), EVP_sha256()) > 0;
    if (!ok)
        return TestCertificate();

    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), x) != 1
        || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return TestCertificate();

    TestCertificate result;
    result.certificate = QSslCertificate(drain(certBio.get()), QSsl::Pem);
    result.key = QSslKey(drain(keyBio.get()), QSsl::Ec, QSsl::Pem);
    return result;
}

const TestCertificate &TestCertificate::shared()
{
    static const TestCertificate instance = generate();
    return instance;
}
