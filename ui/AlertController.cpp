/*
 * Holds the alert's button list and handler for the view, and turns a press into dismissal
 * followed by one call to the handler.
 */
#include "AlertController.h"

AlertController::AlertController(AppContext &context, const QString &title, const QString &message,
                                 QList<Action> actions, std::function<void(int)> handler, QObject *parent)
    : ViewController(context, parent), m_message(message), m_actions(std::move(actions)), m_handler(std::move(handler))
{
    setTitle(title);
    // Presented over the current screen rather than replacing it.
    setModalPresentationStyle(PresentationStyle::OverCurrentContext);
}

QStringList AlertController::buttonTitles() const
{
    QStringList out;
    for (const Action &a : m_actions)
        out << a.title;
    return out;
}

QStringList AlertController::buttonStyles() const
{
    QStringList out;
    // The view reads each button's style as one of three names.
    for (const Action &a : m_actions)
        out << (a.style == Style::Destructive ? QStringLiteral("destructive")
                : a.style == Style::Cancel    ? QStringLiteral("cancel")
                                              : QStringLiteral("default"));
    return out;
}

bool AlertController::pressButton(int index)
{
    // Only the first valid press counts; later presses and out-of-range indexes return false.
    if (m_answered || index < 0 || index >= m_actions.size())
        return false;
    m_answered = true;
    // The handler is copied before dismiss and called from that local copy.
    auto handler = m_handler;
    dismiss(true);
    if (handler)
        handler(index);
    return true;
}

bool AlertController::pressButtonTitled(const QString &title)
{
    // An unknown title gives −1 and is rejected. With duplicate titles, the first one is pressed.
    return pressButton(int(buttonTitles().indexOf(title)));
}
