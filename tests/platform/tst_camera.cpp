/*
 * Exercises the camera layer through StillImageCamera, which receives pictures by hand with play()
 * once startCapture() has been given a list of code types, and reports finds through the
 * codesRecognised signal watched by a QSignalSpy. The pictures come from codePicture and are read
 * by BarcodeRecognizer, which is also called directly to show that only the requested types are
 * found. Permission and presence are set through public fields on the camera. requestAccess stores
 * one callback that runs only when answerAccess() is called.
 */
#include "BarcodeRecognizer.h"
#include "CodePicture.h"
#include "StillImageCamera.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

// The camera seam with the still-picture camera: real pictures of codes, written by the
// same library the recogniser reads with, go through the real recogniser off the main
// thread; permission states and a missing camera are reported as they are set.
class TestCamera : public QObject {
    Q_OBJECT
private slots:
    void recognisesGeneratedCodes_data();
    void recognisesGeneratedCodes();
    void onlyTheTypesAskedFor();
    void nothingWithoutCapture();
    void permissionAndPresence_data();
    void permissionAndPresence();
    void askingForAccess();
};

namespace {

// The set every capture here starts with; it holds no QR type, which the filtering test relies on.
const QList<RecognisedCode::Type> chipTypes{RecognisedCode::Type::EAN8, RecognisedCode::Type::EAN13,
                                            RecognisedCode::Type::PDF417};

} // namespace

void TestCamera::recognisesGeneratedCodes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    // The ZXing format and the expected RecognisedCode type are both stored as int and cast back
    // when fetched.
    QTest::newRow("EAN-8") << int(ZXing::BarcodeFormat::EAN8) << "96385074" << int(RecognisedCode::Type::EAN8);
    QTest::newRow("EAN-13") << int(ZXing::BarcodeFormat::EAN13) << "4006381333931" << int(RecognisedCode::Type::EAN13);
    QTest::newRow("PDF417") << int(ZXing::BarcodeFormat::PDF417) << "1234567890123456"
                            << int(RecognisedCode::Type::PDF417);
}

void TestCamera::recognisesGeneratedCodes()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(int, type);
    StillImageCamera camera;
    QSignalSpy seen(&camera, &Camera::codesRecognised);
    QVERIFY(camera.startCapture(chipTypes));
    // PDF417 is drawn larger, 400×160 instead of 300×120 for the linear EAN codes.
    const bool twoDimensional = format == int(ZXing::BarcodeFormat::PDF417);
    QVERIFY(camera.play(codePicture(ZXing::BarcodeFormat(format), text.toStdString(), twoDimensional ? 400 : 300,
                                    twoDimensional ? 160 : 120)));
    // Read on the recogniser's thread; the report comes back to this one.
    QVERIFY(seen.wait(5000));
    // first() is the argument list of the first emission, and its first argument carries the
    // QList<RecognisedCode> inside a QVariant.
    const auto codes = seen.first().first().value<QList<RecognisedCode>>();
    QCOMPARE(codes.size(), 1);
    QCOMPARE(int(codes.first().type), type);
    QCOMPARE(codes.first().text, text);
}

void TestCamera::onlyTheTypesAskedFor()
{
    // A QR code is not a chip's code: the recogniser is not even asked to look for it.
    const QImage qr = codePicture(ZXing::BarcodeFormat::QRCode, "4006381333931", 200, 200);
    QVERIFY(BarcodeRecognizer::read(qr, chipTypes).isEmpty());
    // Even the Other type finds nothing in the QR picture, so no type passed here yields it.
    QCOMPARE(BarcodeRecognizer::read(qr, {RecognisedCode::Type::Other}).size(), 0);
    const QImage ean = codePicture(ZXing::BarcodeFormat::EAN13, "4006381333931", 300, 120);
    // The EAN-13 picture is found only when its own type is in the set: PDF417 alone gives
    // nothing, and chipTypes gives exactly one code.
    QVERIFY(BarcodeRecognizer::read(ean, {RecognisedCode::Type::PDF417}).isEmpty());
    QCOMPARE(BarcodeRecognizer::read(ean, chipTypes).size(), 1);
}

void TestCamera::nothingWithoutCapture()
{
    StillImageCamera camera;
    QSignalSpy seen(&camera, &Camera::codesRecognised);
    const QImage ean = codePicture(ZXing::BarcodeFormat::EAN13, "4006381333931", 300, 120);
    // play() is refused before startCapture() and accepted after it.
    QVERIFY(!camera.play(ean));
    QVERIFY(camera.startCapture(chipTypes));
    QVERIFY(camera.play(ean));
    // Stopped before the answer: a stopped camera reports nothing.
    camera.stopCapture();
    // QTRY_VERIFY keeps processing events until the background read has ended. The extra
    // processEvents then delivers any queued report, so a count of zero means the report was
    // dropped, not merely still on its way.
    QTRY_VERIFY(!camera.isReading());
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 0);
    // One start and one stop are counted, even though play() was tried before the start.
    QCOMPARE(camera.starts, 1);
    QCOMPARE(camera.stops, 1);
}

void TestCamera::permissionAndPresence_data()
{
    QTest::addColumn<int>("permission");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("starts");
    // Every permission state still lets capture start while a camera is present; only the row
    // without a camera fails to start.
    QTest::newRow("authorised") << int(Camera::Permission::Authorized) << true << true;
    QTest::newRow("not yet asked") << int(Camera::Permission::NotDetermined) << true << true;
    QTest::newRow("restricted") << int(Camera::Permission::Restricted) << true << true;
    QTest::newRow("denied") << int(Camera::Permission::Denied) << true << true;
    QTest::newRow("no camera") << int(Camera::Permission::Authorized) << false << false;
}

void TestCamera::permissionAndPresence()
{
    QFETCH(int, permission);
    QFETCH(bool, present);
    QFETCH(bool, starts);
    StillImageCamera camera;
    camera.permissionState = Camera::Permission(permission);
    camera.present = present;
    QCOMPARE(int(camera.permission()), permission);
    QCOMPARE(camera.hasCamera(), present);
    QCOMPARE(camera.startCapture(chipTypes), starts);
    QCOMPARE(camera.isCapturing(), starts);

    // NoCamera reports no camera and refuses startCapture.
    NoCamera none;
    QVERIFY(!none.hasCamera());
    QVERIFY(!none.startCapture(chipTypes));
}

void TestCamera::askingForAccess()
{
    StillImageCamera camera;
    camera.permissionState = Camera::Permission::NotDetermined;
    QList<bool> answers;
    // The callback is only stored: accessRequests counts the call, and answers stay empty until
    // answerAccess.
    camera.requestAccess([&](bool granted) { answers << granted; });
    QCOMPARE(camera.accessRequests, 1);
    QVERIFY(answers.isEmpty());
    // Answering false runs the stored callback once with false and leaves the permission at
    // Denied.
    camera.answerAccess(false);
    QCOMPARE(answers, QList<bool>{false});
    QCOMPARE(camera.permission(), Camera::Permission::Denied);
    camera.answerAccess(true); // nothing pending: no second answer
    QCOMPARE(answers.size(), 1);
}

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"
