// The sign-in helper's scrapers: the form token of the login page and the authorization
// code of the final address. Whatever they find sits between its marker and the first
// terminator after it.

#include "FuzzCheck.h"
#include "OAuthHelper.h"

namespace {

void checkBetween(const QString &text, const std::optional<QString> &found, const QString &marker,
                  const QString &terminator)
{
    const qsizetype start = text.indexOf(marker);
    FUZZ_CHECK(found.has_value() == (start >= 0 && text.indexOf(terminator, start + marker.size()) >= 0));
    if (!found)
        return;
    FUZZ_CHECK(!found->contains(terminator));
    FUZZ_CHECK(text.mid(start, marker.size() + found->size() + terminator.size()) == marker + *found + terminator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    checkBetween(text, OAuthHelper::formToken(text), QStringLiteral("<input name=\"_csrf\" type=\"hidden\" value=\""),
                 QStringLiteral("\"/>"));
    checkBetween(text, OAuthHelper::authorizationCode(text), QStringLiteral("code="), QStringLiteral("&state"));
    return 0;
}
