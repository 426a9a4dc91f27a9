#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// The OpenSSL calls the app makes itself (the access code's key derivation, the sandbox's
// certificate), from libcrypto opened the first time one is needed. Linked, the library
// was mapped and relocated at every start, before the first frame, though nothing uses
// it until later; Qt's TLS back-end opens the same library when it first connects.
#define MURVO_CRYPTO_CALLS(X)                                                                              \
    X(PKCS5_PBKDF2_HMAC) X(EVP_sha256) X(OPENSSL_thread_stop) X(ERR_get_error) X(ERR_error_string_n)        \
    X(EVP_PKEY_Q_keygen) X(EVP_PKEY_free) X(X509_new) X(X509_free) X(X509_set_version) X(RAND_bytes)       \
    X(BN_bin2bn) X(BN_free) X(BN_to_ASN1_INTEGER) X(X509_get_serialNumber) X(X509_gmtime_adj)              \
    X(X509_getm_notBefore) X(X509_getm_notAfter) X(X509_set_pubkey) X(X509_get_subject_name)               \
    X(X509_NAME_add_entry_by_txt) X(X509_set_issuer_name) X(X509V3_set_ctx) X(X509V3_EXT_conf_nid)         \
    X(X509_add_ext) X(X509_EXTENSION_free) X(X509_sign) X(BIO_new) X(BIO_s_mem) X(BIO_ctrl)                \
    X(BIO_free_all) X(PEM_write_bio_X509) X(PEM_write_bio_PrivateKey)

struct CryptoLibrary {
    // Every call resolved, or nullptr when the library (of the major version the app was
    // built against) or one of its calls is missing; the reason is logged once. Any thread.
    static const CryptoLibrary *get();

#define MURVO_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    MURVO_CRYPTO_CALLS(MURVO_CRYPTO_MEMBER)
#undef MURVO_CRYPTO_MEMBER
};
