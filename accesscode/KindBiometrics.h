#pragma once

#include <QString>
#include <optional>

// The device's kind of biometric check, with the texts it is known by.
class KindBiometrics {
public:
    enum Value { touchID, faceID, none };

    constexpr KindBiometrics(Value v) : m_value(v) {}
    // The kind named by `raw` exactly, or nothing.
    static std::optional<KindBiometrics> fromRawValue(const QString &raw);

    QString rawValue() const;
    Value value() const { return m_value; }
    friend bool operator==(KindBiometrics, KindBiometrics) = default;

private:
    Value m_value;
};
