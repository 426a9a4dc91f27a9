/*
 * Offscreen Qt Quick checks of the payment screens. Each test builds a PaymentWorld, scripts its
 * backend routes, loads a controller's view and hands it to ViewHarness. The harness reports
 * outlets that were not drawn and any QML warnings. The data-driven test runs over three screens
 * built by make. The other tests cover table rows, the digits-only amount field, and the confirm
 * button disappearing once confirmation is running.
 */
#include "AddBalanceConfirmViewController.h"
#include "AddBalanceViewController.h"
#include "CardTableViewCell.h"
#include "PaymentWorld.h"
#include "SavedCard2ViewCell.h"
#include "SendMoney2TelViewController.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

// Imports the statically linked payments QML module so the screens' layouts can be found without a
// plugin on disk.
Q_IMPORT_QML_PLUGIN(Murvo_PaymentsPlugin)

using Reply = ScriptedReply;

// The real layouts offscreen: every outlet of the screens and their rows is drawn, the
// amount takes digits from the keyboard, and a running confirmation leaves nothing to press.
class TestPaymentViews : public QObject {
    Q_OBJECT
private slots:
    void everyOutletIsDrawn_data();
    void everyOutletIsDrawn();
    void rowsDrawTheirCells();
    void amountTakesDigitsFromTheKeyboard();
    void runningConfirmationHasNothingToPress();
};

namespace {

// Builds a screen by its class name; any name other than the two add-balance screens falls through
// to SendMoney2TelViewController. The caller owns the result. Each screen gets just enough data
// for its data-bound outlets to have something to draw.
ViewController *make(PaymentWorld &w, const QString &name)
{
    if (name == "AddBalanceViewController") {
        auto *s = new AddBalanceViewController(*w.t);
        s->card = chip(QStringLiteral("4601234567890"), 901, 100);
        return s;
    }
    if (name == "AddBalanceConfirmViewController") {
        auto *s = new AddBalanceConfirmViewController(*w.t);
        s->sumStr = QStringLiteral("300");
        s->descriptionStr = QStringLiteral("На обеды");
        s->cardNameStr = QStringLiteral("Моя карта");
        return s;
    }
    auto *s = new SendMoney2TelViewController(*w.t);
    s->cards = {chip(QStringLiteral("4601234567890"), 901, 100)};
    return s;
}

} // namespace

// Each row's tag is also the class name passed to make.
void TestPaymentViews::everyOutletIsDrawn_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *name : {"AddBalanceViewController", "AddBalanceConfirmViewController", "SendMoney2TelViewController"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPaymentViews::everyOutletIsDrawn()
{
    QFETCH(QString, screen);
    PaymentWorld w;
    // The template request gets a hang() reply, so the check does not wait on a template list
    // arriving.
    w.backend.server.on("GET", "/depositTemplates", Reply::hang());
    std::unique_ptr<ViewController> controller(make(w, screen));
    // Loading before show makes the controller's outlets exist when the harness compares them
    // against the drawn items.
    controller->loadViewIfNeeded();
    ViewHarness views;
    QQuickItem *view = views.show(controller.get());
    QVERIFY(view);
    // An empty list means every outlet of the controller has a drawn item under the view.
    QCOMPARE(views.undrawnOutlets(controller.get(), view), QStringList());
    VERIFY_NO_QML_WARNINGS(views);
}

// Each screen gets exactly one row: top-up from one scripted template after tapping the saved-card
// button, and send from one chip.
void TestPaymentViews::rowsDrawTheirCells()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates",
                        Reply::json(R"([{"id":"T-1","name":"Visa •••• 4242","clientSpaceId":77}])"));
    AddBalanceViewController topUp(*w.t);
    topUp.loadViewIfNeeded();
    QVERIFY(topUp.btnUseSavedCard->tap());
    // Retries until the template reply has filled the table.
    QTRY_COMPARE(topUp.tableView->numberOfRows(), 1);
    SendMoney2TelViewController send(*w.t);
    send.cards = {chip(QStringLiteral("4601234567814"), 903, 45, QStringLiteral("2025-03-01"))};
    send.loadViewIfNeeded();

    // Each screen gets a fresh harness. The item named tableView_row0 is checked against the
    // controller's own cell for row 0.
    for (ViewController *screen : std::initializer_list<ViewController *>{&topUp, &send}) {
        ViewHarness views;
        QVERIFY(views.show(screen));
        views.settle();
        QQuickItem *row = views.find("tableView_row0");
        QVERIFY2(row, qPrintable(screen->className()));
        auto *table = qobject_cast<TableView *>(screen->outlet("tableView"));
        QCOMPARE(views.undrawnOutlets(table->cellForRow(0), row), QStringList());
        VERIFY_NO_QML_WARNINGS(views);
    }
    // Shows send again to read its row values. The chip's balance of 45 is drawn as "45.0 ₽". The
    // block image is present because the chip has a fourth, time argument.
    ViewHarness views;
    QVERIFY(views.show(&send));
    views.settle();
    QCOMPARE(views.find("labelBalance")->property("text").toString(), QStringLiteral("45.0 ₽"));
    QVERIFY(views.find("imageBlock"));
}

// The field must advertise ImhDigitsOnly. Typing "1-2a50" leaves "1250": the minus and the letter
// are dropped. The controller's editSum and the QML field must agree on the text.
void TestPaymentViews::amountTakesDigitsFromTheKeyboard()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::hang());
    AddBalanceViewController screen(*w.t);
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QQuickItem *field = views.find("editSum");
    QVERIFY(field);
    QCOMPARE(field->property("inputMethodHints").toInt() & Qt::ImhDigitsOnly, int(Qt::ImhDigitsOnly));
    field->forceActiveFocus();
    views.type(QStringLiteral("1-2a50"));
    QCOMPARE(screen.editSum->text(), QStringLiteral("1250"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("1250"));
    VERIFY_NO_QML_WARNINGS(views);
}

// The POST hangs, so the screen stays Busy after the tap. lblCardName is absent because
// cardNameStr is never set here. The tap switches the phase to Busy at once; after settle the
// button is gone, a second click fails, and exactly one POST has gone out.
void TestPaymentViews::runningConfirmationHasNothingToPress()
{
    PaymentWorld w;
    w.backend.server.on("POST", "/depositRequests", Reply::hang());
    AddBalanceConfirmViewController screen(*w.t);
    screen.sumStr = QStringLiteral("300");
    screen.descriptionStr = QStringLiteral("x");
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QCOMPARE(views.find("lblAmount")->property("text").toString(), QStringLiteral("300"));
    QVERIFY(!views.find("lblCardName"));
    QVERIFY(views.click("btnNext"));
    QCOMPARE(screen.phase(), AddBalanceConfirmViewController::Phase::Busy);
    views.settle();
    QVERIFY(!views.find("btnNext"));
    QVERIFY(!views.click("btnNext"));
    QVERIFY(views.find("loading"));
    QTRY_COMPARE(w.requests("POST", "/depositRequests").size(), 1);
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestPaymentViews)
#include "tst_paymentviews.moc"
