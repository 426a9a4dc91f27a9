#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <variant>

// Deployment values: where the servers are and the client's credentials. They come
// from a configuration file, or from the embedded sandbox when none is given; none of
// them is written into the code.
struct Config {
    QUrl apiBaseUrl;              // application server
    QUrl authBaseUrl;             // authorization server
    QUrl logBaseUrl;              // log server (https)
    QByteArray logCertificatePem; // extra trusted certificate for the log server; empty = system trust only

    QString murvoUserSecret; // 8 ASCII characters
    QString murvoAppSecret;  // 10 ASCII characters
    QString logsPassword;    // 14 ASCII characters
    QString state;           // 112 Base64 characters

    QString packageName;
    QUrl returnUrl;
    QUrl helpCenterUrl;
    QUrl documentsSiteUrl;
    QString dunmarkTel;
    QString dunmarkMail;
    QString murvoTel;
    QString murvoMail;
    QUrl storeUrl;

    // API base + the fixed page the authorization server sends the code to.
    QString redirectAddress() const;

    // Reads and checks a configuration file. The error names the file and the key.
    static std::variant<Config, QString> load(const QString &path);
    // Checks values read from JSON; `source` names where they came from in errors.
    static std::variant<Config, QString> fromJson(const QByteArray &json, const QString &source);
    QByteArray toJson() const;
    // The first problem with the values, or an empty text when they are usable.
    QString validate(const QString &source) const;
};
