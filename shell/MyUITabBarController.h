#pragma once

#include "TabBarController.h"

// The main tab bar; reports each tab the user selects.
class MyUITabBarController : public TabBarController {
    Q_OBJECT
public:
    explicit MyUITabBarController(AppContext &context, QObject *parent = nullptr);

private:
    void tabSelected(int tag);
};
