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
#include <QSet>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Murvo_HistoryPlugin)

using namespace ChipJson;

// The history and its filter form in their real layouts, offscreen.
class TestHistoryViews : public QObject {
    Q_OBJECT
private slots:
    void historyAndFilterDrawEveryOutlet();
    void aFullPageScrollsOnAFewRowViews();
};

void TestHistoryViews::historyAndFilterDrawEveryOutlet()
{
    FakeBackend b;
    b.server.on("GET", "/operations",
                ScriptedReply::json(list({operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе"),
                                          operation("2019-03-14T09:00:00.000+03:00", "100", "Пополнение")})));
    TestContext t(b.config);
    t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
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
    QQuickItem *amount = views.findIn(views.find("tableView_row1"), "lblOperationVal");
    QCOMPARE(amount->property("text").toString(), QStringLiteral("+100,00 ₽"));
    QCOMPARE(amount->property("color").value<QColor>(), QColor(0x14, 0xd2, 0xa4));

    // The filter button in the bar opens the form over the history.
    QVERIFY(views.click("btnFilter"));
    auto *form = qobject_cast<FilterViewController *>(screen->presentedViewController());
    QVERIFY(form);
    views.settle();
    QCOMPARE(views.undrawnOutlets(form), QStringList());
    QVERIFY(views.click("btnPlus"));
    QVERIFY(!form->btnPlus->isSelected());
    QVERIFY(views.click("btnNo"));
    QCOMPARE(screen->presentedViewController(), nullptr);
    VERIFY_NO_QML_WARNINGS(views);
}

// One request returns at most 999 operations; scrolling through them all must reuse the
// row views rather than keep making new ones.
void TestHistoryViews::aFullPageScrollsOnAFewRowViews()
{
    const int count = 999;
    QList<QByteArray> operations;
    for (int i = 0; i < count; ++i)
        operations << operation("2019-03-15T09:00:00.000+03:00", i % 2 ? "-250" : "100", QStringLiteral("Кафе %1").arg(i));
    FakeBackend b;
    b.server.on("GET", "/operations", ScriptedReply::json(list(operations)));
    TestContext t(b.config);
    auto *screen = new OperationsViewController(*t, *decodeRecord<CardItem>(chip("4000123456789012", "Браслет", "1")));
    ShownScreen s(t, screen);
    QTRY_COMPARE(screen->tableView->numberOfRows(), count);
    ViewHarness views;
    QVERIFY(views.show(s.nav));
    QQuickItem *list = views.find("tableView");
    QVERIFY(list);
    auto *content = list->property("contentItem").value<QQuickItem *>();
    // Views that are never destroyed cannot hand their address on, so the set counts truly.
    QSet<QQuickItem *> made;
    int destroyed = 0;
    QObject counting; // goes before `destroyed` does, and its connections with it
    const double end = list->property("contentHeight").toDouble();
    QVERIFY(end > 50 * list->height());
    for (double y = 0; y < end; y += list->height() * 0.9) {
        list->setProperty("contentY", y);
        views.settle(1);
        const auto rows = content->childItems();
        for (QQuickItem *row : rows) {
            if (!made.contains(row))
                connect(row, &QObject::destroyed, &counting, [&destroyed] { ++destroyed; });
            made.insert(row);
        }
    }
    QVERIFY(views.find("tableView_row" + QString::number(count - 1)));
    QCOMPARE(destroyed, 0);
    QVERIFY2(made.size() < 100, qPrintable(QString::number(made.size()) + " row views"));
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestHistoryViews)
#include "tst_historyviews.moc"
