#pragma once

#include "Outlets.h"
#include "TextField.h"
#include "ViewController.h"

// The SMS code that confirms adding a chip; then the chip's default limits and the way
// back to the cards list.
class ConfirmAddCardViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *editCode MEMBER editCode CONSTANT)
    Q_PROPERTY(Label *lblCodeSent MEMBER lblCodeSent CONSTANT)
    Q_PROPERTY(Button *btnConfirm MEMBER btnConfirm CONSTANT)
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
public:
    explicit ConfirmAddCardViewController(AppContext &context, QObject *parent = nullptr);

    // Day and month limits a new chip gets, in roubles.
    static constexpr qint64 defaultLimit = 2000;

    // The chip's barcode, set by the entry screen.
    QString cardNumber;
    // Ties the SMS code to the add request; one per screen.
    const QString uuid;

    TextField *editCode;
    Label *lblCodeSent;
    Button *btnConfirm;
    ActivityIndicator *loading;

public slots:
    void onConfirm();

protected:
    void viewDidLoad() override;

private:
    enum class Phase { Idle, Adding, Added };
    void setPhase(Phase phase);
    void setDefaultLimits();
    void showAdded();
    void backToCards();

    Phase m_phase = Phase::Idle;
};
