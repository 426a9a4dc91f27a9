/*
 * Tests the cards list screen against a scripted FakeBackend: the loading, list and error phases,
 * and how each chip row formats its name, number, balance and icon. Further tests cover when
 * stored names appear, the one-time reports after the first successful list, reloads on becoming
 * active while the screen lives, and what selecting rows opens. List stores account id 77 and a
 * phone before show() builds the CardsViewController on a ShownScreen, so the list request carries
 * clientSpaceId=77. Replies are scripted per path: enqueue() replies are served, in order, before
 * the standing on() reply. Tests wait on phase() or row counts through QTRY_*.
 */
#include "AddCard2ViewController.h"
#include "ButtonViewCell.h"
#include "CardInfoViewController.h"
#include "CardTable2ViewCell.h"
#include "CardDisplay.h"
#include "CardsViewController.h"
#include "ChipJson.h"
#include "FakeBackend.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"

#include <QTest>

using namespace ChipJson;

namespace {

// One free chip and one with a block time, so the list shows both kinds of row.
const QByteArray twoChips = list({chip("4000123456789012", "Браслет", "1520.5"),
                                  chip("4000123456789029", "Часы", "0", QStringLiteral("2019-03-01T10:00:00.000+03:00"))});

// The cards list of a signed-in user on a window, its backend scripted.
struct List {
    // Declared before t because t is built from b.config, and members are initialised in
    // declaration order.
    FakeBackend b;
    TestContext t{b.config};
    std::unique_ptr<ShownScreen> s;
    // Set by show(); null until then.
    CardsViewController *screen = nullptr;

    // Account id and phone are stored before any screen exists, so the first load already finds a
    // signed-in user.
    List()
    {
        t->store().setString(Keys::UserAccountId, QStringLiteral("77"));
        t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    }
    // Tests script replies and store values first; loadingThenList shows the screen is already in
    // its Loading phase when this returns.
    CardsViewController *show()
    {
        screen = new CardsViewController(*t);
        s = std::make_unique<ShownScreen>(t, screen);
        return screen;
    }
};

// Takes the name label of a chip row or the button title of a button row; a row of neither kind
// adds nothing, so the list can be shorter than the row count.
QStringList rowTitles(CardsViewController *screen)
{
    QStringList out;
    for (int row = 0; row < screen->tableView->numberOfRows(); ++row) {
        if (auto *chipRow = screen->tableView->cellAt<CardTable2ViewCell>(row))
            out << chipRow->lblCardName->text();
        else if (auto *button = screen->tableView->cellAt<ButtonViewCell>(row))
            out << button->btn->title();
    }
    return out;
}

} // namespace

class TestCardsList : public QObject {
    Q_OBJECT
private slots:
    void loadingThenList_data();
    void loadingThenList();
    void failureShowsTheReason();
    void chipRows_data();
    void chipRows();
    void storedNameShowsOnTheNextLoad();
    void reportsOncePerStartAfterTheFirstList();
    void accountInfoFailureIsOnlyReported();
    void foregroundReloadsWhileTheScreenLives();
    void bothLoadsApplyInArrivalOrder();
    void selectingRows();
};

void TestCardsList::loadingThenList_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("no chips: the add row alone") << QByteArray("[]") << QStringList{"+ Добавить NFC-чип"};
    QTest::newRow("two chips and the add row") << twoChips << QStringList{"Браслет", "Часы", "+ Добавить NFC-чип"};
}

void TestCardsList::loadingThenList()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, rows);
    List l;
    l.b.server.on("GET", "/cards", ScriptedReply::json(answer).withDelay(100));
    CardsViewController *screen = l.show();
    QCOMPARE(screen->title(), QStringLiteral("Мои счета / NFC-чипы"));
    QCOMPARE(screen->phase(), CardsViewController::Phase::Loading);
    QVERIFY(!screen->loadingIndicator->isHidden());
    QVERIFY(screen->tableView->isHidden());
    QVERIFY(screen->errorText->isHidden());

    QTRY_COMPARE(screen->phase(), CardsViewController::Phase::List);
    QVERIFY(screen->loadingIndicator->isHidden());
    QVERIFY(!screen->tableView->isHidden());
    QVERIFY(screen->errorText->isHidden());
    QVERIFY(!screen->tableView->showsSeparators());
    QCOMPARE(rowTitles(screen), rows);
    // cardsItems holds only chips, one fewer than the rows because of the trailing add row.
    QCOMPARE(screen->cardsItems().size(), rows.size() - 1);
    // value(0) yields a default RecordedRequest if none was made, so a missing request fails on
    // the query check rather than crashing.
    const RecordedRequest request = l.b.requests("GET", "/cards").value(0);
    QCOMPARE(request.query().queryItemValue("clientSpaceId"), QStringLiteral("77"));
    auto *add = screen->tableView->cellAt<ButtonViewCell>(rows.size() - 1);
    QCOMPARE(add->reuseIdentifier(), QStringLiteral("cellAddCard"));
    QVERIFY(!add->selectionHighlight());
    QCOMPARE(add->btn->cornerRadius(), ButtonViewCell::buttonHeight / 2);
    QCOMPARE(add->btn->backgroundColor(), QColor(0x00, 0x7a, 0xff));
}

void TestCardsList::failureShowsTheReason()
{
    List l;
    // The queued reply serves the first load with two chips; the reload after becoming active gets
    // the standing error reply.
    l.b.server.enqueue("GET", "/cards", ScriptedReply::json(twoChips));
    l.b.server.on("GET", "/cards", ScriptedReply::json(R"({"errorType":500,"errorMessage":"Сервис недоступен"})"));
    CardsViewController *screen = l.show();
    QTRY_COMPARE(screen->cardsItems().size(), 2);

    l.t->notifyBecameActive();
    QTRY_COMPARE(screen->phase(), CardsViewController::Phase::Error);
    QCOMPARE(screen->errorText->text(), QStringLiteral("Сервис недоступен"));
    QVERIFY(!screen->errorText->isHidden());
    QVERIFY(screen->tableView->isHidden());
    QVERIFY(screen->loadingIndicator->isHidden());
    // The services tab hears of no chips after a failed load.
    QVERIFY(screen->cardsItems().isEmpty());
    // With the table emptied, selecting row 0 fails.
    QVERIFY(!screen->tableView->selectRow(0));
    QTRY_COMPARE(l.b.events("error"), QStringList{"getCards: Сервис недоступен"});
}

// The number is cut into three groups of four plus a final group of whatever remains, all joined
// by two spaces. For example, 18 characters end with a six-character group, and 12 characters
// leave an empty group after the last separator. Whole balances gain ".0" (0 becomes "0.0 ₽"). A
// null storedName means nothing is stored, while "" stores an empty name.
void TestCardsList::chipRows_data()
{
    QTest::addColumn<QByteArray>("chipJson");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("image");
    QTest::newRow("16 characters, product name") << chip("4000123456789012", "Браслет", "1520.5") << QString()
                                                 << "Браслет" << "Счёт: 4000  1234  5678  9012" << "1520.5 ₽"
                                                 << "nfcCheap";
    QTest::newRow("18 characters keep six in the last group")
        << chip("400012345678901234", "Браслет", "0") << QString() << "Браслет" << "Счёт: 4000  1234  5678  901234"
        << "0.0 ₽" << "nfcCheap";
    QTest::newRow("12 characters end with an empty group")
        << chip("400012345678", "Браслет", "100") << QString() << "Браслет" << "Счёт: 4000  1234  5678  " << "100.0 ₽"
        << "nfcCheap";
    QTest::newRow("a stored name wins") << chip("4000123456789012", "Браслет", "12.5") << "Мой браслет"
                                        << "Мой браслет" << "Счёт: 4000  1234  5678  9012" << "12.5 ₽" << "nfcCheap";
    QTest::newRow("an empty stored name is still a name")
        << chip("4000123456789012", "Браслет", "12.5") << "" << "" << "Счёт: 4000  1234  5678  9012" << "12.5 ₽"
        << "nfcCheap";
    // Any non-empty block time turns the icon to cardBlock; free chips show nfcCheap.
    QTest::newRow("blocked") << chip("4000123456789012", "Браслет", "1", QStringLiteral("2019-03-01T10:00:00.000+03:00"))
                             << QString() << "Браслет" << "Счёт: 4000  1234  5678  9012" << "1.0 ₽" << "cardBlock";
    QTest::newRow("an empty block time is not blocked") << chip("4000123456789012", "Браслет", "1", QString(""))
                                                        << QString() << "Браслет" << "Счёт: 4000  1234  5678  9012"
                                                        << "1.0 ₽" << "nfcCheap";
}

void TestCardsList::chipRows()
{
    QFETCH(QByteArray, chipJson);
    QFETCH(QString, storedName);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, balance);
    QFETCH(QString, image);
    List l;
    // The chip under test first, then another one: only the last chip row has no separator.
    l.b.server.on("GET", "/cards", ScriptedReply::json(list({chipJson, chip("4000999988887777", "Часы", "5")})));
    // isNull tells QString(), meaning no name stored, apart from "", which stores an empty name.
    if (!storedName.isNull())
        setCardName(l.t->store(), QStringLiteral("4000123456789012"), storedName);
    CardsViewController *screen = l.show();
    QTRY_COMPARE(screen->tableView->numberOfRows(), 3);
    auto *row = screen->tableView->cellAt<CardTable2ViewCell>(0);
    QCOMPARE(row->reuseIdentifier(), QStringLiteral("cellCard"));
    QCOMPARE(row->lblCardName->text(), name);
    QCOMPARE(row->lblNumber->text(), number);
    QCOMPARE(row->lblBalance->text(), balance);
    QCOMPARE(row->imageNfcCheap->imageName(), image);
    QVERIFY(!row->selectionHighlight());
    // The first chip row keeps its separator, while the last chip row hides it.
    QVERIFY(!row->lblSeparator->isHidden());
    QVERIFY(screen->tableView->cellAt<CardTable2ViewCell>(1)->lblSeparator->isHidden());
}

// Storing a name alone does not change the row; the name appears only after the list loads again,
// which the second GET confirms.
void TestCardsList::storedNameShowsOnTheNextLoad()
{
    List l;
    l.b.server.on("GET", "/cards", ScriptedReply::json(twoChips));
    CardsViewController *screen = l.show();
    QTRY_COMPARE(screen->tableView->numberOfRows(), 3);
    QCOMPARE(screen->tableView->cellAt<CardTable2ViewCell>(1)->lblCardName->text(), QStringLiteral("Часы"));
    setCardName(l.t->store(), QStringLiteral("4000123456789029"), QStringLiteral("Для бассейна"));
    // Back on the tab: a pushed screen goes away.
    l.s->nav->pushViewController(new ViewController(*l.t), false);
    // The pop makes the list visible again, and that triggers the second load.
    l.s->nav->popViewController(false);
    QTRY_COMPARE(screen->tableView->cellAt<CardTable2ViewCell>(1)->lblCardName->text(), QStringLiteral("Для бассейна"));
    QCOMPARE(l.b.requests("GET", "/cards").size(), 2);
}

void TestCardsList::reportsOncePerStartAfterTheFirstList()
{
    List l;
    // The first /cards reply is an error; every later one returns twoChips.
    l.b.server.enqueue("GET", "/cards", ScriptedReply::json(R"({"errorType":500,"errorMessage":"Нет"})"));
    l.b.server.on("GET", "/cards", ScriptedReply::json(twoChips));
    l.b.server.on("GET", "/clientSpaces/77",
                ScriptedReply::json(R"({"id":77,"firstName":"Анна","lastName":"Иванова","middleName":"Сергеевна",)"
                                    R"("mobilePhone":9161234567,"projectId":"murvo"})"));
    // The flag marks the one-time reports as due.
    l.t->store().setBoolean(Keys::NeedSendCardsCount, true);
    CardsViewController *screen = l.show();
    // A failed load reports nothing and keeps the reports due.
    QTRY_COMPARE(screen->phase(), CardsViewController::Phase::Error);
    // A failed load leaves the flag set, so the reports wait for the first successful list.
    QVERIFY(l.t->store().flag(Keys::NeedSendCardsCount));

    l.t->notifyBecameActive();
    QTRY_COMPARE(screen->phase(), CardsViewController::Phase::List);
    // The first successful list clears the flag after sending the reports.
    QVERIFY(!l.t->store().flag(Keys::NeedSendCardsCount));
    // Each event travels on a connection of its own: they arrive in no fixed order.
    QTRY_COMPARE(l.b.events("cards count info"), QStringList{"2"});
    QTRY_COMPARE(l.b.events("mobile info"), QStringList{"+79161234567"});
    // The full name is built as last name, first name, middle name from the /clientSpaces/77
    // reply.
    QTRY_COMPARE(l.b.events("fio info"), QStringList{"Иванова Анна Сергеевна"});
    QTRY_COMPARE(l.b.events("installId info"), QStringList{getAppID(l.t->store())});
    // Later loads of this run send none of them.
    l.t->notifyBecameActive();
    // Three GETs: the failed load, the first list, and this reload.
    QTRY_COMPARE(l.b.requests("GET", "/cards").size(), 3);
    QTRY_COMPARE(screen->phase(), CardsViewController::Phase::List);
    QVERIFY(screen->tableView->selectRow(1)); // an event that comes after any late report
    QTRY_COMPARE(l.b.events("btn click"), QStringList{"to card info"});
    QCOMPARE(l.b.events("cards count info").size(), 1);
    // The account info is fetched only once per run, for the first report.
    QCOMPARE(l.b.requests("GET", "/clientSpaces/77").size(), 1);
}

// The list loads empty; the account-info request answers 404.
void TestCardsList::accountInfoFailureIsOnlyReported()
{
    List l;
    l.b.server.on("GET", "/cards", ScriptedReply::json("[]"));
    l.b.server.on("GET", "/clientSpaces/77", ScriptedReply::json(R"({"errorType":404,"errorMessage":"Не найден"})"));
    l.t->store().setBoolean(Keys::NeedSendCardsCount, true);
    CardsViewController *screen = l.show();
    QTRY_COMPARE(l.b.events("error"), QStringList{"getUserAccountId: Не найден"});
    // The count is still reported ("0" for the empty list), and the list phase is unaffected by
    // the failed account lookup.
    QCOMPARE(l.b.events("cards count info"), QStringList{"0"});
    QCOMPARE(screen->phase(), CardsViewController::Phase::List);
    QVERIFY(screen->errorText->isHidden());
    // No name report is sent without the account info.
    QVERIFY(l.b.events("fio info").isEmpty());
}

void TestCardsList::foregroundReloadsWhileTheScreenLives()
{
    List l;
    l.b.server.on("GET", "/cards", ScriptedReply::json(twoChips));
    // QPointer becomes null once the screen is deleted, which lets the test wait for its
    // destruction.
    QPointer<CardsViewController> screen = l.show();
    {
        QTRY_COMPARE(l.b.requests("GET", "/cards").size(), 1);
        QTRY_COMPARE(screen->phase(), CardsViewController::Phase::List);
        l.t->notifyBecameActive();
        // notifyBecameActive switches to Loading synchronously, before any reply arrives.
        QCOMPARE(screen->phase(), CardsViewController::Phase::Loading);
        QTRY_COMPARE(l.b.requests("GET", "/cards").size(), 2);
        QTRY_COMPARE(screen->phase(), CardsViewController::Phase::List);
        // Clearing the root controller releases the screen; the wait below ends once it has been
        // deleted.
        l.s->window.setRootViewController(nullptr);
    }
    QTRY_VERIFY(screen.isNull());
    // Nobody listens any more: nothing is asked.
    l.t->notifyBecameActive();
    // A short wait gives any late request time to show up before counting.
    QTest::qWait(50);
    QCOMPARE(l.b.requests("GET", "/cards").size(), 2);
}

void TestCardsList::bothLoadsApplyInArrivalOrder()
{
    List l;
    // The first load's answer comes last, so it is what the list ends with.
    l.b.server.enqueue("GET", "/cards", ScriptedReply::json(twoChips).withDelay(400));
    l.b.server.enqueue("GET", "/cards", ScriptedReply::json(list({chip("4000123456789012", "Браслет", "3")})));
    CardsViewController *screen = l.show();
    l.t->notifyBecameActive();
    QTRY_COMPARE(screen->cardsItems().size(), 1);
    QTRY_COMPARE(screen->cardsItems().size(), 2);
    QCOMPARE(rowTitles(screen), (QStringList{"Браслет", "Часы", "+ Добавить NFC-чип"}));
}

void TestCardsList::selectingRows()
{
    List l;
    l.b.server.on("GET", "/cards", ScriptedReply::json(twoChips));
    CardsViewController *screen = l.show();
    QTRY_COMPARE(screen->tableView->numberOfRows(), 3);

    QVERIFY(screen->tableView->selectRow(1));
    // Selecting a chip row pushes its info screen, holding that chip and titled with its name.
    auto *info = l.s->topAs<CardInfoViewController>();
    QVERIFY(info);
    QVERIFY(info->card);
    QCOMPARE(*info->card, screen->cardsItems().at(1));
    QCOMPARE(info->title(), QStringLiteral("Часы"));
    l.s->nav->popViewController(false);
    // Returning from the info screen reloads the list, so the test waits for the List phase again.
    QTRY_COMPARE(screen->phase(), CardsViewController::Phase::List);

    // The add row's button selects its row.
    QVERIFY(screen->tableView->cellAt<ButtonViewCell>(2)->btn->tap());
    // The add button opens AddCard2ViewController and reports "add card".
    QVERIFY(l.s->topAs<AddCard2ViewController>());
    // Events reach the log server on connections of their own, in no fixed order.
    QTRY_COMPARE(l.b.events("btn click").size(), 2);
    // Sorted because the two click events may arrive in either order.
    QStringList clicks = l.b.events("btn click");
    clicks.sort();
    QCOMPARE(clicks, (QStringList{"add card", "to card info"}));
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestCardsList)
#include "tst_cardslist.moc"
