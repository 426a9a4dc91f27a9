/*
 * Drives the add-chip screens through their real QML layouts offscreen with ViewHarness. Each test
 * builds a TestContext, and most tests first install a StillImageCamera as the context's camera so
 * frames can be pushed by hand. One data-driven test loads each of three controllers and checks
 * that none of its outlets is left undrawn. Another test pushes the entry screen into a
 * NavigationController, clicks the scan picture and feeds a generated EAN-13 image through the
 * camera, then follows the decoded code back into the barcode field. Each test ends by requiring
 * that the harness saw no QML warnings.
 */
#include "AddCard2ViewController.h"
#include "CodePicture.h"
#include "ConfirmAddCardViewController.h"
#include "FakeBackend.h"
#include "NavigationController.h"
#include "ScannerViewController.h"
#include "StillImageCamera.h"
#include "TestContext.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

// Imports the cards QML plugin so its types are registered before ViewHarness loads any layout.
Q_IMPORT_QML_PLUGIN(Murvo_CardsPlugin)

// The real layouts of adding a chip, offscreen: every outlet drawn under its own name, the
// scan picture opening the camera, the camera's frames reaching the preview, and the
// barcode field refusing letters typed on the keyboard.
class TestAddCardViews : public QObject {
    Q_OBJECT
private slots:
    void everyOutletIsDrawn_data();
    void everyOutletIsDrawn();
    void scanPictureOpensThePreview();
    void barcodeFieldRefusesLetters();
};

namespace {

// Hands the new camera to the context through a unique_ptr and keeps a raw pointer for the test to
// drive. The pointer is only usable while t lives, and the caller must not delete it.
StillImageCamera *stillCamera(TestContext &t)
{
    auto *camera = new StillImageCamera;
    t->setCamera(std::unique_ptr<Camera>(camera));
    return camera;
}

} // namespace

void TestAddCardViews::everyOutletIsDrawn_data()
{
    QTest::addColumn<QString>("screen");
    // Rows are named after the controller class, and the test body maps each name back to its
    // constructor.
    for (const char *name : {"AddCard2ViewController", "ScannerViewController", "ConfirmAddCardViewController"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestAddCardViews::everyOutletIsDrawn()
{
    QFETCH(QString, screen);
    FakeBackend b;
    TestContext t(b.config);
    // The camera is installed for every row, so the scanner screen has one to open when its view
    // loads.
    stillCamera(t);
    std::unique_ptr<ViewController> controller;
    if (screen == "AddCard2ViewController")
        controller = std::make_unique<AddCard2ViewController>(*t);
    else if (screen == "ScannerViewController")
        controller = std::make_unique<ScannerViewController>(*t);
    else
        controller = std::make_unique<ConfirmAddCardViewController>(*t);
    // The view is loaded before the harness shows it, so the controller's outlets exist when
    // undrawnOutlets checks them.
    controller->loadViewIfNeeded();
    ViewHarness views;
    QQuickItem *view = views.show(controller.get());
    QVERIFY(view);
    // Passes only when undrawnOutlets returns no names at all.
    QCOMPARE(views.undrawnOutlets(controller.get(), view), QStringList());
    VERIFY_NO_QML_WARNINGS(views);
}

void TestAddCardViews::scanPictureOpensThePreview()
{
    FakeBackend b;
    TestContext t(b.config);
    StillImageCamera *camera = stillCamera(t);
    auto *entry = new AddCard2ViewController(*t);
    NavigationController nav(*t, entry);
    nav.setAppeared(true, false);
    ViewHarness views;
    QVERIFY(views.show(&nav));
    // The scan area is its label and then some.
    QQuickItem *area = views.find("constraintPushHeight");
    QQuickItem *label = views.find("lblPush2Scan");
    QVERIFY(area && label);
    // The area is 90 taller than the label's implicit height: a label of implicit height 30 needs
    // an area of 120.
    QCOMPARE(area->height(), label->implicitHeight() + 90);

    QVERIFY(views.click("imageMakeScan"));
    auto *scanner = qobject_cast<ScannerViewController *>(nav.topViewController());
    QVERIFY(scanner);
    // Gives the push and the QML bindings time to settle before the scanner's items are looked up.
    views.settle(20);
    QQuickItem *preview = views.find("previewLayer");
    QVERIFY(preview);
    QVERIFY(views.find("viewfinder"));
    // The view handed its sink over: what the camera shows reaches it.
    auto *sink = preview->property("videoSink").value<QVideoSink *>();
    QVERIFY(sink);
    QSignalSpy frames(sink, &QVideoSink::videoFrameChanged);
    const QImage picture = codePicture(ZXing::BarcodeFormat::EAN13, "4600000000015", 300, 120);
    // play delivers one frame, so the spy counts exactly one videoFrameChanged and the frame keeps
    // the 300x120 size of the picture.
    QVERIFY(camera->play(picture));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(sink->videoFrame().size(), picture.size());

    // Decoding the frame returns to the entry screen; the wait allows up to 5000 ms for the
    // navigation stack to get back there.
    QTRY_COMPARE_WITH_TIMEOUT(nav.topViewController(), entry, 5000);
    views.settle(20);
    // The code is checked both on the controller's field and on the drawn QML item, so the text
    // reached the layout as well as the model.
    QCOMPARE(entry->editBarCode->text(), QStringLiteral("4600000000015"));
    QQuickItem *field = views.find("editBarCode");
    QVERIFY(field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("4600000000015"));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestAddCardViews::barcodeFieldRefusesLetters()
{
    // A TestContext without backend config is enough here, because only local typing is exercised.
    TestContext t;
    AddCard2ViewController screen(*t);
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QVERIFY(views.click("editBarCode"));
    // The letter is dropped and the digits around it kept, so "46a0" becomes "460".
    views.type(QStringLiteral("46a0"));
    QCOMPARE(screen.editBarCode->text(), QStringLiteral("460"));
    QCOMPARE(views.find("editBarCode")->property("text").toString(), QStringLiteral("460"));
    QVERIFY(views.click("editCardName"));
    // Cyrillic letters pass in the name field, so of these two fields only the barcode field
    // refuses letters.
    views.type(QStringLiteral("Часы"));
    QCOMPARE(screen.editCardName->text(), QStringLiteral("Часы"));
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestAddCardViews)
#include "tst_addcardviews.moc"
