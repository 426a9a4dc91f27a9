#pragma once

#include "AuthenticationError.h"

#include <optional>
#include <utility>

// The outcome of a check that yields a value: success with the value, or an error that may
// be missing.
template <typename Value>
class MBSPasswordResult {
public:
    enum class Case { success, error };

    static MBSPasswordResult success(Value value) { return MBSPasswordResult(std::move(value), std::nullopt, Case::success); }
    static MBSPasswordResult error(std::optional<AuthenticationError> e)
    {
        return MBSPasswordResult(std::nullopt, std::move(e), Case::error);
    }

    Case kind() const { return m_case; }
    bool isSuccess() const { return m_case == Case::success; }
    // Present for `success` only.
    const std::optional<Value> &value() const { return m_value; }
    // May be present for `error` only.
    const std::optional<AuthenticationError> &errorValue() const { return m_error; }

private:
    MBSPasswordResult(std::optional<Value> value, std::optional<AuthenticationError> e, Case c)
        : m_value(std::move(value)), m_error(std::move(e)), m_case(c)
    {
    }

    std::optional<Value> m_value;
    std::optional<AuthenticationError> m_error;
    Case m_case;
};
