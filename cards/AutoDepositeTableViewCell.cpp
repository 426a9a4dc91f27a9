/*
 * Binds the outlets of one top-up rule row and makes its toggle act as a tap on the row, so the
 * list handles the toggle in its row selection. awakeFromNib turns off the highlight and rounds
 * the row's main view.
 */
#include "AutoDepositeTableViewCell.h"

#include "RowSelection.h"

AutoDepositeTableViewCell::AutoDepositeTableViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      mainView(addOutlet<View>(QStringLiteral("mainView"))),
      lblCard(addOutlet<Label>(QStringLiteral("lblCard"))),
      lblBalanceMin(addOutlet<Label>(QStringLiteral("lblBalanceMin"))),
      lblDeposite(addOutlet<Label>(QStringLiteral("lblDeposite"))),
      lblLastDeposite(addOutlet<Label>(QStringLiteral("lblLastDeposite"))),
      btnActive(addOutlet<Button>(QStringLiteral("btnActive")))
{
    connect(btnActive, &Button::tapped, this, [this] { selectRowOf(this); });
}

void AutoDepositeTableViewCell::awakeFromNib()
{
    setSelectionHighlight(false);
    mainView->setCornerRadius(20);
}
