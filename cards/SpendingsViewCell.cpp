/*
 * Builds the spendings table cell. The constructor binds four labels and two progress bars by
 * outlet name and fills every label with a dash, then awakeFromNib styles the cell.
 */
#include "SpendingsViewCell.h"

SpendingsViewCell::SpendingsViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      labelToday(addOutlet<Label>(QStringLiteral("labelToday"))),
      labelMountly(addOutlet<Label>(QStringLiteral("labelMountly"))),
      labelTodayLimit(addOutlet<Label>(QStringLiteral("labelTodayLimit"))),
      labelMountlyLimit(addOutlet<Label>(QStringLiteral("labelMountlyLimit"))),
      progressToday(addOutlet<ProgressBar>(QStringLiteral("progressToday"))),
      progressMountly(addOutlet<ProgressBar>(QStringLiteral("progressMountly")))
{
    // What the layout shows before any figure arrives.
    for (Label *label : {labelToday, labelMountly, labelTodayLimit, labelMountlyLimit})
        label->setText(QStringLiteral("-"));
}

void SpendingsViewCell::awakeFromNib()
{
    setSelectionHighlight(false);
    // The today and month figures and both bars share this blue; the two limit labels keep their
    // default colour.
    const QColor blue(0x15, 0x5d, 0xc6);
    labelToday->setTextColor(blue);
    labelMountly->setTextColor(blue);
    progressToday->setTintColor(blue);
    progressMountly->setTintColor(blue);
}
