#pragma once

#include "Outlets.h"
#include "PagerTabStripViewController.h"
#include "SampleCells.h"
#include "TableView.h"
#include "TextField.h"
#include "ViewController.h"

#include <QStringList>

// A list of texts and a last button row; texts can be swiped to "edit" or "trash".
class SampleListViewController : public ViewController, public TableViewDataSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TableView *tableView MEMBER tableView CONSTANT)
    Q_PROPERTY(Button *btnFilter MEMBER btnFilter CONSTANT)
public:
    explicit SampleListViewController(AppContext &context, QObject *parent = nullptr);

    int numberOfRows(TableView *) override { return int(items.size()) + 1; }
    TableViewCell *cellForRow(TableView *table, int row) override;
    QList<SwipeAction> trailingSwipeActions(TableView *, int row) override;

    TableView *tableView;
    Button *btnFilter;
    QStringList items;
    QStringList log;
};

// A page of the sample pager: a label with its own title.
class SamplePageViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(Label *lblName MEMBER lblName CONSTANT)
public:
    SamplePageViewController(AppContext &context, const QString &title, QStringList &log);
    Label *lblName;

protected:
    void viewWillAppear(bool) override { m_log << title() + ".appear"; }
    void viewWillDisappear(bool) override { m_log << title() + ".disappear"; }

private:
    QStringList &m_log;
};

class SamplePagerViewController : public PagerTabStripViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
public:
    SamplePagerViewController(AppContext &context, int selTab, QStringList &log);

protected:
    QList<ViewController *> viewControllersForPagerTabStrip() override;
    void viewDidLoad() override;

private:
    int m_selTab;
    QStringList &m_log;
};

// A date typed only through its picker, and one that also takes keystrokes, under a picture.
class SampleFormViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(TextField *startDate MEMBER startDate CONSTANT)
    Q_PROPERTY(TextField *finishDate MEMBER finishDate CONSTANT)
    Q_PROPERTY(ImageView *picture MEMBER picture CONSTANT)
public:
    explicit SampleFormViewController(AppContext &context, QObject *parent = nullptr);
    TextField *startDate;
    TextField *finishDate;
    ImageView *picture;
};
