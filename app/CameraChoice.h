#pragma once

#include "Camera.h"

#include <QString>
#include <memory>

// The app's camera: the device's own, or, given a folder, a still-picture camera that shows
// the folder's PNG and JPG pictures in turn (screenshots, demos, end-to-end runs). None,
// with the reason, when the folder has no picture to show.
std::unique_ptr<Camera> makeAppCamera(const QString &picturesFolder, QString *error);
