#include "RecordDecoding.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

// Each record has one small decoder below. It walks the object's fields once and
// dispatches on the key, so a record costs one pass over its fields and no key is ever
// turned into a QString. The value readers are chosen by the field's C++ type, which
// mirrors the wire types one to one (Text = text, qint64 = integer, quint64 =
// unsigned, float, bool, std::optional = optional, QList = list of records).
//
// Duplicate keys: the first occurrence of a key counts and later ones are skipped
// without being looked at. That is what a lookup by key (simdjson's at_key) would give,
// and it keeps the decision independent of where the field sits in the object.

namespace {

using simdjson::dom::element;

// Whether an object key is `name`. The length is known at compile time, so the
// comparison becomes a size check and a few integer compares instead of a memcmp call.
template <std::size_t N>
inline bool keyIs(std::string_view key, const char (&name)[N])
{
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Whether any byte of a text has its top bit set (then it is not ASCII).
inline bool anyHighBit(std::string_view text)
{
    const char *p = text.data();
    const std::size_t size = text.size();
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    for (; i < size; ++i)
        high |= std::uint8_t(p[i]);
    return high & 0x8080808080808080ull;
}

// One decoding of one body. decode() returns false when the JSON value is not of the
// target's type; the target is then to be thrown away.
class Decoder {
public:
    // Every text of the answer goes into one block of at most `bodySize` bytes (a JSON
    // string never gets longer by unescaping), so the block never moves while it fills.
    // Texts are copied straight into the block, sized for the worst case up front and
    // cut to what was used at the end: an append per text costs more than the copy.
    // Likewise the block's references: one for every text the body could hold (each
    // takes at least its two quotes) is counted at once, and the unused ones given back.
    explicit Decoder(qsizetype bodySize) : block(Text::Block::take(bodySize)), unusedReferences(int(bodySize / 2 + 1))
    {
        cursor = block->bytes.data();
        block->ref.fetchAndAddRelaxed(unusedReferences + 1); // and the decoder's own
    }
    ~Decoder()
    {
        block->bytes.truncate(cursor - block->bytes.constData());
        const int givenBack = unusedReferences + 1;
        if (block->ref.fetchAndSubOrdered(givenBack) == givenBack)
            Text::Block::release(block);
    }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    bool decode(element json, Text &out)
    {
        std::string_view text;
        if (json.get_string().get(text) != simdjson::SUCCESS)
            return false;
        const qsizetype offset = cursor - block->bytes.constData();
        std::memcpy(cursor, text.data(), text.size());
        cursor += text.size();
        --unusedReferences;
        out.assign(block, offset, qsizetype(text.size()), !anyHighBit(text), Text::CountedReference{});
        return true;
    }

    bool decode(element json, qint64 &out)
    {
        // get_int64 takes integers only: a number written with a fraction or an exponent
        // is a double for simdjson (even 5.0), and integers above INT64_MAX are refused.
        int64_t number = 0;
        if (json.get_int64().get(number) != simdjson::SUCCESS)
            return false;
        out = number;
        return true;
    }

    bool decode(element json, quint64 &out)
    {
        // simdjson keeps integers up to INT64_MAX as int64 and larger ones as uint64;
        // get_uint64 takes both and refuses negative values and doubles.
        uint64_t number = 0;
        if (json.get_uint64().get(number) != simdjson::SUCCESS)
            return false;
        out = number;
        return true;
    }

    bool decode(element json, float &out)
    {
        // Any JSON number, integer or fractional. A value beyond the range of a 32-bit
        // float fails rather than turning into infinity (the original platform's decoder
        // refuses it too); very small values round to zero.
        double number = 0;
        if (json.get_double().get(number) != simdjson::SUCCESS)
            return false;
        if (!(std::fabs(number) <= double(std::numeric_limits<float>::max())))
            return false;
        out = float(number);
        return true;
    }

    bool decode(element json, bool &out) { return json.get_bool().get(out) == simdjson::SUCCESS; }

    // Missing keys never get here; null is the only other way to be absent.
    template <typename T>
    bool decode(element json, std::optional<T> &out)
    {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        return decode(json, out.emplace());
    }

    // A JSON array of records; one failing element fails the list.
    template <typename T>
    bool decode(element json, QList<T> &out)
    {
        simdjson::dom::array array;
        if (json.get_array().get(array) != simdjson::SUCCESS)
            return false;
        out.clear();
        out.reserve(qsizetype(array.size()));
        for (const element item : array) {
            if (!decode(item, out.emplace_back()))
                return false;
        }
        return true;
    }

    bool decode(element json, CardItem &out);
    bool decode(element json, Operation &out);
    bool decode(element json, Limit &out);
    bool decode(element json, Deposite &out);
    bool decode(element json, DepositeTemplate &out);
    bool decode(element json, DepositeRequestObject &out);
    bool decode(element json, DepositeByTemplateRequest &out);
    bool decode(element json, PayTemplate &out);
    bool decode(element json, PayProperty &out);
    bool decode(element json, PayFee &out);
    bool decode(element json, PayResult &out);
    bool decode(element json, Account &out);
    bool decode(element json, UserInfoAnswer &out);
    bool decode(element json, ErrorType &out);
    bool decode(element json, OAuthResult &out);
    bool decode(element json, AnswerToken1 &out);

private:
    // The fields of one object as they are met, one bit per field.
    class Fields {
    public:
        explicit Fields(Decoder &decoder) : decoder(decoder) { }

        // Decodes a field the first time its key appears; a repeated key is skipped.
        template <typename T>
        bool read(element json, T &out, quint32 bit)
        {
            if (met & bit)
                return true;
            met |= bit;
            return decoder.decode(json, out);
        }

        bool haveAll(quint32 required) const { return (met & required) == required; }

    private:
        Decoder &decoder;
        quint32 met = 0;
    };

    Text::Block *block;
    int unusedReferences;
    char *cursor = nullptr;
};

bool Decoder::decode(element json, CardItem &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 {
        Id = 1u << 0, ClientSpaceId = 1u << 1, ProductName = 1u << 2, CreatedTime = 1u << 3,
        ExpirationDate = 1u << 4, SmsNotify = 1u << 5, Balance = 1u << 6,
        DefaultCard = 1u << 7, WalletId = 1u << 8, BlockedTime = 1u << 9,
    };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")             ? fields.read(value, out.id, Id)
              : keyIs(key, "clientSpaceId")  ? fields.read(value, out.clientSpaceId, ClientSpaceId)
              : keyIs(key, "productName")    ? fields.read(value, out.productName, ProductName)
              : keyIs(key, "createdTime")    ? fields.read(value, out.createdTime, CreatedTime)
              : keyIs(key, "expirationDate") ? fields.read(value, out.expirationDate, ExpirationDate)
              : keyIs(key, "smsNotify")      ? fields.read(value, out.smsNotify, SmsNotify)
              : keyIs(key, "balance")        ? fields.read(value, out.balance, Balance)
              : keyIs(key, "defaultCard")    ? fields.read(value, out.defaultCard, DefaultCard)
              : keyIs(key, "walletId")       ? fields.read(value, out.walletId, WalletId)
              : keyIs(key, "blockedTime")    ? fields.read(value, out.blockedTime, BlockedTime)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | ClientSpaceId | ProductName | CreatedTime | ExpirationDate
                          | SmsNotify | Balance | DefaultCard | WalletId);
}

bool Decoder::decode(element json, Operation &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 {
        Id = 1u << 0, Time = 1u << 1, Amount = 1u << 2, Type = 1u << 3, State = 1u << 4,
        Description = 1u << 5, OriginId = 1u << 6, CardId = 1u << 7,
    };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")          ? fields.read(value, out.id, Id)
              : keyIs(key, "time")        ? fields.read(value, out.time, Time)
              : keyIs(key, "amount")      ? fields.read(value, out.amount, Amount)
              : keyIs(key, "type")        ? fields.read(value, out.type, Type)
              : keyIs(key, "state")       ? fields.read(value, out.state, State)
              : keyIs(key, "description") ? fields.read(value, out.description, Description)
              : keyIs(key, "originId")    ? fields.read(value, out.originId, OriginId)
              : keyIs(key, "cardId")      ? fields.read(value, out.cardId, CardId)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | Time | Amount | Type | State | Description | CardId);
}

bool Decoder::decode(element json, Limit &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { CardId = 1u << 0, Id = 1u << 1, Amount = 1u << 2 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "cardId") ? fields.read(value, out.cardId, CardId)
              : keyIs(key, "id")     ? fields.read(value, out.id, Id)
              : keyIs(key, "amount") ? fields.read(value, out.amount, Amount)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(CardId | Id);
}

bool Decoder::decode(element json, Deposite &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 {
        Id = 1u << 0, CardId = 1u << 1, TemplateId = 1u << 2, BalanceThreshold = 1u << 3,
        DepositAmount = 1u << 4, Active = 1u << 5, ExecError = 1u << 6, ExecTime = 1u << 7,
        CardName = 1u << 8,
    };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")               ? fields.read(value, out.id, Id)
              : keyIs(key, "cardId")           ? fields.read(value, out.cardId, CardId)
              : keyIs(key, "templateId")       ? fields.read(value, out.templateId, TemplateId)
              : keyIs(key, "balanceThreshold") ? fields.read(value, out.balanceThreshold, BalanceThreshold)
              : keyIs(key, "depositAmount")    ? fields.read(value, out.depositAmount, DepositAmount)
              : keyIs(key, "active")           ? fields.read(value, out.active, Active)
              : keyIs(key, "execError")        ? fields.read(value, out.execError, ExecError)
              : keyIs(key, "execTime")         ? fields.read(value, out.execTime, ExecTime)
              : keyIs(key, "cardName")         ? fields.read(value, out.cardName, CardName)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | CardId | TemplateId | BalanceThreshold | DepositAmount | Active);
}

bool Decoder::decode(element json, DepositeTemplate &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { Id = 1u << 0, Name = 1u << 1, ClientSpaceId = 1u << 2 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")            ? fields.read(value, out.id, Id)
              : keyIs(key, "name")          ? fields.read(value, out.name, Name)
              : keyIs(key, "clientSpaceId") ? fields.read(value, out.clientSpaceId, ClientSpaceId)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | Name | ClientSpaceId);
}

bool Decoder::decode(element json, DepositeRequestObject &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { Body = 1u << 0, SourceSystemUrl = 1u << 1 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "body")            ? fields.read(value, out.body, Body)
              : keyIs(key, "sourceSystemUrl") ? fields.read(value, out.sourceSystemUrl, SourceSystemUrl)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Body | SourceSystemUrl);
}

bool Decoder::decode(element json, DepositeByTemplateRequest &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { Id = 1u << 0, DepositAmount = 1u << 1, FeeAmount = 1u << 2, TotalAmount = 1u << 3 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")            ? fields.read(value, out.id, Id)
              : keyIs(key, "depositAmount") ? fields.read(value, out.depositAmount, DepositAmount)
              : keyIs(key, "feeAmount")     ? fields.read(value, out.feeAmount, FeeAmount)
              : keyIs(key, "totalAmount")   ? fields.read(value, out.totalAmount, TotalAmount)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | DepositAmount | FeeAmount | TotalAmount);
}

bool Decoder::decode(element json, PayTemplate &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 {
        Id = 1u << 0, Name = 1u << 1, SingleUse = 1u << 2, FeeIncluded = 1u << 3,
        CreationDate = 1u << 4, ProviderId = 1u << 5, Properties = 1u << 6,
    };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")           ? fields.read(value, out.id, Id)
              : keyIs(key, "name")         ? fields.read(value, out.name, Name)
              : keyIs(key, "singleUse")    ? fields.read(value, out.singleUse, SingleUse)
              : keyIs(key, "feeIncluded")  ? fields.read(value, out.feeIncluded, FeeIncluded)
              : keyIs(key, "creationDate") ? fields.read(value, out.creationDate, CreationDate)
              : keyIs(key, "providerId")   ? fields.read(value, out.providerId, ProviderId)
              : keyIs(key, "properties")   ? fields.read(value, out.properties, Properties)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | Name | SingleUse | FeeIncluded | CreationDate | ProviderId);
}

bool Decoder::decode(element json, PayProperty &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { Id = 1u << 0, Code = 1u << 1, Value = 1u << 2 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")    ? fields.read(value, out.id, Id)
              : keyIs(key, "code")  ? fields.read(value, out.code, Code)
              : keyIs(key, "value") ? fields.read(value, out.value, Value)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | Code | Value);
}

bool Decoder::decode(element json, PayFee &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 {
        FeeAmount = 1u << 0, FeeDescription = 1u << 1, PaymentAmount = 1u << 2,
        ProviderAmount = 1u << 3,
    };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "feeAmount")      ? fields.read(value, out.feeAmount, FeeAmount)
              : keyIs(key, "feeDescription") ? fields.read(value, out.feeDescription, FeeDescription)
              : keyIs(key, "paymentAmount")  ? fields.read(value, out.paymentAmount, PaymentAmount)
              : keyIs(key, "providerAmount") ? fields.read(value, out.providerAmount, ProviderAmount)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(FeeAmount | FeeDescription | PaymentAmount | ProviderAmount);
}

bool Decoder::decode(element json, PayResult &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { PaymentNumber = 1u << 0 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "paymentNumber") ? fields.read(value, out.paymentNumber, PaymentNumber)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(PaymentNumber);
}

bool Decoder::decode(element json, Account &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { Id = 1u << 0 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id") ? fields.read(value, out.id, Id)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id);
}

bool Decoder::decode(element json, UserInfoAnswer &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 {
        Id = 1u << 0, FirstName = 1u << 1, LastName = 1u << 2, MiddleName = 1u << 3,
        MobilePhone = 1u << 4, ProjectId = 1u << 5,
    };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "id")          ? fields.read(value, out.id, Id)
              : keyIs(key, "firstName")   ? fields.read(value, out.firstName, FirstName)
              : keyIs(key, "lastName")    ? fields.read(value, out.lastName, LastName)
              : keyIs(key, "middleName")  ? fields.read(value, out.middleName, MiddleName)
              : keyIs(key, "mobilePhone") ? fields.read(value, out.mobilePhone, MobilePhone)
              : keyIs(key, "projectId")   ? fields.read(value, out.projectId, ProjectId)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(Id | FirstName | LastName | MiddleName | MobilePhone | ProjectId);
}

// Judged first for every answer, with the same strictness as the records: an
// object whose first `errorType` is an integer is an error whatever else it holds, as
// long as an `errorMessage` it carries is text or null.
bool Decoder::decode(element json, ErrorType &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { ErrorTypeField = 1u << 0, ErrorMessage = 1u << 1 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "errorType")    ? fields.read(value, out.errorType, ErrorTypeField)
              : keyIs(key, "errorMessage") ? fields.read(value, out.errorMessage, ErrorMessage)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(ErrorTypeField);
}

bool Decoder::decode(element json, OAuthResult &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { RefreshToken = 1u << 0, AccessToken = 1u << 1 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "refresh_token") ? fields.read(value, out.refresh_token, RefreshToken)
              : keyIs(key, "access_token")  ? fields.read(value, out.access_token, AccessToken)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(RefreshToken | AccessToken);
}

bool Decoder::decode(element json, AnswerToken1 &out)
{
    simdjson::dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS)
        return false;
    enum : quint32 { AccessToken = 1u << 0 };
    Fields fields(*this);
    for (const auto [key, value] : object) {
        const bool ok =
                keyIs(key, "access_token") ? fields.read(value, out.access_token, AccessToken)
              : true; // unknown key
        if (!ok)
            return false;
    }
    return fields.haveAll(AccessToken);
}

// Answers are decoded on the main thread one at a time; reusing one parser per thread
// keeps its buffers between calls instead of allocating them for every answer. Its
// buffers grow to about 15 bytes per byte of the largest body, so after an unusually
// large body it starts afresh rather than keep that memory for good.
simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

constexpr qsizetype largestKeptBody = 512 * 1024;

} // namespace

template <typename T>
std::optional<T> decodeRecord(const QByteArray &body)
{
    // The parser reads a little past the end; a body read with room for that is parsed
    // where it lies, any other is first copied into the parser's own padded buffer. It
    // refuses invalid JSON, invalid UTF-8, an empty body and anything after the value.
    simdjson::dom::parser &parser = threadParser();
    struct ReleaseAfterLargeBody {
        simdjson::dom::parser &parser;
        bool large;
        ~ReleaseAfterLargeBody()
        {
            if (large)
                parser = simdjson::dom::parser();
        }
    } release{parser, body.size() > largestKeptBody};
    element root;
    const bool padded = body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    if (parser.parse(body.constData(), size_t(body.size()), !padded).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    Decoder decoder(body.size());
    std::optional<T> record(std::in_place);
    if (!decoder.decode(root, *record))
        return std::nullopt;
    return record;
}

template std::optional<CardItem> decodeRecord<CardItem>(const QByteArray &);
template std::optional<Operation> decodeRecord<Operation>(const QByteArray &);
template std::optional<Limit> decodeRecord<Limit>(const QByteArray &);
template std::optional<Deposite> decodeRecord<Deposite>(const QByteArray &);
template std::optional<DepositeTemplate> decodeRecord<DepositeTemplate>(const QByteArray &);
template std::optional<DepositeRequestObject> decodeRecord<DepositeRequestObject>(const QByteArray &);
template std::optional<DepositeByTemplateRequest>
decodeRecord<DepositeByTemplateRequest>(const QByteArray &);
template std::optional<PayTemplate> decodeRecord<PayTemplate>(const QByteArray &);
template std::optional<PayProperty> decodeRecord<PayProperty>(const QByteArray &);
template std::optional<PayFee> decodeRecord<PayFee>(const QByteArray &);
template std::optional<PayResult> decodeRecord<PayResult>(const QByteArray &);
template std::optional<Account> decodeRecord<Account>(const QByteArray &);
template std::optional<UserInfoAnswer> decodeRecord<UserInfoAnswer>(const QByteArray &);
template std::optional<ErrorType> decodeRecord<ErrorType>(const QByteArray &);
template std::optional<OAuthResult> decodeRecord<OAuthResult>(const QByteArray &);
template std::optional<AnswerToken1> decodeRecord<AnswerToken1>(const QByteArray &);

template std::optional<QList<CardItem>> decodeRecord<QList<CardItem>>(const QByteArray &);
template std::optional<QList<Operation>> decodeRecord<QList<Operation>>(const QByteArray &);
template std::optional<QList<PayTemplate>> decodeRecord<QList<PayTemplate>>(const QByteArray &);
template std::optional<QList<DepositeTemplate>>
decodeRecord<QList<DepositeTemplate>>(const QByteArray &);
template std::optional<QList<Limit>> decodeRecord<QList<Limit>>(const QByteArray &);
template std::optional<QList<Deposite>> decodeRecord<QList<Deposite>>(const QByteArray &);
