#pragma once

#include "Records.h"

#include <QList>

// What the services tab asks the cards list: the chips it lists right now (possibly none
// after a failed load).
class ServicesViewControllerDelegate {
public:
    virtual ~ServicesViewControllerDelegate() = default;
    virtual QList<CardItem> cardsItems() const = 0;
};
