#pragma once

#include <QByteArray>

// Answer bodies shaped like the service's: a history page of operations and an
// account's chips, with realistic values and Cyrillic texts.
QByteArray operationsJson(int count);
QByteArray cardsJson(int count);
