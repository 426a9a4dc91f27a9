/*
 * Seeds BackendState with one demo account for a phone and returns the account id. The account
 * gets three chips, a spread of past operations, two saved bank cards, two automatic top-ups and
 * payment templates. Times are placed relative to the backend's today through at(), so the history
 * stays recent whenever the seed runs. The band's month limit is derived from the spending the
 * operations record, so it must be set after them.
 */
#include "DemoData.h"

#include "BackendState.h"
#include "WireFormat.h"

namespace {

// Local time `daysAgo` days before today at hh:mm, in the backend's zone.
QDateTime at(const BackendState &s, int daysAgo, int hour, int minute)
{
    const QDateTime t(s.today().addDays(-daysAgo), QTime(hour, minute), s.zone());
    // "Today" must not lie in the future: early in the day such entries move to just before now.
    return t < s.now() ? t : s.now().addSecs(-60 * (1 + minute % 30));
}

} // namespace

quint64 seedDemoData(BackendState &s, const QString &phone)
{
    AccountRecord &account = s.createAccount(phone, QStringLiteral("Анна"), QStringLiteral("Сергеевна"),
                                             QStringLiteral("Иванова"));
    const quint64 id = account.id;
    const QDateTime now = s.now();

    CardRecord band;
    band.id = QStringLiteral("4601234567890");
    band.clientSpaceId = id;
    band.productName = QStringLiteral("Браслет «Мурво Классик»");
    band.createdTime = now.addMonths(-8);
    band.expirationDate = now.addYears(3);
    // Amounts and limits here are kopecks, as the 120000 = 1200 roubles below and setLimit's ×100
    // show: 152050 is 1520.50 roubles.
    band.balance = 152050;
    band.defaultCard = true;
    band.walletId = s.nextId();
    band.dayLimit = 100000;
    // Overwritten below from this month's spending.
    band.monthLimit = 1500000;

    // Copied from band, so the owner and expiry carry over; limits of 0 mean none.
    CardRecord strap = band;
    strap.id = QStringLiteral("4601234567807");
    strap.productName = QStringLiteral("MRV-NFC-S2");
    strap.createdTime = now.addMonths(-3);
    strap.balance = 30000;
    strap.defaultCard = false;
    strap.walletId = s.nextId();
    strap.dayLimit = 0;
    strap.monthLimit = 0;

    // Copied from strap, so it is neither the default nor limited; only the block fields set it
    // apart.
    CardRecord lost = strap;
    lost.id = QStringLiteral("4601234567814");
    lost.productName = QStringLiteral("MRV-NFC-K1");
    lost.createdTime = now.addYears(-1);
    lost.balance = 4500;
    lost.walletId = s.nextId();
    lost.blockedTime = now.addDays(-10);
    lost.blockCause = QStringLiteral("blocked from rerUda");
    // The chips enter the state directly, with no SMS confirmation of the kind addCard needs.
    s.cards << band << strap << lost;

    struct Op {
        // Points at the local records' ids, which live until the function returns.
        const QString *card;
        int daysAgo, hour, minute;
        qint64 amount;
        const char *type;
        QString description;
        bool wholeSeconds = false; // written without milliseconds, as some backend records are
    };
    // Listed by chip, not by time; addOperation files each entry in time order.
    const QList<Op> ops = {
        {&band.id, 0, 8, 42, -25000, "PURCHASE", QStringLiteral("Кофейня «Зерно»")},
        {&band.id, 0, 13, 5, -12050, "PURCHASE", QStringLiteral("Столовая «Обед»")},
        {&band.id, 0, 10, 30, 50000, "DEPOSIT", QStringLiteral("Пополнение с карты Visa •••• 4242")},
        {&band.id, 1, 19, 30, -34000, "PURCHASE", QStringLiteral("Супермаркет «Корзина»")},
        {&band.id, 1, 9, 10, -5500, "PURCHASE", QStringLiteral("Метро")},
        {&band.id, 2, 12, 0, 100000, "DEPOSIT", QStringLiteral("Пополнение с карты Visa •••• 4242")},
        {&band.id, 3, 18, 45, -78000, "PURCHASE", QStringLiteral("Аптека «Здоровье»")},
        {&band.id, 4, 10, 0, 0, "CHECK", QStringLiteral("Проверка NFC-чипа"), true},
        {&band.id, 5, 14, 20, 50000, "AUTO_DEPOSIT", QStringLiteral("Автопополнение с карты Visa •••• 4242")},
        {&band.id, 6, 8, 15, -21000, "PURCHASE", QStringLiteral("Кофейня «Зерно»")},
        {&band.id, 8, 20, 5, -150000, "PURCHASE", QStringLiteral("Кинотеатр «Луч»")},
        {&band.id, 9, 11, 30, 4500, "REFUND", QStringLiteral("Возврат: Аптека «Здоровье»")},
        {&band.id, 12, 9, 0, 200000, "DEPOSIT", QStringLiteral("Пополнение с банковской карты")},
        {&band.id, 15, 17, 40, -64000, "PURCHASE", QStringLiteral("Спортклуб «Старт»")},
        {&band.id, 20, 13, 15, -9900, "PURCHASE", QStringLiteral("Пекарня «Колос»")},
        {&band.id, 25, 10, 0, -50000, "PAYMENT", QStringLiteral("Перевод на свой номер")},
        {&band.id, 29, 16, 30, 300000, "DEPOSIT", QStringLiteral("Пополнение с карты МИР •••• 1881")},
        {&strap.id, 0, 7, 55, -6000, "PURCHASE", QStringLiteral("Автобус")},
        {&strap.id, 7, 12, 40, -18000, "PURCHASE", QStringLiteral("Столовая «Обед»")},
        {&strap.id, 14, 9, 0, 50000, "DEPOSIT", QStringLiteral("Пополнение с банковской карты")},
        {&lost.id, 18, 15, 0, -3000, "PURCHASE", QStringLiteral("Киоск «Пресса»")},
        {&lost.id, 27, 11, 0, 10000, "DEPOSIT", QStringLiteral("Пополнение с банковской карты")},
    };
    for (const Op &op : ops) {
        // Each entry gets fresh UUIDs and the status COMPLETED.
        s.addOperation({WireFormat::newUuid(), at(s, op.daysAgo, op.hour, op.minute), op.amount,
                        QString::fromLatin1(op.type), QStringLiteral("COMPLETED"), op.description,
                        WireFormat::newUuid(), *op.card, op.wholeSeconds});
    }
    // The band's month limit is well used, with room left for a demo purchase and a
    // payment: this month's spending plus 1200 roubles, rounded up to 500.
    const QDate today = s.today();
    const qint64 spentThisMonth = s.spent(band.id, QDate(today.year(), today.month(), 1), today);
    // Set through s.card because band is a local copy. Example: 100000 spent gives
    // (100000+120000+49999)/50000*50000 = 250000.
    s.card(band.id)->monthLimit = (spentThisMonth + 120000 + 49999) / 50000 * 50000;

    const SavedCardRecord visa{WireFormat::newUuid(), QStringLiteral("Visa •••• 4242"), id, QStringLiteral("•••• 4242")};
    const SavedCardRecord mir{WireFormat::newUuid(), QStringLiteral("МИР •••• 1881"), id, QStringLiteral("•••• 1881")};
    s.savedCards << visa << mir;

    AutoDepositRecord active;
    // Automatic top-up ids are upper-case UUIDs, unlike the saved cards' ids.
    active.id = WireFormat::newUuid().toUpper();
    active.cardId = band.id;
    active.templateId = visa.id;
    active.balanceThreshold = 20000;
    active.depositAmount = 50000;
    active.active = true;
    // Matches the AUTO_DEPOSIT operation five days back at 14:20, so the last run agrees with the
    // history.
    active.execTime = at(s, 5, 14, 20);
    AutoDepositRecord inactive;
    inactive.id = WireFormat::newUuid().toUpper();
    inactive.cardId = strap.id;
    inactive.templateId = mir.id;
    inactive.balanceThreshold = 10000;
    inactive.depositAmount = 30000;
    inactive.active = false;
    s.autoDeposits << active << inactive;

    // createAccount made the own-phone template; an ordinary one goes before it.
    PayTemplateRecord mobile;
    // Template ids come from nextId, the same counter the chip wallet ids use.
    mobile.id = s.nextId();
    mobile.clientSpaceId = id;
    mobile.name = QStringLiteral("Оплата мобильной связи");
    mobile.creationDate = now.addMonths(-6);
    mobile.providerId = 302;
    mobile.properties = {{1, QStringLiteral("ACCOUNT"), QStringLiteral("9000000000")}};
    s.payTemplates.prepend(mobile);
    // A copy of mobile with a new id, name and provider, made single use and with no properties,
    // and placed after the own-phone template.
    PayTemplateRecord internet = mobile;
    internet.id = s.nextId();
    internet.name = QStringLiteral("Домашний интернет");
    internet.providerId = 303;
    internet.singleUse = true;
    internet.properties.clear();
    s.payTemplates.append(internet);
    return id;
}
