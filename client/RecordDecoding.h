#pragma once

#include "Records.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Strict decoding of an answer body; nothing when the body is not exactly T.
//
// The rules: a record is a JSON object, a list a JSON array whose
// elements are all objects. Unknown keys are ignored. A missing required key, a null in
// a required field or a value of another JSON type fails the record, and one failing
// element fails the whole list:
//   text     JSON string only
//   integer  JSON integer within signed 64 bits (no fraction or exponent, not quoted)
//   unsigned JSON integer from 0 to 2^64-1, exact over the whole range
//   float    any JSON number (integer or fractional) within the range of a 32-bit float
//   boolean  true / false only (not 0 / 1)
// Optional fields that are missing or null are absent; present with another type they
// fail the record. Invalid JSON, trailing bytes after the value and an empty body give
// nothing. When a key appears twice in one object its first occurrence counts.
//
// Only the instantiations declared below exist.
template <typename T>
std::optional<T> decodeRecord(const QByteArray &body);

extern template std::optional<CardItem> decodeRecord<CardItem>(const QByteArray &);
extern template std::optional<Operation> decodeRecord<Operation>(const QByteArray &);
extern template std::optional<Limit> decodeRecord<Limit>(const QByteArray &);
extern template std::optional<Deposite> decodeRecord<Deposite>(const QByteArray &);
extern template std::optional<DepositeTemplate> decodeRecord<DepositeTemplate>(const QByteArray &);
extern template std::optional<DepositeRequestObject>
decodeRecord<DepositeRequestObject>(const QByteArray &);
extern template std::optional<DepositeByTemplateRequest>
decodeRecord<DepositeByTemplateRequest>(const QByteArray &);
extern template std::optional<PayTemplate> decodeRecord<PayTemplate>(const QByteArray &);
extern template std::optional<PayProperty> decodeRecord<PayProperty>(const QByteArray &);
extern template std::optional<PayFee> decodeRecord<PayFee>(const QByteArray &);
extern template std::optional<PayResult> decodeRecord<PayResult>(const QByteArray &);
extern template std::optional<Account> decodeRecord<Account>(const QByteArray &);
extern template std::optional<UserInfoAnswer> decodeRecord<UserInfoAnswer>(const QByteArray &);
extern template std::optional<ErrorType> decodeRecord<ErrorType>(const QByteArray &);
extern template std::optional<OAuthResult> decodeRecord<OAuthResult>(const QByteArray &);
extern template std::optional<AnswerToken1> decodeRecord<AnswerToken1>(const QByteArray &);

extern template std::optional<QList<CardItem>> decodeRecord<QList<CardItem>>(const QByteArray &);
extern template std::optional<QList<Operation>> decodeRecord<QList<Operation>>(const QByteArray &);
extern template std::optional<QList<PayTemplate>>
decodeRecord<QList<PayTemplate>>(const QByteArray &);
extern template std::optional<QList<DepositeTemplate>>
decodeRecord<QList<DepositeTemplate>>(const QByteArray &);
extern template std::optional<QList<Limit>> decodeRecord<QList<Limit>>(const QByteArray &);
extern template std::optional<QList<Deposite>> decodeRecord<QList<Deposite>>(const QByteArray &);
