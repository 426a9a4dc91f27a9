#pragma once

// The device cannot run the biometric check at all.
enum class MBSAuthenticationIDError { notSupported };
