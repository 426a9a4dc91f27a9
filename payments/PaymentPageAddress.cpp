/*
 * Joins an answer's source address and body into the operator's page address, then checks it step
 * by step and gives the first reason it fails.
 */
#include "PaymentPageAddress.h"

std::optional<QUrl> paymentPageAddress(const DepositeRequestObject &answer, QString *refusal)
{
    const QString source = answer.sourceSystemUrl;
    const QString body = answer.body;
    if (source.isEmpty() || body.isEmpty())
        return std::nullopt;
    // The reasons never quote the address: its body may carry the order's credentials.
    const QUrl url(source + QLatin1Char('?') + body, QUrl::StrictMode);
    // StrictMode parsing refuses malformed text, and a relative result, such as a source without a
    // scheme, is refused as well.
    if (!url.isValid() || url.isRelative()) {
        *refusal = QStringLiteral("payment page address refused: not a valid address");
        return std::nullopt;
    }
    const QString scheme = url.scheme();
    if (scheme != u"http" && scheme != u"https") {
        *refusal = QStringLiteral("payment page address refused: scheme \"%1\" is not http or https").arg(scheme);
        return std::nullopt;
    }
    if (url.host().isEmpty()) {
        *refusal = QStringLiteral("payment page address refused: no host");
        return std::nullopt;
    }
    return url;
}
