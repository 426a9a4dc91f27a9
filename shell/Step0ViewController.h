#pragma once

#include "Outlets.h"
#include "ViewController.h"

// The welcome screen: the app always starts here and asks the backend whether the
// stored session is still good; the answer alone decides where the user goes.
class Step0ViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(ActivityIndicator *loading MEMBER loading CONSTANT)
    Q_PROPERTY(ImageView *image MEMBER image CONSTANT)
    Q_PROPERTY(Label *label1 MEMBER label1 CONSTANT)
    Q_PROPERTY(Label *label2 MEMBER label2 CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
public:
    explicit Step0ViewController(AppContext &context, QObject *parent = nullptr);

    ActivityIndicator *loading;
    ImageView *image;
    Label *label1;
    Label *label2;
    Button *btnNext;

public slots:
    void onNext();

protected:
    void viewDidLoad() override;

private:
    void showLoading(bool on);
    void openOnboarding();
};
