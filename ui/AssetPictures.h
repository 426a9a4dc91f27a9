#pragma once

class QQmlEngine;

// The app's pictures (the SVGs under qrc:/assets) as "image://assets/<name>", drawn at the
// size the view asks for. Qt's own path for picture files first loads every image format
// plug-in there is (JPEG, GIF, ICO...) to learn their suffixes, and the first screen's
// first picture waited for that.
void addAssetPictures(QQmlEngine &engine);
