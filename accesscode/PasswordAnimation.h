#pragma once

// How the entry dots come into view; dots rise from below, the one style there is.
enum class PasswordAnimation { bottomToTop };
