/*
 * Tests toasts handled by ToastManager. makeToast places a Toast on a ViewController host, and a
 * fake clock from TestContext drives its phases (Pending, FadingIn, Shown, FadingOut) without real
 * waiting. Each test builds its own TestContext, so the per-context manager, its settings and the
 * clock all start fresh. The checks cover the timeline and completions, tap to dismiss, per-host
 * queueing and argument checks. They also cover layout against host size and safe-area insets,
 * cleanup when a host is deleted, and ToastStyle defaults read through its meta-object.
 */
#include "MakeToast.h"
#include "TestContext.h"
#include "ToastHost.h"
#include "ViewController.h"

#include <QFontMetricsF>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Phase = Toast::Phase;

// Lets ToastPosition travel through QTest data columns.
Q_DECLARE_METATYPE(ToastPosition)

class TestToast : public QObject {
    Q_OBJECT
private slots:
    void messageOnlyFadesInStaysAndFadesOut();
    void tapCloses_data();
    void tapCloses();
    void withoutQueueSeveralRunOnTheirOwnTimers();
    void queuedToastWaitsAndKeepsItsDurationAndPoint();
    void missingParametersShowNothing_data();
    void missingParametersShowNothing();
    void centrePointFollowsPosition_data();
    void centrePointFollowsPosition();
    void boxWrapsWithinTheHost();
    void hostGoneDropsItsToasts();
    void styleDefaults_data();
    void styleDefaults();
    void managerDefaults();
};

namespace {

// Completions as they arrive, so a test sees both the value and how often it ran.
struct CompletionLog {
    // One entry per completion call, holding whether that toast ended by a tap.
    QList<bool> calls;
    ToastManager::Completion record()
    {
        // Captures this, so the log must outlive every toast given this completion; each test
        // keeps it on the stack for its whole length.
        return [this](bool didTap) { calls.append(didTap); };
    }
};

void flushDeletes()
{
    // Runs pending deleteLater calls, so QPointer guards to finished toasts read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void TestToast::messageOnlyFadesInStaysAndFadesOut()
{
    TestContext t;
    ViewController screen(*t);
    ToastManager &manager = ToastManager::shared(*t);
    // toastsChanged carries the host as its argument, checked below to be the screen.
    QSignalSpy changes(&manager, &ToastManager::toastsChanged);
    CompletionLog log;

    // Duration and position are left out, so the manager defaults of 3 s shown and bottom
    // placement apply.
    QPointer<Toast> toast = makeToast(&screen, QStringLiteral("Введите код"), std::nullopt, std::nullopt, {}, {},
                                      {}, log.record());
    QVERIFY(toast);
    QCOMPARE(manager.toasts(&screen), QList<Toast *>{toast});
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<QObject *>(), &screen);
    QCOMPARE(toast->message(), QStringLiteral("Введите код"));
    QVERIFY(!toast->hasTitle() && !toast->hasImage());

    // The default timeline is a 200 ms fade-in, 3000 ms shown until 3200 ms, then a 200 ms
    // fade-out. Each boundary is checked 1 ms before and at the change.
    const struct {
        std::chrono::milliseconds at;
        Phase phase;
    } timeline[] = {
        {0ms, Phase::FadingIn},     {199ms, Phase::FadingIn},  {200ms, Phase::Shown},
        {3199ms, Phase::Shown},     {3200ms, Phase::FadingOut}, {3399ms, Phase::FadingOut},
    };
    std::chrono::milliseconds now = 0ms;
    for (const auto &step : timeline) {
        // Moves the fake clock by the gap since the previous step, firing whatever became due.
        t.clock->advance(step.at - now);
        now = step.at;
        QVERIFY2(toast->phase() == step.phase, qPrintable(QString("at %1 ms").arg(now.count())));
        // Opacity reads as the value the fade heads toward: 1 from the start of the fade-in, 0
        // from the start of the fade-out.
        QCOMPARE(toast->opacity(), step.phase == Phase::FadingOut ? 0.0 : 1.0);
        QCOMPARE(manager.toasts(&screen).size(), 1);
        QVERIFY(log.calls.isEmpty());
    }

    // At 3400 ms the fade-out ends: the toast leaves the list and the completion runs once with
    // false, since there was no tap.
    t.clock->advance(1ms);
    QVERIFY(manager.toasts(&screen).isEmpty());
    QCOMPARE(log.calls, QList<bool>{false});
    QCOMPARE(changes.count(), 2);
    // The toast goes through deleteLater, so the guard clears only once deferred deletes have run.
    flushDeletes();
    QVERIFY(!toast);
    t.clock->advance(10s);
    QCOMPARE(log.calls.size(), 1);
    // No timer is left scheduled on the clock after the toast is gone.
    QCOMPARE(t.clock->pendingCount(), 0);
}

void TestToast::tapCloses_data()
{
    QTest::addColumn<int>("tapAtMs");
    QTest::addColumn<bool>("tapToDismiss");

    // 100 ms falls within the 200 ms fade-in; 1500 ms falls within the shown span.
    QTest::newRow("while fading in") << 100 << true;
    QTest::newRow("while shown") << 1500 << true;
    QTest::newRow("taps switched off") << 1500 << false;
}

void TestToast::tapCloses()
{
    QFETCH(int, tapAtMs);
    QFETCH(bool, tapToDismiss);
    TestContext t;
    ViewController screen(*t);
    // A per-context setting; with it off, tap() returns false and leaves the toast running.
    ToastManager::shared(*t).isTapToDismissEnabled = tapToDismiss;
    CompletionLog log;
    Toast *toast = makeToast(&screen, QStringLiteral("Ошибка"), std::nullopt, std::nullopt, {}, {}, {}, log.record());

    t.clock->advance(std::chrono::milliseconds(tapAtMs));
    QCOMPARE(toast->tap(), tapToDismiss);
    if (!tapToDismiss) {
        // Left to its timer.
        QCOMPARE(toast->phase(), Phase::Shown);
        // Advances to 3400 ms in total, the natural end, where the completion reports no tap.
        t.clock->advance(std::chrono::milliseconds(3400 - tapAtMs));
        QCOMPARE(log.calls, QList<bool>{false});
        return;
    }
    // A tap starts the fade-out at once, from either the fade-in or the shown phase.
    QCOMPARE(toast->phase(), Phase::FadingOut);
    QCOMPARE(toast->opacity(), 0.0);
    QVERIFY(!toast->tap()); // already closing
    // After a tap the fade-out still takes its full 200 ms.
    t.clock->advance(199ms);
    QCOMPARE(toast->phase(), Phase::FadingOut);
    QVERIFY(log.calls.isEmpty());
    t.clock->advance(1ms);
    QVERIFY(ToastManager::shared(*t).toasts(&screen).isEmpty());
    QCOMPARE(log.calls, QList<bool>{true});
    // Neither the stopped fade-in nor the stopped timer comes back.
    t.clock->advance(10s);
    QCOMPARE(log.calls.size(), 1);
}

void TestToast::withoutQueueSeveralRunOnTheirOwnTimers()
{
    TestContext t;
    ViewController screen(*t);
    ToastManager &manager = ToastManager::shared(*t);
    CompletionLog log;
    QStringList closed;
    // Made 1 s apart with no queue, all three are on screen together, and each ends 3.4 s after
    // its own start.
    for (const char *text : {"первый", "второй", "третий"}) {
        const QString message = QString::fromUtf8(text);
        // message is captured by value, so each completion records its own toast's text.
        makeToast(&screen, message, std::nullopt, std::nullopt, {}, {}, {}, [&closed, message](bool) {
            closed << message;
        });
        t.clock->advance(1s);
    }
    // At 3 s all three are up.
    QCOMPARE(manager.toasts(&screen).size(), 3);
    QVERIFY(manager.queuedToasts(&screen).isEmpty());

    t.clock->advance(400ms); // 3.4 s: the first is gone
    QCOMPARE(closed, QStringList{"первый"});
    QCOMPARE(manager.toasts(&screen).size(), 2);
    // 4.4 s is when the second one ends: started at 1 s, plus 3.4 s.
    t.clock->advance(1s);
    QCOMPARE(closed, (QStringList{"первый", "второй"}));
    t.clock->advance(1s);
    QCOMPARE(closed, (QStringList{"первый", "второй", "третий"}));
    QVERIFY(manager.toasts(&screen).isEmpty());
}

void TestToast::queuedToastWaitsAndKeepsItsDurationAndPoint()
{
    TestContext t;
    ViewController screen(*t);
    ViewController other(*t);
    ToastManager &manager = ToastManager::shared(*t);
    // With the queue on, a host shows one toast at a time, and later ones wait as Pending.
    manager.isQueueEnabled = true;
    QStringList events;

    Toast *first = makeToast(&screen, QStringLiteral("первый"), std::nullopt, std::nullopt, {}, {}, {},
                             [&](bool) { events << "first closed"; });
    // A 1 s duration and the top position; both are kept while the toast waits.
    Toast *second = makeToast(&screen, QStringLiteral("второй"), 1.0, ToastPosition::top, {}, {}, {},
                              [&](bool) { events << "second closed"; });
    // The queue is per host: another screen shows at once.
    Toast *elsewhere = makeToast(&other, QStringLiteral("другой экран"));

    QCOMPARE(manager.toasts(&screen), QList<Toast *>{first});
    QCOMPARE(manager.queuedToasts(&screen), QList<Toast *>{second});
    QCOMPARE(second->phase(), Phase::Pending);
    QCOMPARE(second->opacity(), 0.0);
    QCOMPARE(elsewhere->phase(), Phase::FadingIn);
    // The point is fixed when the toast is made, from the host, the box size and a 10-point
    // margin. It is not worked out again when the toast starts showing.
    const QPointF topPoint = manager.toastHost(&screen)->centerPoint(ToastPosition::top, second->size(), 10);
    QCOMPARE(second->point(), topPoint);

    t.clock->advance(3399ms);
    QCOMPARE(second->phase(), Phase::Pending);
    // The second starts at the exact moment the first is removed, not a tick later.
    t.clock->advance(1ms); // 3.4 s: the first leaves and the second comes in its place
    QCOMPARE(events, QStringList{"first closed"});
    QCOMPARE(manager.toasts(&screen), QList<Toast *>{second});
    QVERIFY(manager.queuedToasts(&screen).isEmpty());
    QCOMPARE(second->phase(), Phase::FadingIn);
    QCOMPARE(second->point(), topPoint);

    // 200 ms of fade-in plus 999 ms of its 1 s shown time; 1 ms more starts the fade-out.
    t.clock->advance(200ms + 999ms); // its own 1 s, not the default 3 s
    QCOMPARE(second->phase(), Phase::Shown);
    t.clock->advance(1ms);
    QCOMPARE(second->phase(), Phase::FadingOut);
    t.clock->advance(200ms);
    QCOMPARE(events, (QStringList{"first closed", "second closed"}));
    QVERIFY(manager.toasts(&screen).isEmpty());
}

void TestToast::missingParametersShowNothing_data()
{
    QTest::addColumn<bool>("withMessage");
    QTest::addColumn<bool>("withTitle");
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<bool>("atPoint");

    // Every combination of message, title and image is tried, once placed by position and once at
    // a point: 16 rows, of which only two give nothing.
    for (bool atPoint : {false, true}) {
        for (int mask = 0; mask < 8; ++mask) {
            const QByteArray name = QByteArray(atPoint ? "point" : "position") + (mask & 1 ? " message" : "")
                                    + (mask & 2 ? " title" : "") + (mask & 4 ? " image" : "")
                                    + (mask ? "" : " nothing");
            QTest::newRow(name.constData()) << bool(mask & 1) << bool(mask & 2) << bool(mask & 4) << atPoint;
        }
    }
}

void TestToast::missingParametersShowNothing()
{
    QFETCH(bool, withMessage);
    QFETCH(bool, withTitle);
    QFETCH(bool, withImage);
    QFETCH(bool, atPoint);
    TestContext t;
    ViewController screen(*t);
    ToastManager &manager = ToastManager::shared(*t);
    QSignalSpy changes(&manager, &ToastManager::toastsChanged);
    CompletionLog log;

    // An empty text is still a text: only absence counts as missing.
    const std::optional<QString> message = withMessage ? std::optional<QString>(QString()) : std::nullopt;
    const std::optional<QString> title = withTitle ? std::optional<QString>("Заголовок") : std::nullopt;
    const std::optional<QString> image = withImage ? std::optional<QString>("error") : std::nullopt;
    const bool missing = !withMessage && !withTitle && !withImage;
    // checkParameters returns a value only when all three are absent.
    QCOMPARE(ToastManager::checkParameters(message, title, image).has_value(), missing);

    // Any other warning fails the row, so each placement must print its own exact text.
    QTest::failOnWarning(QRegularExpression(".*"));
    if (missing) {
        QTest::ignoreMessage(QtWarningMsg, atPoint ? "Error: message, title, and image cannot all be nil"
                                                   : "Error: message, title, and image are all nil");
    }
    Toast *toast = atPoint ? makeToast(&screen, message, std::nullopt, QPointF(100, 200), title, image, {}, log.record())
                           : makeToast(&screen, message, std::nullopt, ToastPosition::center, title, image, {},
                                       log.record());
    // A call with everything missing creates nothing, emits no change and never runs its
    // completion.
    QCOMPARE(toast == nullptr, missing);
    QCOMPARE(manager.toasts(&screen).size(), missing ? 0 : 1);
    QCOMPARE(changes.count(), missing ? 0 : 1);
    // A point given by the caller is kept as it is.
    if (toast && atPoint)
        QCOMPARE(toast->point(), QPointF(100, 200));
    // 5 s is longer than the default 3.4 s lifetime, so a created toast has finished by now.
    t.clock->advance(5s);
    QCOMPARE(log.calls, missing ? QList<bool>{} : QList<bool>{false});
}

void TestToast::centrePointFollowsPosition_data()
{
    QTest::addColumn<ToastPosition>("position");
    QTest::addColumn<QSizeF>("hostSize");
    QTest::addColumn<QMarginsF>("insets");
    // y = top + factor * box height: the box's top, middle or bottom edge sits at `top`.
    QTest::addColumn<qreal>("edgeY");
    QTest::addColumn<qreal>("boxFactor");

    // A tablet host of 800x600 with a 24-point top inset and a 20-point bottom inset. Top row: the
    // edge is at 24 + 10 = 34, and the box centre sits half a box height below it.
    const QSizeF tablet(800, 600);
    const QMarginsF bars(0, 24, 0, 20);
    QTest::newRow("top") << ToastPosition::top << tablet << bars << 24.0 + 10 << 0.5;
    // Centre row: 300 is half of 600, and the insets play no part.
    QTest::newRow("center") << ToastPosition::center << tablet << bars << 300.0 << 0.0;
    QTest::newRow("bottom") << ToastPosition::bottom << tablet << bars << 600.0 - 20 - 10 << -0.5;
    // Default phone geometry: the test device's 390x844 with 47/34 insets.
    QTest::newRow("top, phone") << ToastPosition::top << QSizeF() << QMarginsF() << 47.0 + 10 << 0.5;
    QTest::newRow("bottom, phone") << ToastPosition::bottom << QSizeF() << QMarginsF() << 844.0 - 34 - 10 << -0.5;
}

void TestToast::centrePointFollowsPosition()
{
    QFETCH(ToastPosition, position);
    QFETCH(QSizeF, hostSize);
    QFETCH(QMarginsF, insets);
    QFETCH(qreal, edgeY);
    QFETCH(qreal, boxFactor);
    TestContext t;
    ViewController screen(*t);
    ToastHost *host = ToastManager::shared(*t).toastHost(&screen);
    // An invalid size marks a row that keeps the default geometry.
    if (hostSize.isValid()) {
        host->setSize(hostSize);
        host->setSafeAreaInsets(insets);
    }
    const qreal width = hostSize.isValid() ? hostSize.width() : 390;

    Toast *toast = makeToast(&screen, QStringLiteral("Сумма должна быть больше нуля"), std::nullopt, position);
    const QSizeF box = toast->size();
    QVERIFY(box.height() > 20 && box.width() > 20);
    // The box is centred horizontally on half the host width, 400 on the tablet. In the tablet
    // bottom row the edge is 570 and y is 570 minus half the box height, so the box's bottom sits
    // 10 above the inset.
    QCOMPARE(toast->point(), QPointF(width / 2, edgeY + boxFactor * box.height()));
    // The point is the centre of the toast's frame.
    QCOMPARE(toast->frame().center(), toast->point());
}

void TestToast::boxWrapsWithinTheHost()
{
    TestContext t;
    ViewController screen(*t);
    const ToastStyle style;
    // One line of the default message font, used as the unit of text height.
    const qreal line = QFontMetricsF(style.messageFont).lineSpacing();

    Toast *shortOne = makeToast(&screen, QStringLiteral("Готово"));
    // One line inside the paddings.
    QVERIFY(qAbs(shortOne->size().height() - (2 * 10 + line)) < 2);
    QCOMPARE(shortOne->messageRect().topLeft(), QPointF(10, 10));

    Toast *longOne = makeToast(&screen, QStringLiteral("Очень длинное сообщение ").repeated(12));
    // The width is capped at 80% of the default 390-point host, which is 312, with 0.5 of
    // tolerance.
    QVERIFY(longOne->size().width() <= 0.8 * 390 + 0.5);
    QVERIFY(longOne->size().height() > 3 * line);

    Toast *full = makeToast(&screen, QStringLiteral("Текст"), std::nullopt, std::nullopt, QStringLiteral("Заголовок"),
                            QStringLiteral("error"));
    // The image sits at the padding corner with the default 80x80 image size.
    QCOMPARE(full->imageRect(), QRectF(10, 10, 80, 80));
    // 10 of padding + 80 of image + 10 of padding = 100.
    QCOMPARE(full->titleRect().left(), 100.0); // right of the image and a padding
    QVERIFY(full->titleRect().bottom() < full->messageRect().top());
    // At least the image height plus both paddings: 80 + 2 * 10.
    QVERIFY(full->size().height() >= 100);
}

void TestToast::hostGoneDropsItsToasts()
{
    TestContext t;
    auto *screen = new ViewController(*t);
    ToastManager &manager = ToastManager::shared(*t);
    manager.isQueueEnabled = true;
    CompletionLog log;
    // With the queue on, "a" is shown and "b" waits behind it.
    QPointer<Toast> shown = makeToast(screen, QStringLiteral("a"), std::nullopt, std::nullopt, {}, {}, {}, log.record());
    QPointer<Toast> queued = makeToast(screen, QStringLiteral("b"), std::nullopt, std::nullopt, {}, {}, {}, log.record());
    t.clock->advance(1s);
    // Deleting the host removes both its shown and its queued toast at once; the guards are
    // checked with no deferred-delete flush.
    delete screen;
    QVERIFY(!shown && !queued);
    t.clock->advance(10s);
    // Toasts dropped with their host never run their completions, even after their timers would
    // have fired.
    QVERIFY(log.calls.isEmpty());
}

void TestToast::styleDefaults_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("expected");

    QFont title;
    title.setPixelSize(16);
    title.setBold(true);
    QFont message;
    message.setPixelSize(16);
    const QColor dim = QColor::fromRgbF(0, 0, 0, 0.8f);
    const QColor white(Qt::white);
    const Qt::Alignment left = Qt::AlignLeft;

    // The order must match ToastStyle's property order, since styleDefaults reads by index and
    // checks the row tag against the property name.
    const std::pair<const char *, QVariant> fields[] = {
        {"backgroundColor", dim},
        {"titleColor", white},
        {"messageColor", white},
        {"maxWidthPercentage", 0.8},
        {"maxHeightPercentage", 0.8},
        {"horizontalPadding", 10.0},
        {"verticalPadding", 10.0},
        {"cornerRadius", 10.0},
        {"titleFont", title},
        {"messageFont", message},
        {"titleAlignment", QVariant::fromValue(left)},
        {"messageAlignment", QVariant::fromValue(left)},
        {"titleNumberOfLines", 0},
        {"messageNumberOfLines", 0},
        {"displayShadow", false},
        {"shadowColor", QColor(Qt::black)},
        {"shadowOpacity", 0.8f},
        {"shadowRadius", 6.0},
        {"shadowOffset", QSizeF(4, 4)},
        {"imageSize", QSizeF(80, 80)},
        {"activitySize", QSizeF(100, 100)},
        {"fadeDuration", 0.2},
        {"activityIndicatorColor", white},
        {"activityBackgroundColor", dim},
    };
    int index = 0;
    for (const auto &[name, value] : fields)
        QTest::newRow(name) << index++ << value;
}

void TestToast::styleDefaults()
{
    QFETCH(int, index);
    QFETCH(QVariant, expected);
    const QMetaObject &meta = ToastStyle::staticMetaObject;
    // 24 properties, one per row; adding or removing one fails every row until the table matches
    // again.
    QCOMPARE(meta.propertyCount(), 24);
    const QMetaProperty field = meta.property(index);
    QCOMPARE(QByteArray(field.name()), QByteArray(QTest::currentDataTag()));
    const ToastStyle style;
    const QVariant actual = field.readOnGadget(&style);
    // Compares the types first, so a float shadowOpacity cannot pass as a double 0.8 through
    // QVariant comparison.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual, expected);
}

void TestToast::managerDefaults()
{
    TestContext t;
    ToastManager &manager = ToastManager::shared(*t);
    // shared returns one manager per context, and that manager is parented to the context object.
    QCOMPARE(&ToastManager::shared(*t), &manager);
    QCOMPARE(manager.parent(), t.context);
    TestContext other;
    QVERIFY(&ToastManager::shared(*other) != &manager);

    QVERIFY(manager.style == ToastStyle());
    QCOMPARE(manager.isTapToDismissEnabled, true);
    QCOMPARE(manager.isQueueEnabled, false);
    QCOMPARE(manager.duration, 3.0);
    QVERIFY(manager.position == ToastPosition::bottom);
    // This default geometry is what the phone rows of centrePointFollowsPosition and
    // boxWrapsWithinTheHost rely on.
    QCOMPARE(manager.defaultHostSize(), QSizeF(390, 844));
    QCOMPARE(manager.defaultSafeAreaInsets(), QMarginsF(0, 47, 0, 34));
}

// A full application object, since the font metrics used by layout need one.
QTEST_MAIN(TestToast)
#include "tst_toast.moc"
