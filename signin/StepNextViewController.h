#pragma once

#include "Outlets.h"
#include "ViewController.h"

// One of the five introduction pages between the welcome screen and the agreements.
class StepNextViewController : public ViewController {
    Q_OBJECT
public:
    StepNextViewController(AppContext &context, int index, QObject *parent = nullptr);

    static constexpr int pageCount = 5;

    int currentPage;

    ImageView *stepImage;
    ImageView *titleImage;
    Label *lblText;
    Label *lblText2;
    PageControl *pageControl;
    Button *btnNext;
    Button *btnBack;

public slots:
    void onNext();
    void onBack();

protected:
    void viewDidLoad() override;

private:
    void goOn();
};
