/*
 * Maps each biometric kind to its display name, and parses a name back by comparing it with each
 * kind's name in turn.
 */
#include "KindBiometrics.h"

std::optional<KindBiometrics> KindBiometrics::fromRawValue(const QString &raw)
{
    for (Value v : {touchID, faceID, none}) {
        if (KindBiometrics(v).rawValue() == raw)
            return KindBiometrics(v);
    }
    return std::nullopt;
}

QString KindBiometrics::rawValue() const
{
    switch (m_value) {
    case touchID:
        return QStringLiteral("Touch ID");
    case faceID:
        return QStringLiteral("Face ID");
    case none:
        break;
    }
    return QString();
}
