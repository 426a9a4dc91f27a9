/*
 * Registers each toolkit class with QML under the Murvo module, major version 1, as an anonymous
 * type, so QML can read objects of these types through properties but cannot create them by name.
 */
#include "UiTypes.h"

#include "AlertController.h"
#include "NavigationController.h"
#include "Outlets.h"
#include "TabBarController.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"
#include "Window.h"

#include <QQmlEngine>

void registerUiTypes()
{
    qmlRegisterAnonymousType<ViewController>("Murvo", 1);
    qmlRegisterAnonymousType<NavigationController>("Murvo", 1);
    qmlRegisterAnonymousType<TabBarController>("Murvo", 1);
    qmlRegisterAnonymousType<AlertController>("Murvo", 1);
    qmlRegisterAnonymousType<Window>("Murvo", 1);
    qmlRegisterAnonymousType<View>("Murvo", 1);
    qmlRegisterAnonymousType<Label>("Murvo", 1);
    qmlRegisterAnonymousType<Button>("Murvo", 1);
    qmlRegisterAnonymousType<TextField>("Murvo", 1);
    qmlRegisterAnonymousType<TableView>("Murvo", 1);
}
