#pragma once

#include "Camera.h"
#include "Outlets.h"
#include "ScannerViewControllerDelegate.h"
#include "ViewController.h"

#include <QPointer>

// The camera looking for a chip's barcode: the first code it reads goes to the delegate
// and the scanner closes.
class ScannerViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(View *previewLayer MEMBER previewLayer CONSTANT)
public:
    explicit ScannerViewController(AppContext &context, QObject *parent = nullptr);
    ~ScannerViewController() override;

    // The kinds of code a chip's package carries.
    static const QList<RecognisedCode::Type> codeTypes;

    // The full-screen camera picture.
    View *previewLayer;
    // The running camera, or none when the device cannot scan.
    Camera *captureSession() const { return m_captureSession; }

    // Not owned: it goes first when the entry screen is closed under the scanner.
    void setDelegate(ScannerViewControllerDelegate *delegate);
    ScannerViewControllerDelegate *delegate() const;

    // The view's video sink (a QVideoSink), or none when the view goes.
    Q_INVOKABLE void setPreviewSink(QObject *videoSink);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void failed();
    void codesRecognised(const QList<RecognisedCode> &codes);
    void found(const QString &code);
    void close();

    Camera *m_captureSession = nullptr;
    QPointer<QObject> m_previewSink;
    QPointer<QObject> m_delegateObject;
    ScannerViewControllerDelegate *m_delegate = nullptr;
};
