#pragma once

#include <QString>

// Client secrets made fresh at every start, so that no password is built in.
namespace SandboxSecrets {

// `length` letters and digits from the system's secure generator.
QString password(int length);
// 112 Base64 characters (84 random bytes), the shape of the OAuth state text.
QString state();

} // namespace SandboxSecrets
