/*
 * Drives the chip list and chip overview controllers against a scripted FakeBackend, shows their
 * navigation stack offscreen through ViewHarness, and checks that each outlet of the screen and of
 * every table row has a drawn item with its name. Each test first scripts the backend answers,
 * then builds a TestContext from that config and stores an account id. It waits with QTRY until
 * the controller's asynchronous loads have landed, because outlets and rows can only be matched
 * once the data exists. Each test ends by pressing a button, checking which screen that leads to,
 * and confirming that QML printed no warnings.
 */
#include "AddCard2ViewController.h"
#include "ButtonViewCell.h"
#include "CardInfoViewController.h"
#include "CardsViewController.h"
#include "ChipJson.h"
#include "FakeBackend.h"
#include "RecordDecoding.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "SpendingsViewCell.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

// Links the statically built cards QML plugin in, so the chip layouts can be found when the
// harness shows the screens.
Q_IMPORT_QML_PLUGIN(Murvo_CardsPlugin)

using namespace ChipJson;

// The real layouts of the chip screens and their rows, offscreen: every outlet is drawn
// under its own name, and what the controllers say reaches the screen.
class TestCardsViews : public QObject {
    Q_OBJECT
private slots:
    void cardsListDrawsEveryOutlet();
    void overviewDrawsEveryOutlet();
};

namespace {

// Visits every row the table reports and looks up the item named after the table's objectName plus
// "_row" and the index, e.g. "tableView_row2". A row with no item is reported whole; otherwise
// each outlet of that row's cell that is absent from the item is reported with its row. An empty
// list means every row is drawn.
QStringList undrawnInRows(ViewHarness &views, TableView *table)
{
    QStringList missing;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        QQuickItem *item = views.find(table->objectName() + "_row" + QString::number(row));
        if (!item) {
            missing << QStringLiteral("row %1").arg(row);
            continue;
        }
        for (const QString &name : views.undrawnOutlets(table->cellForRow(row), item))
            missing << QStringLiteral("row %1: %2").arg(row).arg(name);
    }
    return missing;
}

} // namespace

void TestCardsViews::cardsListDrawsEveryOutlet()
{
    FakeBackend b;
    b.server.on("GET", "/cards",
                ScriptedReply::json(list({chip("4000123456789012", "Браслет", "1520.5"),
                                          chip("4000123456789029", "Часы", "0", QStringLiteral("2019-03-01T10:00:00.000+03:00"))})));
    TestContext t(b.config);
    t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
    auto *screen = new CardsViewController(*t);
    ShownScreen s(t, screen);
    // Two scripted chips yield three rows; the third is the add row whose button is pressed
    // further down.
    QTRY_COMPARE(screen->tableView->numberOfRows(), 3);
    ViewHarness views;
    // Only after the navigation stack is shown can outlets be matched to drawn items.
    QVERIFY(views.show(s.nav));
    QCOMPARE(views.undrawnOutlets(screen), QStringList());
    QCOMPARE(undrawnInRows(views, screen->tableView), QStringList());
    // Row 0 is the first chip, so its label shows the scripted balance "1520.5" with the ruble
    // sign appended.
    QQuickItem *balance = views.findIn(views.find("tableView_row0"), "lblBalance");
    QVERIFY(balance);
    QCOMPARE(balance->property("text").toString(), QStringLiteral("1520.5 ₽"));

    // The add row's button, pressed on the screen, opens the add-chip screen.
    QVERIFY(views.clickItem(views.findIn(views.find("tableView_row2"), "btn")));
    // The push is visible at once on the stack, but settle() is needed before the new screen's
    // items can be searched.
    QVERIFY(qobject_cast<AddCard2ViewController *>(s.top()));
    views.settle();
    QVERIFY(views.find("editBarCode"));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestCardsViews::overviewDrawsEveryOutlet()
{
    FakeBackend b;
    b.server.on("GET", "/cardLimits/4000123456789012/limits/",
                ScriptedReply::json(list({limit("4000123456789012", "DEBIT_DAY_LIMIT", "1000")})));
    b.server.on("GET", "/autoDeposits", ScriptedReply::json(list({deposite("a", "t", "100", "500", true)})));
    b.server.on("GET", "/operations",
                ScriptedReply::json(list({operation("2019-03-15T09:00:00.000+03:00", "-250", "Кафе")})));
    TestContext t(b.config);
    // A fixed clock puts the scripted operation three hours earlier on the same day, which is what
    // makes it count as the day's spending.
    t.clock->setNow(QDateTime(QDate(2019, 3, 15), QTime(12, 0), QTimeZone("Europe/Moscow")));
    t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
    auto *screen = new CardInfoViewController(*t);
    // Set before the screen is shown, since the scripted limits path carries this chip's number.
    screen->card = *decodeRecord<CardItem>(chip("4000123456789012", "Браслет", "1520.5"));
    ShownScreen s(t, screen);
    // Each wait covers one scripted answer; the three arrive independently, so all three are
    // awaited before drawing.
    QTRY_COMPARE(screen->spendingDay, QStringLiteral("250,00 ₽"));
    QTRY_COMPARE(screen->limitsArray.size(), 1);
    QTRY_COMPARE(screen->depositesArray.size(), 1);
    ViewHarness views;
    QVERIFY(views.show(s.nav));
    QCOMPARE(views.undrawnOutlets(screen), QStringList());
    QCOMPARE(undrawnInRows(views, screen->tableView), QStringList());
    QQuickItem *bar = views.find("progressToday");
    QVERIFY(bar);
    // 250 spent against the daily debit limit of 1000 gives 250 / 1000 = 0.25 on the bar.
    QCOMPARE(bar->property("value").toDouble(), 0.25);

    QVERIFY(views.click("btnSettings"));
    QCOMPARE(s.top()->title(), QStringLiteral("Настройки NFC-чипа"));
    VERIFY_NO_QML_WARNINGS(views);
}

// QTEST_MAIN rather than the GUI-less form, because QQuick items need a GUI application.
QTEST_MAIN(TestCardsViews)
#include "tst_cardsviews.moc"
