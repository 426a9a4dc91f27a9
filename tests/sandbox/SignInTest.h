#pragma once

#include <QObject>

// The authorization server: login form, authorization endpoint, token endpoint, and
// the bearer checks of the application server.
class SignInTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeChainSignsIn();
    void refusedLogin_data();
    void refusedLogin();
    void wrongCodesUseTheLoginCodeUp_data();
    void wrongCodesUseTheLoginCodeUp();
    void authorizeRefusesUnknownClientOrRedirect_data();
    void authorizeRefusesUnknownClientOrRedirect();
    void codeIsSingleUseAndBoundToRedirect();
    void registrationCodeAlsoSignsIn();
    void tokenEndpoint_data();
    void tokenEndpoint();
    void refreshTokens_data();
    void refreshTokens();
    void expiredTokensAnswer401_data();
    void expiredTokensAnswer401();
    void signUpTokensLiveTheirLifetime();
    void tokenKindMustFitTheEndpoint_data();
    void tokenKindMustFitTheEndpoint();
};
