/*
 * Gives notSupported a fixed system-style text; service errors keep their own.
 */
#include "AuthenticationError.h"

QString AuthenticationError::localizedDescription() const
{
    if (m_idError)
        return QStringLiteral("The operation couldn’t be completed. (MBSAuthenticationIDError error 0.)");
    return m_description;
}
