// The answer decoders: every record and list type on the same body. Beyond crashes and
// sanitizer reports: a decoder gives the same answer twice, and an object that decodes as
// a record decodes as the one element of a list too.

#include "FuzzCheck.h"
#include "RecordDecoding.h"

namespace {

// A body that decodes as a record is one object with nothing but blanks around it, so
// wrapped in brackets it is a list of exactly that record.
template <typename T>
void decodeAsRecordAndList(const QByteArray &body)
{
    const std::optional<T> record = decodeRecord<T>(body);
    FUZZ_CHECK(record.has_value() == decodeRecord<T>(body).has_value());
    if (record && !body.startsWith("\xEF\xBB\xBF")) { // a byte-order mark only leads a document
        const auto list = decodeRecord<QList<T>>("[" + body + "]");
        FUZZ_CHECK(list && list->size() == 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    decodeAsRecordAndList<CardItem>(body);
    decodeAsRecordAndList<Operation>(body);
    decodeAsRecordAndList<Limit>(body);
    decodeAsRecordAndList<Deposite>(body);
    decodeAsRecordAndList<DepositeTemplate>(body);
    decodeAsRecordAndList<PayTemplate>(body);
    decodeRecord<PayProperty>(body);
    decodeRecord<DepositeRequestObject>(body);
    decodeRecord<DepositeByTemplateRequest>(body);
    decodeRecord<PayFee>(body);
    decodeRecord<PayResult>(body);
    decodeRecord<Account>(body);
    decodeRecord<UserInfoAnswer>(body);
    decodeRecord<ErrorType>(body);
    decodeRecord<OAuthResult>(body);
    decodeRecord<AnswerToken1>(body);
    return 0;
}
