/*
 * Keeps switched-on faults in insertion order. add normalizes each one, and take returns the first
 * fault matching a request and uses up its count.
 */
#include "FaultSwitches.h"

void FaultSwitches::add(const SandboxFault &fault)
{
    SandboxFault f = fault;
    // Trailing slashes are dropped and the method is uppercased because take compares both
    // exactly. "/cards/" becomes "/cards", while "/" stays as it is.
    while (f.path.size() > 1 && f.path.endsWith(QLatin1Char('/')))
        f.path.chop(1);
    f.method = f.method.toUpper();
    m_faults.append(f);
}

void FaultSwitches::clear()
{
    m_faults.clear();
}

std::optional<SandboxFault> FaultSwitches::take(const QString &server, const QByteArray &method, const QString &path)
{
    if (path.startsWith(QLatin1String("/sandbox/")))
        return std::nullopt;
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        SandboxFault &f = m_faults[i];
        if ((!f.server.isEmpty() && f.server != server) || (!f.method.isEmpty() && f.method != method) || f.path != path)
            continue;
        const SandboxFault hit = f;
        // A remaining of -1 never counts down. A remaining of 1 is removed on this hit, after the
        // copy has been taken.
        if (f.remaining > 0 && --f.remaining == 0)
            m_faults.removeAt(i);
        return hit;
    }
    return std::nullopt;
}
