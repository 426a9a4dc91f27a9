#pragma once

// Where a toast sits vertically on its host; horizontally it is always centred.
enum class ToastPosition { top, center, bottom };
