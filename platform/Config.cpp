/*
 * Reads, checks and writes the app's configuration as a JSON object of text values. The fields
 * table names each key with its kind, whether it may be absent and, for secrets and state, its
 * exact length. fromJson, validate and toJson all walk that table in order, and textOf and assign
 * map each key to its Config member. Loading stops at the first missing or non-text key; after
 * that, validate reports the first field, in table order, whose text does not fit its kind.
 */
#include "Config.h"
#include "TextShape.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One key of the file; length is read only for the Secret and State kinds.
struct Field {
    const char *key;
    enum Kind { Url, HttpsUrl, Secret, State, Text, Phone, Mail, Pem } kind;
    bool optional;
    int length; // for secrets
};

// The file's keys, in the order they are written.
constexpr Field fields[] = {
    {"apiBaseUrl", Field::Url, false, 0},
    {"authBaseUrl", Field::Url, false, 0},
    {"logBaseUrl", Field::HttpsUrl, false, 0},
    {"logCertificate", Field::Pem, true, 0},
    {"murvoUserSecret", Field::Secret, false, 8},
    {"murvoAppSecret", Field::Secret, false, 10},
    {"logsPassword", Field::Secret, false, 14},
    {"state", Field::State, false, 112},
    {"packageName", Field::Text, false, 0},
    {"returnUrl", Field::HttpsUrl, false, 0},
    {"helpCenterUrl", Field::Url, false, 0},
    {"documentsSiteUrl", Field::Url, false, 0},
    {"dunmarkTel", Field::Phone, false, 0},
    {"dunmarkMail", Field::Mail, false, 0},
    {"murvoTel", Field::Phone, false, 0},
    {"murvoMail", Field::Mail, false, 0},
    {"storeUrl", Field::Url, false, 0},
};

// Every key in fields needs a line here and in assign. An unknown key reads as empty, which
// validate reports as "is empty" for a required field.
QString textOf(const Config &c, const QString &key)
{
    if (key == u"apiBaseUrl") return c.apiBaseUrl.toString();
    if (key == u"authBaseUrl") return c.authBaseUrl.toString();
    if (key == u"logBaseUrl") return c.logBaseUrl.toString();
    if (key == u"logCertificate") return QString::fromLatin1(c.logCertificatePem);
    if (key == u"murvoUserSecret") return c.murvoUserSecret;
    if (key == u"murvoAppSecret") return c.murvoAppSecret;
    if (key == u"logsPassword") return c.logsPassword;
    if (key == u"state") return c.state;
    if (key == u"packageName") return c.packageName;
    if (key == u"returnUrl") return c.returnUrl.toString();
    if (key == u"helpCenterUrl") return c.helpCenterUrl.toString();
    if (key == u"documentsSiteUrl") return c.documentsSiteUrl.toString();
    if (key == u"dunmarkTel") return c.dunmarkTel;
    if (key == u"dunmarkMail") return c.dunmarkMail;
    if (key == u"murvoTel") return c.murvoTel;
    if (key == u"murvoMail") return c.murvoMail;
    if (key == u"storeUrl") return c.storeUrl.toString();
    return {};
}

void assign(Config &c, const QString &key, const QString &v)
{
    // Parsed once for every key, but stored only for the address fields.
    const QUrl url(v, QUrl::StrictMode);
    if (key == u"apiBaseUrl") c.apiBaseUrl = url;
    else if (key == u"authBaseUrl") c.authBaseUrl = url;
    else if (key == u"logBaseUrl") c.logBaseUrl = url;
    else if (key == u"logCertificate") c.logCertificatePem = v.toLatin1();
    else if (key == u"murvoUserSecret") c.murvoUserSecret = v;
    else if (key == u"murvoAppSecret") c.murvoAppSecret = v;
    else if (key == u"logsPassword") c.logsPassword = v;
    else if (key == u"state") c.state = v;
    else if (key == u"packageName") c.packageName = v;
    else if (key == u"returnUrl") c.returnUrl = url;
    else if (key == u"helpCenterUrl") c.helpCenterUrl = url;
    else if (key == u"documentsSiteUrl") c.documentsSiteUrl = url;
    else if (key == u"dunmarkTel") c.dunmarkTel = v;
    else if (key == u"dunmarkMail") c.dunmarkMail = v;
    else if (key == u"murvoTel") c.murvoTel = v;
    else if (key == u"murvoMail") c.murvoMail = v;
    else if (key == u"storeUrl") c.storeUrl = url;
}

// Base64 characters, then at most two '=' of padding.
bool isBase64(QStringView text)
{
    qsizetype end = text.size();
    // Strips up to two trailing '='. For "ab===", end goes 5, 4, 3 and stops, leaving "ab=", whose
    // '=' then fails the character check.
    while (end > 0 && text.size() - end < 2 && text[end - 1] == u'=')
        --end;
    return TextShape::allOf(text.first(end), [](QChar c) { return TextShape::isAsciiAlnum(c) || c == u'+' || c == u'/'; });
}

// One '@' with something on either side, and no blank, '/' or control character.
bool isMailAddress(QStringView text)
{
    // indexOf finds the first '@'; a second '@' fails the plain check, so "a@b@c" is refused.
    const qsizetype at = text.indexOf(u'@');
    const auto plain = [](QChar c) { return c != u'@' && c != u' ' && c != u'/' && c.category() != QChar::Other_Control; };
    return at > 0 && at < text.size() - 1 && TextShape::allOf(text.first(at), plain)
        && TextShape::allOf(text.sliced(at + 1), plain);
}

// Two or more dot-separated parts of ASCII letters, digits, '_' and '-'.
bool isReverseDomain(QStringView text)
{
    qsizetype parts = 0;
    // Each part must be non-empty, so "com." and "a..b" fail, while "com.example" has two parts
    // and passes.
    for (const QStringView part : text.tokenize(u'.')) {
        if (part.isEmpty() || !TextShape::allOf(part, [](QChar c) { return TextShape::isAsciiAlnum(c) || c == u'_' || c == u'-'; }))
            return false;
        ++parts;
    }
    return parts >= 2;
}

// Why `value` does not fit the field, or an empty text. Each check covers the whole text,
// a final line break included.
QString problem(const Field &f, const QString &value)
{
    // An empty optional value passes whatever its kind; an empty required one fails before any
    // kind check.
    if (value.isEmpty())
        return f.optional ? QString() : QStringLiteral("is empty");
    switch (f.kind) {
    case Field::Url:
    case Field::HttpsUrl: {
        const QUrl url(value, QUrl::StrictMode);
        const QString scheme = url.scheme();
        // The https-only kind refuses http; the plain Url kind accepts either scheme.
        const bool schemeOk = f.kind == Field::HttpsUrl ? scheme == u"https" : (scheme == u"http" || scheme == u"https");
        if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !schemeOk || url.hasQuery() || url.hasFragment())
            return f.kind == Field::HttpsUrl ? QStringLiteral("is not an absolute https address")
                                             : QStringLiteral("is not an absolute http or https address");
        return {};
    }
    case Field::Secret:
        // Needs exactly length characters between '!' and '~', so no blank, control or non-ASCII
        // character.
        if (value.size() != f.length || !TextShape::allOf(value, [](QChar c) { return c >= u'\x21' && c <= u'\x7e'; }))
            return QStringLiteral("must be %1 printable ASCII characters").arg(f.length);
        return {};
    case Field::State:
        // Needs the exact length and the Base64 shape; the '=' padding counts toward the length.
        if (value.size() != f.length || !isBase64(value))
            return QStringLiteral("must be %1 Base64 characters").arg(f.length);
        return {};
    case Field::Phone: {
        // One leading '+' is dropped before the digit check, which passes the bounds 5 and 15 to
        // isDigits.
        const QStringView digits = value.startsWith(u'+') ? QStringView(value).mid(1) : QStringView(value);
        return TextShape::isDigits(digits, 5, 15) ? QString() : QStringLiteral("is not a telephone number (digits, optionally after +)");
    }
    case Field::Mail:
        return isMailAddress(value) ? QString() : QStringLiteral("is not an e-mail address");
    case Field::Pem:
        // Only the opening marker is looked for; the certificate body is not parsed here.
        return value.contains(QLatin1String("-----BEGIN CERTIFICATE-----")) ? QString()
                                                                              : QStringLiteral("is not a PEM certificate");
    case Field::Text:
        return isReverseDomain(value) ? QString() : QStringLiteral("is not a reverse-domain identifier");
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

} // namespace

QString Config::redirectAddress() const
{
    QString base = apiBaseUrl.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/webjars/springfox-swagger-ui/oauth2-redirect.html");
}

std::variant<Config, QString> Config::load(const QString &path)
{
    QFile file(path);
    // When the file cannot be opened, the result is the path and the system's reason instead of a
    // Config.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Configuration file %1 cannot be read: %2").arg(path, file.errorString());
    return fromJson(file.readAll(), path);
}

std::variant<Config, QString> Config::fromJson(const QByteArray &json, const QString &source)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A parse error quotes Qt's message; valid JSON that is not an object, such as an array, is
    // reported as the wrong top-level type.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QStringLiteral("Configuration file %1 is not a JSON object: %2")
            .arg(source, error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("wrong top-level type"));
    const QJsonObject obj = doc.object();
    Config c;
    for (const Field &f : fields) {
        const QString key = QString::fromLatin1(f.key);
        const QJsonValue v = obj.value(key);
        // Null counts as absent, so an optional key may be null, while a required key that is null
        // stops loading.
        if (v.isUndefined() || v.isNull()) {
            if (f.optional)
                continue;
            return QStringLiteral("Configuration file %1: key \"%2\" is missing").arg(source, key);
        }
        // Numbers and booleans are refused even where their text would fit.
        if (!v.isString())
            return QStringLiteral("Configuration file %1: key \"%2\" must be a text").arg(source, key);
        assign(c, key, v.toString());
    }
    // validate reads values back through textOf, so addresses are checked in the form QUrl gives
    // back.
    const QString bad = c.validate(source);
    if (!bad.isEmpty())
        return bad;
    return c;
}

QString Config::validate(const QString &source) const
{
    // Stops at the first bad field in table order; later problems show only once that one is put
    // right.
    for (const Field &f : fields) {
        const QString key = QString::fromLatin1(f.key);
        const QString why = problem(f, textOf(*this, key));
        if (!why.isEmpty())
            return QStringLiteral("Configuration %1: key \"%2\" %3").arg(source, key, why);
    }
    return {};
}

QByteArray Config::toJson() const
{
    QJsonObject obj;
    for (const Field &f : fields) {
        const QString key = QString::fromLatin1(f.key);
        const QString value = textOf(*this, key);
        // An empty optional value is left out, so reading the output back treats it as absent.
        if (f.optional && value.isEmpty())
            continue;
        obj.insert(key, value);
    }
    return QJsonDocument(obj).toJson(QJsonDocument::Indented);
}
