/*
 * Binds the rule row's two labels and fills both with the placeholder until a rule is shown.
 */
#include "AutoPayViewCell.h"

AutoPayViewCell::AutoPayViewCell(const QString &identifier, QObject *parent)
    : TableViewCell(identifier, parent),
      labelPaynmentValue(addOutlet<Label>(QStringLiteral("labelPaynmentValue"))),
      labelLimit(addOutlet<Label>(QStringLiteral("labelLimit")))
{
    labelPaynmentValue->setText(noRuleText);
    labelLimit->setText(noRuleText);
}
