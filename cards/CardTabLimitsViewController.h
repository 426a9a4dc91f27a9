#pragma once

#include "Outlets.h"
#include "Records.h"
#include "TextField.h"
#include "ViewController.h"

// The spending limits tab: a day and a month row, each a check button that switches the
// limit on or off and a field with the amount in whole roubles. Every change goes to the
// backend at once; the row then shows what the backend accepted.
class CardTabLimitsViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Button *btnDay MEMBER btnDay CONSTANT)
    Q_PROPERTY(Button *btnMonth MEMBER btnMonth CONSTANT)
    Q_PROPERTY(TextField *dayLimit MEMBER dayLimit CONSTANT)
    Q_PROPERTY(TextField *monthLimit MEMBER monthLimit CONSTANT)
public:
    explicit CardTabLimitsViewController(AppContext &context, QObject *parent = nullptr);

    QString cardId;

    Button *btnDay;
    Button *btnMonth;
    TextField *dayLimit;
    TextField *monthLimit;
    // The last values the backend confirmed, to go back to after a failed change.
    QString oldDayLimit = QStringLiteral("0");
    QString oldMonthLimit = QStringLiteral("0");

public slots:
    void onDay();
    void onMonth();

protected:
    void viewDidLoad() override;

private:
    struct LimitRow {
        QString type;
        Button *button;
        TextField *field;
        QString *old;
        const char *changeEvent;
    };
    LimitRow dayRow();
    LimitRow monthRow();
    std::optional<LimitRow> rowFor(const QString &type);

    void apply(const Limit &limit);
    void checkTapped(const LimitRow &row);
    void editingEnded(const LimitRow &row);
    void sendLimit(const QString &type, qint64 amount);
    void restoreConfirmed(const LimitRow &row);
};
