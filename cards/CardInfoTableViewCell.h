#pragma once

#include "Outlets.h"
#include "TableViewCell.h"
#include "TextField.h"

// The chip's details on the status tab, with the controls that rename it on the device.
// The cell switches between showing and editing the name; storing it is the screen's
// business (it owns the settings), so a saved name is handed on with nameSaved.
class CardInfoTableViewCell : public TableViewCell {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by tables")
    Q_PROPERTY(Label *lblCardName MEMBER lblCardName CONSTANT)
    Q_PROPERTY(Label *lblCardNumber MEMBER lblCardNumber CONSTANT)
    Q_PROPERTY(Label *lblActivationTime MEMBER lblActivationTime CONSTANT)
    Q_PROPERTY(Label *lblExpTime MEMBER lblExpTime CONSTANT)
    Q_PROPERTY(Label *lblBalance MEMBER lblBalance CONSTANT)
    Q_PROPERTY(ImageView *imageBlock MEMBER imageBlock CONSTANT)
    Q_PROPERTY(Button *btnEdit MEMBER btnEdit CONSTANT)
    Q_PROPERTY(Button *btnSave MEMBER btnSave CONSTANT)
    Q_PROPERTY(TextField *editName MEMBER editName CONSTANT)
public:
    CardInfoTableViewCell(const QString &identifier, QObject *parent);
    void awakeFromNib() override;

    Label *lblCardName;
    Label *lblCardNumber;
    Label *lblActivationTime;
    Label *lblExpTime;
    Label *lblBalance;
    ImageView *imageBlock;
    Button *btnEdit;
    Button *btnSave;
    TextField *editName;

public slots:
    void onEdit();
    void onSave();

signals:
    void nameSaved(const QString &name);

private:
    void showEditor(bool editing);
};
