/*
 * Checks the form that adds or edits an automatic top-up rule for a chip. The form is pushed over
 * a plain tab controller inside a ShownScreen, given two saved cards and optionally an existing
 * rule, and then driven through its table rows. Row 0 holds the threshold and amount inputs with
 * the on/off button, rows 1 to n hold the saved cards as a single choice, and the row after them
 * holds the confirm button. Tests cover the starting state in both modes, digits-only input, the
 * order of validation messages, the POST or PUT body sent on save, and how a refused save leaves
 * the form.
 */
#include "AddDepositeViewCell.h"
#include "AddDepositeViewController.h"
#include "ApiPay.h"
#include "ButtonViewCell.h"
#include "SavedViewCell.h"
#include "SettingsFixture.h"

#include <QTest>

using namespace ChipJson;
using namespace SettingsFixture;

namespace {

// Two saved cards, t1 then t2, which become template indexes 0 and 1 and table rows 1 and 2.
QList<DepositeTemplate> savedCards()
{
    return *decodeRecord<QList<DepositeTemplate>>(list({savedCard("t1", "Visa *1234"), savedCard("t2", "Мир *9876")}));
}

// Builds a rule with id r1 bound to saved card t2, so opening it in edit mode pairs with
// currentTemplate 1.
Deposite rule(const QString &threshold, const QString &amount, bool active)
{
    return *decodeRecord<Deposite>(deposite("r1", "t2", threshold, amount, active));
}

// The form on top of a stand-in for the tab it was opened from.
struct Form {
    FakeBackend b;
    TestContext t{b.config};
    std::unique_ptr<ShownScreen> s;
    AddDepositeViewController *form = nullptr;

    // Creates a fresh tab and ShownScreen, then sets the card, edited rule, templates and chosen
    // template before pushing, so the form has them when its view loads. A currentTemplate of -1
    // means no saved card is chosen, and an empty edited rule means add mode.
    void open(const std::optional<Deposite> &edited = std::nullopt, int currentTemplate = -1)
    {
        auto *tab = new ViewController(*t);
        tab->setTitle(QStringLiteral("tab"));
        s = std::make_unique<ShownScreen>(t, tab);
        form = new AddDepositeViewController(*t);
        form->card = makeChip();
        form->autoDeposite = edited;
        form->templates = savedCards();
        form->currentTemplate = currentTemplate;
        s->nav->pushViewController(form, false);
    }
    // Table layout: the input cell is at row 0, saved card i is at row i+1, and confirm is at
    // templates.size()+1, so with two cards the confirm row is 3.
    AddDepositeViewCell *input() { return form->tableView->cellAt<AddDepositeViewCell>(0); }
    SavedViewCell *saved(int index) { return form->tableView->cellAt<SavedViewCell>(index + 1); }
    int confirmRow() const { return int(form->templates.size()) + 1; }
    // Typed the way a user types: the field is left when something else is touched.
    void type(TextField *field, const QString &text)
    {
        // Editing is begun but not ended here. replaceAll swaps the whole text in one step, so a
        // refused value leaves the old text intact rather than part of the new one.
        field->beginEditing();
        field->replaceAll(text);
    }
    QStringList toasts() { return SettingsFixture::toasts(*t, form); }
    QStringList chosen()
    {
        // One mark per saved card, x for a selected radio button and - otherwise; two cards with
        // the second chosen read {"-", "x"}.
        QStringList out;
        for (int i = 0; i < form->templates.size(); ++i)
            out << (saved(i)->btnSelect->isSelected() ? QStringLiteral("x") : QStringLiteral("-"));
        return out;
    }
};

} // namespace

class TestAddDeposite : public QObject {
    Q_OBJECT
private slots:
    void addModeStartsEmptyAndOff();
    void editModeStartsFromTheRule();
    void savedCardsAreOneChoice();
    void fieldsTakeDigitsOnly();
    void validation_data();
    void validation();
    void saving_data();
    void saving();
    void savingFails_data();
    void savingFails();
};

void TestAddDeposite::addModeStartsEmptyAndOff()
{
    Form o;
    o.open();
    QCOMPARE(o.form->title(), QStringLiteral("Автопополнение"));
    // Four rows: the input cell, two saved cards and the confirm button.
    QCOMPARE(o.form->tableView->numberOfRows(), 4);
    QCOMPARE(o.input()->reuseIdentifier(), QStringLiteral("cellAddDeposite"));
    QCOMPARE(o.input()->minBalance->text(), QString());
    QCOMPARE(o.input()->depositeVal->text(), QString());
    QVERIFY(!o.input()->btnActive->isSelected());
    QVERIFY(!o.form->isActive);
    QCOMPARE(o.saved(0)->reuseIdentifier(), QStringLiteral("cellSavedCard"));
    QCOMPARE(o.saved(0)->cardName->text(), QStringLiteral("Visa *1234"));
    QCOMPARE(o.saved(1)->cardName->text(), QStringLiteral("Мир *9876"));
    QCOMPARE(o.chosen(), (QStringList{"-", "-"}));
    auto *next = o.form->tableView->cellAt<ButtonViewCell>(3);
    QCOMPARE(next->reuseIdentifier(), QStringLiteral("cellButton"));
    QCOMPARE(next->btn->title(), QStringLiteral("Дальше"));
    // Selecting the input row does nothing.
    QVERIFY(o.form->tableView->selectRow(0));
    // After selecting row 0 the form is still on top and no toast was shown.
    QCOMPARE(o.s->top(), o.form);
    QVERIFY(o.toasts().isEmpty());
}

void TestAddDeposite::editModeStartsFromTheRule()
{
    Form o;
    o.b.server.on("PUT", "/autoDeposits/r1", ScriptedReply::json("{}"));
    // Rule values 150.75 and 499.99 open as 150 and 499, so the fractional part is dropped rather
    // than rounded.
    o.open(rule("150.75", "499.99", true), 1);
    QCOMPARE(o.input()->minBalance->text(), QStringLiteral("150"));
    QCOMPARE(o.input()->depositeVal->text(), QStringLiteral("499"));
    QVERIFY(o.input()->btnActive->isSelected());
    QCOMPARE(o.form->minBalance, QStringLiteral("150"));
    QCOMPARE(o.form->depositeVal, QStringLiteral("499"));
    QVERIFY(o.form->isActive);
    QCOMPARE(o.chosen(), (QStringList{"-", "x"}));
    // Saved without touching anything: the whole numbers go.
    QVERIFY(o.form->tableView->selectRow(o.confirmRow()));
    // The PUT carries the truncated 150 and 499, the rule's active state and its template t2.
    QTRY_COMPARE(o.b.requests("PUT", "/autoDeposits/r1").size(), 1);
    const QJsonObject body = jsonBody(o.b.requests("PUT", "/autoDeposits/r1").first());
    QCOMPARE(body.value("balanceThreshold").toDouble(), 150.0);
    QCOMPARE(body.value("depositAmount").toDouble(), 499.0);
    QCOMPARE(body.value("active").toBool(), true);
    QCOMPARE(body.value("templateId").toString(), QStringLiteral("t2"));
}

void TestAddDeposite::savedCardsAreOneChoice()
{
    Form o;
    o.open();
    // Row 2 is the second saved card, so currentTemplate becomes index 1.
    QVERIFY(o.form->tableView->selectRow(2));
    QCOMPARE(o.form->currentTemplate, 1);
    QCOMPARE(o.chosen(), (QStringList{"-", "x"}));
    // The radio button stands for its row.
    QVERIFY(o.saved(0)->btnSelect->tap());
    QCOMPARE(o.form->currentTemplate, 0);
    QCOMPARE(o.chosen(), (QStringList{"x", "-"}));
}

void TestAddDeposite::fieldsTakeDigitsOnly()
{
    Form o;
    o.open();
    // For each field, typed 15 is kept, while 15.5 and a minus sign are refused whole and leave
    // 15. A backspace then leaves 1, and ending editing hands that 1 to the form.
    for (TextField *field : {o.input()->minBalance, o.input()->depositeVal}) {
        field->beginEditing();
        QVERIFY(field->typeText(QStringLiteral("15")));
        QVERIFY(!field->replaceAll(QStringLiteral("15.5")));
        QVERIFY(!field->typeText(QStringLiteral("-")));
        QCOMPARE(field->text(), QStringLiteral("15"));
        QVERIFY(field->deleteBackward());
        field->endEditing();
    }
    // Each end of editing reaches the form.
    QCOMPARE(o.form->minBalance, QStringLiteral("1"));
    QCOMPARE(o.form->depositeVal, QStringLiteral("1"));
}

void TestAddDeposite::validation_data()
{
    QTest::addColumn<int>("choose"); // saved card index, -1 none
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("toast"); // empty: saved
    // With no saved card chosen, the template message appears even when both amounts are valid, so
    // the template check runs before the field check.
    QTest::newRow("no card chosen comes first") << -1 << "" << "" << "Не выбран шаблон";
    QTest::newRow("no card, good amounts") << -1 << "100" << "500" << "Не выбран шаблон";
    QTest::newRow("both empty") << 0 << "" << "" << "Заполнены не все поля";
    QTest::newRow("threshold empty") << 0 << "" << "500" << "Заполнены не все поля";
    QTest::newRow("threshold 0") << 0 << "0" << "500" << "Заполнены не все поля";
    QTest::newRow("amount 0") << 0 << "100" << "0" << "Заполнены не все поля";
    // "000" is refused just like "0", so the value is judged as a number rather than as empty
    // text. A value too large to read is refused the same way.
    QTest::newRow("amount 000") << 0 << "100" << "000" << "Заполнены не все поля";
    QTest::newRow("too large to read") << 0 << "100" << "99999999999999999999" << "Заполнены не все поля";
    QTest::newRow("100 and 500") << 1 << "100" << "500" << "";
}

void TestAddDeposite::validation()
{
    QFETCH(int, choose);
    QFETCH(QString, threshold);
    QFETCH(QString, amount);
    QFETCH(QString, toast);
    Form o;
    o.b.server.on("POST", "/autoDeposits", ScriptedReply::json("{}"));
    o.open();
    // choose is a template index, and its table row is one higher.
    if (choose >= 0)
        QVERIFY(o.form->tableView->selectRow(choose + 1));
    o.type(o.input()->minBalance, threshold);
    o.type(o.input()->depositeVal, amount);
    // Still in the amount field: the confirm row's touch ends its editing first.
    QVERIFY(o.form->tableView->selectRow(o.confirmRow()));
    if (toast.isEmpty()) {
        QTRY_COMPARE(o.b.requests("POST", "/autoDeposits").size(), 1);
        // A successful save reports exactly one usage click event under "btn click".
        QTRY_COMPARE(o.b.events("btn click"), QStringList{"deposits adit deposit confirm"});
        return;
    }
    QCOMPARE(o.toasts(), QStringList{toast});
    QCOMPARE(o.s->top(), o.form);
    // A marker event is sent last, and once it arrives the earlier events have arrived too. A list
    // holding only the marker therefore shows that the refused confirm sent no click event.
    ApiPay::sendStat(*o.t, QStringLiteral("btn click"), QStringLiteral("marker"));
    QTRY_VERIFY(o.b.events("btn click").contains("marker"));
    QCOMPARE(o.b.events("btn click"), QStringList{"marker"});
    QVERIFY(o.b.requests("POST", "/autoDeposits").isEmpty());
}

void TestAddDeposite::saving_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("switchOn");
    QTest::newRow("a new rule stays off") << false << false;
    QTest::newRow("a new rule switched on") << false << true;
    // The edited rule starts active, so switching it with one tap turns it off.
    QTest::newRow("an edited rule switched off") << true << true;
}

void TestAddDeposite::saving()
{
    QFETCH(bool, edit);
    QFETCH(bool, switchOn);
    Form o;
    const QByteArray method = edit ? "PUT" : "POST";
    const QString path = edit ? QStringLiteral("/autoDeposits/r1") : QStringLiteral("/autoDeposits");
    // The 30 ms delay keeps the save pending long enough to see the spinner in place of the table.
    o.b.server.on(method, path, ScriptedReply::json("{}").withDelay(30));
    o.open(edit ? std::optional<Deposite>(rule("100", "300", true)) : std::nullopt, edit ? 1 : -1);
    // Row 1 picks t1 in both modes, overriding the t2 that an edited rule starts with.
    QVERIFY(o.form->tableView->selectRow(1));
    o.type(o.input()->minBalance, QStringLiteral("250"));
    // Ending editing here hands 250 to the form, while the amount field is left open and handed
    // over by the confirm touch.
    o.input()->minBalance->endEditing();
    o.type(o.input()->depositeVal, QStringLiteral("1000"));
    if (switchOn)
        QVERIFY(o.input()->btnActive->tap());
    QVERIFY(o.form->tableView->selectRow(o.confirmRow()));
    // Saving: the spinner alone, and a second confirm cannot start.
    QVERIFY(!o.form->loading->isHidden());
    QVERIFY(o.form->tableView->isHidden());
    QTRY_COMPARE(o.s->top()->title(), QStringLiteral("tab"));
    QCOMPARE(o.b.requests(method, path).size(), 1);
    const QJsonObject body = jsonBody(o.b.requests(method, path).first());
    // The button flips the starting state: a new rule starts off and the edited one here starts
    // on, so one tap gives on and off respectively.
    const bool expectActive = edit ? !switchOn : switchOn;
    QCOMPARE(body.value("active").toBool(), expectActive);
    QCOMPARE(body.value("balanceThreshold").toDouble(), 250.0);
    QCOMPARE(body.value("depositAmount").toDouble(), 1000.0);
    QCOMPARE(body.value("templateId").toString(), QStringLiteral("t1"));
    if (!edit)
        QCOMPARE(body.value("cardId").toString(), chipId);
}

void TestAddDeposite::savingFails_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("event");
    QTest::newRow("adding") << false << "addAutoDeposit: Сбой";
    QTest::newRow("editing") << true << "editAutoDeposit: Сбой";
}

void TestAddDeposite::savingFails()
{
    QFETCH(bool, edit);
    QFETCH(QString, event);
    Form o;
    // A refused reply carrying an error type and a message; the message is what ends up in the
    // toast.
    const QByteArray refused = R"({"errorType":500,"errorMessage":"Сбой"})";
    o.b.server.on(edit ? "PUT" : "POST", edit ? "/autoDeposits/r1" : "/autoDeposits", ScriptedReply::json(refused));
    // Presetting currentTemplate to 0 lets validation pass without selecting a card row.
    o.open(edit ? std::optional<Deposite>(rule("100", "300", false)) : std::nullopt, 0);
    o.type(o.input()->minBalance, QStringLiteral("100"));
    o.type(o.input()->depositeVal, QStringLiteral("300"));
    QVERIFY(o.form->tableView->selectRow(o.confirmRow()));
    // The error event names the call that failed, which differs between add and edit.
    QTRY_COMPARE(o.b.events("error"), QStringList{event});
    QTRY_COMPARE(o.toasts(), QStringList{"Сбой"});
    // The form stays with its values, ready to try again.
    QCOMPARE(o.s->top(), o.form);
    // The spinner is hidden again and the table shown, with the typed values and chosen card still
    // in place.
    QVERIFY(o.form->loading->isHidden());
    QVERIFY(!o.form->tableView->isHidden());
    QCOMPARE(o.input()->minBalance->text(), QStringLiteral("100"));
    QCOMPARE(o.input()->depositeVal->text(), QStringLiteral("300"));
    QCOMPARE(o.form->currentTemplate, 0);
}

QTEST_MAIN(TestAddDeposite)
#include "tst_adddeposite.moc"
