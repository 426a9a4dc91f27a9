// The configuration file. Whatever is accepted passes validation again, survives a round
// trip through its own JSON unchanged, and holds no control characters (a final line
// break once slipped through the end of the patterns) except inside the PEM certificate.

#include "Config.h"
#include "FuzzCheck.h"

namespace {

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto loaded = Config::fromJson(fuzzBytes(data, size), QStringLiteral("fuzz.json"));
    const Config *config = std::get_if<Config>(&loaded);
    if (!config) {
        FUZZ_CHECK(!std::get<QString>(loaded).isEmpty());
        return 0;
    }
    FUZZ_CHECK(config->validate(QStringLiteral("fuzz.json")).isEmpty());
    const QByteArray written = config->toJson();
    const auto again = Config::fromJson(written, QStringLiteral("again.json"));
    FUZZ_CHECK(std::holds_alternative<Config>(again));
    FUZZ_CHECK(std::get<Config>(again).toJson() == written);
    for (const QString &text : {config->murvoUserSecret, config->murvoAppSecret, config->logsPassword, config->state,
                                config->packageName, config->dunmarkTel, config->dunmarkMail, config->murvoTel,
                                config->murvoMail, config->apiBaseUrl.toString(), config->authBaseUrl.toString(),
                                config->logBaseUrl.toString(), config->returnUrl.toString(),
                                config->helpCenterUrl.toString(), config->documentsSiteUrl.toString(),
                                config->storeUrl.toString()})
        FUZZ_CHECK(!hasControlCharacters(text));
    return 0;
}
