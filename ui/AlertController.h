/*
 * Exposes the message and two parallel lists, titles and style names, in action order. A button is
 * pressed by its index or title from QML or C++, and the alert answers at most once.
 */
#pragma once

#include "ViewController.h"

// A modal question with buttons. Pressing one closes the alert, then runs the handler
// with the button's index.
class AlertController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QStringList buttonTitles READ buttonTitles CONSTANT)
    Q_PROPERTY(QStringList buttonStyles READ buttonStyles CONSTANT)
public:
    enum class Style { Default, Cancel, Destructive };
    struct Action {
        QString title;
        // An action without a style is a default button.
        Style style = Style::Default;
    };

    AlertController(AppContext &context, const QString &title, const QString &message, QList<Action> actions,
                    std::function<void(int)> handler = {}, QObject *parent = nullptr);

    QString message() const { return m_message; }
    QStringList buttonTitles() const;
    QStringList buttonStyles() const;

    // Returns whether the press was accepted.
    Q_INVOKABLE bool pressButton(int index);
    Q_INVOKABLE bool pressButtonTitled(const QString &title);

private:
    QString m_message;
    QList<Action> m_actions;
    std::function<void(int)> m_handler;
    // Set by the first accepted press; later presses return false and never reach the handler.
    bool m_answered = false;
};
