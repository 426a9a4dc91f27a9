/*
 * Drives the add-chip screens end to end against a scripted FakeBackend, one fresh AddFlow per
 * slot (entryFromTheCardsList builds only a bare context), so no state carries between slots or
 * data rows. Each test acts by tapping buttons and typing into fields, then reads the results from
 * the navigation top, the toasts held for a screen, the settings store, the still camera's
 * counters and the backend's recorded requests and events. The data-driven slots use QTest _data
 * tables. Posted or threaded work is awaited with QTRY_ macros, and short qWait calls give a stray
 * request or event time to show up before its absence is checked.
 */
#include "AddCard2ViewController.h"
#include "AddCardEntry.h"
#include "AlertController.h"
#include "CardDisplay.h"
#include "CodePicture.h"
#include "ConfirmAddCardViewController.h"
#include "FakeBackend.h"
#include "ScannerViewController.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "StillImageCamera.h"
#include "ToastManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Reply = ScriptedReply;

// Adding a chip, screen by screen: the entry screen's checks and its camera permission
// table, the scanner on the still-picture camera (real pictures through the real
// recogniser as well), the SMS code and the add with its default limits, against a
// scripted loopback backend.
class TestAddCard : public QObject {
    Q_OBJECT
private slots:
    void entryScreenAsDrawn();
    void entryFromTheCardsList();
    void validation_data();
    void validation();
    void barcodeTakesDigitsOnly();
    void cancelGoesBack();
    void keyboardInsets();
    void cameraPermission_data();
    void cameraPermission();
    void scanningNotSupported_data();
    void scanningNotSupported();
    void captureFollowsTheScreen();
    void scanFillsTheBarcodeAndKeepsTheName();
    void codeWithoutTextKeepsTheScannerOpen();
    void realPicturesAreRead_data();
    void realPicturesAreRead();
    void confirmationSendsOneSms();
    void emptyCodeSendsNothing();
    void addsOnceThenSetsBothLimits();
    void failedLimitIsOnlyAnEvent();
    void failedAddKeepsTheUuidForTheRetry();
};

namespace {

// The one barcode used throughout: it is typed into the entry screen, fed as the EAN-13 payload of
// the scan tests, and returned as the id by the scripted /cards and limit replies.
const QString chip = QStringLiteral("4600000000015");
// Stored as the user's phone and expected verbatim as mobilePhone in the SMS request body.
const QString phone = QStringLiteral("9161234567");
// Expected alert text for a denied camera when the camera reports a settings page; secondDenied is
// expected when it does not.
const QString firstDenied = QStringLiteral(
    "Похоже настройки приватности не позволяют приложению получить доступ к камере. Вы можете это исправить, "
    "сделав следующее:\n\n1. Нажмите кнопку ниже, чтобы открыть настройки приложения\n\n2. Включите доступ к камере"
    "\n\n3. Вернитесь в приложение и попробуйте снова");
const QString secondDenied = QStringLiteral(
    "Похоже настройки приватности не позволяют приложению получить доступ к камере. Вы можете это исправить, "
    "сделав следующее:\n\n1. Закройте приложение\n\n2. Откройте настройки приложений\n\n3. Найдите и выберите это "
    "приложение в списке\n\n4. Включите доступ к камере\n\n5. Вернитесь в приложение и попробуйте снова");

// The entry screen pushed over a stand-in for the cards list, as the add row pushes it,
// with a still-picture camera and a signed-in session on the scripted backend.
struct AddFlow {
    // The camera is handed to the context before any screen exists. The context owns it from then
    // on, and the raw pointer is kept so tests can set its state and read its counters.
    AddFlow()
    {
        camera = new StillImageCamera;
        t->setCamera(std::unique_ptr<Camera>(camera));
        SettingsStore &store = t->store();
        store.setString(Keys::UserPhoneId, phone);
        store.setString(Keys::UserAccountId, QStringLiteral("1001"));
        // Each value is checked later. signup-1 is the Bearer token on /confirmations and /cards,
        // acc-1 the Bearer token on the limit PUTs, and 1001 comes back as clientSpaceId.
        store.setString(Keys::SimpleAuthToken, QStringLiteral("signup-1"));
        store.setString(Keys::AccessToken, QStringLiteral("acc-1"));
        store.setString(Keys::RefreshToken, QStringLiteral("ref-1"));
        list = new ViewController(*t);
        list->setTitle(QStringLiteral("Мои счета"));
        // ShownScreen puts the list under a navigation stack. The entry is then pushed unanimated,
        // so top() changes at once, with no waiting.
        shown = std::make_unique<ShownScreen>(t, list);
        entry = new AddCard2ViewController(*t);
        shown->nav->pushViewController(entry, false);
    }

    // Collects the texts of the toasts the shared ToastManager holds for host, so a test compares
    // plain strings; an empty list means no toast was shown.
    QStringList toasts(QObject *host) const
    {
        QStringList texts;
        for (Toast *toast : ToastManager::shared(*t).toasts(host))
            texts << toast->message();
        return texts;
    }
    // Null when the screen presents nothing or presents something other than an AlertController.
    AlertController *alert(ViewController *over) const { return qobject_cast<AlertController *>(over->presentedViewController()); }
    // Null when the tap leaves something other than a scanner on top.
    ScannerViewController *openScanner()
    {
        entry->imageMakeScan->tap();
        return shown->topAs<ScannerViewController>();
    }
    // Fills the entry screen and adds: the confirmation screen on top.
    ConfirmAddCardViewController *toConfirmation()
    {
        // A barcode and a name together pass both entry checks, as the "both filled" validation
        // row shows.
        entry->editBarCode->typeText(chip);
        entry->editCardName->typeText(QStringLiteral("Браслет сына"));
        entry->btnAdd->tap();
        return shown->topAs<ConfirmAddCardViewController>();
    }
    // Keeps only the limit PUTs, in the order the server recorded them.
    QList<RecordedRequest> limitRequests() const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : b.server.requests()) {
            if (r.method == "PUT" && r.path.startsWith(QStringLiteral("/cardLimits/")))
                found << r;
        }
        return found;
    }

    // Declared before t because t is built from b.config and members start in declaration order.
    // In reverse, shown is destroyed before the context and the context before the backend.
    FakeBackend b;
    TestContext t{b.config};
    StillImageCamera *camera = nullptr;
    ViewController *list = nullptr;
    std::unique_ptr<ShownScreen> shown;
    AddCard2ViewController *entry = nullptr;
};

// A body that is not a JSON object gives an empty QJsonObject, so every value() read on it turns
// into an empty string.
QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

} // namespace

void TestAddCard::entryScreenAsDrawn()
{
    AddFlow f;
    AddCard2ViewController *e = f.entry;
    QCOMPARE(e->title(), QStringLiteral("Добавление NFC-чипа"));
    QCOMPARE(e->btnCancel->backgroundColor(), QColor("#FF3A79"));
    QCOMPARE(e->btnAdd->backgroundColor(), QColor("#155DC6"));
    // Corner radius at half the button height makes both buttons fully rounded at the ends.
    QCOMPARE(e->btnCancel->cornerRadius(), AddCard2ViewController::buttonHeight() / 2);
    QCOMPARE(e->btnAdd->cornerRadius(), AddCard2ViewController::buttonHeight() / 2);
    QCOMPARE(e->lblPush2Scan->textColor(), QColor("#155DC6"));
    QVERIFY(!e->lblPush2Scan->text().isEmpty());
    QVERIFY(e->imageMakeScan->isTappable());
    // Only the large scan image reacts to taps; the small one is decoration.
    QVERIFY(!e->imageMakeScanSmall->isTappable());
    QCOMPARE(e->scanAreaExtra(), 90.0);
}

void TestAddCard::entryFromTheCardsList()
{
    TestContext t;
    // The factory the cards list uses must return the entry screen type; a bare context is enough
    // because nothing is shown.
    std::unique_ptr<ViewController> screen(makeAddCardScreen(*t));
    QVERIFY(qobject_cast<AddCard2ViewController *>(screen.get()));
}

void TestAddCard::validation_data()
{
    QTest::addColumn<QString>("barcode"); // "-" = never typed into
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toast");   // empty = on to the confirmation
    const QString neither = QStringLiteral("Не заполнен штрих-код или название NFC-чипа");
    // An untouched field ("-") and a typed-then-erased field ("") give different toasts. Any
    // untouched field gives the combined message, while erased fields give the message for the
    // barcode first, then the one for the name.
    QTest::newRow("nothing typed") << "-" << "-" << neither;
    QTest::newRow("no name typed") << chip << "-" << neither;
    QTest::newRow("no barcode typed") << "-" << "Браслет" << neither;
    QTest::newRow("both typed and erased") << "" << "" << "Не заполнен штрих-код";
    QTest::newRow("barcode erased") << "" << "Браслет" << "Не заполнен штрих-код";
    QTest::newRow("name erased") << chip << "" << "Не заполнено название NFC-чипа";
    QTest::newRow("both filled") << chip << "Браслет сына" << "";
    // Neither length nor blanks are checked: a two-digit barcode and a single-space name go on to
    // the confirmation.
    QTest::newRow("a blank is a name") << "12" << " " << "";
}

void TestAddCard::validation()
{
    QFETCH(QString, barcode);
    QFETCH(QString, name);
    QFETCH(QString, toast);
    AddFlow f;
    const auto fill = [](TextField *field, const QString &text) {
        if (text == QLatin1String("-"))
            return;
        // Typed and erased when empty: a text, but an empty one.
        field->typeText(text.isEmpty() ? QStringLiteral("1") : text);
        // The "1" typed above is removed again, leaving a field that has received text but is now
        // empty.
        if (text.isEmpty())
            field->deleteBackward();
    };
    fill(f.entry->editBarCode, barcode);
    fill(f.entry->editCardName, name);
    // The tap succeeds even when the check fails, because the button stays enabled and the refusal
    // comes as a toast.
    QVERIFY(f.entry->btnAdd->tap());

    // The click event is logged on every row, whether or not the check passes.
    QTRY_COMPARE(f.b.events("btn click"), QStringList{QStringLiteral("card add next")});
    if (!toast.isEmpty()) {
        QCOMPARE(f.toasts(f.entry), QStringList{toast});
        QCOMPARE(f.shown->top(), f.entry);
        // A refused add writes no name map at all.
        QVERIFY(!f.t->store().contains(Keys::CardNames));
        return;
    }
    QVERIFY(f.toasts(f.entry).isEmpty());
    auto *confirm = f.shown->topAs<ConfirmAddCardViewController>();
    QVERIFY(confirm);
    QCOMPARE(confirm->cardNumber, barcode);
    // Stored at once, before the backend has accepted the chip.
    QCOMPARE(getCardName(f.t->store(), barcode), std::optional<QString>(name));
}

// typeText and replaceAll return false when they reject input, and the text is then left
// unchanged. The rejection is all or nothing, so "46 00" is refused whole rather than stripped of
// its space.
void TestAddCard::barcodeTakesDigitsOnly()
{
    AddFlow f;
    TextField *barcode = f.entry->editBarCode;
    QVERIFY(barcode->typeText(QStringLiteral("46")));
    QVERIFY(!barcode->typeText(QStringLiteral("a")));
    QVERIFY(!barcode->replaceAll(QStringLiteral("46 00")));
    QVERIFY(!barcode->replaceAll(QStringLiteral("４６")));  // full-width digits are not 0-9
    QCOMPARE(barcode->text(), QStringLiteral("46"));
    // A full 13-digit replace is accepted and takes the place of the earlier "46".
    QVERIFY(barcode->replaceAll(QStringLiteral("4600000000015")));
    QCOMPARE(barcode->text(), chip);
    // The name takes any text.
    QVERIFY(f.entry->editCardName->typeText(QStringLiteral("Часы №2 (папа)")));
}

void TestAddCard::cancelGoesBack()
{
    AddFlow f;
    QVERIFY(f.entry->btnCancel->tap());
    QCOMPARE(f.shown->top(), f.list);
    QTRY_COMPARE(f.b.events("btn click"), QStringList{QStringLiteral("card add back")});
}

// Showing the keyboard sets only the bottom content inset to its height: (0,8,0,0) becomes
// (0,8,0,291). Hiding it zeroes both content and indicator insets, so the earlier top 8 and bottom
// 4 are not restored.
void TestAddCard::keyboardInsets()
{
    AddFlow f;
    ScrollView *scroll = f.entry->scrollView;
    scroll->setContentInset(QMarginsF(0, 8, 0, 0));
    scroll->setScrollIndicatorInsets(QMarginsF(0, 8, 0, 4));
    f.entry->keyboardWillShow(291);
    QCOMPARE(scroll->contentInset(), QMarginsF(0, 8, 0, 291));
    f.entry->keyboardWillHide();
    QCOMPARE(scroll->contentInset(), QMarginsF());
    QCOMPARE(scroll->scrollIndicatorInsets(), QMarginsF());
}

void TestAddCard::cameraPermission_data()
{
    // Each row gives the stored permission, the user's answer when the system asks, whether the
    // camera reports a settings page, and which of three results must follow.
    QTest::addColumn<int>("permission");
    QTest::addColumn<int>("answer"); // -1: not asked, 0: refused, 1: granted
    QTest::addColumn<bool>("settingsPage");
    QTest::addColumn<QString>("outcome"); // "scanner", "restricted", "denied"
    using P = Camera::Permission;
    QTest::newRow("authorised") << int(P::Authorized) << -1 << false << "scanner";
    QTest::newRow("not yet asked, granted") << int(P::NotDetermined) << 1 << false << "scanner";
    QTest::newRow("not yet asked, refused") << int(P::NotDetermined) << 0 << false << "denied";
    QTest::newRow("restricted") << int(P::Restricted) << -1 << true << "restricted";
    QTest::newRow("denied, no settings page") << int(P::Denied) << -1 << false << "denied";
    QTest::newRow("denied, settings page") << int(P::Denied) << -1 << true << "denied";
}

void TestAddCard::cameraPermission()
{
    QFETCH(int, permission);
    QFETCH(int, answer);
    QFETCH(bool, settingsPage);
    QFETCH(QString, outcome);
    AddFlow f;
    f.camera->permissionState = Camera::Permission(permission);
    f.camera->settingsPage = settingsPage;
    QVERIFY(f.entry->imageMakeScan->tap());
    // An undetermined permission asks exactly once and shows nothing until the answer comes in, so
    // the entry stays on top with nothing presented.
    if (answer >= 0) {
        QCOMPARE(f.camera->accessRequests, 1);
        QCOMPARE(f.shown->top(), f.entry);
        QVERIFY(!f.entry->presentedViewController());
        f.camera->answerAccess(answer == 1);
    } else {
        QCOMPARE(f.camera->accessRequests, 0);
    }

    if (outcome == "scanner") {
        auto *scanner = f.shown->topAs<ScannerViewController>();
        QVERIFY(scanner);
        // The scanner reports back to the entry screen, which is how a scanned code reaches the
        // barcode field.
        QCOMPARE(scanner->delegate(), static_cast<ScannerViewControllerDelegate *>(f.entry));
        QTRY_COMPARE(f.b.events("btn click"), QStringList{QStringLiteral("card add scaner")});
        return;
    }
    AlertController *alert = nullptr;
    // The restricted alert is checked without waiting, so it must already be there after the tap.
    // The denied alert below is awaited.
    if (outcome == "restricted") {
        alert = f.alert(f.entry);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("Restricted"));
        QCOMPARE(alert->message(), QStringLiteral("You've been restricted from using the camera on this device. Without "
                                                  "camera access this feature won't work. Please contact the device owner "
                                                  "so they can give you access."));
    } else {
        // Shown on the next turn of the main loop.
        QTRY_VERIFY((alert = f.alert(f.entry)));
        QCOMPARE(alert->title(), QStringLiteral("Ошибка"));
        QCOMPARE(alert->message(), settingsPage ? firstDenied : secondDenied);
    }
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    QVERIFY(alert->pressButtonTitled(QStringLiteral("OK")));
    // Only a denial with a settings page opens settings on OK. The restricted row also has a
    // settings page and must still give 0.
    QCOMPARE(f.camera->settingsOpened, outcome == "denied" && settingsPage ? 1 : 0);
    QCOMPARE(f.shown->top(), f.entry);
    // No permission outcome other than the scanner may start capture.
    QCOMPARE(f.camera->starts, 0);
    QTest::qWait(50); // an event sent by mistake would have arrived
    QVERIFY(f.b.events("btn click").isEmpty());
}

void TestAddCard::scanningNotSupported_data()
{
    // Three ways capture can be unavailable, all expected to give the same alert over an opened
    // scanner.
    QTest::addColumn<QString>("device");
    QTest::newRow("a device without a camera") << "none";
    QTest::newRow("the still camera absent") << "absent";
    QTest::newRow("capture cannot start") << "fails";
}

void TestAddCard::scanningNotSupported()
{
    QFETCH(QString, device);
    AddFlow f;
    // Replacing the camera with NoCamera gives the context a camera with no capture at all.
    if (device == "none")
        f.t->setCamera(std::make_unique<NoCamera>());
    else if (device == "absent")
        f.camera->present = false;
    else
        f.camera->startFails = true;
    ScannerViewController *scanner = f.openScanner();
    QVERIFY(scanner);
    // The scanner is still pushed, but it has no capture session and keeps its preview hidden.
    QCOMPARE(scanner->captureSession(), nullptr);
    QVERIFY(scanner->previewLayer->isHidden());
    auto *alert = f.alert(scanner);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Scanning not supported"));
    QCOMPARE(alert->message(),
             QStringLiteral("Your device does not support scanning a code from an item. Please use a device with a camera."));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    QVERIFY(alert->pressButton(0));
    // The barcode can still be typed: back to the entry screen.
    QVERIFY(f.shown->nav->goBack());
    QCOMPARE(f.shown->top(), f.entry);
    QVERIFY(f.entry->editBarCode->typeText(chip));
}

void TestAddCard::captureFollowsTheScreen()
{
    AddFlow f;
    ScannerViewController *scanner = f.openScanner();
    QVERIFY(scanner);
    // While the scanner is on top, the capture session is the context's camera itself.
    QCOMPARE(scanner->captureSession(), static_cast<Camera *>(f.camera));
    QVERIFY(f.camera->isCapturing());
    QCOMPARE(f.camera->starts, 1);
    QVERIFY(!scanner->previewLayer->isHidden());
    QCOMPARE(scanner->previewLayer->backgroundColor(), QColor(Qt::black));

    // Another screen over it: capture stops; back on top: it runs again.
    auto *other = new ViewController(*f.t);
    // The counters trace the screen's visibility: starts 1 on opening, stops 1 when covered,
    // starts 2 when uncovered, and stops 2 when the scanner is left.
    f.shown->nav->pushViewController(other, false);
    QVERIFY(!f.camera->isCapturing());
    QCOMPARE(f.camera->stops, 1);
    f.shown->nav->popViewController(false);
    QVERIFY(f.camera->isCapturing());
    QCOMPARE(f.camera->starts, 2);

    QVERIFY(f.shown->nav->goBack());
    QCOMPARE(f.shown->top(), f.entry);
    QVERIFY(!f.camera->isCapturing());
    QCOMPARE(f.camera->stops, 2);
}

void TestAddCard::scanFillsTheBarcodeAndKeepsTheName()
{
    AddFlow f;
    f.entry->editCardName->typeText(QStringLiteral("Браслет сына"));
    f.entry->editBarCode->typeText(QStringLiteral("123"));
    ScannerViewController *scanner = f.openScanner();
    QVERIFY(scanner);
    // One report holds an EAN-13 and an EAN-8 code. The field gets the EAN-13 text, replacing the
    // typed "123", and the name is kept.
    emit f.camera->codesRecognised({{RecognisedCode::Type::EAN13, chip}, {RecognisedCode::Type::EAN8, QStringLiteral("96385074")}});
    QCOMPARE(f.shown->top(), f.entry);
    QCOMPARE(f.entry->editBarCode->text(), chip);
    QCOMPARE(f.entry->editCardName->text(), QStringLiteral("Браслет сына"));
    // One vibration for the one accepted report.
    QCOMPARE(f.t.haptics->events, QStringList{QStringLiteral("vibrate")});
    // Capture stops once, as the scanner pops back to the entry.
    QVERIFY(!f.camera->isCapturing());
    QCOMPARE(f.camera->stops, 1);

    // The scanned barcode goes on like a typed one.
    QVERIFY(f.entry->btnAdd->tap());
    auto *confirm = f.shown->topAs<ConfirmAddCardViewController>();
    QVERIFY(confirm);
    QCOMPARE(confirm->cardNumber, chip);
}

void TestAddCard::codeWithoutTextKeepsTheScannerOpen()
{
    AddFlow f;
    ScannerViewController *scanner = f.openScanner();
    QVERIFY(scanner);
    // The first code in the report has no text, so nothing is filled and the scanner stays.
    // Capture still stops, and no vibration is made.
    emit f.camera->codesRecognised({{RecognisedCode::Type::PDF417, QString()}, {RecognisedCode::Type::EAN13, chip}});
    QCOMPARE(f.shown->top(), scanner);
    QVERIFY(!f.camera->isCapturing());
    QVERIFY(f.t.haptics->events.isEmpty());
    // Only the first report counts.
    emit f.camera->codesRecognised({{RecognisedCode::Type::EAN13, chip}});
    QCOMPARE(f.shown->top(), scanner);
    QVERIFY(f.entry->editBarCode->text().isEmpty());
}

void TestAddCard::realPicturesAreRead_data()
{
    // Pictures are generated per format at the given pixel size, so each row checks a format end
    // to end through the recogniser.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::newRow("EAN-13") << int(ZXing::BarcodeFormat::EAN13) << chip << QSize(300, 120);
    QTest::newRow("EAN-8") << int(ZXing::BarcodeFormat::EAN8) << "96385074" << QSize(240, 120);
    QTest::newRow("PDF417") << int(ZXing::BarcodeFormat::PDF417) << "46000000000150001" << QSize(400, 160);
}

void TestAddCard::realPicturesAreRead()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    AddFlow f;
    f.entry->editCardName->typeText(QStringLiteral("Часы"));
    ScannerViewController *scanner = f.openScanner();
    QVERIFY(scanner);
    // A QR code is no chip's code: the scanner keeps looking.
    QVERIFY(f.camera->play(codePicture(ZXing::BarcodeFormat::QRCode, text.toStdString(), 200, 200)));
    // Waits until the camera has finished with the picture. processEvents then lets any queued
    // result reach this thread before the top is checked.
    QTRY_VERIFY(!f.camera->isReading());
    QCoreApplication::processEvents();
    QCOMPARE(f.shown->top(), scanner);
    // Read on the recogniser's thread, reported back on this one.
    QVERIFY(f.camera->play(codePicture(ZXing::BarcodeFormat(format), text.toStdString(), size.width(), size.height())));
    // Recognition runs on another thread, so up to five seconds are allowed for the pop back to
    // the entry.
    QTRY_COMPARE_WITH_TIMEOUT(f.shown->top(), f.entry, 5000);
    QCOMPARE(f.entry->editBarCode->text(), text);
    QCOMPARE(f.entry->editCardName->text(), QStringLiteral("Часы"));
    // One vibration: the QR picture earlier produced none.
    QCOMPARE(f.t.haptics->events.size(), 1);
}

void TestAddCard::confirmationSendsOneSms()
{
    AddFlow f;
    ConfirmAddCardViewController *confirm = f.toConfirmation();
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Код подтверждения"));
    // Thirty-six characters in lower case is the canonical hyphenated text form of a UUID.
    QCOMPARE(confirm->uuid.size(), 36);
    QCOMPARE(confirm->uuid, confirm->uuid.toLower());
    // The SMS is requested asynchronously as soon as the confirmation screen appears, and only
    // once per screen.
    QTRY_COMPARE(f.b.requests("POST", "/confirmations").size(), 1);
    const RecordedRequest sms = f.b.requests("POST", "/confirmations").first();
    QCOMPARE(sms.header("Authorization"), QByteArray("Bearer signup-1"));
    const QJsonObject body = bodyOf(sms);
    QCOMPARE(body.value("confirmationType").toString(), QStringLiteral("CREATE_CARD"));
    QCOMPARE(body.value("mobilePhone").toString(), phone);
    QCOMPARE(body.value("requestId").toString(), confirm->uuid);

    // Back and add again: a new screen, a new uuid, a new SMS.
    const QString firstUuid = confirm->uuid;
    // Leaving the confirmation discards it. The next add builds a fresh screen, so both the uuid
    // and the SMS are new.
    QVERIFY(f.shown->nav->goBack());
    QVERIFY(f.entry->btnAdd->tap());
    auto *again = f.shown->topAs<ConfirmAddCardViewController>();
    QVERIFY(again && again->uuid != firstUuid);
    QTRY_COMPARE(f.b.requests("POST", "/confirmations").size(), 2);
    QCOMPARE(bodyOf(f.b.requests("POST", "/confirmations").last()).value("requestId").toString(), again->uuid);
}

void TestAddCard::emptyCodeSendsNothing()
{
    AddFlow f;
    ConfirmAddCardViewController *confirm = f.toConfirmation();
    // The code field also takes digits only and rejects a mixed paste whole, so the code stays
    // empty.
    QVERIFY(!confirm->editCode->typeText(QStringLiteral("a")));
    QVERIFY(!confirm->editCode->replaceAll(QStringLiteral("12-34")));
    QVERIFY(confirm->editCode->text().isEmpty());
    // Confirming with an empty code logs the click but never enters the busy state and sends no
    // add.
    QVERIFY(confirm->btnConfirm->tap());
    QTRY_VERIFY(f.b.events("btn click").contains(QStringLiteral("card add add confirm")));
    QVERIFY(confirm->btnConfirm->isEnabled());
    QVERIFY(confirm->loading->isHidden());
    QTest::qWait(50);
    QVERIFY(f.b.requests("POST", "/cards").isEmpty());
}

void TestAddCard::addsOnceThenSetsBothLimits()
{
    AddFlow f;
    // The 100 ms delay on /cards keeps the add in flight long enough to observe the busy state.
    f.b.server.on("POST", "/cards", Reply::json(R"({"id":"4600000000015"})").withDelay(100));
    for (const char *type : {"DEBIT_DAY_LIMIT", "DEBIT_MONTH_LIMIT"})
        f.b.server.on("PUT", QStringLiteral("/cardLimits/%1/limits/%2").arg(chip, QLatin1String(type)),
                      Reply::json(R"({"cardId":"4600000000015","id":"x","amount":2000})"));
    ConfirmAddCardViewController *confirm = f.toConfirmation();
    QVERIFY(confirm->editCode->typeText(QStringLiteral("042137")));
    QVERIFY(confirm->btnConfirm->tap());
    // Busy: a second tap cannot add the chip twice.
    QVERIFY(!confirm->loading->isHidden());
    QVERIFY(!confirm->btnConfirm->isEnabled());
    // A disabled button refuses the tap.
    QVERIFY(!confirm->btnConfirm->tap());
    // Calling onConfirm directly skips the button, yet the later check still finds a single POST
    // /cards.
    confirm->onConfirm();

    AlertController *alert = nullptr;
    QTRY_VERIFY((alert = f.alert(confirm)));
    QCOMPARE(alert->title(), QStringLiteral("NFC-чип успешно добавлен в вашу учётную запись!"));
    QCOMPARE(alert->message(), QStringLiteral("Теперь Вы можете пополнить его баланс в приложении и совершать бесконтактные покупки."));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});

    const QList<RecordedRequest> adds = f.b.requests("POST", "/cards");
    QCOMPARE(adds.size(), 1);
    // The add uses the sign-up token, while the limit PUTs below use the user's access token.
    QCOMPARE(adds.first().header("Authorization"), QByteArray("Bearer signup-1"));
    const QJsonObject add = bodyOf(adds.first());
    QCOMPARE(add.value("clientSpaceId").toString(), QStringLiteral("1001"));
    QCOMPARE(add.value("confirmationCode").toString(), QStringLiteral("042137"));
    QCOMPARE(add.value("id").toString(), chip);
    QCOMPARE(add.value("requestId").toString(), confirm->uuid);

    QTRY_COMPARE(f.limitRequests().size(), 2);
    QStringList paths;
    for (const RecordedRequest &r : f.limitRequests()) {
        paths << r.path;
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer acc-1"));
        QCOMPARE(r.body, QByteArray(R"({"amount":2000})"));
    }
    // Sorted so the check does not depend on the order the two PUTs were sent in.
    paths.sort();
    QCOMPARE(paths, (QStringList{QStringLiteral("/cardLimits/4600000000015/limits/DEBIT_DAY_LIMIT"),
                                 QStringLiteral("/cardLimits/4600000000015/limits/DEBIT_MONTH_LIMIT")}));

    // "OK": two levels down, the cards list, where the chip shows under its name.
    QVERIFY(alert->pressButtonTitled(QStringLiteral("OK")));
    // OK pops both the confirmation and the entry, back to the list.
    QCOMPARE(f.shown->top(), f.list);
    QCOMPARE(getCardName(f.t->store(), chip), std::optional<QString>(QStringLiteral("Браслет сына")));
    QTest::qWait(50);
    QVERIFY(f.b.events("error").isEmpty());
    QCOMPARE(f.b.requests("POST", "/cards").size(), 1);
}

void TestAddCard::failedLimitIsOnlyAnEvent()
{
    AddFlow f;
    // An empty JSON object counts as a successful add.
    f.b.server.on("POST", "/cards", Reply::json("{}"));
    f.b.server.on("PUT", QStringLiteral("/cardLimits/%1/limits/DEBIT_DAY_LIMIT").arg(chip),
                  Reply::json(R"({"errorType":500,"errorMessage":"Лимиты недоступны"})"));
    f.b.server.on("PUT", QStringLiteral("/cardLimits/%1/limits/DEBIT_MONTH_LIMIT").arg(chip),
                  Reply::json(R"({"cardId":"4600000000015","id":"DEBIT_MONTH_LIMIT","amount":2000})"));
    ConfirmAddCardViewController *confirm = f.toConfirmation();
    confirm->editCode->typeText(QStringLiteral("1234"));
    confirm->btnConfirm->tap();
    QTRY_VERIFY(f.alert(confirm));
    // The failed day limit is only logged as an error event: the success alert is still shown and
    // no toast appears.
    QTRY_COMPARE(f.b.events("error"), QStringList{QStringLiteral("setCardLimit: Лимиты недоступны")});
    QVERIFY(f.toasts(confirm).isEmpty());
}

void TestAddCard::failedAddKeepsTheUuidForTheRetry()
{
    AddFlow f;
    const QString refusal = QStringLiteral("Код подтверждения неверен или устарел");
    // enqueue answers only the first POST /cards with the refusal. Later calls fall through to the
    // on() reply, which accepts.
    f.b.server.enqueue("POST", "/cards", Reply::json(R"({"errorType":400,"errorMessage":")" + refusal.toUtf8() + R"("})"));
    f.b.server.on("POST", "/cards", Reply::json("{}"));
    ConfirmAddCardViewController *confirm = f.toConfirmation();
    confirm->editCode->typeText(QStringLiteral("1111"));
    confirm->btnConfirm->tap();
    // The server's errorMessage reaches the user as the toast and is logged with an "addCard: "
    // prefix.
    QTRY_COMPARE(f.toasts(confirm), QStringList{refusal});
    QTRY_COMPARE(f.b.events("error"), QStringList{QStringLiteral("addCard: ") + refusal});
    QVERIFY(confirm->btnConfirm->isEnabled());
    QVERIFY(confirm->loading->isHidden());
    QVERIFY(!f.alert(confirm));
    // A failed add never goes on to set limits.
    QVERIFY(f.limitRequests().isEmpty());
    // The name stays stored.
    QCOMPARE(getCardName(f.t->store(), chip), std::optional<QString>(QStringLiteral("Браслет сына")));

    // Deleting the last "1" of "1111" and typing "2" gives "1112", the code the retry must send.
    confirm->editCode->deleteBackward();
    confirm->editCode->typeText(QStringLiteral("2"));
    QVERIFY(confirm->btnConfirm->tap());
    QTRY_VERIFY(f.alert(confirm));
    const QList<RecordedRequest> adds = f.b.requests("POST", "/cards");
    QCOMPARE(adds.size(), 2);
    QCOMPARE(bodyOf(adds.at(0)).value("requestId").toString(), confirm->uuid);
    // The retry reuses the screen's uuid, and no new SMS is requested.
    QCOMPARE(bodyOf(adds.at(1)).value("requestId").toString(), confirm->uuid);
    QCOMPARE(bodyOf(adds.at(1)).value("confirmationCode").toString(), QStringLiteral("1112"));
    QCOMPARE(f.b.requests("POST", "/confirmations").size(), 1);
}

QTEST_MAIN(TestAddCard)
#include "tst_addcard.moc"
