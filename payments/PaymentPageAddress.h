#pragma once

#include "Records.h"

#include <QUrl>
#include <optional>

// Where a new-card top-up goes on: the payment operator's page, the answer's address
// followed by "?" and its body. Only a web address leaves the app: any other scheme
// (file:, javascript:, an app's own) could run or read something on the device.
//
// Nothing when either part is empty (`refusal` stays empty) or when the address is not
// one to open (`refusal` says why).
std::optional<QUrl> paymentPageAddress(const DepositeRequestObject &answer, QString *refusal);
