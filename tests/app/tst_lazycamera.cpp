#include "CodePicture.h"
#include "LazyCamera.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The app's camera comes from a module loaded on first use: the real module with still
// pictures reads a code through it; without the module the app is a device without a
// camera, and nothing is loaded before a screen asks.
class TestLazyCamera : public QObject {
    Q_OBJECT
private slots:
    void readsCodesThroughTheModule();
    void withoutTheModuleThereIsNoCamera();
};

void TestLazyCamera::readsCodesThroughTheModule()
{
    const QImage picture = codePicture(ZXing::BarcodeFormat::EAN13, "4006381333931", 300, 150);
    LazyCamera camera({QStringLiteral("/nonexistent/murvo-camera.so"), QStringLiteral(MURVO_CAMERA_MODULE_PATH)},
                      {picture}, 20);
    QVERIFY(!camera.isCapturing());
    QVERIFY(camera.hasCamera());
    QCOMPARE(camera.permission(), Camera::Permission::Authorized);
    QSignalSpy capturing(&camera, &Camera::capturingChanged);
    QSignalSpy codes(&camera, &Camera::codesRecognised);
    QVERIFY(camera.startCapture({RecognisedCode::Type::EAN13}));
    QVERIFY(camera.isCapturing());
    QCOMPARE(capturing.count(), 1);
    QVERIFY(codes.wait(10000));
    const auto found = codes.first().first().value<QList<RecognisedCode>>();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().type, RecognisedCode::Type::EAN13);
    QCOMPARE(found.first().text, QStringLiteral("4006381333931"));
    camera.stopCapture();
    QVERIFY(!camera.isCapturing());
}

void TestLazyCamera::withoutTheModuleThereIsNoCamera()
{
    LazyCamera camera({QStringLiteral("/nonexistent/murvo-camera.so")}, {}, 400);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("camera module was not found"));
    QVERIFY(!camera.hasCamera());
    QVERIFY(!camera.startCapture({RecognisedCode::Type::EAN13}));
    QVERIFY(!camera.isCapturing());
    bool granted = false;
    camera.requestAccess([&](bool g) { granted = g; });
    QVERIFY(granted);
}

QTEST_MAIN(TestLazyCamera)
#include "tst_lazycamera.moc"
