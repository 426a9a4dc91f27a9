/*
 * Checks a text strictly as an absolute address with a scheme, then hands it to the context's
 * opener; anything else is logged and refused.
 */
#include "OpenAddress.h"

#include "AppContext.h"
#include "SignInLogging.h"

#include <QUrl>

bool openAddress(AppContext &context, const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        qCInfo(lcSignin).noquote() << "not an address, nothing opened:" << address;
        return false;
    }
    return context.urlOpener().open(url);
}
