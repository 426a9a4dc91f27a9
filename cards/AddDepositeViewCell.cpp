/*
 * Backs the input row of the top-up form: two digits-only fields and an on/off toggle. Whenever a
 * field ends editing or the toggle is tapped, report passes all three current values to the
 * delegate at once, so the form never gets one value without the others.
 */
#include "AddDepositeViewCell.h"

#include "AddDepositeViewCellDelegate.h"
#include "ToggleLook.h"

AddDepositeViewCell::AddDepositeViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      minBalance(addOutlet<TextField>(QStringLiteral("minBalance"))),
      depositeVal(addOutlet<TextField>(QStringLiteral("depositeVal"))),
      btnActive(addOutlet<Button>(QStringLiteral("btnActive")))
{
    // Both fields get the same filter, keyboard and reporting wiring.
    for (TextField *field : {minBalance, depositeVal}) {
        field->setFilter(TextField::digitsOnly());
        field->setKeyboard(QStringLiteral("number"));
        connect(field, &TextField::editingEnded, this, &AddDepositeViewCell::report);
        connect(field, &TextField::returnPressed, this, &AddDepositeViewCell::endEditing);
    }
    minBalance->setPlaceholder(QStringLiteral("Порог баланса, ₽"));
    depositeVal->setPlaceholder(QStringLiteral("Сумма пополнения, ₽"));
    btnActive->setTitle(QStringLiteral("Включено"));
    // The toggle starts off until the screen sets the rule's state through setActive.
    setToggleSelected(btnActive, ToggleKind::Switch, false);
    connect(btnActive, &Button::tapped, this, &AddDepositeViewCell::onActive);
}

void AddDepositeViewCell::setActive(bool on)
{
    setToggleSelected(btnActive, ToggleKind::Switch, on);
}

void AddDepositeViewCell::onActive()
{
    // The toggle flips from the button's own selected state, and the new state is reported
    // straight away.
    setActive(!btnActive->isSelected());
    report();
}

void AddDepositeViewCell::report()
{
    // With no delegate set the values are dropped; the cell keeps nothing apart from its fields.
    if (delegate)
        delegate->depositeValuesChanged(minBalance->text(), depositeVal->text(), btnActive->isSelected());
}
