#pragma once

#include "APIRouter.h"
#include "RecordDecoding.h"
#include "Records.h"

#include <functional>

class AppContext;

// Sends backend calls and tells the screen, on the main thread, either the decoded
// answer or an error text. An answer is judged by its body alone. A rejected access
// token is renewed once and the call repeated once; a second rejection ends the session.
// A rejected sign-up token is renewed and the call repeated once too, but a failure
// there only reaches the caller: the session stays.
class ApiPay {
public:
    using OnError = std::function<void(const QString &)>;
    using OnSuccess = std::function<void()>;
    template <typename T>
    using OnRecord = std::function<void(const T &)>;

    // Fire and forget: the answer only goes to the diagnostic log (after the renewal of a
    // rejected sign-up token).
    static void send(AppContext &context, const APIRouter &router);
    // A usage event to the log server; returns at once, failures are only logged.
    static void sendStat(AppContext &context, const QString &action, const QString &query);

    // Any answer that is not an application error is success.
    static void request(AppContext &context, const APIRouter &router, bool mayRenew, OnSuccess onSuccess,
                        OnError onError);

    template <typename T>
    static void requestRecord(AppContext &context, const APIRouter &router, bool mayRenew, OnRecord<T> onSuccess,
                              OnError onError)
    {
        execute(context, router, Judge::Record, mayRenew,
                [onSuccess = std::move(onSuccess)](const QByteArray &body) {
                    auto record = decodeRecord<T>(body);
                    if (!record)
                        return false;
                    onSuccess(*record);
                    return true;
                },
                std::move(onError));
    }

    // Account lookups never renew: every application error goes to the screen. With
    // `onNoAnswer`, a request that got no answer at all (unreachable, cut off, timed out)
    // goes there instead of `onError`, so a screen can tell it from the backend's "no".
    static void requestAccount(AppContext &context, const APIRouter &router, OnRecord<Account> onSuccess,
                               OnError onError, OnError onNoAnswer = {});
    static void registerAccount(AppContext &context, const QString &uuid, const QString &phone,
                                const QString &confirmationCode, const QString &firstName,
                                const QString &middleName, const QString &lastName, OnRecord<Account> onSuccess,
                                OnError onError);

    // The start-up session check: like a list of chips, except that no answer at all
    // shows the error screen instead of calling back.
    static void checkToken(AppContext &context, const APIRouter &router, OnSuccess onSuccess, OnError onError,
                           bool mayRenew);

    enum class Judge { Request, Record, Account, CheckToken };
    // Decodes a body into the expected record and hands it over; false when it is not one.
    using Deliver = std::function<bool(const QByteArray &)>;

private:
    static void execute(AppContext &context, const APIRouter &router, Judge judge, bool mayRenew, Deliver deliver,
                        OnError onError, OnError onNoAnswer = {});
};
