#pragma once

#include <QString>

// Who hears the text of the code the scanner read.
class ScannerViewControllerDelegate {
public:
    virtual ~ScannerViewControllerDelegate() = default;
    virtual void scannerFound(const QString &code) = 0;
};
