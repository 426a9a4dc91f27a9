/*
 * Drives the operations history screen and its filter form through their real QML layouts, with a
 * scripted backend serving one spent and one received operation. After the table fills, the view
 * harness reports any outlets of the screen, and of each row's cell, that were not drawn. It also
 * checks one amount's text and colour, then opens and closes the filter form by clicking buttons
 * by name. The run ends by requiring that no QML warnings were raised along the way.
 */
#include "ChipJson.h"
#include "FakeBackend.h"
#include "FilterViewController.h"
#include "OperationsViewController.h"
#include "RecordDecoding.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "TableViewCell.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

// Links the statically built history QML module in, so the harness can find the screens' layouts.
Q_IMPORT_QML_PLUGIN(Murvo_HistoryPlugin)

using namespace ChipJson;

// The history and its filter form in their real layouts, offscreen.
class TestHistoryViews : public QObject {
    Q_OBJECT
private slots:
    void historyAndFilterDrawEveryOutlet();
};

void TestHistoryViews::historyAndFilterDrawEveryOutlet()
{
    FakeBackend b;
    b.server.on("GET", "/operations",
                ScriptedReply::json(list({operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе"),
                                          operation("2019-03-14T09:00:00.000+03:00", "100", "Пополнение")})));
    TestContext t(b.config);
    t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
    // The chip is decoded from backend-shaped JSON and dereferenced at once, so the test relies on
    // chip() producing a record that decodes.
    auto *screen = new OperationsViewController(*t, *decodeRecord<CardItem>(chip("4000123456789012", "Браслет", "1")));
    ShownScreen s(t, screen);
    QTRY_COMPARE(screen->tableView->numberOfRows(), 2);
    ViewHarness views;
    QVERIFY(views.show(s.nav));
    QCOMPARE(views.undrawnOutlets(screen), QStringList());
    for (int row = 0; row < 2; ++row) {
        QQuickItem *item = views.find("tableView_row" + QString::number(row));
        QVERIFY(item);
        QCOMPARE(views.undrawnOutlets(screen->tableView->cellForRow(row), item), QStringList());
    }
    // Row 1 holds the +100 operation, because rows keep the backend's order and the -250 one came
    // first.
    QQuickItem *amount = views.findIn(views.find("tableView_row1"), "lblOperationVal");
    // A received amount shows a plus sign, a comma before two decimals and the rouble sign.
    QCOMPARE(amount->property("text").toString(), QStringLiteral("+100,00 ₽"));
    QCOMPARE(amount->property("color").value<QColor>(), QColor(0x14, 0xd2, 0xa4));

    // The filter button in the bar opens the form over the history.
    QVERIFY(views.click("btnFilter"));
    auto *form = qobject_cast<FilterViewController *>(screen->presentedViewController());
    QVERIFY(form);
    views.settle();
    QCOMPARE(views.undrawnOutlets(form), QStringList());
    // Plus starts selected; one click switches it off and leaves minus as the only kind.
    QVERIFY(views.click("btnPlus"));
    QVERIFY(!form->btnPlus->isSelected());
    QVERIFY(views.click("btnNo"));
    // No dismisses the form without applying anything, so nothing stays presented over the
    // history.
    QCOMPARE(screen->presentedViewController(), nullptr);
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestHistoryViews)
#include "tst_historyviews.moc"
