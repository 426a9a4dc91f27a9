/*
 * Binds the chip details row and switches it between showing and editing the name. showEditor
 * hides the label and edit button while it shows the field and save button, or the reverse. onEdit
 * copies the shown name into the field and focuses it. onSave runs from the save button or the
 * return key; it writes the field's text back to the label and emits nameSaved.
 */
#include "CardInfoTableViewCell.h"

CardInfoTableViewCell::CardInfoTableViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      lblCardName(addOutlet<Label>(QStringLiteral("lblCardName"))),
      lblCardNumber(addOutlet<Label>(QStringLiteral("lblCardNumber"))),
      lblActivationTime(addOutlet<Label>(QStringLiteral("lblActivationTime"))),
      lblExpTime(addOutlet<Label>(QStringLiteral("lblExpTime"))),
      lblBalance(addOutlet<Label>(QStringLiteral("lblBalance"))),
      imageBlock(addOutlet<ImageView>(QStringLiteral("imageBlock"))),
      btnEdit(addOutlet<Button>(QStringLiteral("btnEdit"))),
      btnSave(addOutlet<Button>(QStringLiteral("btnSave"))),
      editName(addOutlet<TextField>(QStringLiteral("editName")))
{
    btnEdit->setImageName(QStringLiteral("edit"));
    btnSave->setTitle(QStringLiteral("Сохранить"));
    editName->setPlaceholder(QStringLiteral("Название NFC-чипа"));
    connect(btnEdit, &Button::tapped, this, &CardInfoTableViewCell::onEdit);
    connect(btnSave, &Button::tapped, this, &CardInfoTableViewCell::onSave);
    connect(editName, &TextField::returnPressed, this, &CardInfoTableViewCell::onSave);
}

void CardInfoTableViewCell::awakeFromNib()
{
    setSelectionHighlight(false);
    // Each cell starts out showing the name, not editing it.
    showEditor(false);
}

void CardInfoTableViewCell::showEditor(bool editing)
{
    btnEdit->setHidden(editing);
    lblCardName->setHidden(editing);
    btnSave->setHidden(!editing);
    editName->setHidden(!editing);
}

void CardInfoTableViewCell::onEdit()
{
    showEditor(true);
    editName->setText(lblCardName->text());
    editName->beginEditing();
}

void CardInfoTableViewCell::onSave()
{
    // Return from a hidden field, or a save while not editing, does nothing and emits nothing.
    if (editName->isHidden())
        return;
    editName->endEditing();
    showEditor(false);
    // The text is taken as typed, empty included; no check is made here.
    lblCardName->setText(editName->text());
    emit nameSaved(editName->text());
}
