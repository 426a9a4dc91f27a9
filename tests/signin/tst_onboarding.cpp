/*
 * Tests the onboarding part of sign-in: the five step pages, the agreements screen in its
 * onboarding and settings modes, the help screen and the pre-registration screen. Each test builds
 * its own TestContext, shows a controller through ShownScreen, drives it with taps and swipes, and
 * then checks the controller on top, its outlets and the navigation stack. The outputs read back
 * are the click counter in the context's store and the list of URLs the context's opener was asked
 * to open. Each data-driven slot gets its rows from the `_data` slot of the same name, as QTest
 * requires.
 */
#include "AlertController.h"
#include "Info2ViewController.h"
#include "InputNumberViewController.h"
#include "PreRegistrationViewController.h"
#include "SettingsKeys.h"
#include "ShownScreen.h"
#include "SignInColors.h"
#include "StepNextViewController.h"
#include "TermOfUse2ViewController.h"

#include <QTest>

class TestOnboarding : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void goingOnThroughThePages();
    void lastPageButtonReportsTheSwipeDoesNot();
    void agreementsNeedAcceptance();
    void labelTogglesTheCheckButton();
    void agreementsFromTheSettings();
    void documentsOpenOutside_data();
    void documentsOpenOutside();
    void helpContacts_data();
    void helpContacts();
    void preRegistrationLeadsToThePhoneNumber();
};

namespace {

// Reads the "btn click" entry of the ActionCounts dictionary in the context's store. A missing
// dictionary becomes an empty one, and a missing key falls back to 1, so after subtracting 1 an
// absent counter reads as 0 and any stored value reads one lower.
qint64 clicks(TestContext &t)
{
    return t->store().integerDictionary(Keys::ActionCounts).value_or(IntegerDictionary()).value("btn click", 1) - 1;
}

} // namespace

// `index` is the page number given to the controller and `row` is the dot the page control must
// show. The last row passes 7 and expects the row-4 content, so an index past the end is shown as
// the last page.
void TestOnboarding::pages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stepImage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("text2");
    QTest::newRow("0") << 0 << 0 << "step1"
                       << "«Кошелёк на руке» — это браслет или тренчик для часов с платёжным NFC-чипом внутри." << "";
    QTest::newRow("1") << 1 << 1 << "step2" << "Карта-основа с реквизитами, необходимыми для работы со счётом."
                       << "Обязательно сохраните её!";
    QTest::newRow("2") << 2 << 2 << "step3" << "NFC-чип для бесконтактной оплаты на всей территории РФ." << "";
    QTest::newRow("3") << 3 << 3 << "step4"
                       << "Платёжный счёт, который создаётся для каждого NFC-чипа при его активации в этом приложении."
                       << "";
    QTest::newRow("4") << 4 << 4 << "step5"
                       << "Учетная запись пользователя, из которой осуществляется управление счетами NFC-чипов." << "";
    QTest::newRow("beyond the last") << 7 << 4 << "step5"
                                     << "Учетная запись пользователя, из которой осуществляется управление счетами "
                                        "NFC-чипов."
                                     << "";
}

void TestOnboarding::pages()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(QString, stepImage);
    QFETCH(QString, text);
    QFETCH(QString, text2);
    TestContext t;
    StepNextViewController page(*t, index);
    // The page is never pushed onto a screen here, so its view is loaded explicitly before the
    // outlets are read.
    page.loadViewIfNeeded();
    QCOMPARE(page.title(), QStringLiteral("Элементы Corvane"));
    QCOMPARE(page.stepImage->imageName(), stepImage);
    // The title image name is the step image name with "Image" appended, for example "step3" gives
    // "step3Image".
    QCOMPARE(page.titleImage->imageName(), stepImage + "Image");
    QCOMPARE(page.lblText->text(), text);
    QCOMPARE(page.lblText2->text(), text2);
    // There are five dots for every index, including the out-of-range one.
    QCOMPARE(page.pageControl->numberOfPages(), 5);
    QCOMPARE(page.pageControl->currentPage(), row);
}

void TestOnboarding::goingOnThroughThePages()
{
    TestContext t;
    // The walk starts on page 0, and each move pushes a new page controller instead of reusing the
    // current one.
    ShownScreen s(t, new StepNextViewController(*t, 0));
    for (int page = 1; page <= 4; ++page) {
        // Buttons and swipes take turns; both go one page on.
        if (page % 2)
            QVERIFY(s.topAs<StepNextViewController>()->btnNext->tap());
        else
            QVERIFY(s.top()->swipeLeft());
        QCOMPARE(s.topAs<StepNextViewController>()->currentPage, page);
    }
    // Four moves from page 0 leave pages 0 to 4 on the stack, which makes five controllers.
    QCOMPARE(s.nav->viewControllers().size(), 5);
    // Moving between inner pages, by button or by swipe, never adds to the click counter.
    QCOMPARE(clicks(t), 0);
    // Back walks the pages in reverse.
    QVERIFY(s.topAs<StepNextViewController>()->btnBack->tap());
    QCOMPARE(s.topAs<StepNextViewController>()->currentPage, 3);
}

// On the last page both a swipe and Next lead to the agreements screen in onboarding mode, but
// only the button tap is counted as a click.
void TestOnboarding::lastPageButtonReportsTheSwipeDoesNot()
{
    TestContext t;
    ShownScreen swiped(t, new StepNextViewController(*t, 4));
    QVERIFY(swiped.top()->swipeLeft());
    QVERIFY(swiped.topAs<TermOfUse2ViewController>());
    QVERIFY(!swiped.topAs<TermOfUse2ViewController>()->isFromMain);
    QCOMPARE(clicks(t), 0);

    // This second screen shares the context `t`. A count of 1 therefore means the swipe added 0
    // and the tap added 1.
    ShownScreen pressed(t, new StepNextViewController(*t, 4));
    QVERIFY(pressed.topAs<StepNextViewController>()->btnNext->tap());
    QVERIFY(pressed.topAs<TermOfUse2ViewController>());
    QCOMPARE(clicks(t), 1);
}

void TestOnboarding::agreementsNeedAcceptance()
{
    TestContext t;
    ShownScreen s(t, new TermOfUse2ViewController(*t));
    auto *terms = s.topAs<TermOfUse2ViewController>();
    QCOMPARE(terms->title(), QStringLiteral("Соглашения"));
    for (View *v : std::initializer_list<View *>{terms->btnNext, terms->btnAgree, terms->btnBack, terms->btnLabel,
                                                 terms->lblTitle})
        QVERIFY(!v->isHidden());
    // In onboarding mode the title constraint outranks the safe-area one (750 against 250).
    // Settings mode swaps the two priorities.
    QCOMPARE(terms->constraint2Title->priority(), 750);
    QCOMPARE(terms->constraint2SafeArea->priority(), 250);

    // While Agree is unchecked, Next presents an alert instead of moving on, and it records no
    // click.
    QVERIFY(terms->btnNext->tap());
    auto *alert = qobject_cast<AlertController *>(terms->presentedViewController());
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Внимание"));
    QCOMPARE(alert->message(),
             QStringLiteral("Без принятия Вами этих документов мы не сможем обеспечить использование продукта"));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("ОК")});
    QCOMPARE(clicks(t), 0);
    // The alert's only button dismisses it and leaves the agreements screen on top.
    QVERIFY(alert->pressButton(0));
    QVERIFY(!terms->presentedViewController());
    QCOMPARE(s.top(), terms);

    // Once Agree is checked, the same Next pushes pre-registration and counts exactly one click.
    QVERIFY(terms->btnAgree->tap());
    QVERIFY(terms->btnNext->tap());
    QVERIFY(s.topAs<PreRegistrationViewController>());
    QCOMPARE(clicks(t), 1);
}

// Each tap on the label flips the Agree button, so two taps leave it unchecked and Next brings the
// alert back.
void TestOnboarding::labelTogglesTheCheckButton()
{
    TestContext t;
    ShownScreen s(t, new TermOfUse2ViewController(*t));
    auto *terms = s.topAs<TermOfUse2ViewController>();
    QVERIFY(terms->tapBtnLabel());
    QVERIFY(terms->btnAgree->isSelected());
    QVERIFY(terms->tapBtnLabel());
    QVERIFY(!terms->btnAgree->isSelected());
    QVERIFY(terms->btnNext->tap());
    QVERIFY(qobject_cast<AlertController *>(terms->presentedViewController()));
}

void TestOnboarding::agreementsFromTheSettings()
{
    TestContext t;
    auto *terms = new TermOfUse2ViewController(*t);
    // The mode is set before ShownScreen shows the controller, so the view is first laid out in
    // settings mode.
    terms->isFromMain = true;
    ShownScreen s(t, terms);
    for (View *v : std::initializer_list<View *>{terms->btnNext, terms->btnAgree, terms->btnBack, terms->btnLabel,
                                                 terms->lblTitle})
        QVERIFY(v->isHidden());
    // With the accept controls hidden, both taps report failure.
    QVERIFY(!terms->tapBtnLabel());
    QVERIFY(!terms->btnNext->tap());
    QCOMPARE(terms->constraint2Title->priority(), 250);
    QCOMPARE(terms->constraint2SafeArea->priority(), 750);
    // In settings mode only the three document buttons stay visible.
    for (Button *more : {terms->btnMore1, terms->btnMore2, terms->btnMore3})
        QVERIFY(!more->isHidden());
}

void TestOnboarding::documentsOpenOutside_data()
{
    QTest::addColumn<bool>("fromMain");
    QTest::newRow("on the way in") << false;
    QTest::newRow("from the settings") << true;
}

void TestOnboarding::documentsOpenOutside()
{
    QFETCH(bool, fromMain);
    TestContext t;
    auto *terms = new TermOfUse2ViewController(*t);
    terms->isFromMain = fromMain;
    ShownScreen s(t, terms);
    QVERIFY(terms->btnMore1->tap());
    QVERIFY(terms->btnMore2->tap());
    QVERIFY(terms->btnMore3->tap());
    // The QList comparison checks the order and the count. Each button opens exactly one URL, and
    // nothing else is opened, in either mode.
    QCOMPARE(t.urlOpener->opened, (QList<QUrl>{QUrl("https://docs.example.ru/Corvane/DunmarkPolicy"),
                                               QUrl("https://docs.example.ru/Corvane/UserDataPolicy"),
                                               QUrl("https://docs.example.ru/Corvane/HalvikPolicy")}));
}

void TestOnboarding::helpContacts_data()
{
    // `button` is an outlet name. A value of the form "name:number" also carries a telephone
    // number, which the test writes into the config.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opened");
    QTest::newRow("help centre") << "btnFAQ" << "https://help.example.ru/";
    // "tel://" cannot carry a leading "+" in a URL here; such numbers use the plain "tel:" form.
    QTest::newRow("operator telephone") << "btnDunmarkTel" << "tel:+74950000001";
    QTest::newRow("operator mail") << "btnDunmarkMail" << "mailto://support@dunmark.example.ru";
    QTest::newRow("maker telephone") << "btnMurvoTel" << "tel:+74950000002";
    QTest::newRow("national telephone") << "btnMurvoTel:88005550102" << "tel://88005550102";
    QTest::newRow("maker mail") << "btnMurvoMail" << "mailto://help@murvo.example.ru";
}

void TestOnboarding::helpContacts()
{
    QFETCH(QString, button);
    QFETCH(QString, opened);
    Config config = testConfig();
    // "name:number" is split: the part after the first colon goes into the config, and the part
    // before it is kept as the outlet name.
    if (button.contains(':')) {
        config.murvoTel = button.section(':', 1);
        button = button.section(':', 0, 0);
    }
    // The config is edited before the context is built, because the context receives it when it is
    // constructed.
    TestContext t(config);
    ShownScreen s(t, new Info2ViewController(*t));
    QCOMPARE(s.top()->title(), QStringLiteral("Помощь"));
    // The outlet is looked up by its name at run time. A wrong name would give a null Button.
    QVERIFY(qobject_cast<Button *>(s.top()->outlet(button))->tap());
    // One tap opens exactly one URL.
    QCOMPARE(t.urlOpener->opened.size(), 1);
    QCOMPARE(t.urlOpener->opened.first().toString(), opened);
}

void TestOnboarding::preRegistrationLeadsToThePhoneNumber()
{
    TestContext t;
    ShownScreen s(t, new PreRegistrationViewController(*t));
    auto *pre = s.topAs<PreRegistrationViewController>();
    QCOMPARE(pre->title(), QStringLiteral("Вход в учетную запись"));
    QCOMPARE(pre->btnNext->backgroundColor(), SignInColors::systemBlue);
    // A corner radius of half the button height gives fully rounded ends.
    QCOMPARE(pre->btnNext->cornerRadius(), SignInColors::buttonHeight / 2);
    // Next on pre-registration pushes the phone number input screen.
    QVERIFY(pre->btnNext->tap());
    QVERIFY(s.topAs<InputNumberViewController>());
}

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
