/*
 * Drives the toolkit's screens in a real offscreen Qt Quick window through ViewHarness. Each test
 * builds its own TestContext, a sample screen or controller stack and a harness, shows it, then
 * clicks, drags, scrolls or presses keys. It checks both sides: controller state such as logs,
 * indexes and field text, and the QML items found by object name. Nothing is shared between tests
 * except the process, and the first slot depends on that. Most tests end with
 * VERIFY_NO_QML_WARNINGS, so a QML warning raised during the interaction fails them.
 */
#include "NavigationController.h"
#include "SampleScreens.h"
#include "TabBarController.h"
#include "TestContext.h"
#include "ViewHarness.h"
#include "Window.h"

#include <QAccessible>
#include <QFile>
#include <QScopeGuard>
#include <QPointer>
#include <QQmlComponent>
#include <algorithm>
#include <functional>
#include <memory>
#include <QQmlExtensionPlugin>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QTest>

// Links the statically built QML module in, so the `import Murvo.Ui` lines in components built
// from strings below resolve.
Q_IMPORT_QML_PLUGIN(Murvo_UiSamplesPlugin)

using namespace std::chrono_literals;

namespace {

// A list of 200 text rows and the add row, on screen.
struct LongList {
    // Fills 200 item rows, "строка 0" to "строка 199", then reloads so the table knows them before
    // it is shown; the add row follows as row 200.
    LongList()
    {
        for (int i = 0; i < 200; ++i)
            screen.items << QStringLiteral("строка %1").arg(i);
        screen.tableView->reloadData();
    }
    // Yields the list item only if the harness managed to show the screen, so callers must QVERIFY
    // the result.
    QQuickItem *show() { return views.show(&screen) ? views.find("tableView") : nullptr; }

    // Declared before `screen` because the screen is built from it; members are destroyed in
    // reverse, so the harness goes first, then the screen, then the context.
    TestContext t;
    SampleListViewController screen{*t};
    ViewHarness views;
};

} // namespace

// The toolkit's pieces in their real views, offscreen, worked with the mouse.
class TestToolkitViews : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs private slots in declaration order, so this check runs before any other slot can
    // decode a picture.
    void checkBoxTickLoadsNoImagePlugin();
    void rowsAreCellViewsAndATapSelects();
    void swipingARowRevealsItsImageActions();
    void changesKeepTheRowsAndTheScrollPosition();
    void listsScrollWithTheWheelAndTheKeyboard();
    void pagerStripSwitchesPages();
    void dateFieldOpensItsPicker();
    void rightBarButtonAndCleanTeardown();
    void viewsAreMadeWhenTheyCanFirstBeSeen();
    void aPictureIsKeptOnlyWhileItCanBeSeen();
    // Supplies the rows QtTest feeds, one by one, into the test function of the same name.
    void assetPicturesKeepTheirProportions_data();
    void assetPicturesKeepTheirProportions();
    void aReplacedViewGoesBeforeTheNextIsMade();
    void accessibleNamesWaitForAnAssistiveClient();
};

// Runs first: nothing in this process has loaded an image-format plug-in yet.
void TestToolkitViews::checkBoxTickLoadsNoImagePlugin()
{
    // Scans this process's memory map for any library under an imagesformats-style
    // "/imageformats/" path; if the file cannot be opened the lambda answers false.
    const auto imagePluginLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    };
    QVERIFY(!imagePluginLoaded());
    ViewHarness views;
    QQmlComponent component(&views.engine());
    // An empty URL is enough here; the checked state makes the indicator draw its tick image.
    component.setData("import QtQuick\nimport Murvo.Ui\nOutletCheckBox { checkState: Qt.Checked }", QUrl());
    std::unique_ptr<QObject> box(component.create());
    QVERIFY2(box, qPrintable(component.errorString()));
    auto *indicator = qvariant_cast<QQuickItem *>(box->property("indicator"));
    QVERIFY(indicator);
    QQuickItem *tick = nullptr;
    // Looks only at direct children of the indicator; if several match, the last one wins.
    for (QQuickItem *child : indicator->childItems()) {
        if (child->property("source").toUrl() == QUrl(QStringLiteral("image://assets/style-check")))
            tick = child;
    }
    QVERIFY(tick);
    // The style's own tick, ready and not empty.
    QTRY_COMPARE(tick->property("status").toInt(), 1); // Image.Ready
    // A non-empty source size shows the asset provider reported a real size rather than an empty
    // image.
    QVERIFY(!tick->property("sourceSize").toSize().isEmpty());
    // The tick was drawn through the assets provider, and no image-format plug-in was mapped to do
    // it.
    QVERIFY(!imagePluginLoaded());
}

void TestToolkitViews::rowsAreCellViewsAndATapSelects()
{
    TestContext t;
    SampleListViewController screen(*t);
    ViewHarness views;
    // Two item rows, so row 2 is the add row checked for its "btn" below.
    screen.items = {"первый", "второй"};
    screen.tableView->reloadData();
    QVERIFY(views.show(&screen));
    QQuickItem *row = views.find("tableView_row1");
    QVERIFY(row);
    // The cell that the controller holds for row 1 and its drawn row must leave no outlet reported
    // as undrawn.
    QCOMPARE(views.undrawnOutlets(screen.tableView->cellForRow(1), row), QStringList());
    QCOMPARE(views.findIn(row, "lblTitle")->property("text").toString(), QStringLiteral("второй"));
    QVERIFY(views.findIn(views.find("tableView_row2"), "btn"));
    // A single click must log exactly one selection, of row 1.
    QVERIFY(views.clickItem(row));
    QCOMPARE(screen.log, QStringList{"select 1"});
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::swipingARowRevealsItsImageActions()
{
    TestContext t;
    SampleListViewController screen(*t);
    ViewHarness views;
    screen.items = {"первый"};
    screen.tableView->reloadData();
    QVERIFY(views.show(&screen));
    QQuickItem *row = views.find("tableView_row0");
    QVERIFY(row);
    // Before any drag the swipe action does not exist, so actions are only made when revealed.
    QVERIFY(!views.find("tableView_row0_swipe1"));
    // A real drag to the left with the mouse opens the row.
    QVERIFY(views.drag(row, -300));
    // Polled, because the row opens with an animation.
    QTRY_VERIFY(views.find("tableView_row0_swipe1"));
    QQuickItem *trash = views.find("tableView_row0_swipe1");
    // The revealed action must be at least 44 units wide.
    QVERIFY(trash->width() >= 44);
    QVERIFY(views.clickItem(trash));
    // The log records the row and then the index of the action tapped.
    QCOMPARE(screen.log, QStringList{"swipe 0 1"});
    // The add row has nothing to reveal.
    QVERIFY(views.drag(views.find("tableView_row1"), -300));
    // Row 1 is the add row here, so even its first action index is absent after the drag.
    QVERIFY(!views.find("tableView_row1_swipe0"));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::changesKeepTheRowsAndTheScrollPosition()
{
    LongList l;
    SampleListViewController &screen = l.screen;
    ViewHarness &views = l.views;
    QQuickItem *list = l.show();
    QVERIFY(list);
    // Scrolls well down; the test then expects row 60 to be among the drawn rows.
    list->setProperty("contentY", 3000);
    views.settle();
    QQuickItem *row = views.find("tableView_row60");
    QVERIFY(row);

    // A change inside one cell redraws that row only.
    auto *cell = screen.tableView->cellAt<SampleTextViewCell>(60);
    cell->lblTitle->setText(QStringLiteral("изменено"));
    views.settle();
    // The same pointer means the row item was kept and updated in place, not rebuilt.
    QCOMPARE(views.find("tableView_row60"), row);
    QCOMPARE(views.findIn(row, "lblTitle")->property("text").toString(), QStringLiteral("изменено"));

    // A reload with more rows keeps the list where it was and the rows it drew.
    screen.items << QStringLiteral("ещё");
    // The reload now has 201 item rows, yet scroll position and the drawn item for row 60 must
    // both survive.
    screen.tableView->reloadData();
    views.settle();
    QCOMPARE(list->property("contentY").toReal(), 3000.0);
    QCOMPARE(views.find("tableView_row60"), row);
    // The reload rebinds from `items`, and the earlier edit touched only the cell, so the original
    // text comes back.
    QCOMPARE(views.findIn(row, "lblTitle")->property("text").toString(), QStringLiteral("строка 60"));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::listsScrollWithTheWheelAndTheKeyboard()
{
    LongList l;
    SampleListViewController &screen = l.screen;
    ViewHarness &views = l.views;
    QQuickItem *list = l.show();
    QVERIFY(list);
    const auto contentY = [list] { return list->property("contentY").toReal(); };
    const auto current = [list] { return list->property("currentIndex").toInt(); };

    // The wheel, over the list.
    const QPointF middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    // An angle delta of (0, -360) scrolls downwards; sending it to the window lets the window
    // route it to the item under `middle`.
    QWheelEvent wheel(middle, views.window()->mapToGlobal(middle), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(views.window(), &wheel);
    // Polled, because the list may scroll with an animation.
    QTRY_VERIFY(contentY() > 0);
    // Back to the top, so row 1 is on screen for the tap.
    list->setProperty("contentY", 0);
    views.settle();

    // A tap on a row gives the list the keyboard at that row.
    QVERIFY(views.clickItem(views.find("tableView_row1")));
    // The tap also logs "select 1", which the final log check counts.
    QVERIFY(list->hasActiveFocus());
    QCOMPARE(current(), 1);
    views.key(Qt::Key_Down);
    views.key(Qt::Key_Down);
    // Each Down moves the current row by one, 1 to 3, without logging a selection.
    QCOMPARE(current(), 3);
    views.key(Qt::Key_PageDown);
    // PageDown moves the content by at least one viewport height; the minus one allows for
    // rounding.
    QVERIFY(contentY() >= list->height() - 1);
    QVERIFY(current() > 3);
    views.key(Qt::Key_End);
    // End reaches the last row, index 200, which is the add row after the 200 item rows.
    QCOMPARE(current(), 200);
    // The row at the end is only made once the list has scrolled it into view.
    QTRY_VERIFY(views.find("tableView_row200"));
    views.key(Qt::Key_PageUp);
    QVERIFY(current() < 200);
    views.key(Qt::Key_Home);
    QCOMPARE(current(), 0);
    // Home returns to originY rather than 0, since a list's origin need not be zero.
    QTRY_COMPARE(contentY(), list->property("originY").toReal());
    views.key(Qt::Key_Return);
    // Only the tap and Return select, so the log holds exactly two entries.
    QCOMPARE(screen.log, (QStringList{"select 1", "select 0"}));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::pagerStripSwitchesPages()
{
    TestContext t;
    QStringList log;
    Window window(*t);
    ViewHarness views;
    // The test expects this pager to open on page 2 once laid out.
    auto *pager = new SamplePagerViewController(*t, 2, log);
    window.setRootViewController(new NavigationController(*t, pager));
    QVERIFY(views.show(window.rootViewController()));
    // Lets work queued on the test clock for the current moment run before the page index is read.
    t.clock->advance(0ms);
    views.settle(20);
    QCOMPARE(pager->currentIndex(), 2);
    QQuickItem *strip = views.find("pagerTab0");
    QVERIFY(strip);
    QVERIFY(views.click("pagerTab0"));
    QCOMPARE(pager->currentIndex(), 0);
    // The selection bar reaches x 0 only after its animation, hence polling.
    QTRY_COMPARE(views.find("selectedBar")->x(), 0.0);
    // Swiping the pages sideways does nothing while it is switched off.
    QVERIFY(views.drag(views.find("lblName"), -300));
    QCOMPARE(pager->currentIndex(), 0);
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::dateFieldOpensItsPicker()
{
    TestContext t;
    SampleFormViewController form(*t);
    ViewHarness views;
    QVERIFY(views.show(&form));
    QVERIFY(views.click("startDate"));
    // The picker opens asynchronously.
    QTRY_VERIFY(views.find("monthGrid"));
    QCOMPARE(views.find("monthTitle")->property("text").toString().contains("2019"), true);
    // Tap the 20th of the month shown.
    QQuickItem *grid = views.find("monthGrid");
    QQuickItem *day = nullptr;
    // Depth first over the grid; the opacity test passes over any "20" drawn at other opacity, and
    // the first fully opaque match is kept.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!day && item->property("text").toString() == QLatin1String("20") && item->opacity() == 1.0)
            day = item;
        for (QQuickItem *c : item->childItems())
            walk(c);
    };
    walk(grid);
    QVERIFY(day);
    QVERIFY(views.clickItem(day));
    // The tap writes the date both to the controller's field and to the drawn field, in
    // year-month-day form.
    QCOMPARE(form.startDate->text(), QStringLiteral("2019-03-20"));
    QCOMPARE(views.find("startDate")->property("text").toString(), QStringLiteral("2019-03-20"));
    QVERIFY(views.click("pickerDone"));
    // "Done" closes the picker, which disappears after its animation.
    QTRY_VERIFY(!views.find("monthGrid"));
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::rightBarButtonAndCleanTeardown()
{
    TestContext t;
    Window window(*t);
    ViewHarness views;
    auto *list = new SampleListViewController(*t);
    auto *nav = new NavigationController(*t, list);
    window.setRootViewController(nav);
    QVERIFY(views.show(nav));
    // The filter button lives on the navigation bar, so it is shown only because the list sits
    // inside a NavigationController.
    QVERIFY(views.click("btnFilter"));
    QCOMPARE(list->log, QStringList{"filter"});

    // Screens come and go, with animations, while their views still show them.
    for (int i = 0; i < 3; ++i) {
        auto *form = new SampleFormViewController(*t);
        nav->pushViewController(form, true);
        views.settle();
        QVERIFY(views.find("startDate"));
        nav->popViewController(true);
        // Only three settle rounds, so the popped screen may still be animating out when the next
        // push starts.
        views.settle(3);
    }
    QTRY_VERIFY(!views.find("startDate"));
    // Replacing the whole stack without animation, then letting the test's end destroy harness,
    // window and context with no QML warnings.
    nav->setViewControllers({new SampleFormViewController(*t)}, false);
    views.settle(10);
    VERIFY_NO_QML_WARNINGS(views);
}

namespace {

// Any item of that name in the window's item tree, shown or not.
QQuickItem *anyItem(const ViewHarness &views, const char *name)
{
    // Depth first through child items from the content item, returning the first match in
    // pre-order, including items that are hidden.
    std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == QLatin1String(name))
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = walk(child))
                return found;
        }
        return nullptr;
    };
    return walk(views.window()->contentItem());
}

} // namespace

void TestToolkitViews::viewsAreMadeWhenTheyCanFirstBeSeen()
{
    TestContext t;
    TabBarController tabs(*t);
    QList<ViewController *> stacks{new NavigationController(*t, new SampleListViewController(*t)),
                                   new NavigationController(*t, new SampleFormViewController(*t))};
    // Tags 0 and 1; the form tab's screen is not shown until selected.
    stacks[0]->setTabBarItem(QStringLiteral("Список"), QStringLiteral("history"), 0);
    stacks[1]->setTabBarItem(QStringLiteral("Форма"), QStringLiteral("settings"), 1);
    tabs.setViewControllers(stacks);
    ViewHarness views;
    QVERIFY(views.show(&tabs));
    // QPointer turns null if the item is destroyed, so later comparisons show whether it was
    // rebuilt.
    QPointer<QQuickItem> list = views.find("tableView");
    QVERIFY(list);
    // anyItem also sees hidden items, so this proves the form's view does not exist at all before
    // its tab is chosen.
    QVERIFY(!anyItem(views, "startDate"));

    QVERIFY(tabs.selectTab(1));
    views.settle();
    QPointer<QQuickItem> form = views.find("startDate");
    QVERIFY(form);
    // Back on the first tab, both keep their views for the next visit.
    QVERIFY(tabs.selectTab(0));
    views.settle();
    // The same list item, not a new one, after a visit to the other tab.
    QCOMPARE(views.find("tableView"), list.data());
    QVERIFY(!views.find("startDate"));
    QVERIFY(tabs.selectTab(1));
    views.settle();
    // The form's view is also reused when its tab comes back.
    QCOMPARE(views.find("startDate"), form.data());
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::assetPicturesKeepTheirProportions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("drawn");
    // step1Image is 240 by 48.
    QTest::newRow("its own size") << "step1Image" << QSize() << QSize(240, 48);
    // A width alone: 120 of 240 is half, so the height is 48 × 0.5 = 24.
    QTest::newRow("a width") << "step1Image" << QSize(120, 0) << QSize(120, 24);
    // A height alone: 96 of 48 is double, so the width is 240 × 2 = 480.
    QTest::newRow("a height") << "step1Image" << QSize(0, 96) << QSize(480, 96);
    // Fitting 240×48 in 60×60: the width scale 0.25 gives 60×12; the height scale 1.25 would give
    // 300 wide, too wide, so the width limits.
    QTest::newRow("a box, fitted inside") << "step1Image" << QSize(60, 60) << QSize(60, 12);
    // These names are not a bare known asset name, and each must give a null image.
    QTest::newRow("unknown") << "noSuchPicture" << QSize() << QSize();
    QTest::newRow("a path") << "../assets/step1Image" << QSize() << QSize();
    QTest::newRow("a file name") << "step1Image.svg" << QSize() << QSize();
    QTest::newRow("nothing") << "" << QSize() << QSize();
}

void TestToolkitViews::assetPicturesKeepTheirProportions()
{
    QFETCH(QString, name);
    QFETCH(QSize, asked);
    QFETCH(QSize, drawn);
    ViewHarness views;
    // The "assets" provider must be a QQuickImageProvider, or the cast gives null and the test
    // stops.
    auto *pictures = dynamic_cast<QQuickImageProvider *>(views.engine().imageProvider(QStringLiteral("assets")));
    QVERIFY(pictures);
    QSize natural;
    // The provider reports the picture's natural size through `natural`, separately from the size
    // it draws.
    const QImage image = pictures->requestImage(name, &natural, asked);
    // Rows expecting no image only check that the result is null.
    if (drawn.isEmpty()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), drawn);
    // The natural size stays 240×48 whatever size was asked for.
    QCOMPARE(natural, QSize(240, 48));
    // Drawn, not blank.
    bool painted = false;
    // Stops at the first pixel with any alpha.
    for (int y = 0; y < image.height() && !painted; ++y)
        for (int x = 0; x < image.width() && !painted; ++x)
            painted = qAlpha(image.pixel(x, y)) > 0;
    QVERIFY(painted);
}

void TestToolkitViews::aPictureIsKeptOnlyWhileItCanBeSeen()
{
    TestContext t;
    NavigationController nav(*t, new SampleFormViewController(*t));
    ViewHarness views;
    QVERIFY(views.show(&nav));
    QPointer<QQuickItem> picture = views.find("picture");
    QVERIFY(picture);
    QCOMPARE(picture->property("status").toInt(), 1); // Image.Ready
    // The picture was requested at a width of 120.
    QCOMPARE(picture->property("sourceSize").toSize().width(), 120);

    // Covered by the next screen, it gives its picture back; uncovered, it draws it again.
    nav.pushViewController(new SampleFormViewController(*t), false);
    views.settle();
    // The item itself survives being covered; only its image is released.
    QVERIFY(picture);
    QVERIFY(!picture->isVisible());
    // Status 0 means the image was dropped while hidden.
    QCOMPARE(picture->property("status").toInt(), 0); // Image.Null
    nav.popViewController(false);
    views.settle();
    QVERIFY(picture && picture->isVisible());
    QCOMPARE(picture->property("status").toInt(), 1);
    VERIFY_NO_QML_WARNINGS(views);
}

void TestToolkitViews::aReplacedViewGoesBeforeTheNextIsMade()
{
    TestContext t;
    SampleListViewController list(*t);
    SampleFormViewController form(*t);
    ViewHarness views;
    QQuickItem *host = views.show(&list);
    QVERIFY(host);
    QPointer<QQuickItem> old = views.find("tableView");
    QVERIFY(old);
    bool nextMadeFirst = false;
    // When the old list is destroyed, records whether the form's field already existed at that
    // moment.
    connect(old, &QObject::destroyed, this, [&] { nextMadeFirst = anyItem(views, "startDate") != nullptr; });

    // Swapping the host's controller replaces the list's view with the form's.
    host->setProperty("controller", QVariant::fromValue(&form));
    views.settle();
    QVERIFY(!old);
    // False means the old view was gone before the new one was made.
    QVERIFY(!nextMadeFirst);
    QVERIFY(views.find("startDate"));
    VERIFY_NO_QML_WARNINGS(views);
}

namespace {

// True if any direct child is the attached object Qt Quick makes for accessibility; it is matched
// by class name, so no Qt Quick private header is needed.
bool hasAccessibilityObject(const QObject *item)
{
    const QObjectList children = item->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        return qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0;
    });
}

QString accessibleName(QObject *item)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
    // An empty string when the object has no accessible interface.
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

void TestToolkitViews::accessibleNamesWaitForAnAssistiveClient()
{
    ViewHarness views;
    QQmlComponent component(&views.engine());
    // The qrc URL only names the component; the QML is given inline.
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Murvo.Ui
Item {
    property string label: "Закрыть"
    Button { objectName: "close"; AccessibleInfo { name: label } }
    Image { objectName: "picture"; AccessibleInfo { role: Accessible.Graphic; name: "Логотип" } }
    Rectangle { objectName: "action"; AccessibleInfo { role: Accessible.Button } }
}
)", QUrl(QStringLiteral("qrc:/test/Accessible.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *close = root->findChild<QObject *>(QStringLiteral("close"));
    auto *picture = root->findChild<QObject *>(QStringLiteral("picture"));
    auto *action = root->findChild<QObject *>(QStringLiteral("action"));
    QVERIFY(close && picture && action);
    views.settle();
    // No client: nothing is built for one.
    for (QObject *item : {close, picture, action})
        QVERIFY2(!hasAccessibilityObject(item), qPrintable(item->objectName()));

    // Marks an assistive client as present, which lets accessibility objects be made.
    QAccessible::setActive(true);
    // Turns accessibility back off when the test returns, including on a failed check.
    const auto inactiveAgain = qScopeGuard([] { QAccessible::setActive(false); });
    views.settle();
    QCOMPARE(accessibleName(close), QStringLiteral("Закрыть"));
    QCOMPARE(accessibleName(picture), QStringLiteral("Логотип"));
    QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
    // A role alone names nothing.
    QCOMPARE(QAccessible::queryAccessibleInterface(action)->role(), QAccessible::Button);
    QCOMPARE(accessibleName(action), QString());
    // Followed while the client is there, and given at once to what is made then.
    root->setProperty("label", QStringLiteral("Свернуть"));
    // The name follows the binding at once, without a settle.
    QCOMPARE(accessibleName(close), QStringLiteral("Свернуть"));
    // A second instance made while a client is active gets its name immediately, from its own
    // default label.
    std::unique_ptr<QObject> later(component.create());
    QVERIFY(later);
    views.settle();
    QCOMPARE(accessibleName(later->findChild<QObject *>(QStringLiteral("close"))), QStringLiteral("Закрыть"));
    VERIFY_NO_QML_WARNINGS(views);
}

// A GUI test main, since the tests need a real Qt Quick window.
QTEST_MAIN(TestToolkitViews)
#include "tst_toolkitviews.moc"
