#include "AddCardEntry.h"

#include "CardsPlaceholderViewController.h"

// Adding a chip is still being built; until then the list's add row says so.
ViewController *makeAddCardScreen(AppContext &context)
{
    return new CardsPlaceholderViewController(context, QStringLiteral("Добавление NFC-чипа"),
                                              QStringLiteral("Добавление NFC-чипа появится в следующей версии приложения."));
}
