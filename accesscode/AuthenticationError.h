#pragma once

#include "MBSAuthenticationIDError.h"

#include <QString>
#include <optional>

// An error of the biometric step: either the component's own `notSupported`, or an error
// the local-authentication service replied with (its code and its localized text).
class AuthenticationError {
public:
    // The service's codes the component reacts to.
    static constexpr int authenticationFailed = -1;
    static constexpr int biometryLockout = -8;

    static AuthenticationError fromIDError(MBSAuthenticationIDError e) { return AuthenticationError(e, 0, {}); }
    static AuthenticationError localAuthentication(int code, QString description)
    {
        return AuthenticationError(std::nullopt, code, std::move(description));
    }

    std::optional<MBSAuthenticationIDError> idError() const { return m_idError; }
    bool isLocalAuthentication() const { return !m_idError; }
    int code() const { return m_code; }
    QString localizedDescription() const;

    friend bool operator==(const AuthenticationError &, const AuthenticationError &) = default;

private:
    AuthenticationError(std::optional<MBSAuthenticationIDError> idError, int code, QString description)
        : m_idError(idError), m_code(code), m_description(std::move(description))
    {
    }

    std::optional<MBSAuthenticationIDError> m_idError;
    int m_code;
    QString m_description;
};
