/*
 * Tests the balance top-up screen and the confirmation screen it opens, against a fake backend.
 * TopUp puts the top-up screen on a navigation stack above plain screens, with a chip already set
 * as its card. Because the screen loads the saved cards at once, every test scripts its replies
 * before building TopUp. The checks cover the new-card and saved-card modes, the validation toasts
 * and the bodies of both kinds of top-up request. They also cover the way back after success, the
 * failed, busy and idle states of the confirmation, which payment page addresses get opened, and
 * deleting saved cards.
 */
#include "AddBalanceConfirmViewController.h"
#include "AddBalanceViewController.h"
#include "AlertController.h"
#include "PaymentWorld.h"
#include "SavedCard2ViewCell.h"
#include "ShownScreen.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedReply;

namespace {

// The toast expected when a required field is empty or the amount is not a positive number the
// screen can read.
const QString required = QStringLiteral("Заполнены не все обязательные поля");
// Three saved cards: row 0 is T-1, row 1 is T-2 and row 2 is T-3, which lets the tests tie a
// picked or deleted row to its id.
const QByteArray twoCards = R"([{"id":"T-1","name":"Visa •••• 4242","clientSpaceId":77},
                                {"id":"T-2","name":"МИР •••• 1881","clientSpaceId":77},
                                {"id":"T-3","name":"Рабочая","clientSpaceId":77}])";

// The top-up screen over `depth` screens below it (the cards list, the overview, ...).
struct TopUp {
    // depth counts the plain screens below the top-up screen, including the root, so the stack
    // holds depth + 1 screens.
    explicit TopUp(PaymentWorld &w, int depth = 2) : s(w.t, new ViewController(*w.t))
    {
        for (int i = 1; i < depth; ++i)
            s.nav->pushViewController(new ViewController(*w.t), false);
        screen = new AddBalanceViewController(*w.t);
        // The card is set directly, before the screen goes on the stack; it reaches every request
        // as cardId.
        screen->card = chip(QStringLiteral("4601234567890"), 901, 1520.5f);
        s.nav->pushViewController(screen, false);
    }
    AddBalanceConfirmViewController *confirmation() const { return s.topAs<AddBalanceConfirmViewController>(); }
    void fill(const QString &sum, const QString &description)
    {
        screen->editSum->typeText(sum);
        screen->editDescription->typeText(description);
    }
    // A new card's top-up confirmed: the summary screen, busy with its request.
    AddBalanceConfirmViewController *confirmNewCard(const QString &sum = QStringLiteral("300"))
    {
        // The description must not be empty, so a single character is enough to pass validation
        // here.
        fill(sum, QStringLiteral("x"));
        if (!screen->btnNext->tap())
            return nullptr;
        AddBalanceConfirmViewController *c = confirmation();
        // Null when either button refuses the tap or when no confirmation screen is on top. On
        // success, the returned screen has its request under way.
        return c && c->btnNext->tap() ? c : nullptr;
    }

    ShownScreen s;
    AddBalanceViewController *screen;
};

// Null when nothing is presented over the screen, or when what is presented is not an alert.
AlertController *alertOver(ViewController *screen)
{
    return qobject_cast<AlertController *>(screen->presentedViewController());
}

// The saved card names as the table shows them, top to bottom.
QStringList rows(AddBalanceViewController *screen)
{
    QStringList names;
    for (int i = 0; i < screen->tableView->numberOfRows(); ++i)
        names << screen->tableView->cellAt<SavedCard2ViewCell>(i)->cardName->text();
    return names;
}

} // namespace

class TestAddBalance : public QObject {
    Q_OBJECT
private slots:
    void opensInNewCardMode();
    void validation_data();
    void validation();
    void modeSwitchesReportOnce();
    void cardNameGoesOutOnlyWhenSaving_data();
    void cardNameGoesOutOnlyWhenSaving();
    void savedCardStartsAndFinishesBackToBack();
    void returnGoesThreeScreensBack_data();
    void returnGoesThreeScreensBack();
    void failuresShowTheErrorState_data();
    void failuresShowTheErrorState();
    void newCardOpensThePaymentPage();
    void emptyAnswerStaysIdle_data();
    void emptyAnswerStaysIdle();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void busyConfirmationSendsOnce();
    void templatesThatFailToLoadLeaveAnEmptyList();
    void deletionAsksFirst();
    void deletionRemovesTheCapturedRow();
    void failedDeletionKeepsTheList();
    void deletionsAnsweredTogetherRemoveTheirOwnCards();
};

void TestAddBalance::opensInNewCardMode()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    TopUp u(w);
    AddBalanceViewController *s = u.screen;
    QCOMPARE(s->title(), QStringLiteral("Пополнить"));
    QVERIFY(s->isNewCard);
    QVERIFY(s->btnUseNewCard->isSelected());
    QVERIFY(!s->btnUseSavedCard->isSelected());
    QVERIFY(s->tableView->isHidden());
    // The table draws no separators between saved cards.
    QVERIFY(!s->tableView->showsSeparators());
    QVERIFY(!s->btnSaveCard->isHidden());
    QVERIFY(!s->btnSaveCard->isSelected());
    QVERIFY(s->lblCardName->isHidden());
    QVERIFY(s->editCardName->isHidden());
    // The amount field asks for the number keyboard, and the Next button has fixed corners and a
    // fixed colour.
    QCOMPARE(s->btnNext->cornerRadius(), 24.0);
    QCOMPARE(s->btnNext->backgroundColor(), QColor(0x00, 0x7A, 0xFF));
    QCOMPARE(s->editSum->keyboard(), QStringLiteral("number"));

    // The saved cards are loaded even in new-card mode, with the account's clientSpaceId and its
    // access token.
    QTRY_COMPARE(rows(s), (QStringList{"Visa •••• 4242", "МИР •••• 1881", "Рабочая"}));
    const RecordedRequest load = w.requests("GET", "/depositTemplates").value(0);
    QCOMPARE(load.query().queryItemValue("clientSpaceId"), QStringLiteral("77"));
    QCOMPARE(load.header("Authorization"), QByteArray("Bearer acc-1"));

    // The amount takes digits only.
    s->editSum->typeText(QStringLiteral("1a2-3 4"));
    // Letters, minus signs and spaces are dropped as they are typed, so only the digits remain.
    QCOMPARE(s->editSum->text(), QStringLiteral("1234"));
    // Replacing the whole text with a negative number is refused outright, and the digits already
    // there stay.
    QVERIFY(!s->editSum->replaceAll(QStringLiteral("-5")));
    QCOMPARE(s->editSum->text(), QStringLiteral("1234"));

    // The check shows the name field and hides it again.
    QVERIFY(s->btnSaveCard->tap());
    // Switching the save check on shows the name label and field.
    QVERIFY(!s->lblCardName->isHidden());
    QVERIFY(!s->editCardName->isHidden());
    // The check's label toggles it too, and the name field hides again.
    QVERIFY(s->lblSaveCard->tap());
    QVERIFY(s->editCardName->isHidden());
}

void TestAddBalance::validation_data()
{
    QTest::addColumn<bool>("savedCard");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("cardName");
    QTest::addColumn<QString>("toast"); // empty: the confirmation opens

    // The description is checked first, so its toast wins even when the name is missing too.
    QTest::newRow("no description") << false << "100" << "" << false << "" << required;
    QTest::newRow("no description before a missing name") << false << "100" << "" << true << "" << required;
    QTest::newRow("no amount") << false << "" << "На обеды" << false << "" << required;
    QTest::newRow("zero") << false << "0" << "На обеды" << false << "" << required;
    // Zeros alone count as no amount, however many are typed.
    QTest::newRow("only zeros") << false << "000" << "На обеды" << false << "" << required;
    // Twenty nines exceed every 64-bit integer, so the amount counts as missing instead of
    // wrapping around.
    QTest::newRow("too long to read") << false << "99999999999999999999" << "На обеды" << false << "" << required;
    // A missing card name has its own toast, but only when the save check is on.
    QTest::newRow("save without a name") << false << "100" << "На обеды" << true << "" << "Не заполнено имя карты";
    QTest::newRow("save with a name") << false << "100" << "На обеды" << true << "Моя" << "";
    // Leading zeros are accepted and passed on as typed: the confirmation gets 007, not 7.
    QTest::newRow("new card") << false << "007" << "На обеды" << false << "" << "";
    QTest::newRow("saved card") << true << "250" << "На обеды" << false << "" << "";
    QTest::newRow("saved card without description") << true << "250" << "" << false << "" << required;
    QTest::newRow("saved card, zero") << true << "00" << "x" << false << "" << required;
    // In saved-card mode the save check is ignored, so an empty card name raises no toast.
    QTest::newRow("saved card ignores the save check") << true << "250" << "x" << true << "" << "";
}

void TestAddBalance::validation()
{
    QFETCH(bool, savedCard);
    QFETCH(QString, sum);
    QFETCH(QString, description);
    QFETCH(bool, save);
    QFETCH(QString, cardName);
    QFETCH(QString, toast);
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    TopUp u(w);
    AddBalanceViewController *s = u.screen;
    QTRY_COMPARE(s->tableView->numberOfRows(), 3);
    u.fill(sum, description);
    // The check is toggled before the mode switch, so the saved-card rows show that switching mode
    // ignores it.
    if (save)
        QVERIFY(s->btnSaveCard->tap());
    s->editCardName->typeText(cardName);
    if (savedCard) {
        QVERIFY(s->btnUseSavedCard->tap());
        // In saved-card mode the Next button is hidden, and picking a row confirms at once; row 1
        // is T-2.
        QVERIFY(s->tableView->selectRow(1));
    } else {
        QVERIFY(s->btnNext->tap());
    }

    if (!toast.isEmpty()) {
        QCOMPARE(w.toastsOn(s), QStringList{toast});
        QCOMPARE(u.s.top(), s);
        // A short wait gives a wrongly logged click time to reach the log server before its
        // absence is checked.
        QTest::qWait(50);
        QVERIFY(!w.events("btn click").contains("deposit next"));
        return;
    }
    QVERIFY(w.toastsOn(s).isEmpty());
    AddBalanceConfirmViewController *c = u.confirmation();
    QVERIFY(c);
    QCOMPARE(QString(c->card.id), QStringLiteral("4601234567890"));
    // The amount and description reach the confirmation as the texts typed.
    QCOMPARE(c->sumStr, std::optional<QString>(sum));
    QCOMPARE(c->descriptionStr, std::optional<QString>(description));
    QCOMPARE(c->depositeTemplate.has_value(), savedCard);
    if (savedCard) {
        QCOMPARE(QString(c->depositeTemplate->id), QStringLiteral("T-2"));
        QVERIFY(!c->cardNameStr);
    } else {
        // The typed name goes on only when the save check is on; otherwise there is no name at
        // all.
        QCOMPARE(c->cardNameStr, save ? std::optional<QString>(cardName) : std::nullopt);
        QTRY_VERIFY(w.events("btn click").contains("deposit next"));
    }
    // What the summary shows.
    QCOMPARE(c->lblAmount->text(), sum);
    QCOMPARE(c->lblDescription->text(), description);
    // The name row shows for a saved card or a card to be saved, and stays hidden for a one-off
    // new card.
    QCOMPARE(c->lblCardName->isHidden(), !savedCard && !save);
    QCOMPARE(c->lblCardNameTitle->isHidden(), !savedCard && !save);
    // For a saved card the row shows the picked card's name, not the typed one.
    QCOMPARE(c->lblCardName->text(), savedCard ? QStringLiteral("МИР •••• 1881") : save ? cardName : QString());
}

void TestAddBalance::modeSwitchesReportOnce()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    TopUp u(w);
    AddBalanceViewController *s = u.screen;
    QVERIFY(s->btnSaveCard->tap());
    // Called while already in new-card mode, so it changes nothing and logs no event.
    s->onUseNewCard(); // already there
    QVERIFY(s->btnUseSavedCard->tap());
    // The second tap lands on the mode already chosen; it must neither toggle back nor log again.
    QVERIFY(s->btnUseSavedCard->tap());
    QVERIFY(!s->isNewCard);
    QVERIFY(s->btnUseSavedCard->isSelected());
    QVERIFY(!s->btnUseNewCard->isSelected());
    // Saved-card mode hides the save check, the name field and Next, since picking a row confirms.
    for (View *hidden : std::initializer_list<View *>{s->btnSaveCard, s->lblSaveCard, s->lblCardName, s->editCardName, s->btnNext})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QVERIFY(!s->tableView->isHidden());

    QVERIFY(s->btnUseNewCard->tap());
    QVERIFY(s->btnUseNewCard->tap());
    QVERIFY(s->isNewCard);
    QVERIFY(s->tableView->isHidden());
    // The check is still on, so its name field comes back with it.
    for (View *shown : std::initializer_list<View *>{s->btnSaveCard, s->lblSaveCard, s->lblCardName, s->editCardName, s->btnNext})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));

    // Two events: one for each real mode change, and none for the repeats or the direct call
    // above.
    QTRY_COMPARE(w.events("btn click").size(), 2);
    QTest::qWait(50);
    QStringList clicks = w.events("btn click");
    // Events travel separately and may arrive in either order, so they are sorted before
    // comparing.
    clicks.sort();
    QCOMPARE(clicks, (QStringList{"deposit from template", "new deposit"}));
}

void TestAddBalance::cardNameGoesOutOnlyWhenSaving_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved under the name") << true;
    QTest::newRow("typed, then not saved") << false;
}

void TestAddBalance::cardNameGoesOutOnlyWhenSaving()
{
    QFETCH(bool, save);
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json("[]"));
    // Empty payment page fields leave the confirmation idle, so the test only inspects what was
    // sent.
    w.backend.server.on("POST", "/depositRequests", Reply::json(R"({"body":"","sourceSystemUrl":""})"));
    TopUp u(w);
    u.fill(QStringLiteral("300"), QStringLiteral("На обеды"));
    QVERIFY(u.screen->btnSaveCard->tap());
    u.screen->editCardName->typeText(QStringLiteral("Моя карта"));
    // A second tap switches the check off; the typed name stays in the field but must not be sent.
    if (!save)
        QVERIFY(u.screen->btnSaveCard->tap());
    QVERIFY(u.screen->btnNext->tap());
    QVERIFY(u.confirmation()->btnNext->tap());
    QTRY_COMPARE(w.requests("POST", "/depositRequests").size(), 1);
    const QJsonObject body = PaymentWorld::json(w.requests("POST", "/depositRequests").first());
    QCOMPARE(body.value("amount").toInteger(), Q_INT64_C(300));
    // The amount goes out as a JSON number, not as the typed text.
    QVERIFY(body.value("amount").isDouble());
    QCOMPARE(body.value("cardId").toString(), QStringLiteral("4601234567890"));
    QCOMPARE(body.value("description").toString(), QStringLiteral("На обеды"));
    QCOMPARE(body.value("returnUrl").toString(), QStringLiteral("https://pay.example.ru/return"));
    // Only the length of originId is pinned, at 36 characters.
    QCOMPARE(body.value("originId").toString().size(), 36);
    QCOMPARE(body.contains("templateName"), save);
    // Five fields without saving: amount, cardId, description, returnUrl and originId;
    // templateName makes six.
    QCOMPARE(body.size(), save ? 6 : 5);
    if (save)
        QCOMPARE(body.value("templateName").toString(), QStringLiteral("Моя карта"));
}

void TestAddBalance::savedCardStartsAndFinishesBackToBack()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    // The id in the start reply becomes the path of the PUT that finishes the top-up.
    w.backend.server.on("POST", "/deposits",
                        Reply::json(R"({"id":"OP-9","depositAmount":250,"feeAmount":0,"totalAmount":250})"));
    w.backend.server.on("PUT", "/deposits/OP-9", Reply::json(R"({"id":"x"})"));
    TopUp u(w);
    QTRY_COMPARE(u.screen->tableView->numberOfRows(), 3);
    u.fill(QStringLiteral("250"), QStringLiteral("На обеды"));
    QVERIFY(u.screen->btnUseSavedCard->tap());
    QVERIFY(u.screen->tableView->selectRow(0));
    AddBalanceConfirmViewController *c = u.confirmation();
    QVERIFY(c->btnNext->tap());
    // Busy is set on the tap itself, before any reply.
    QCOMPARE(c->phase(), AddBalanceConfirmViewController::Phase::Busy);

    // Success returns three screens back: top-up plus confirmation over two plain screens make
    // four, and one is left.
    QTRY_COMPARE(u.s.nav->viewControllers().size(), 1);
    const QJsonObject start = PaymentWorld::json(w.requests("POST", "/deposits").value(0));
    QCOMPARE(start.value("amount").toInteger(), Q_INT64_C(250));
    QCOMPARE(start.value("cardId").toString(), QStringLiteral("4601234567890"));
    QCOMPARE(start.value("description").toString(), QStringLiteral("На обеды"));
    // Row 0 was picked, so the saved card sent is T-1.
    QCOMPARE(start.value("templateId").toString(), QStringLiteral("T-1"));
    QCOMPARE(start.value("originId").toString().size(), 36);
    // The saved-card path finishes with one PUT; it never asks for a payment page and opens
    // nothing.
    QCOMPARE(w.requests("PUT", "/deposits/OP-9").size(), 1);
    QVERIFY(w.requests("POST", "/depositRequests").isEmpty());
    QVERIFY(w.t.urlOpener->opened.isEmpty());
    // No message on the way back.
    QVERIFY(!u.s.top()->presentedViewController());
    // Two clicks: switching to saved cards and confirming.
    QTRY_COMPARE(w.events("btn click").size(), 2);
    // Events travel on their own and may arrive in any order.
    QStringList clicks = w.events("btn click");
    clicks.sort();
    QCOMPARE(clicks, (QStringList{"deposit from template", "deposite confirm"}));
}

void TestAddBalance::returnGoesThreeScreensBack_data()
{
    QTest::addColumn<int>("below");
    QTest::addColumn<int>("left");
    // Five screens in all, so popping three leaves two.
    QTest::newRow("cards list, overview") << 2 << 1;
    QTest::newRow("cards list, overview, chip settings") << 3 << 2;
    // Only three screens in all, so the way back stops at the root.
    QTest::newRow("opened from a root") << 1 << 1;
}

void TestAddBalance::returnGoesThreeScreensBack()
{
    QFETCH(int, below);
    QFETCH(int, left);
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json("[]"));
    w.backend.server.on("POST", "/depositRequests",
                        Reply::json(R"({"body":"orderId=42","sourceSystemUrl":"https://pay.example.ru/form"})"));
    TopUp u(w, below);
    // A new card's top-up that opens the payment page goes back the same three screens as a saved
    // card's.
    QVERIFY(u.confirmNewCard());
    QTRY_COMPARE(w.t.urlOpener->opened.size(), 1);
    QCOMPARE(u.s.nav->viewControllers().size(), left);
}

void TestAddBalance::failuresShowTheErrorState_data()
{
    QTest::addColumn<bool>("savedCard");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("finish");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("event");
    // A refusal shows the server's message, and the error event names the request that failed.
    QTest::newRow("new card refused") << false << QByteArray(R"({"errorType":400,"errorMessage":"Сумма велика"})") << QByteArray()
                                      << "Сумма велика" << "depositeRequest: Сумма велика";
    // A reply that cannot be read as the expected record shows a fixed text instead.
    QTest::newRow("new card answer unreadable") << false << QByteArray(R"({"body":1})") << QByteArray()
                                                << "obj == null!!!" << "depositeRequest: obj == null!!!";
    // A refusal without a message shows a generic text.
    QTest::newRow("saved card start refused") << true << QByteArray(R"({"errorType":409})") << QByteArray()
                                              << "Other error!" << "depositeByTemplateStart: Other error!";
    // Only the finishing PUT fails here; its start reply carries OP-1, the path scripted below.
    QTest::newRow("saved card finish refused")
        << true << QByteArray(R"({"id":"OP-1","depositAmount":1,"feeAmount":0,"totalAmount":1})")
        << QByteArray(R"({"errorType":404,"errorMessage":"Операция не найдена"})") << "Операция не найдена"
        << "depositeByTemplateFinish: Операция не найдена";
}

void TestAddBalance::failuresShowTheErrorState()
{
    QFETCH(bool, savedCard);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, finish);
    QFETCH(QString, shown);
    QFETCH(QString, event);
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    // Only the path matching the mode is scripted; the PUT reply matters only for the last row.
    w.backend.server.on("POST", savedCard ? "/deposits" : "/depositRequests", Reply::json(start));
    w.backend.server.on("PUT", "/deposits/OP-1", Reply::json(finish));
    TopUp u(w);
    QTRY_COMPARE(u.screen->tableView->numberOfRows(), 3);
    u.fill(QStringLiteral("1"), QStringLiteral("x"));
    if (savedCard) {
        QVERIFY(u.screen->btnUseSavedCard->tap());
        // Row 2 is T-3.
        QVERIFY(u.screen->tableView->selectRow(2));
    } else {
        QVERIFY(u.screen->btnNext->tap());
    }
    AddBalanceConfirmViewController *c = u.confirmation();
    QVERIFY(c->btnNext->tap());
    QTRY_COMPARE(c->phase(), AddBalanceConfirmViewController::Phase::Failed);
    QCOMPARE(c->lblError->text(), shown);
    QVERIFY(!c->lblError->isHidden());
    // A failed confirmation hides everything but the error label, including the summary and the
    // spinner.
    for (View *hidden : std::initializer_list<View *>{c->btnNext, c->loading, c->lblAmountTitle, c->lblAmount, c->lblDescriptionTitle,
                                                      c->lblDescription, c->lblCardNameTitle, c->lblCardName})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    // No second try from here, but the way back is open.
    QVERIFY(!c->btnNext->tap());
    // The back button stays available after a failure.
    QVERIFY(!c->hidesBackButton());
    QCOMPARE(u.s.top(), c);
    QTRY_COMPARE(w.events("error"), QStringList{event});
    QVERIFY(w.t.urlOpener->opened.isEmpty());
}

void TestAddBalance::newCardOpensThePaymentPage()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json("[]"));
    // The reply's body is sent as a query on the payment page address.
    w.backend.server.on("POST", "/depositRequests",
                        Reply::json(R"({"body":"orderId=42&sig=a%2Fb","sourceSystemUrl":"https://pay.example.ru/form"})"));
    TopUp u(w);
    QVERIFY(u.confirmNewCard());
    QTRY_COMPARE(w.t.urlOpener->opened.size(), 1);
    // The body is appended as it came, so the percent-encoded %2F is not decoded on the way.
    QCOMPARE(w.t.urlOpener->opened.first().toString(QUrl::FullyEncoded),
             QStringLiteral("https://pay.example.ru/form?orderId=42&sig=a%2Fb"));
    // Opening the page also returns three screens back, leaving only the root of this four-screen
    // stack.
    QCOMPARE(u.s.nav->viewControllers().size(), 1);
    QVERIFY(w.events("error").isEmpty());
}

void TestAddBalance::emptyAnswerStaysIdle_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty body") << QByteArray(R"({"body":"","sourceSystemUrl":"https://pay.example.ru/form"})");
    QTest::newRow("empty address") << QByteArray(R"({"body":"orderId=1","sourceSystemUrl":""})");
}

void TestAddBalance::emptyAnswerStaysIdle()
{
    QFETCH(QByteArray, answer);
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json("[]"));
    w.backend.server.on("POST", "/depositRequests", Reply::json(answer));
    TopUp u(w);
    AddBalanceConfirmViewController *c = u.confirmNewCard();
    QVERIFY(c);
    // An empty body or an empty address returns to Idle without opening a page, so the user can
    // try again.
    QTRY_COMPARE(c->phase(), AddBalanceConfirmViewController::Phase::Idle);
    QCOMPARE(u.s.top(), c);
    QVERIFY(!c->btnNext->isHidden());
    QVERIFY(c->loading->isHidden());
    QVERIFY(c->lblError->isHidden());
    // Without a name to save the card under, the name row stays away in the idle state too.
    QVERIFY(c->lblCardNameTitle->isHidden());
    // The short wait below ensures that no error event follows.
    QVERIFY(w.t.urlOpener->opened.isEmpty());
    QTest::qWait(50);
    QVERIFY(w.events("error").isEmpty());
}

void TestAddBalance::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("why");
    // Each refused address must log a reason containing the matching why text.
    QTest::newRow("file") << "file:///etc/passwd" << "scheme \"file\"";
    QTest::newRow("javascript") << "javascript:alert(1)//" << "scheme \"javascript\"";
    QTest::newRow("an app's own scheme") << "murvo://pay" << "scheme \"murvo\"";
    QTest::newRow("web address without a host") << "http:///form" << "no host";
    QTest::newRow("not an address") << "https://pay example/form" << "not a valid address";
    QTest::newRow("relative") << "/form" << "not a valid address";
}

void TestAddBalance::onlyWebAddressesAreOpened()
{
    QFETCH(QString, source);
    QFETCH(QString, why);
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json("[]"));
    // The answer is built as a JSON object, so each address is escaped correctly whatever
    // characters it holds.
    QJsonObject answer{{"body", "orderId=42"}, {"sourceSystemUrl", source}};
    w.backend.server.on("POST", "/depositRequests", Reply::json(QJsonDocument(answer).toJson()));
    TopUp u(w);
    AddBalanceConfirmViewController *c = u.confirmNewCard();
    QVERIFY(c);
    QTRY_COMPARE(w.events("error").size(), 1);
    const QString event = w.events("error").first();
    // The log line names the request, states that the address was refused, and includes the
    // reason.
    QVERIFY2(event.startsWith("depositeRequest: payment page address refused: ") && event.contains(why), qPrintable(event));
    // The order's credentials stay out of the log.
    QVERIFY(!event.contains("orderId"));
    // A refused address leaves the confirmation idle on top, as an empty answer does.
    QCOMPARE(c->phase(), AddBalanceConfirmViewController::Phase::Idle);
    QCOMPARE(u.s.top(), c);
    QVERIFY(w.t.urlOpener->opened.isEmpty());
}

void TestAddBalance::busyConfirmationSendsOnce()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json("[]"));
    // An empty answer ends the request in Idle, which lets the test retry once the busy state is
    // over.
    w.backend.server.on("POST", "/depositRequests", Reply::json(R"({"body":"","sourceSystemUrl":""})"));
    TopUp u(w);
    AddBalanceConfirmViewController *c = u.confirmNewCard();
    QVERIFY(c);
    // Busy: only the spinner, and no way to leave half-way.
    QVERIFY(c->btnNext->isHidden());
    // Busy shows only the spinner, with the error label and the summary hidden.
    QVERIFY(!c->loading->isHidden());
    QVERIFY(c->lblError->isHidden());
    for (View *hidden : std::initializer_list<View *>{c->lblAmountTitle, c->lblAmount, c->lblDescriptionTitle, c->lblDescription})
        QVERIFY(hidden->isHidden());
    // While busy, the back button is hidden and going back is refused.
    QVERIFY(c->hidesBackButton());
    QVERIFY(!u.s.nav->goBack());
    // Neither a tap nor a direct call to onNext starts a second request while the first is under
    // way.
    QVERIFY(!c->btnNext->tap());
    c->onNext();
    // After the empty answer, the screen is idle again and the back button returns.
    QTRY_COMPARE(c->phase(), AddBalanceConfirmViewController::Phase::Idle);
    QVERIFY(!c->hidesBackButton());
    // The confirm click is logged once although confirming was tried three times.
    QTRY_COMPARE(w.events("btn click").count("deposite confirm"), 1);
    QTest::qWait(50);
    // After a further wait there is still one request, so no refused attempt was queued for later.
    QCOMPARE(w.requests("POST", "/depositRequests").size(), 1);
    QCOMPARE(w.events("btn click").count("deposite confirm"), 1);
}

void TestAddBalance::templatesThatFailToLoadLeaveAnEmptyList()
{
    PaymentWorld w;
    // The saved cards fail to load, so the mode switched to below never gets rows.
    w.backend.server.on("GET", "/depositTemplates", Reply::json(R"({"errorType":500,"errorMessage":"Сбой"})"));
    TopUp u(w);
    // The switch happens before the list has answered, so the spinner must still be showing.
    QVERIFY(u.screen->btnUseSavedCard->tap());
    // Turning while the list is on its way.
    QVERIFY(!u.screen->loadingTemplates->isHidden());
    // The failure is logged, the spinner stops and the list stays empty, and no toast is shown.
    QTRY_COMPARE(w.events("error"), QStringList{"loadDepositesTemplates: Сбой"});
    QVERIFY(u.screen->loadingTemplates->isHidden());
    QCOMPARE(u.screen->tableView->numberOfRows(), 0);
    QVERIFY(w.toastsOn(u.screen).isEmpty());
}

void TestAddBalance::deletionAsksFirst()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    TopUp u(w);
    QVERIFY(u.screen->btnUseSavedCard->tap());
    QTRY_COMPARE(u.screen->tableView->numberOfRows(), 3);
    // Each row offers one swipe action: a trash image of fixed size on white, with no title.
    const QList<SwipeAction> actions = u.screen->tableView->swipeActions(1);
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first().title, QString());
    QCOMPARE(actions.first().image, QStringLiteral("trash"));
    QCOMPARE(actions.first().imageSize, QSizeF(30, 30));
    QCOMPARE(actions.first().backgroundColor, QColor(Qt::white));

    // The spy counts reloads from the swipe onwards; exactly one happens before No is answered.
    QSignalSpy reloaded(u.screen->tableView, &TableView::reloaded);
    QVERIFY(u.screen->tableView->triggerSwipeAction(1, 0));
    AlertController *alert = alertOver(u.screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Внимание"));
    // The alert names the swiped row's card, row 1 being the second saved card.
    QCOMPARE(alert->message(), QStringLiteral("Удалить карту МИР •••• 1881 для пополнения?"));
    // Yes is the destructive choice and comes first.
    QCOMPARE(alert->buttonTitles(), (QStringList{"Да", "Нет"}));
    QCOMPARE(alert->buttonStyles(), (QStringList{"destructive", "default"}));
    QVERIFY(alert->pressButtonTitled("Нет"));
    QCOMPARE(reloaded.size(), 1);
    // The mode switch's event first; a deletion's would follow it.
    QTRY_VERIFY(w.events("btn click").contains("deposit from template"));
    // The wait lets a wrongly sent deletion or its event arrive before their absence is checked.
    QTest::qWait(50);
    QVERIFY(w.requests("DELETE", "/depositTemplates/T-2").isEmpty());
    QCOMPARE(rows(u.screen).size(), 3);
    // The only click logged is the mode switch; cancelling logs nothing.
    QCOMPARE(w.events("btn click"), QStringList{"deposit from template"});
}

void TestAddBalance::deletionRemovesTheCapturedRow()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    // Only T-2's deletion is scripted, and it is what row 1 must send.
    w.backend.server.on("DELETE", "/depositTemplates/T-2", Reply::json(R"({"id":"T-2"})"));
    TopUp u(w);
    QVERIFY(u.screen->btnUseSavedCard->tap());
    QTRY_COMPARE(u.screen->tableView->numberOfRows(), 3);
    QVERIFY(u.screen->tableView->triggerSwipeAction(1, 0));
    QVERIFY(alertOver(u.screen)->pressButtonTitled("Да"));
    // The row leaves the list only after the server answers, so the test waits for it.
    QTRY_COMPARE(rows(u.screen), (QStringList{"Visa •••• 4242", "Рабочая"}));
    QCOMPARE(w.requests("DELETE", "/depositTemplates/T-2").size(), 1);
    // The deletion carries the same access token as the list load.
    QCOMPARE(w.requests("DELETE", "/depositTemplates/T-2").first().header("Authorization"), QByteArray("Bearer acc-1"));
    // A successful deletion logs its own click event.
    QTRY_VERIFY(w.events("btn click").contains("deposits delete deposit"));
}

void TestAddBalance::failedDeletionKeepsTheList()
{
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    w.backend.server.on("DELETE", "/depositTemplates/T-1", Reply::json(R"({"errorType":404,"errorMessage":"Карта не найдена"})"));
    TopUp u(w);
    QVERIFY(u.screen->btnUseSavedCard->tap());
    QTRY_COMPARE(u.screen->tableView->numberOfRows(), 3);
    QVERIFY(u.screen->tableView->triggerSwipeAction(0, 0));
    // The spy starts after the swipe, so it counts what the failed deletion causes: one reload.
    QSignalSpy reloaded(u.screen->tableView, &TableView::reloaded);
    QVERIFY(alertOver(u.screen)->pressButtonTitled("Да"));
    // The server's message is shown as a toast, and all three rows stay.
    QTRY_COMPARE(w.toastsOn(u.screen), QStringList{"Карта не найдена"});
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(rows(u.screen).size(), 3);
    // The failure is also logged under the request's name.
    QTRY_COMPARE(w.events("error"), QStringList{"deleteDepositeTemplate: Карта не найдена"});
}

// Two deletions on their way at once: the first answer moves the rows up, and the second
// must still take its own card off the list, not its new neighbour.
void TestAddBalance::deletionsAnsweredTogetherRemoveTheirOwnCards()
{
    // The first swipe hits row 0 (T-1); the second hits row 1, which is still T-2 because no
    // answer has come back yet.
    PaymentWorld w;
    w.backend.server.on("GET", "/depositTemplates", Reply::json(twoCards));
    w.backend.server.on("DELETE", "/depositTemplates/T-1", Reply::json("{}"));
    w.backend.server.on("DELETE", "/depositTemplates/T-2", Reply::json("{}"));
    TopUp u(w);
    QVERIFY(u.screen->btnUseSavedCard->tap());
    QTRY_COMPARE(u.screen->tableView->numberOfRows(), 3);
    QVERIFY(u.screen->tableView->triggerSwipeAction(0, 0));
    QVERIFY(alertOver(u.screen)->pressButtonTitled("Да"));
    QVERIFY(u.screen->tableView->triggerSwipeAction(1, 0));
    QVERIFY(alertOver(u.screen)->pressButtonTitled("Да"));
    // Both answers remove their own cards, so only the third card, T-3, remains.
    QTRY_COMPARE(rows(u.screen), QStringList{"Рабочая"});
}

QTEST_MAIN(TestAddBalance)
#include "tst_addbalance.moc"
