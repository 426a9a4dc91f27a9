#pragma once

#include "OperationsFilter.h"
#include "Outlets.h"
#include "TextField.h"
#include "ViewController.h"

#include <QPointer>
#include <optional>

// The history's filter form: money in, money out or both, and the first and last day,
// each picked on a date picker. At least one kind always stays selected.
class FilterViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *startDate MEMBER startDate CONSTANT)
    Q_PROPERTY(TextField *finishDate MEMBER finishDate CONSTANT)
    Q_PROPERTY(Button *btnPlus MEMBER btnPlus CONSTANT)
    Q_PROPERTY(Button *btnMinus MEMBER btnMinus CONSTANT)
    Q_PROPERTY(Button *btnReset MEMBER btnReset CONSTANT)
    Q_PROPERTY(Button *btnNo MEMBER btnNo CONSTANT)
    Q_PROPERTY(Button *btnYes MEMBER btnYes CONSTANT)
public:
    explicit FilterViewController(AppContext &context, QObject *parent = nullptr);

    // The history screen; held weakly, it hears of the confirmed filter.
    QPointer<QObject> delegate;
    OperationsFilter filterType = OperationsFilter::none;
    std::optional<QString> startDateStr;
    std::optional<QString> finishDateStr;

    TextField *startDate;
    TextField *finishDate;
    Button *btnPlus;
    Button *btnMinus;
    Button *btnReset;
    Button *btnNo;
    Button *btnYes;

public slots:
    void onPlus();
    void onMinus();
    void onReset();
    void onNo();
    void onYes();

protected:
    void viewDidLoad() override;

private:
    void setUpDateField(TextField *field, const std::optional<QString> &text);
};
