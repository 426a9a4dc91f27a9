/*
 * Drives the screen where a chip's barcode is typed or scanned and the user gives the chip a name.
 * The constructor binds the view's outlets and wires their taps to onCancel, onAdd and onMakeScan,
 * and viewDidLoad then styles them. onMakeScan checks the camera permission and either opens the
 * scanner, which hands a read code back through scannerFound, or explains why it cannot. onAdd
 * checks both fields, stores the name under the barcode and pushes the confirmation screen. The
 * keyboard slots pad the scroll view so the fields stay reachable while typing.
 */
#include "AddCard2ViewController.h"

#include "Alerts.h"
#include "ApiPay.h"
#include "AppContext.h"
#include "CardDisplay.h"
#include "ConfirmAddCardViewController.h"
#include "MakeToast.h"
#include "NavigationController.h"
#include "ScannerViewController.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>

namespace {

const QString okTitle = QStringLiteral("OK");
// The denied-camera message for when the app can open its own settings page; the alert's button
// then opens that page.
const QString deniedWithSettings = QStringLiteral(
    "Похоже настройки приватности не позволяют приложению получить доступ к камере. Вы можете это исправить, "
    "сделав следующее:\n\n1. Нажмите кнопку ниже, чтобы открыть настройки приложения\n\n2. Включите доступ к камере"
    "\n\n3. Вернитесь в приложение и попробуйте снова");
// The same message for when settings cannot be opened from the app, so the user is told to go
// there by hand.
const QString deniedWithoutSettings = QStringLiteral(
    "Похоже настройки приватности не позволяют приложению получить доступ к камере. Вы можете это исправить, "
    "сделав следующее:\n\n1. Закройте приложение\n\n2. Откройте настройки приложений\n\n3. Найдите и выберите это "
    "приложение в списке\n\n4. Включите доступ к камере\n\n5. Вернитесь в приложение и попробуйте снова");

} // namespace

AddCard2ViewController::AddCard2ViewController(AppContext &context, QObject *parent) : ViewController(context, parent)
{
    editBarCode = addOutlet<TextField>(QStringLiteral("editBarCode"));
    editBarCode->setPlaceholder(QStringLiteral("Цифры под штрих-кодом"));
    editBarCode->setKeyboard(QStringLiteral("number"));
    editCardName = addOutlet<TextField>(QStringLiteral("editCardName"));
    editCardName->setPlaceholder(QStringLiteral("Например, браслет сына"));
    imageMakeScan = addOutlet<ImageView>(QStringLiteral("imageMakeScan"));
    imageMakeScan->setImageName(QStringLiteral("makeScan"));
    lblPush2Scan = addOutlet<Label>(QStringLiteral("lblPush2Scan"));
    lblPush2Scan->setText(QStringLiteral("Нажмите, чтобы отсканировать штрих-код с упаковки NFC-чипа"));
    imageMakeScanSmall = addOutlet<ImageView>(QStringLiteral("imageMakeScanSmall"));
    imageMakeScanSmall->setImageName(QStringLiteral("makeScanSmall"));
    btnCancel = addOutlet<Button>(QStringLiteral("btnCancel"));
    btnCancel->setTitle(QStringLiteral("Отмена"));
    btnAdd = addOutlet<Button>(QStringLiteral("btnAdd"));
    btnAdd->setTitle(QStringLiteral("Добавить"));
    scrollView = addOutlet<ScrollView>(QStringLiteral("scrollView"));
    constraintPushHeight = addOutlet<LayoutConstraint>(QStringLiteral("constraintPushHeight"));

    connect(btnCancel, &Button::tapped, this, &AddCard2ViewController::onCancel);
    connect(btnAdd, &Button::tapped, this, &AddCard2ViewController::onAdd);
    connect(imageMakeScan, &ImageView::tapped, this, &AddCard2ViewController::onMakeScan);
    // Return on either field only ends that field's editing, which puts the keyboard away rather
    // than submitting the form.
    for (TextField *field : {editBarCode, editCardName})
        connect(field, &TextField::returnPressed, field, &TextField::endEditing);
}

void AddCard2ViewController::viewDidLoad()
{
    setTitle(QStringLiteral("Добавление NFC-чипа"));
    editBarCode->setFilter(TextField::digitsOnly());
    imageMakeScan->setTappable(true);
    btnCancel->setBackgroundColor(QColor(QStringLiteral("#FF3A79")));
    // Half of the 48 height gives a corner radius of 24, so each button's ends are full
    // semicircles.
    btnCancel->setCornerRadius(buttonHeight() / 2);
    btnAdd->setBackgroundColor(QColor(QStringLiteral("#155DC6")));
    btnAdd->setCornerRadius(buttonHeight() / 2);
    lblPush2Scan->setTextColor(QColor(QStringLiteral("#155DC6")));
}

void AddCard2ViewController::onCancel()
{
    // The tap is counted even when there is no navigation controller to pop.
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("card add back"));
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void AddCard2ViewController::onAdd()
{
    // Counted on every tap, including those that the checks below turn away.
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("card add next"));
    const QString barcode = editBarCode->text();
    const QString name = editCardName->text();
    // A field nobody has typed into yet has no text at all, which is not the same as a
    // text typed and erased again.
    if (barcode.isNull() || name.isNull()) {
        makeToast(this, QStringLiteral("Не заполнен штрих-код или название NFC-чипа"));
        return;
    }
    if (barcode.isEmpty()) {
        makeToast(this, QStringLiteral("Не заполнен штрих-код"));
        return;
    }
    if (name.isEmpty()) {
        makeToast(this, QStringLiteral("Не заполнено название NFC-чипа"));
        return;
    }
    // Editing ends before the next screen is pushed, so the keyboard does not stay up over it.
    endEditing();
    // The name is stored under the barcode here; the confirmation screen itself is only given the
    // barcode.
    setCardName(context().store(), barcode, name);
    auto *confirm = new ConfirmAddCardViewController(context());
    confirm->cardNumber = barcode;
    // Without a navigation controller the new screen is never shown, so it is discarded rather
    // than left behind.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(confirm, true);
    else
        confirm->discard();
}

void AddCard2ViewController::onMakeScan()
{
    endEditing();
    Camera &camera = context().camera();
    switch (camera.permission()) {
    case Camera::Permission::Authorized:
        openScanner();
        return;
    case Camera::Permission::NotDetermined: {
        // The answer comes later through a callback; if this screen is destroyed first, the
        // QPointer reads null and the callback does nothing.
        QPointer<AddCard2ViewController> self(this);
        camera.requestAccess([self](bool granted) {
            if (!self)
                return;
            if (granted)
                self->openScanner();
            else
                self->showCameraDenied();
        });
        return;
    }
    case Camera::Permission::Restricted:
        // Restricted shows a plain alert with only an OK button, unlike Denied, which may offer
        // the settings page.
        showCameraRestricted();
        return;
    case Camera::Permission::Denied:
        showCameraDenied();
        return;
    }
}

void AddCard2ViewController::openScanner()
{
    ApiPay::sendStat(context(), QStringLiteral("btn click"), QStringLiteral("card add scaner"));
    auto *scanner = new ScannerViewController(context());
    // The scanner reports a read code back to scannerFound on this screen.
    scanner->setDelegate(this);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(scanner, true);
    else
        scanner->discard();
}

void AddCard2ViewController::showCameraRestricted()
{
    showAlert(this, QStringLiteral("Restricted"),
              QStringLiteral("You've been restricted from using the camera on this device. Without camera access this "
                             "feature won't work. Please contact the device owner so they can give you access."),
              {{okTitle}});
}

void AddCard2ViewController::showCameraDenied()
{
    // On the next turn of the main loop, as the platform's answer to a question would come.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call has this screen as its context object, so Qt drops it if the screen
            // is destroyed before it runs.
            Camera &camera = context().camera();
            // Read once and captured, so the button's action matches the text the alert showed.
            const bool settings = camera.canOpenSettings();
            showAlert(this, QStringLiteral("Ошибка"), settings ? deniedWithSettings : deniedWithoutSettings, {{okTitle}},
                      [this, settings](const QString &) {
                          if (settings)
                              context().camera().openSettings();
                      });
        },
        Qt::QueuedConnection);
}

void AddCard2ViewController::scannerFound(const QString &code)
{
    editBarCode->setText(code);
}

void AddCard2ViewController::keyboardWillShow(double keyboardHeight)
{
    QMarginsF inset = scrollView->contentInset();
    // Only the bottom edge changes and other edges keep their values; for example, a keyboard 300
    // high gives a bottom inset of 300.
    inset.setBottom(keyboardHeight);
    scrollView->setContentInset(inset);
}

void AddCard2ViewController::keyboardWillHide()
{
    // Hiding resets every edge to zero, and the scroll indicator insets as well, which
    // keyboardWillShow never sets.
    scrollView->setContentInset(QMarginsF());
    scrollView->setScrollIndicatorInsets(QMarginsF());
}

void AddCard2ViewController::keyboardVisibilityChanged()
{
    QInputMethod *input = QGuiApplication::inputMethod();
    // With no input method object, or with the keyboard hidden, the insets are cleared.
    if (input && input->isVisible())
        keyboardWillShow(input->keyboardRectangle().height());
    else
        keyboardWillHide();
}
