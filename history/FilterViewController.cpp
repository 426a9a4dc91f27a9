/*
 * Lets the user pick which operations to see (income, expenses or both) and a day range, then
 * hands the choice to its delegate and dismisses itself. The fields filterType, startDateStr and
 * finishDateStr are read in viewDidLoad, so they must be set before the view loads. The two kind
 * buttons always keep at least one of them selected.
 */
#include "FilterViewController.h"

#include "AppContext.h"
#include "DateFunctions.h"
#include "FilterViewControllerDelegate.h"

namespace {
const QString dayPattern = QStringLiteral("yyyy-MM-dd");

QString formatDay(const QDate &date)
{
    return date.toString(dayPattern);
}
} // namespace

FilterViewController::FilterViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      startDate(addOutlet<TextField>(QStringLiteral("startDate"))),
      finishDate(addOutlet<TextField>(QStringLiteral("finishDate"))),
      btnPlus(addOutlet<Button>(QStringLiteral("btnPlus"))),
      btnMinus(addOutlet<Button>(QStringLiteral("btnMinus"))),
      btnReset(addOutlet<Button>(QStringLiteral("btnReset"))),
      btnNo(addOutlet<Button>(QStringLiteral("btnNo"))),
      btnYes(addOutlet<Button>(QStringLiteral("btnYes")))
{
    startDate->setPlaceholder(QStringLiteral("С какого дня"));
    finishDate->setPlaceholder(QStringLiteral("По какой день"));
    btnPlus->setTitle(QStringLiteral("Поступления"));
    btnMinus->setTitle(QStringLiteral("Списания"));
    btnReset->setTitle(QStringLiteral("Сбросить"));
    btnNo->setTitle(QStringLiteral("Отмена"));
    btnYes->setTitle(QStringLiteral("Применить"));
    btnYes->setBackgroundColor(QColor(0x15, 0x5d, 0xc6));
    connect(btnPlus, &Button::tapped, this, &FilterViewController::onPlus);
    connect(btnMinus, &Button::tapped, this, &FilterViewController::onMinus);
    connect(btnReset, &Button::tapped, this, &FilterViewController::onReset);
    connect(btnNo, &Button::tapped, this, &FilterViewController::onNo);
    connect(btnYes, &Button::tapped, this, &FilterViewController::onYes);
}

void FilterViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Транзакции"));
    // Each button is off only for the other single kind, so any other filter, such as none,
    // selects both.
    btnPlus->setSelected(filterType != OperationsFilter::expenses);
    btnMinus->setSelected(filterType != OperationsFilter::income);
    setUpDateField(startDate, startDateStr);
    setUpDateField(finishDate, finishDateStr);
}

// The field shows the given day and its picker opens on it; without one the field stays
// empty and the picker opens on today.
void FilterViewController::setUpDateField(TextField *field, const std::optional<QString> &text)
{
    const bool given = text && !text->isEmpty();
    // A given text that does not read as yyyy-MM-dd still shows in the field, while its picker
    // opens on today.
    QDate initial = given ? QDate::fromString(*text, dayPattern) : QDate();
    if (!initial.isValid())
        initial = context().now().date();
    field->setDatePicker(initial, formatDay);
    if (given)
        field->setText(*text);
}

void FilterViewController::onPlus()
{
    btnPlus->setSelected(!btnPlus->isSelected());
    // Turning the last selected kind off selects the other: with only plus on, a tap on plus
    // leaves minus on.
    if (!btnPlus->isSelected() && !btnMinus->isSelected())
        btnMinus->setSelected(true);
}

void FilterViewController::onMinus()
{
    btnMinus->setSelected(!btnMinus->isSelected());
    if (!btnPlus->isSelected() && !btnMinus->isSelected())
        btnPlus->setSelected(true);
}

void FilterViewController::onReset()
{
    AppContext &ctx = context();
    btnPlus->setSelected(true);
    btnMinus->setSelected(true);
    // The pickers stay on their days; only the texts go back to this month.
    startDate->setText(dayString(ctx, startOfMonth(ctx, ctx.now())));
    finishDate->setText(dayString(ctx, endOfMonth(ctx, ctx.now())));
}

void FilterViewController::onNo()
{
    dismiss(false);
}

void FilterViewController::onYes()
{
    // With no delegate, or one of another type, nothing is applied, but the screen still closes.
    if (auto *target = dynamic_cast<FilterViewControllerDelegate *>(delegate.data())) {
        OperationsFilter kind = OperationsFilter::expenses;
        // Both selected means no filter, plus alone means income, and minus alone means expenses.
        if (btnPlus->isSelected())
            kind = btnMinus->isSelected() ? OperationsFilter::none : OperationsFilter::income;
        // The dates go as the field texts, empty when no day was given or picked.
        target->applyFilter(kind, startDate->text(), finishDate->text());
    }
    dismiss(false);
}
