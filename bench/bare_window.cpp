// The yardstick for the app's start-up: a bare Qt Quick Controls window in the app's style,
// with a title bar, two texts and a button, timed to its first frame from the moment the
// kernel started the process (as murvo --startup-report counts), with its peak memory.

#include "ProcessClock.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <utility>

int main(int argc, char *argv[])
{
    const ProcessClock clock;
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 390; height: 844; visible: true; title: "bare"
    Material.theme: Material.Light
    header: ToolBar { Label { anchors.centerIn: parent; text: "Добро пожаловать!" } }
    Column {
        anchors.centerIn: parent
        spacing: 16
        Label { text: "Браслет, который платит"; font.pixelSize: 22 }
        Label { text: "Оплачивайте покупки касанием запястья." }
        Button { text: "Начать" }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&clock] {
        static bool once = false;
        if (std::exchange(once, true))
            return;
        std::printf("first frame: %lld ms\npeak memory: %lld kB\n", static_cast<long long>(clock.elapsedMs()),
                    static_cast<long long>(ProcessClock::peakMemoryKb()));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    return app.exec();
}
