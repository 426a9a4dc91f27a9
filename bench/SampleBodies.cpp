/*
 * Generates synthetic JSON bodies for benchmarks, picking each field from the index modulo small
 * counts, so every run produces the same text. Operations and cards share timestamp() and rotate
 * through fixed word tables. Entries are separated by ",\n" and wrapped in brackets, so a count of
 * zero gives "[]".
 */
#include "SampleBodies.h"

#include <cstdio>

namespace {

const char *const descriptions[] = {
    "Оплата в магазине «Пятёрочка», ул. Ленина, 12",
    "Проезд в метро, станция «Охотный Ряд»",
    "Пополнение с карты МИР *4821",
    "Кофейня «Шоколадница»: капучино и круассан",
    "Автоматическое пополнение по правилу",
    "Перевод на телефон +7 916 ***-**-67",
    "Комиссия за перевод",
    "Аптека «Горздрав», Тверская ул., 8",
};
const char *const types[] = {"PAYMENT", "DEPOSIT", "TRANSFER", "FEE"};
const char *const states[] = {"COMPLETED", "PENDING", "DECLINED"};
const char *const products[] = {"Браслет Мурво Классик", "Ремешок для часов Мурво", "Брелок Мурво"};

QByteArray timestamp(int i)
{
    char text[40];
    // Months 1 to 12 and days 1 to 28 keep every date valid; i = 30 gives
    // "2023-07-03T06:30:30.000+0300".
    std::snprintf(text, sizeof text, "\"2023-%02d-%02dT%02d:%02d:%02d.000+0300\"", 1 + i % 12,
                  1 + i % 28, i % 24, (i * 7) % 60, (i * 13) % 60);
    return text;
}

} // namespace

// A page of operations as the history screen receives it.
QByteArray operationsJson(int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ",\n";
        char id[48];
        std::snprintf(id, sizeof id, "\"5f0c2a9e-1b7d-4c3e-9a2f-%012d\"", 100000 + i * 37);
        // Every fourth entry, where i % 4 == 1, is incoming, with a positive amount and the type
        // DEPOSIT. The rest are negative; for example, i = 2 gives -(12.5 + 274 + 0.02) = -286.52.
        const bool out = i % 4 != 1;
        const double amount = out ? -(12.5 + (i * 137) % 4000 + (i % 100) / 100.0) : 100.0 * (1 + i % 30);
        json += "{\"id\": " + QByteArray(id) + ", \"time\": " + timestamp(i)
                + ", \"amount\": " + QByteArray::number(amount, 'g', 10)
                + ", \"type\": \"" + types[i % 4] + "\", \"state\": \"" + states[i % 3]
                + "\", \"description\": \"" + descriptions[i % 8] + "\"";
        // originId rotates through three shapes: a string, an explicit null, and absent.
        if (i % 3 == 0)
            json += ", \"originId\": \"" + QByteArray::number(81234567 + i) + "\"";
        else if (i % 3 == 1)
            json += ", \"originId\": null";
        json += ", \"cardId\": \"0001234567\"}";
    }
    return json + "]";
}

// The chips of a large account.
QByteArray cardsJson(int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ",\n";
        // walletId passes INT64_MAX from i = 116 on (9223372036854775812 against
        // 9223372036854775807), so only counts above 116 reach both sides.
        json += "{\"id\": \"" + QByteArray::number(1234500 + i).rightJustified(10, '0')
                + "\", \"clientSpaceId\": 1000123, \"productName\": \"" + products[i % 3]
                + "\", \"createdTime\": " + timestamp(i) + ", \"expirationDate\": " + timestamp(i + 5)
                + ", \"smsNotify\": " + (i % 2 ? "true" : "false")
                + ", \"balance\": " + QByteArray::number(1523.75 + i * 10.25, 'g', 10)
                + ", \"defaultCard\": " + (i == 0 ? "true" : "false")
                // Wallet identifiers on both sides of INT64_MAX.
                + ", \"walletId\": " + QByteArray::number(9223372036854775000ull + quint64(i) * 7);
        if (i % 10 == 9)
            json += ", \"blockedTime\": " + timestamp(i + 1);
        json += "}";
    }
    return json + "]";
}
