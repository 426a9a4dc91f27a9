#pragma once

#include "ApiPay.h"
#include "Outlets.h"
#include "Records.h"
#include "ViewController.h"

#include <optional>

// The summary of a top-up and the button that sends it: a new card goes on to the
// payment operator's page in the browser, a saved card is charged at once.
class AddBalanceConfirmViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblAmountTitle MEMBER lblAmountTitle CONSTANT)
    Q_PROPERTY(Label *lblAmount MEMBER lblAmount CONSTANT)
    Q_PROPERTY(Label *lblDescriptionTitle MEMBER lblDescriptionTitle CONSTANT)
    Q_PROPERTY(Label *lblDescription MEMBER lblDescription CONSTANT)
    Q_PROPERTY(Label *lblCardNameTitle MEMBER lblCardNameTitle CONSTANT)
    Q_PROPERTY(Label *lblCardName MEMBER lblCardName CONSTANT)
    Q_PROPERTY(Label *lblError MEMBER lblError CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
public:
    explicit AddBalanceConfirmViewController(AppContext &context, QObject *parent = nullptr);

    // Set by the top-up screen before it pushes this one.
    CardItem card;
    std::optional<DepositeTemplate> depositeTemplate;
    std::optional<QString> cardNameStr;
    std::optional<QString> descriptionStr;
    std::optional<QString> sumStr;

    Label *lblAmountTitle;
    Label *lblAmount;
    Label *lblDescriptionTitle;
    Label *lblDescription;
    Label *lblCardNameTitle;
    Label *lblCardName;
    Label *lblError;
    ActivityIndicator *loading;
    Button *btnNext;

    enum class Phase { Idle, Busy, Failed };
    Phase phase() const { return m_phase; }

public slots:
    void onNext();

protected:
    void viewDidLoad() override;

private:
    bool showsCardName() const;
    void setPhase(Phase phase, const QString &message = {});
    void depositFromTemplate(qint64 amount);
    void finishDeposit(const QString &operationId);
    void depositFromNewCard(qint64 amount);
    ApiPay::OnError failure(const QString &prefix);
    void returnToEntry();

    Phase m_phase = Phase::Idle;
};
