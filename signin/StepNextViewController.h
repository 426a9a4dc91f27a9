/*
 * Declares an introduction page screen: its index, outlets for the images, texts, page indicator
 * and buttons, and the Next and Back slots.
 */
#pragma once

#include "Outlets.h"
#include "ViewController.h"

// One of the five introduction pages between the welcome screen and the agreements.
class StepNextViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(ImageView *stepImage MEMBER stepImage CONSTANT)
    Q_PROPERTY(ImageView *titleImage MEMBER titleImage CONSTANT)
    Q_PROPERTY(Label *lblText MEMBER lblText CONSTANT)
    Q_PROPERTY(Label *lblText2 MEMBER lblText2 CONSTANT)
    Q_PROPERTY(PageControl *pageControl MEMBER pageControl CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(Button *btnBack MEMBER btnBack CONSTANT)
public:
    StepNextViewController(AppContext &context, int index, QObject *parent = nullptr);

    static constexpr int pageCount = 5;

    // The zero-based page this screen shows; the constructor takes it unchecked, and it is clamped
    // only when shown.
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
    // Pushes the next page or the agreements; Next and the swipe share it.
    void goOn();
};
