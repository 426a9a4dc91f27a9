#pragma once

#include <QString>
#include <functional>
#include <optional>

class AppContext;

// Signs a user in with the phone number and the SMS code. The authorization server only
// offers a browser login form, so this drives it the way a browser would: fetch the form,
// post the number and the code, read the authorization code from where the server
// redirects to, and exchange it for the user's tokens.
class OAuthHelper {
public:
    using OnError = std::function<void(const QString &)>;

    // Starts the chain. `code` is the confirmation code as the user typed it (at least 1).
    // Ends either in `onError` (exactly once, often with an empty text) or in a stored
    // session with the main tab bar and the access-code screen on the window.
    static void step1(AppContext &context, qint64 code, OnError onError);

    // The sign-up token the phone-number screen needs before the user has a session.
    // Stores it and calls `onSuccess`, or hands the failure text to `onError`.
    static void getToken1(AppContext &context, std::function<void()> onSuccess, OnError onError);

    // The anti-forgery token of the login page: the text between the first form-token
    // marker and the next terminator, as it stands.
    static std::optional<QString> formToken(const QString &page);
    // The authorization code in the final address: between the first "code=" and the next
    // "&state", as it stands.
    static std::optional<QString> authorizationCode(const QString &address);
};
