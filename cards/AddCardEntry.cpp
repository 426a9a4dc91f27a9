/*
 * Creates the barcode-and-name screen with no parent, so whoever calls this must own it.
 */
#include "AddCardEntry.h"

#include "AddCard2ViewController.h"

ViewController *makeAddCardScreen(AppContext &context)
{
    return new AddCard2ViewController(context);
}
