#pragma once

#include <QStringList>

// Why a code was turned down, with the code that was typed.
class InvalidPasswordResult {
public:
    enum class Case { loginPassword, registerPassword, biometrics };

    static InvalidPasswordResult loginPassword(QStringList values) { return {Case::loginPassword, std::move(values)}; }
    static InvalidPasswordResult registerPassword(QStringList values) { return {Case::registerPassword, std::move(values)}; }
    static InvalidPasswordResult biometrics() { return {Case::biometrics, {}}; }

    Case kind() const { return m_case; }
    // The typed code; empty for `biometrics`.
    const QStringList &values() const { return m_values; }

    friend bool operator==(const InvalidPasswordResult &, const InvalidPasswordResult &) = default;

private:
    InvalidPasswordResult(Case c, QStringList values) : m_case(c), m_values(std::move(values)) {}

    Case m_case;
    QStringList m_values;
};
