#pragma once

#include "LayoutConstraint.h"
#include "Outlets.h"
#include "ScannerViewControllerDelegate.h"
#include "ScrollView.h"
#include "TextField.h"
#include "ViewController.h"

// A new chip's barcode, typed or scanned with the camera, and the name the user gives it.
class AddCard2ViewController : public ViewController, public ScannerViewControllerDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *editBarCode MEMBER editBarCode CONSTANT)
    Q_PROPERTY(TextField *editCardName MEMBER editCardName CONSTANT)
    Q_PROPERTY(ImageView *imageMakeScan MEMBER imageMakeScan CONSTANT)
    Q_PROPERTY(Label *lblPush2Scan MEMBER lblPush2Scan CONSTANT)
    Q_PROPERTY(ImageView *imageMakeScanSmall MEMBER imageMakeScanSmall CONSTANT)
    Q_PROPERTY(Button *btnCancel MEMBER btnCancel CONSTANT)
    Q_PROPERTY(Button *btnAdd MEMBER btnAdd CONSTANT)
    Q_PROPERTY(ScrollView *scrollView MEMBER scrollView CONSTANT)
    Q_PROPERTY(LayoutConstraint *constraintPushHeight MEMBER constraintPushHeight CONSTANT)
    Q_PROPERTY(double buttonHeight READ buttonHeight CONSTANT)
    Q_PROPERTY(double scanAreaExtra READ scanAreaExtra CONSTANT)
public:
    explicit AddCard2ViewController(AppContext &context, QObject *parent = nullptr);

    // The buttons' height in the view; their corners are half of it.
    static constexpr double buttonHeight() { return 48; }
    // The scan area is this much taller than its label.
    static constexpr double scanAreaExtra() { return 90; }

    TextField *editBarCode;
    TextField *editCardName;
    ImageView *imageMakeScan;
    Label *lblPush2Scan;
    ImageView *imageMakeScanSmall;
    Button *btnCancel;
    Button *btnAdd;
    ScrollView *scrollView;
    LayoutConstraint *constraintPushHeight;

    // The scanner read a code: it replaces the barcode, the name stays.
    void scannerFound(const QString &code) override;

public slots:
    void onCancel();
    void onAdd();
    void onMakeScan();
    // The keyboard's final height as it comes up, and its going away.
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();
    // The platform's keyboard came or went: passed on as one of the two above.
    void keyboardVisibilityChanged();

protected:
    void viewDidLoad() override;

private:
    void openScanner();
    void showCameraRestricted();
    void showCameraDenied();
};
