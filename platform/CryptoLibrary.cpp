/*
 * Resolves the OpenSSL calls named in MURVO_CRYPTO_CALLS from libcrypto on first use and gives
 * every caller the same table, or nullptr.
 */
#include "CryptoLibrary.h"

#include "Logging.h"

#include <QLibrary>

const CryptoLibrary *CryptoLibrary::get()
{
    // The lambda runs once under C++'s thread-safe static initialisation, so concurrent first
    // callers share one load and one warning; a failure is kept as nullptr and never retried.
    static const CryptoLibrary *const calls = []() -> const CryptoLibrary * {
        // Stays loaded when this goes (QLibrary unloads only when told): OpenSSL keeps
        // per-thread and global state until the app ends.
        static QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        if (!library.load()) {
            qCWarning(lcDevice).noquote() << "OpenSSL's libcrypto could not be loaded:" << library.errorString();
            return nullptr;
        }
        static CryptoLibrary resolved;
        QStringList missing;
// Each symbol is cast to the type of its header declaration; a missing one is listed rather than
// stopping the loop, so one warning names them all.
#define MURVO_CRYPTO_RESOLVE(name)                                                                 \
    resolved.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                  \
    if (!resolved.name)                                                                            \
        missing << QStringLiteral(#name);
        MURVO_CRYPTO_CALLS(MURVO_CRYPTO_RESOLVE)
#undef MURVO_CRYPTO_RESOLVE
        if (!missing.isEmpty()) {
            qCWarning(lcDevice).noquote() << "OpenSSL's libcrypto lacks" << missing.join(QStringLiteral(", "));
            return nullptr;
        }
        return &resolved;
    }();
    return calls;
}
