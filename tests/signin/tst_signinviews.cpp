/*
 * Checks the sign-in screens against their real layouts shown offscreen. A data-driven test builds
 * each of eight screen controllers by name, loads its view and shows it through ViewHarness. It
 * then asserts that every outlet except two layout constraints has a drawn item, and that QML
 * printed no warnings. Two more tests drive real input: digits typed into the phone field must
 * come back masked in both the controller and the drawn item, and tapping the label twice turns
 * the agreement on and then off. Each test builds its own TestContext and harness, so no state
 * carries between them.
 */
#include "ConfirmRegistrationViewController.h"
#include "Info2ViewController.h"
#include "InputCodeViewController.h"
#include "InputNumberViewController.h"
#include "PreRegistrationViewController.h"
#include "RegisterAccountViewController.h"
#include "SettingsKeys.h"
#include "StepNextViewController.h"
#include "TermOfUse2ViewController.h"
#include "TestContext.h"

#include "ViewHarness.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Registers the statically linked sign-in QML plugin, so its types resolve when the layouts load
// in this test process.
Q_IMPORT_QML_PLUGIN(Murvo_SignInPlugin)

// The real layouts, loaded offscreen: every outlet is drawn under its own name and the
// drawn controls reach the screen.
class TestSignInViews : public QObject {
    Q_OBJECT
private slots:
    void everyOutletIsDrawn_data();
    void everyOutletIsDrawn();
    void phoneFieldShowsTheMask();
    void labelTapTogglesTheAgreement();
};

namespace {

// Each row name from everyOutletIsDrawn_data maps to one controller, and the caller owns the
// result. Any name that matches nothing falls through to ConfirmRegistrationViewController, so a
// new row must also get a branch here or it silently tests that screen.
ViewController *make(TestContext &t, const QString &name)
{
    if (name == "StepNextViewController")
        return new StepNextViewController(*t, 1);
    if (name == "TermOfUse2ViewController")
        return new TermOfUse2ViewController(*t);
    if (name == "Info2ViewController")
        return new Info2ViewController(*t);
    if (name == "PreRegistrationViewController")
        return new PreRegistrationViewController(*t);
    if (name == "InputNumberViewController")
        return new InputNumberViewController(*t);
    if (name == "InputCodeViewController")
        return new InputCodeViewController(*t);
    if (name == "RegisterAccountViewController")
        return new RegisterAccountViewController(*t);
    return new ConfirmRegistrationViewController(*t);
}

} // namespace

void TestSignInViews::everyOutletIsDrawn_data()
{
    // Each row is named after its controller class, so a failure report names the screen it came
    // from.
    QTest::addColumn<QString>("screen");
    for (const char *name : {"StepNextViewController", "TermOfUse2ViewController", "Info2ViewController",
                             "PreRegistrationViewController", "InputNumberViewController", "InputCodeViewController",
                             "RegisterAccountViewController", "ConfirmRegistrationViewController"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSignInViews::everyOutletIsDrawn()
{
    QFETCH(QString, screen);
    TestContext t;
    // Stored before the controller is built, so the value is already in the store when any screen
    // loads.
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    std::unique_ptr<ViewController> controller(make(t, screen));
    // The view is loaded before showing, so the controller's outlets exist when the harness
    // compares them with drawn items.
    controller->loadViewIfNeeded();
    ViewHarness views;
    QQuickItem *view = views.show(controller.get());
    QVERIFY(view);
    // Names of outlets with no drawn counterpart; an empty list means every outlet reached the
    // screen.
    QStringList missing = views.undrawnOutlets(controller.get(), view);
    // Layout rules are not drawn.
    missing.removeAll(QStringLiteral("constraint2Title"));
    missing.removeAll(QStringLiteral("constraint2SafeArea"));
    // Comparing with an empty list, rather than checking isEmpty, makes a failure print the names
    // that were not drawn.
    QCOMPARE(missing, QStringList());
    VERIFY_NO_QML_WARNINGS(views);
}

// Ten typed digits must read "(916) 123 45 67" in both the controller's outlet and the drawn
// item's text property, which shows the mask is applied and the two sides agree.
void TestSignInViews::phoneFieldShowsTheMask()
{
    TestContext t;
    InputNumberViewController screen(*t);
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QQuickItem *field = views.find("editPhoneNumber");
    QVERIFY(field);
    // Focus goes to the field first so the harness's key events land in it.
    field->forceActiveFocus();
    views.type(QStringLiteral("9161234567"));
    QCOMPARE(screen.editPhoneNumber->text(), QStringLiteral("(916) 123 45 67"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("(916) 123 45 67"));
    QVERIFY(!views.find("errorText"));
    VERIFY_NO_QML_WARNINGS(views);
}

// The first click must select the agree button both in the controller and as checked on screen;
// the second click must clear it again.
void TestSignInViews::labelTapTogglesTheAgreement()
{
    TestContext t;
    TermOfUse2ViewController screen(*t);
    screen.loadViewIfNeeded();
    ViewHarness views;
    QVERIFY(views.show(&screen));
    QVERIFY(views.click("btnLabel"));
    QVERIFY(screen.btnAgree->isSelected());
    QCOMPARE(views.find("btnAgree")->property("checked").toBool(), true);
    QVERIFY(views.click("btnLabel"));
    QVERIFY(!screen.btnAgree->isSelected());
    VERIFY_NO_QML_WARNINGS(views);
}

QTEST_MAIN(TestSignInViews)
#include "tst_signinviews.moc"
