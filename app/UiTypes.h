#pragma once

// Makes the toolkit's types known to QML so that properties holding screens can be read.
void registerUiTypes();
