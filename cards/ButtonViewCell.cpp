/*
 * Binds the row's one button, routes its taps to row selection and styles the button as a pill.
 */
#include "ButtonViewCell.h"

#include "RowSelection.h"

ButtonViewCell::ButtonViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent), btn(addOutlet<Button>(QStringLiteral("btn")))
{
    connect(btn, &Button::tapped, this, [this] { selectRowOf(this); });
}

void ButtonViewCell::awakeFromNib()
{
    setSelectionHighlight(false);
    btn->setBackgroundColor(QColor(0x00, 0x7a, 0xff)); // the system blue
    // 48 / 2 = 24, so the button's ends are semicircles.
    btn->setCornerRadius(buttonHeight / 2);
}
