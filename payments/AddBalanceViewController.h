#pragma once

#include "Outlets.h"
#include "Records.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"

// Topping a chip up: the amount and a description, then either a new bank card (paid on
// the payment operator's page, optionally saved under a name) or one of the saved cards,
// which can also be deleted here.
class AddBalanceViewController : public ViewController, public TableViewDataSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Button *btnUseNewCard MEMBER btnUseNewCard CONSTANT)
    Q_PROPERTY(Button *btnUseSavedCard MEMBER btnUseSavedCard CONSTANT)
    Q_PROPERTY(TextField *editSum MEMBER editSum CONSTANT)
    Q_PROPERTY(TextField *editDescription MEMBER editDescription CONSTANT)
    Q_PROPERTY(Button *btnSaveCard MEMBER btnSaveCard CONSTANT)
    Q_PROPERTY(Label *lblSaveCard MEMBER lblSaveCard CONSTANT)
    Q_PROPERTY(Label *lblCardName MEMBER lblCardName CONSTANT)
    Q_PROPERTY(TextField *editCardName MEMBER editCardName CONSTANT)
    Q_PROPERTY(Button *btnNext MEMBER btnNext CONSTANT)
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(ActivityIndicator *loadingTemplates MEMBER loadingTemplates CONSTANT)
public:
    explicit AddBalanceViewController(AppContext &context, QObject *parent = nullptr);

    // Set by the opener before the screen is shown.
    CardItem card;
    bool isNewCard = true;
    QList<DepositeTemplate> depositeTemplates;
    static inline const QString cellCardReuseIdentifier = QStringLiteral("cellSavedCard");

    Button *btnUseNewCard;
    Button *btnUseSavedCard;
    TextField *editSum;
    TextField *editDescription;
    Button *btnSaveCard;
    Label *lblSaveCard;
    Label *lblCardName;
    TextField *editCardName;
    Button *btnNext;
    TableView *tableView;
    // Turns in saved-card mode while the saved cards are being loaded.
    ActivityIndicator *loadingTemplates;

    // TableViewDataSource
    int numberOfRows(TableView *table) override;
    TableViewCell *cellForRow(TableView *table, int row) override;
    QList<SwipeAction> trailingSwipeActions(TableView *table, int row) override;

public slots:
    void onUseNewCard();
    void onUseSavedCard();
    void onSaveCard();
    void onNext();

protected:
    void viewDidLoad() override;

private:
    void loadTemplates();
    void showTemplatesLoading();
    void showCardNameField();
    // The first rule the fields break, as its message; empty when they may go on.
    QString validationMessage() const;
    bool validate();
    void pushConfirmation(const std::optional<DepositeTemplate> &depositeTemplate,
                          const std::optional<QString> &cardNameStr);
    void selectSavedCard(int row);
    void askToDelete(int row);
    void deleteTemplate(int row, const DepositeTemplate &depositeTemplate);
    void removeDeleted(int row, const QString &templateId);

    bool m_loadingTemplates = false;
};
