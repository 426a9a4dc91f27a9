#pragma once

class AppContext;
class ViewController;

// The first screen of adding a chip, for the add row of the cards list.
ViewController *makeAddCardScreen(AppContext &context);
