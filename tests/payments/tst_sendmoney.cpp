/*
 * Tests the send-money-to-phone flow against scripted backend replies. Send pushes the screen with
 * three chips onto a ShownScreen navigation. Choosing a chip with an amount runs a chain:
 * templates, fee, a confirmation alert, POST /payments, PUT /payments/P-7, then a success alert.
 * scriptChain makes every step succeed. Single tests override one route or the stored phone to
 * stop the chain at a chosen step, then check toasts, logged events, busy flags and whether the
 * screen is popped.
 */
#include "AlertController.h"
#include "CardDisplay.h"
#include "CardTableViewCell.h"
#include "PaymentWorld.h"
#include "SendMoney2TelViewController.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"

#include <QJsonObject>
#include <QTest>

using Reply = ScriptedReply;

namespace {

// This toast covers every rejected amount row except the one that is too large.
const QString noAmount = QStringLiteral("Не заполнена сумма перевода");
// The own-phone template second, after another that does not name the phone.
const QByteArray templates = R"([
  {"id":501,"name":"Оплата мобильной связи","singleUse":false,"feeIncluded":false,"creationDate":"2025-01-01","providerId":302},
  {"id":502,"name":"Перевод на свой номер 9161234567","singleUse":false,"feeIncluded":true,"creationDate":"2025-01-01","providerId":301},
  {"id":503,"name":"Ещё раз 9161234567","singleUse":true,"feeIncluded":true,"creationDate":"2025-01-02","providerId":309,"properties":null}])";
// The alert shows feeAmount 12.5 as "12,50 ₽": comma decimal, two places.
const QByteArray fee = R"({"feeAmount":12.5,"feeDescription":"2%","paymentAmount":100,"providerAmount":87.5})";

// Send money opened from the services tab with three chips: two active, one blocked.
struct Send {
    // The root ViewController sits under the pushed screen, so the stack holds two controllers
    // until the screen is popped back to one.
    explicit Send(PaymentWorld &w) : s(w.t, new ViewController(*w.t))
    {
        screen = new SendMoney2TelViewController(*w.t);
        // The chips are: 901 with balance 1520.5, 902 with balance 0, and 903 with balance 45 and
        // a blocking time, which makes it the blocked one.
        screen->cards = {chip(QStringLiteral("4601234567890"), 901, 1520.5f), chip(QStringLiteral("4601234567807"), 902, 0),
                         chip(QStringLiteral("4601234567814"), 903, 45, QStringLiteral("2025-03-01T10:00:00.000+03:00"))};
        s.nav->pushViewController(screen, false);
    }
    // Null when nothing is presented or the presented controller is not an AlertController.
    AlertController *alert() const { return qobject_cast<AlertController *>(screen->presentedViewController()); }
    // Types the amount and chooses the chip of `row`, which starts a transfer.
    bool choose(const QString &amount, int row)
    {
        // typeText goes through the keyboard filter, unlike setText in amountsThatCannotBeSent, so
        // a typed minus never reaches validation.
        screen->editAmount->typeText(amount);
        return screen->tableView->selectRow(row);
    }
    // A running transfer flips all four flags (see transferQuotesConfirmsAndSends). Idle means
    // every one is back: not busy, loader hidden, table shown, back button shown.
    bool isIdle() const
    {
        return !screen->isBusy() && screen->loadingView->isHidden() && !screen->tableView->isHidden()
            && !screen->hidesBackButton();
    }

    ShownScreen s;
    // QPointer turns null once the popped screen is destroyed, which is how the tests see the pop.
    QPointer<SendMoney2TelViewController> screen;
};

void scriptChain(PaymentWorld &w)
{
    w.backend.server.on("GET", "/templates", Reply::json(templates));
    w.backend.server.on("GET", "/fee", Reply::json(fee));
    w.backend.server.on("POST", "/payments", Reply::json(R"({"paymentNumber":"P-7"})"));
    w.backend.server.on("PUT", "/payments/P-7", Reply::json(R"({"paymentNumber":"P-7","state":"COMPLETED"})"));
}

} // namespace

class TestSendMoney : public QObject {
    Q_OBJECT
private slots:
    void rowsShowTheChips();
    void noChipsNothingToSend();
    void blockedChipIsRefused();
    void amountsThatCannotBeSent_data();
    void amountsThatCannotBeSent();
    void typedSignsAreNotTaken();
    void transferQuotesConfirmsAndSends();
    void noSendsNothing();
    void failures_data();
    void failures();
    void noTemplateForThePhone();
    void busyTakesNoSecondChoice();
};

// The number is grouped in fours with double spaces, giving "4601  2345  6789  0". Balances keep
// one decimal: 1520.5 shows as "1520.5 ₽" and 0 as "0.0 ₽". A name saved with setCardName replaces
// the default name on row 1. Only the blocked third row shows its block image.
void TestSendMoney::rowsShowTheChips()
{
    PaymentWorld w;
    setCardName(w.t->store(), QStringLiteral("4601234567807"), QStringLiteral("Ремешок сына"));
    Send u(w);
    QCOMPARE(u.screen->title(), QStringLiteral("Перевод денег"));
    QCOMPARE(u.screen->tableView->numberOfRows(), 3);
    QVERIFY(!u.screen->tableView->showsSeparators());
    QVERIFY(u.isIdle());
    auto *first = u.screen->tableView->cellAt<CardTableViewCell>(0);
    QCOMPARE(first->reuseIdentifier(), QStringLiteral("cellCard"));
    QVERIFY(!first->selectionHighlight());
    QCOMPARE(first->labelName->text(), QStringLiteral("Браслет 90"));
    QCOMPARE(first->labelNumber->text(), QStringLiteral("4601  2345  6789  0"));
    QCOMPARE(first->labelBalance->text(), QStringLiteral("1520.5 ₽"));
    QVERIFY(first->imageBlock->isHidden());
    auto *named = u.screen->tableView->cellAt<CardTableViewCell>(1);
    QCOMPARE(named->labelName->text(), QStringLiteral("Ремешок сына"));
    QCOMPARE(named->labelBalance->text(), QStringLiteral("0.0 ₽"));
    QVERIFY(!u.screen->tableView->cellAt<CardTableViewCell>(2)->imageBlock->isHidden());
}

// With no chips, selecting row 0 fails and no request goes out within 50 ms.
void TestSendMoney::noChipsNothingToSend()
{
    PaymentWorld w;
    Send u(w);
    u.screen->cards.clear();
    u.screen->tableView->reloadData();
    QCOMPARE(u.screen->tableView->numberOfRows(), 0);
    QVERIFY(!u.screen->tableView->selectRow(0));
    QTest::qWait(50);
    QCOMPARE(w.backend.server.requestCount(), 0);
}

// Choosing the blocked chip only toasts; the screen stays idle.
void TestSendMoney::blockedChipIsRefused()
{
    PaymentWorld w;
    scriptChain(w);
    Send u(w);
    QVERIFY(u.choose(QStringLiteral("250"), 2));
    QCOMPARE(w.toastsOn(u.screen), QStringList{"Карты заблокирована, перевод невозможен"});
    QVERIFY(u.isIdle());
    // An empty blocking time is no block.
    u.screen->cards[1].blockedTime = QString();
    // Row 1 now has an empty blocking time. It starts the chain with the "250" still typed, and
    // /templates is asked once.
    QVERIFY(u.screen->tableView->selectRow(1));
    QTRY_COMPARE(w.requests("GET", "/templates").size(), 1);
}

void TestSendMoney::amountsThatCannotBeSent_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("toast");
    QTest::newRow("nothing") << "" << noAmount;
    QTest::newRow("zero") << "0" << noAmount;
    QTest::newRow("zeros") << "000" << noAmount;
    QTest::newRow("negative") << "-5" << noAmount;
    QTest::newRow("not a number") << "5 руб" << noAmount;
    QTest::newRow("too long to read") << "99999999999999999999" << noAmount;
    // A 32-bit float cannot hold every whole number above 2^24.
    QTest::newRow("beyond an exact float") << "16777217" << "Слишком большая сумма перевода";
}

// setText skips the keyboard filter, so negatives and letters reach validation. Every rejection
// happens before any request and logs no "btn click" event.
void TestSendMoney::amountsThatCannotBeSent()
{
    QFETCH(QString, amount);
    QFETCH(QString, toast);
    PaymentWorld w;
    scriptChain(w);
    Send u(w);
    u.screen->editAmount->setText(amount);
    QVERIFY(u.screen->tableView->selectRow(0));
    QCOMPARE(w.toastsOn(u.screen), QStringList{toast});
    QVERIFY(u.isIdle());
    QTest::qWait(50);
    QCOMPARE(w.backend.server.requestCount(), 0);
    QVERIFY(w.events("btn click").isEmpty());
}

// Typing "-5" drops the minus. Replacing the whole text with "-15" is refused and returns false,
// leaving "5" as it was.
void TestSendMoney::typedSignsAreNotTaken()
{
    PaymentWorld w;
    Send u(w);
    QCOMPARE(u.screen->editAmount->keyboard(), QStringLiteral("number"));
    u.screen->editAmount->typeText(QStringLiteral("-5"));
    QCOMPARE(u.screen->editAmount->text(), QStringLiteral("5"));
    QVERIFY(!u.screen->editAmount->replaceAll(QStringLiteral("-15")));
    QCOMPARE(u.screen->editAmount->text(), QStringLiteral("5"));
}

// Row 1 is chip 902 with amount 16777216, the largest accepted. The fee query names template 502's
// provider 301 and its feeIncluded as "1". Nothing is posted before the user confirms.
void TestSendMoney::transferQuotesConfirmsAndSends()
{
    PaymentWorld w;
    scriptChain(w);
    Send u(w);
    QVERIFY(u.choose(QStringLiteral("16777216"), 1));
    QVERIFY(u.screen->isBusy());
    QVERIFY(!u.screen->loadingView->isHidden());
    QVERIFY(u.screen->tableView->isHidden());
    QVERIFY(u.screen->hidesBackButton());

    QTRY_VERIFY(u.alert());
    QCOMPARE(u.alert()->title(), QStringLiteral("Внимание"));
    QCOMPARE(u.alert()->message(), QStringLiteral("Комиссия составит 12,50 ₽\nПродолжить перевод?"));
    QCOMPARE(u.alert()->buttonTitles(), (QStringList{"Да", "Нет"}));
    QCOMPARE(u.alert()->buttonStyles(), (QStringList{"destructive", "default"}));
    QVERIFY(u.screen->isBusy());
    // The fee is asked for the own-phone template that comes first, for the chosen chip,
    // today in Moscow.
    const QUrlQuery quote = w.requests("GET", "/fee").value(0).query();
    QCOMPARE(quote.queryItemValue("providerId"), QStringLiteral("301"));
    QCOMPARE(quote.queryItemValue("walletId"), QStringLiteral("902"));
    QCOMPARE(quote.queryItemValue("date"), w.t->now().date().toString(Qt::ISODate));
    QCOMPARE(quote.queryItemValue("amount"), QStringLiteral("100"));
    QCOMPARE(quote.queryItemValue("feeIncluded"), QStringLiteral("1"));
    QVERIFY(w.requests("POST", "/payments").isEmpty());

    // Answering yes posts the payment and then finishes it with the PUT. The success alert has an
    // empty title and only "ОК". The amount must arrive as exactly 16777216.0.
    QVERIFY(u.alert()->pressButtonTitled("Да"));
    QTRY_VERIFY(u.alert());
    QCOMPARE(u.alert()->title(), QString());
    QCOMPARE(u.alert()->message(), QStringLiteral("Перевод прошел успешно"));
    QCOMPARE(u.alert()->buttonTitles(), QStringList{"ОК"});
    const QJsonObject payment = PaymentWorld::json(w.requests("POST", "/payments").value(0));
    QCOMPARE(payment.value("amount").toDouble(), 16777216.0);
    QCOMPARE(payment.value("walletId").toString(), QStringLiteral("902"));
    QCOMPARE(payment.value("templateId").toString(), QStringLiteral("502"));
    QCOMPARE(payment.value("feeIncluded").toBool(), true);
    QCOMPARE(w.requests("PUT", "/payments/P-7").size(), 1);

    // OK pops the screen, leaving only the root. It logs one "btn click" event and no toast on the
    // new top.
    QVERIFY(u.alert()->pressButtonTitled("ОК"));
    QTRY_VERIFY(!u.screen);
    QCOMPARE(u.s.nav->viewControllers().size(), 1);
    QTRY_COMPARE(w.events("btn click"), QStringList{"send money to phone confirm"});
    QVERIFY(w.toastsOn(u.s.top()).isEmpty());
}

// Answering no returns the screen to idle, then pops it, and no payment is posted.
void TestSendMoney::noSendsNothing()
{
    PaymentWorld w;
    scriptChain(w);
    Send u(w);
    QVERIFY(u.choose(QStringLiteral("250"), 0));
    QTRY_VERIFY(u.alert());
    QVERIFY(u.alert()->pressButtonTitled("Нет"));
    QVERIFY(u.isIdle());
    QTRY_VERIFY(!u.screen);
    QTest::qWait(50);
    QVERIFY(w.requests("POST", "/payments").isEmpty());
}

// Each row fails one step of the chain. The toast is usually the server's errorMessage, but a fee
// failure shows a fixed text while the event keeps the server's message. A finish reply with no
// message yields "Other error!". A template whose id is a string cannot be read and gives "obj ==
// null!!!". The event is prefixed by the failing step.
void TestSendMoney::failures_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("event");
    QTest::newRow("templates") << QByteArray("GET") << "/templates" << QByteArray(R"({"errorType":500,"errorMessage":"Сбой"})")
                               << "Сбой" << "getPayTemplates: Сбой";
    QTest::newRow("templates unreadable") << QByteArray("GET") << "/templates" << QByteArray(R"([{"id":"501"}])")
                                          << "obj == null!!!" << "getPayTemplates: obj == null!!!";
    QTest::newRow("fee") << QByteArray("GET") << "/fee" << QByteArray(R"({"errorType":404,"errorMessage":"Кошелёк не найден"})")
                         << "По техническим причинам перевод невозможен" << "getFee: Кошелёк не найден";
    QTest::newRow("start") << QByteArray("POST") << "/payments"
                           << QByteArray(R"({"errorType":409,"errorMessage":"Недостаточно средств на NFC-чипе"})")
                           << "Недостаточно средств на NFC-чипе" << "startPayments: Недостаточно средств на NFC-чипе";
    QTest::newRow("finish") << QByteArray("PUT") << "/payments/P-7" << QByteArray(R"({"errorType":409})") << "Other error!"
                            << "finishPayments: Other error!";
}

void TestSendMoney::failures()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, answer);
    QFETCH(QString, toast);
    QFETCH(QString, event);
    PaymentWorld w;
    scriptChain(w);
    // Scripted after scriptChain, so this one route answers with the failure instead of success.
    w.backend.server.on(method, path, Reply::json(answer));
    Send u(w);
    QVERIFY(u.choose(QStringLiteral("250"), 0));
    // Failures after the fee come only after the alert is answered yes. Earlier failures end the
    // busy state with no alert at all.
    QTRY_VERIFY(u.alert() || !u.screen->isBusy());
    if (u.alert())
        QVERIFY(u.alert()->pressButtonTitled("Да"));
    QTRY_COMPARE(w.toastsOn(u.screen), QStringList{toast});
    QVERIFY(u.isIdle());
    QVERIFY(!u.alert());
    // The amount stays for another try.
    QCOMPARE(u.screen->editAmount->text(), QStringLiteral("250"));
    // After a failure the screen stays on top and idle, with no alert left over.
    QCOMPARE(u.s.top(), u.screen.data());
    QTRY_COMPARE(w.events("error"), QStringList{event});
}

void TestSendMoney::noTemplateForThePhone()
{
    PaymentWorld w;
    scriptChain(w);
    // No template name contains this number, so the chain stops with a toast and no /fee request.
    w.t->store().setString(Keys::UserPhoneId, QStringLiteral("9035550011"));
    Send u(w);
    QVERIFY(u.choose(QStringLiteral("250"), 0));
    QTRY_COMPARE(w.toastsOn(u.screen), QStringList{"Перевод на телефон этой учётной записи недоступен"});
    QVERIFY(u.isIdle());
    QTest::qWait(50);
    QVERIFY(w.requests("GET", "/fee").isEmpty());
}

void TestSendMoney::busyTakesNoSecondChoice()
{
    PaymentWorld w;
    scriptChain(w);
    Send u(w);
    QVERIFY(u.choose(QStringLiteral("250"), 0));
    // The table is hidden while busy, so a second choice is refused. The back navigation is
    // refused too, and only one templates request and one fee request go out.
    QVERIFY(!u.screen->tableView->selectRow(1)); // hidden while busy
    QTRY_VERIFY(u.alert());
    QCOMPARE(w.requests("GET", "/templates").size(), 1);
    QCOMPARE(w.requests("GET", "/fee").size(), 1);
    QVERIFY(!u.s.nav->goBack());
}

QTEST_MAIN(TestSendMoney)
#include "tst_sendmoney.moc"
