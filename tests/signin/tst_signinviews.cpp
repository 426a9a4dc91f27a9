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

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real layouts, loaded offscreen: every outlet is drawn under its own name and the
// drawn controls reach the screen.
class TestSignInViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyOutletIsDrawn_data();
    void everyOutletIsDrawn();
    void phoneFieldShowsTheMask();
    void labelTapTogglesTheAgreement();

private:
    std::unique_ptr<QQuickItem> load(ViewController *screen);
    QTemporaryDir m_views;
    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

namespace {

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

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

void TestSignInViews::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The app flattens every view into one folder; so does the test.
    for (const char *dir : {MURVO_SOURCE_DIR "/ui/qml", MURVO_SOURCE_DIR "/signin/qml"}) {
        for (const QString &file : QDir(QString::fromUtf8(dir)).entryList({"*.qml"}))
            QVERIFY(QFile::copy(QString::fromUtf8(dir) + "/" + file, m_views.filePath(file)));
    }
    m_engine = new QQmlEngine(this);
    m_window = new QQuickWindow;
    m_window->resize(390, 844);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

std::unique_ptr<QQuickItem> TestSignInViews::load(ViewController *screen)
{
    QQmlComponent component(m_engine, QUrl::fromLocalFile(m_views.filePath(screen->className() + ".qml")));
    std::unique_ptr<QObject> created(component.createWithInitialProperties(
        {{"controller", QVariant::fromValue<QObject *>(screen)}}));
    if (!created) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    auto *item = qobject_cast<QQuickItem *>(created.release());
    item->setParentItem(m_window->contentItem());
    item->setSize(QSizeF(390, 844));
    return std::unique_ptr<QQuickItem>(item);
}

void TestSignInViews::everyOutletIsDrawn_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *name : {"StepNextViewController", "TermOfUse2ViewController", "Info2ViewController",
                             "PreRegistrationViewController", "InputNumberViewController", "InputCodeViewController",
                             "RegisterAccountViewController", "ConfirmRegistrationViewController"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSignInViews::everyOutletIsDrawn()
{
    QFETCH(QString, screen);
    // A binding that does not resolve, or a missing picture, shows up as a warning.
    QTest::failOnWarning(QRegularExpression("Cannot open|TypeError|ReferenceError|Unable to assign|is not a type|"
                                            "Cannot read property|Cannot assign"));
    TestContext t;
    t->store().setString(Keys::UserPhoneId, QStringLiteral("9161234567"));
    std::unique_ptr<ViewController> controller(make(t, screen));
    controller->loadViewIfNeeded();
    auto view = load(controller.get());
    QVERIFY(view);
    for (QObject *outlet : controller->outletObjects()) {
        if (outlet->property("kind").toString() == QLatin1String("constraint"))
            continue; // a layout rule, not something drawn
        QVERIFY2(findItem(view.get(), outlet->objectName()), qPrintable(outlet->objectName()));
    }
}

void TestSignInViews::phoneFieldShowsTheMask()
{
    TestContext t;
    InputNumberViewController screen(*t);
    screen.loadViewIfNeeded();
    auto view = load(&screen);
    QVERIFY(view);
    QQuickItem *field = findItem(view.get(), "editPhoneNumber");
    QVERIFY(field);
    field->forceActiveFocus();
    for (char digit : QByteArray("9161234567"))
        QTest::keyClick(m_window, digit);
    QCOMPARE(screen.editPhoneNumber->text(), QStringLiteral("(916) 123 45 67"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("(916) 123 45 67"));
    QVERIFY(!findItem(view.get(), "errorText")->isVisible());
}

void TestSignInViews::labelTapTogglesTheAgreement()
{
    TestContext t;
    TermOfUse2ViewController screen(*t);
    screen.loadViewIfNeeded();
    auto view = load(&screen);
    QVERIFY(view);
    QQuickItem *label = findItem(view.get(), "btnLabel");
    QVERIFY(label && label->isVisible());
    // Lay the view out before aiming at it.
    m_window->grabWindow();
    const QPointF centre = label->mapToScene(QPointF(label->width() / 2, label->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    QVERIFY(screen.btnAgree->isSelected());
    QCOMPARE(findItem(view.get(), "btnAgree")->property("checked").toBool(), true);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    QVERIFY(!screen.btnAgree->isSelected());
}

QTEST_MAIN(TestSignInViews)
#include "tst_signinviews.moc"
