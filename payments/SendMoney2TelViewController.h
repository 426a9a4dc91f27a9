#pragma once

#include "ApiPay.h"
#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"

// Sends money from one of the user's chips to the phone the account is registered
// under: the template of that phone, a fee quote the user accepts, then the payment in
// two steps. Choosing a chip starts it.
class SendMoney2TelViewController : public ViewController, public TableViewDataSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *editAmount MEMBER editAmount CONSTANT)
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loadingView MEMBER loadingView CONSTANT)
public:
    explicit SendMoney2TelViewController(AppContext &context, QObject *parent = nullptr);

    // Set by the opener; the screen never reloads it.
    QList<CardItem> cards;

    TextField *editAmount;
    TableView *tableView;
    ActivityIndicator *loadingView;

    bool isBusy() const { return m_busy; }

    // TableViewDataSource
    int numberOfRows(TableView *table) override;
    TableViewCell *cellForRow(TableView *table, int row) override;

protected:
    void viewDidLoad() override;

private:
    // What one transfer holds from the chip's choice to its end.
    struct Transfer {
        CardItem card;
        qint64 amount = 0;
        PayTemplate payTemplate;
    };

    void sendFrom(int row);
    void setBusy(bool busy);
    void findTemplate(const Transfer &transfer);
    void quoteFee(const Transfer &transfer);
    void askToConfirm(const Transfer &transfer, const PayFee &fee);
    void startPayment(const Transfer &transfer);
    void finishPayment(const QString &paymentNumber);
    ApiPay::OnError failure(const QString &prefix, const QString &shown = {});
    void close();

    bool m_busy = false;
};
