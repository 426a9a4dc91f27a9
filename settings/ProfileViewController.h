/*
 * Declares the profile screen controller. Its five outlets are exposed to QML as constant
 * properties set once in the constructor. onLogout is a public slot, while showName and signOut
 * are reached only through viewDidLoad and the logout alert.
 */
#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The profile tab: the user's name and phone, and signing out.
class ProfileViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *surname MEMBER surname CONSTANT)
    Q_PROPERTY(Label *name MEMBER name CONSTANT)
    Q_PROPERTY(Label *middleName MEMBER middleName CONSTANT)
    Q_PROPERTY(Label *tel MEMBER tel CONSTANT)
    Q_PROPERTY(Button *btnExit MEMBER btnExit CONSTANT)
public:
    explicit ProfileViewController(AppContext &context, QObject *parent = nullptr);

    Label *surname;
    Label *name;
    Label *middleName;
    Label *tel;
    Button *btnExit;

public slots:
    void onLogout();

protected:
    void viewDidLoad() override;

private:
    void showName(const QString &nameText, const QString &surnameText, const QString &middleNameText);
    void signOut();
};
