/*
 * Runs the top-up rule form as a table: row 0 is the input row, the next rows are the charge
 * templates shown as radio choices, and the last row is the Next button. The form keeps the typed
 * strings itself, fed by the input row's delegate calls, and refills the row from them on every
 * redraw. Selecting the button row checks the form and then posts an add or edit request to the
 * backend. A spinner hides the table until the backend answers, and taps are ignored in that time.
 */
#include "AddDepositeViewController.h"

#include "AddDepositeViewCell.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "ButtonViewCell.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "SavedViewCell.h"
#include "TextShape.h"
#include "ToggleLook.h"

#include <QPointer>
#include <cmath>

namespace {
const QString inputCellId = QStringLiteral("cellAddDeposite");
const QString savedCellId = QStringLiteral("cellSavedCard");
const QString formButtonCellId = QStringLiteral("cellButton");

// An amount of a rule as a whole number of roubles, the fraction dropped.
QString wholeRoubles(float value)
{
    // For example, 150.75 becomes "150" and -2.5 becomes "-2".
    return QString::number(std::trunc(double(value)), 'f', 0);
}

// A typed amount as the backend takes it; 0 when it is no number.
float typedAmount(const QString &text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    // For example, "abc" or an empty text gives 0.
    return ok ? value : 0;
}

// A whole decimal number (an optional sign, then digits) that is not zero; a number too
// large to read as one does not count.
bool isNonZeroWhole(const QString &text)
{
    if (!TextShape::isSignedDigits(text, text.size()))
        return false;
    bool ok = false;
    // "0" and "000" read as zero and fail; a value beyond the qint64 range sets ok to false and
    // fails too.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok && value != 0;
}
} // namespace

AddDepositeViewController::AddDepositeViewController(AppContext &context, QObject *parent)
    : ViewController(context, parent),
      tableView(addOutlet<TableView>(QStringLiteral("tableView"))),
      loading(addOutlet<ActivityIndicator>(QStringLiteral("loading")))
{
    setTitle(QStringLiteral("Автопополнение"));
    loading->setHidden(true);
    connect(tableView, &TableView::rowSelected, this, &AddDepositeViewController::selectRow);
}

void AddDepositeViewController::viewDidLoad()
{
    // An edited rule starts from its own values; a new one starts empty and off.
    if (autoDeposite) {
        isActive = autoDeposite->active;
        minBalance = wholeRoubles(autoDeposite->balanceThreshold);
        depositeVal = wholeRoubles(autoDeposite->depositAmount);
    }
    tableView->registerCell<AddDepositeViewCell>(inputCellId);
    tableView->registerCell<SavedViewCell>(savedCellId);
    tableView->registerCell<ButtonViewCell>(formButtonCellId);
    tableView->setShowsSeparators(false);
    tableView->setDataSource(this);
    tableView->reloadData();
}

TableViewCell *AddDepositeViewController::cellForRow(TableView *table, int row)
{
    if (row == 0) {
        auto *cell = table->dequeueReusableCell<AddDepositeViewCell>(inputCellId, row);
        cell->delegate = this;
        // The row shows what the form holds; the user's typing reaches the form through
        // the delegate, so a redraw never loses it.
        cell->minBalance->setText(minBalance);
        cell->depositeVal->setText(depositeVal);
        cell->setActive(isActive);
        return cell;
    }
    // With 3 templates, rows 1 to 3 show templates 0 to 2 and row 4 falls through to the button.
    if (row <= templates.size()) {
        auto *cell = table->dequeueReusableCell<SavedViewCell>(savedCellId, row);
        cell->cardName->setText(templates.at(row - 1).name);
        // currentTemplate starts at -1, so no radio is on until the user picks a template.
        setToggleSelected(cell->btnSelect, ToggleKind::Radio, currentTemplate == row - 1);
        return cell;
    }
    auto *cell = table->dequeueReusableCell<ButtonViewCell>(formButtonCellId, row);
    cell->btn->setTitle(QStringLiteral("Дальше"));
    return cell;
}

void AddDepositeViewController::depositeValuesChanged(const QString &minBalanceText, const QString &depositeValText,
                                                      bool active)
{
    minBalance = minBalanceText;
    depositeVal = depositeValText;
    isActive = active;
    // An edited rule is also changed in place, so its values follow the typing before any save;
    // text that is no number sets 0.
    if (autoDeposite) {
        autoDeposite->balanceThreshold = typedAmount(minBalanceText);
        autoDeposite->depositAmount = typedAmount(depositeValText);
        autoDeposite->active = active;
    }
}

void AddDepositeViewController::selectRow(int row)
{
    // While a request runs, taps are ignored, so a second save cannot start.
    if (m_saving)
        return;
    // A touch anywhere outside a field ends its editing, so the form holds the last
    // typed values before any row acts.
    if (auto *input = tableView->cellAt<AddDepositeViewCell>(0))
        input->endEditing();
    if (row == 0)
        return;
    if (row <= templates.size()) {
        // Picking a template only redraws the table to move the radio; nothing is sent.
        currentTemplate = row - 1;
        tableView->reloadData();
        return;
    }
    confirm();
}

void AddDepositeViewController::confirm()
{
    if (currentTemplate < 0 || currentTemplate >= templates.size()) {
        makeToast(this, QStringLiteral("Не выбран шаблон"));
        return;
    }
    // Both amounts must be non-zero whole numbers, so "0" or an empty field is turned away.
    if (!isNonZeroWhole(minBalance) || !isNonZeroWhole(depositeVal)) {
        makeToast(this, QStringLiteral("Заполнены не все поля"));
        return;
    }
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("deposits adit deposit confirm"));
    save();
}

void AddDepositeViewController::setSaving(bool saving)
{
    m_saving = saving;
    loading->setHidden(!saving);
    if (saving)
        loading->startAnimating();
    else
        loading->stopAnimating();
    // The table is hidden while saving, so no row can be tapped during the request.
    tableView->setHidden(saving);
}

void AddDepositeViewController::save()
{
    const bool adding = !autoDeposite;
    // Adding needs a card to charge; without one nothing happens and no message is shown.
    if (adding && !card)
        return;
    setSaving(true);
    AppContext &ctx = context();
    const float threshold = typedAmount(minBalance);
    const float amount = typedAmount(depositeVal);
    // confirm has already checked that currentTemplate is in range.
    const QString templateId = templates.at(currentTemplate).id;
    const APIRouter router = adding
        ? APIRouter::murvoAddAutoDeposits(card->id, isActive, threshold, amount, templateId)
        : APIRouter::murvoEditAutoDeposits(autoDeposite->id, isActive, threshold, amount, templateId);
    const QString failure = adding ? QStringLiteral("addAutoDeposit: ") : QStringLiteral("editAutoDeposit: ");
    QPointer<AddDepositeViewController> self(this);
    ApiPay::request(
        ctx, router, true,
        [self] {
            // The screen may be gone when the answer comes; the QPointer then reads null.
            if (!self)
                return;
            self->setSaving(false);
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
        },
        [self, &ctx, failure](const QString &error) {
            // The failure is logged even when the screen is gone, prefixed by whether it was an
            // add or an edit.
            ApiPay::sendStat(ctx, QStringLiteral("error"), failure + error);
            if (!self)
                return;
            self->setSaving(false);
            makeToast(self, error);
        });
}
