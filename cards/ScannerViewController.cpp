/*
 * Runs the code scanner screen. On load it connects to the app's shared camera, starts capture for
 * the three code types and attaches the view's preview sink; whichever of the camera and the sink
 * arrives second joins them. Capture pauses and resumes as the screen disappears and appears. The
 * first report that arrives while capturing stops the camera, passes the first code's text to the
 * delegate and closes the screen. Without a camera, or when capture will not start, the preview is
 * hidden, an alert is shown and no capture session is kept.
 */
#include "ScannerViewController.h"

#include "Alerts.h"
#include "AppContext.h"
#include "NavigationController.h"

const QList<RecognisedCode::Type> ScannerViewController::codeTypes{
    RecognisedCode::Type::EAN8, RecognisedCode::Type::EAN13, RecognisedCode::Type::PDF417};

ScannerViewController::ScannerViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    previewLayer = addOutlet<View>(QStringLiteral("previewLayer"));
    previewLayer->setBackgroundColor(Qt::black);
}

ScannerViewController::~ScannerViewController()
{
    // The camera belongs to the app and outlives the scanner.
    if (m_captureSession) {
        m_captureSession->stopCapture();
        m_captureSession->setPreviewSink(nullptr);
    }
}

void ScannerViewController::setDelegate(ScannerViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // The QPointer holds the same object seen as a QObject, so delegate() returns null once it is
    // destroyed. A delegate that is not a QObject casts to null, so delegate() then always returns
    // null.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

ScannerViewControllerDelegate *ScannerViewController::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

// The view may come before or after the capture: whichever is second joins them.
void ScannerViewController::setPreviewSink(QObject *videoSink)
{
    m_previewSink = videoSink;
    if (m_captureSession)
        m_captureSession->setPreviewSink(videoSink);
}

void ScannerViewController::viewDidLoad()
{
    Camera &camera = context().camera();
    if (!camera.hasCamera()) {
        failed();
        return;
    }
    // Reports come on the main thread; recognition itself runs elsewhere.
    connect(&camera, &Camera::codesRecognised, this, &ScannerViewController::codesRecognised);
    if (!camera.startCapture(codeTypes)) {
        // Drops the connection made just above, so a camera that refused to start keeps no link to
        // this screen.
        disconnect(&camera, nullptr, this, nullptr);
        failed();
        return;
    }
    // Set only after a successful start. A non-null m_captureSession means this screen owns a
    // running capture that it may stop and restart.
    m_captureSession = &camera;
    camera.setPreviewSink(m_previewSink);
}

void ScannerViewController::failed()
{
    previewLayer->setHidden(true);
    showAlert(this, QStringLiteral("Scanning not supported"),
              QStringLiteral("Your device does not support scanning a code from an item. Please use a device with a camera."),
              {{QStringLiteral("OK")}});
    m_captureSession = nullptr;
}

void ScannerViewController::viewWillAppear(bool)
{
    if (m_captureSession && !m_captureSession->isCapturing())
        m_captureSession->startCapture(codeTypes);
}

void ScannerViewController::viewWillDisappear(bool)
{
    if (m_captureSession && m_captureSession->isCapturing())
        m_captureSession->stopCapture();
}

void ScannerViewController::codesRecognised(const QList<RecognisedCode> &codes)
{
    // Only the first report counts: a frame read while capture was stopping says nothing.
    if (!m_captureSession || !m_captureSession->isCapturing())
        return;
    // Stopping first makes any report still in flight fail the isCapturing check above.
    m_captureSession->stopCapture();
    if (codes.isEmpty()) {
        close();
        return;
    }
    const RecognisedCode &first = codes.first();
    // Without a text the scanner stays, with capture stopped.
    if (first.hasText())
        found(first.text);
}

void ScannerViewController::found(const QString &code)
{
    context().haptics().vibrate();
    if (ScannerViewControllerDelegate *d = delegate())
        d->scannerFound(code);
    close();
}

void ScannerViewController::close()
{
    // A modally presented scanner is dismissed. Otherwise it pops only when it is the navigation
    // top, so a scanner already covered or popped is left alone.
    if (presentingViewController()) {
        dismiss(true);
        return;
    }
    NavigationController *nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewController(true);
}
