#include "AddDepositeViewController.h"
#include "AlertController.h"
#include "CardTabAutoDepositesViewController.h"
#include "CardTabLimitsViewController.h"
#include "CardTabStatusViewController.h"
#include "SettingsFixture.h"
#include "TableView.h"
#include "TableViewCell.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Murvo_CardsPlugin)

using namespace ChipJson;
using namespace SettingsFixture;

// The real layouts of the chip settings, offscreen: the strip, every tab and row with
// each outlet drawn under its name, the block alert and the top-up rule form.
class TestCardSettingsViews : public QObject {
    Q_OBJECT
private slots:
    void everyTabDrawsEveryOutlet();
    void blockAlertAndForm();
};

namespace {

// The drawn list of `table`: every tab has a table of the same name, so it is known by
// its model.
QQuickItem *tableItem(ViewHarness &views, TableView *table)
{
    for (QQuickItem *item : views.findAll(table->objectName())) {
        if (item->property("model").value<QObject *>() == table->model())
            return item;
    }
    return nullptr;
}

QQuickItem *rowItem(ViewHarness &views, TableView *table, int row)
{
    QQuickItem *list = tableItem(views, table);
    return list ? views.findIn(list, table->objectName() + "_row" + QString::number(row)) : nullptr;
}

QStringList undrawnInRows(ViewHarness &views, TableView *table)
{
    QStringList missing;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        QQuickItem *item = rowItem(views, table, row);
        if (!item) {
            missing << QStringLiteral("row %1").arg(row);
            continue;
        }
        for (const QString &name : views.undrawnOutlets(table->cellForRow(row), item))
            missing << QStringLiteral("row %1: %2").arg(row).arg(name);
    }
    return missing;
}

// The first text drawn inside `item`.
QString shownText(QQuickItem *item)
{
    const QString own = item->property("text").toString();
    if (!own.isEmpty())
        return own;
    for (QQuickItem *child : item->childItems()) {
        const QString text = shownText(child);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

void scriptRules(Settings &o)
{
    o.b.server.on("GET", limitsPath, ScriptedReply::json(list({limit(chipId, "DEBIT_DAY_LIMIT", "1500")})));
    o.b.server.on("GET", "/autoDeposits",
                  ScriptedReply::json(list({deposite("r1", "t1", "150.75", "500", true),
                                            deposite("r2", "t2", "100", "300", false,
                                                     QStringLiteral("2019-03-01T10:05:00.000+03:00"))})));
    o.b.server.on("GET", "/depositTemplates",
                  ScriptedReply::json(list({savedCard("t1", "Visa *1234"), savedCard("t2", "Мир *9876")})));
}

} // namespace

void TestCardSettingsViews::everyTabDrawsEveryOutlet()
{
    Settings o;
    scriptRules(o);
    o.show();
    auto *limits = o.tab<CardTabLimitsViewController>(2);
    QTRY_COMPARE(limits->dayLimit->text(), QStringLiteral("1500"));
    ViewHarness views;
    QVERIFY(views.show(o.s->nav));
    views.settle();

    // The strip: one button per tab, titled with the tab's title.
    QStringList strip;
    for (int i = 0; i < 3; ++i) {
        QQuickItem *button = views.find(QStringLiteral("pagerTab%1").arg(i));
        QVERIFY(button);
        strip << shownText(button);
    }
    QCOMPARE(strip, (QStringList{"Статус", "Автопополнение", "Лимиты"}));
    auto *status = o.tab<CardTabStatusViewController>(0);
    QCOMPARE(views.undrawnOutlets(status), QStringList());
    QCOMPARE(undrawnInRows(views, status->tableView), QStringList());

    // Renaming on the screen: the field replaces the name.
    QVERIFY(views.click("btnEdit"));
    views.settle();
    QVERIFY(views.find("editName"));
    QVERIFY(!views.find("lblCardName"));
    QVERIFY(views.click("btnSave"));
    views.settle();
    QVERIFY(views.find("lblCardName"));

    QVERIFY(views.click("pagerTab2"));
    views.settle();
    QCOMPARE(o.screen->currentIndex(), 2);
    QCOMPARE(views.undrawnOutlets(limits), QStringList());
    QCOMPARE(views.find("dayLimit")->property("text").toString(), QStringLiteral("1500"));

    QVERIFY(views.click("pagerTab1"));
    auto *rules = o.tab<CardTabAutoDepositesViewController>(1);
    QTRY_COMPARE(rules->tableView->numberOfRows(), 3);
    QTRY_VERIFY(!rules->tableView->isHidden());
    views.settle();
    QCOMPARE(views.undrawnOutlets(rules), QStringList());
    QCOMPARE(undrawnInRows(views, rules->tableView), QStringList());
    QQuickItem *last = views.findIn(rowItem(views, rules->tableView, 1), "lblLastDeposite");
    QVERIFY(last);
    QCOMPARE(last->property("text").toString(), QStringLiteral("01.03.2019 10:05"));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestCardSettingsViews::blockAlertAndForm()
{
    Settings o;
    scriptRules(o);
    o.show(CardSettingsViewController::AutoDepositesTab);
    auto *rules = o.tab<CardTabAutoDepositesViewController>(1);
    QTRY_COMPARE(rules->tableView->numberOfRows(), 3);
    QTRY_VERIFY(!rules->tableView->isHidden());
    ViewHarness views;
    QVERIFY(views.show(o.s->nav));
    views.settle();

    // The add row's button opens the form once the saved cards are in.
    QVERIFY(views.clickItem(views.findIn(rowItem(views, rules->tableView, 2), "btn")));
    QTRY_VERIFY(o.s->topAs<AddDepositeViewController>());
    views.settle();
    auto *form = o.s->topAs<AddDepositeViewController>();
    QCOMPARE(views.undrawnOutlets(form), QStringList());
    QCOMPARE(undrawnInRows(views, form->tableView), QStringList());
    // A saved card chosen on the screen through its radio button, once the form has
    // come in (the stack takes no touches while it moves).
    QQuickItem *radio = views.findIn(rowItem(views, form->tableView, 2), "btnSelect");
    QVERIFY(radio);
    QQuickItem *stack = radio;
    while (stack && !stack->inherits("QQuickStackView"))
        stack = stack->parentItem();
    QVERIFY(stack);
    QTRY_VERIFY(!stack->property("busy").toBool());
    QVERIFY(views.clickItem(radio));
    QCOMPARE(form->currentTemplate, 1);
    o.s->nav->popViewController(false);
    views.settle();

    // The block alert over the status tab.
    QVERIFY(views.click("pagerTab0"));
    views.settle();
    auto *status = o.tab<CardTabStatusViewController>(0);
    // Once the pages have slid back to the status tab.
    QTRY_VERIFY(rowItem(views, status->tableView, 3)
                && qFuzzyIsNull(rowItem(views, status->tableView, 3)->mapToScene(QPointF()).x()));
    QVERIFY(views.clickItem(rowItem(views, status->tableView, 3)));
    auto *alert = qobject_cast<AlertController *>(status->presentedViewController());
    QVERIFY(alert);
    views.settle();
    QCOMPARE(views.find("alertTitle")->property("text").toString(), QStringLiteral("Эта операция необратима!"));
    QVERIFY(views.click(QStringLiteral("alertButton_Отмена")));
    views.settle();
    QVERIFY(!status->presentedViewController());
    QVERIFY(o.b.requests("POST", "/cards/4000123456789012/blocks").isEmpty());
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestCardSettingsViews)
#include "tst_cardsettingsviews.moc"
