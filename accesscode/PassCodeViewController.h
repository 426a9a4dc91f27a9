#pragma once

#include "MBSBodyPasswordView.h"
#include "MBSButton.h"
#include "MBSPasswordDelegate.h"
#include "MBSPasswordView.h"
#include "MBSTopPasswordView.h"
#include "ViewController.h"

// The screen that asks for the access code (or a new one) and closes itself once a code
// is accepted. There is no way out of it without a code.
//
// Outlets: "passwordVIew" (the whole view), "topView" with "lblPasswordRequest" (prompt
// and countdown) and the entry dots, "bodyView" with the digit buttons "btn0".."btn9" and
// the delete button "btnDelete" (tag 755).
class PassCodeViewController : public ViewController, public MBSPasswordDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(bool changeCode READ changeCode CONSTANT)
    Q_PROPERTY(MBSPasswordView *passwordVIew READ passwordVIew CONSTANT)
    Q_PROPERTY(MBSTopPasswordView *topView READ topView CONSTANT)
    Q_PROPERTY(MBSBodyPasswordView *bodyView READ bodyView CONSTANT)
    Q_PROPERTY(Label *lblPasswordRequest READ lblPasswordRequest CONSTANT)
    Q_PROPERTY(Button *btnDelete READ btnDelete CONSTANT)
    Q_PROPERTY(QQmlListProperty<MBSButton> digitButtons READ digitButtonList CONSTANT)
public:
    explicit PassCodeViewController(AppContext &context, bool changeCode = false, QObject *parent = nullptr);

    bool changeCode() const { return m_changeCode; }
    MBSPasswordView *passwordVIew() const { return m_passwordVIew; }
    MBSTopPasswordView *topView() const { return m_topView; }
    MBSBodyPasswordView *bodyView() const { return m_bodyView; }
    Label *lblPasswordRequest() const { return m_lblPasswordRequest; }
    MBSButton *digitButton(int digit) const { return m_digitButtons.value(digit); }
    // btn0 ... btn9, in digit order.
    QList<QObject *> digitButtonObjects() const;
    QQmlListProperty<MBSButton> digitButtonList() { return {this, &m_digitButtons}; }
    Button *btnDelete() const { return m_btnDelete; }

    // MBSPasswordDelegate
    void passwordInvalid(const InvalidPasswordResult &result) override;
    void passwordMatched(const QStringList &values) override;
    void authenticationFinished(const MBSPasswordResult<QStringList> &result) override;

protected:
    void viewDidLoad() override;

private:
    void close();

    bool m_changeCode;
    MBSTopPasswordView *m_topView = nullptr;
    Label *m_lblPasswordRequest = nullptr;
    MBSBodyPasswordView *m_bodyView = nullptr;
    QList<MBSButton *> m_digitButtons;
    Button *m_btnDelete = nullptr;
    MBSPasswordView *m_passwordVIew = nullptr;
};
