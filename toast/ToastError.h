#pragma once

// Why a toast could not be built.
enum class ToastError {
    missingParameters, // message, title and image all absent
};
