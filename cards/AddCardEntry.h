#pragma once

class AppContext;
class ViewController;

// The first screen of adding a chip, as the cards list opens it.
ViewController *makeAddCardScreen(AppContext &context);
