#pragma once

#include "ViewController.h"

#include <QColor>

// Pages under a strip of buttons, one per page, titled with the page's title. Only the
// selected page is on screen; a page changes through its strip button (or a sideways
// swipe where the screen allows it).
class PagerTabStripViewController : public ViewController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")
    Q_PROPERTY(QQmlListProperty<ViewController> pages READ pageList NOTIFY pagesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool lastMoveAnimated READ lastMoveAnimated NOTIFY currentIndexChanged)
    Q_PROPERTY(bool swipeEnabled READ swipeEnabled WRITE setSwipeEnabled NOTIFY styleChanged)
    Q_PROPERTY(QColor buttonBarBackgroundColor MEMBER m_barBackground NOTIFY styleChanged)
    Q_PROPERTY(QColor buttonBarItemTitleColor MEMBER m_itemTitleColor NOTIFY styleChanged)
    Q_PROPERTY(int buttonBarItemFontSize MEMBER m_itemFontSize NOTIFY styleChanged)
    Q_PROPERTY(bool buttonBarItemFontBold MEMBER m_itemFontBold NOTIFY styleChanged)
    Q_PROPERTY(QColor selectedBarBackgroundColor MEMBER m_selectedBarColor NOTIFY styleChanged)
    Q_PROPERTY(double selectedBarHeight MEMBER m_selectedBarHeight NOTIFY styleChanged)
public:
    explicit PagerTabStripViewController(AppContext &context, QObject *parent = nullptr);

    QList<ViewController *> pages() const { return m_pages; }
    QList<QObject *> pageObjects() const;
    QQmlListProperty<ViewController> pageList() { return {this, &m_pages}; }
    int currentIndex() const { return m_current; }
    ViewController *currentPage() const { return m_pages.value(m_current); }
    bool lastMoveAnimated() const { return m_animated; }

    bool swipeEnabled() const { return m_swipe; }
    void setSwipeEnabled(bool on);
    void setButtonBarBackgroundColor(const QColor &c) { m_barBackground = c; emit styleChanged(); }
    void setButtonBarItemTitleColor(const QColor &c) { m_itemTitleColor = c; emit styleChanged(); }
    void setButtonBarItemFont(int pixelSize, bool bold) { m_itemFontSize = pixelSize; m_itemFontBold = bold; emit styleChanged(); }
    void setSelectedBar(const QColor &c, double height) { m_selectedBarColor = c; m_selectedBarHeight = height; emit styleChanged(); }

    // Shows page `index` (code, not a touch).
    void moveToViewController(int index, bool animated);

    // The user taps a strip button.
    Q_INVOKABLE bool selectTab(int index);
    // The user swipes the pages sideways; ignored while swiping is switched off.
    Q_INVOKABLE bool swipeToPage(int index);

signals:
    void pagesChanged();
    void currentIndexChanged();
    void styleChanged();

protected:
    // The pages, asked for once when the view loads.
    virtual QList<ViewController *> viewControllersForPagerTabStrip() = 0;
    void viewDidLoad() override;
    void childrenAppearanceChanged(bool appeared, bool animated) override;

private:
    QList<ViewController *> m_pages;
    int m_current = 0;
    bool m_animated = false;
    bool m_swipe = true;
    QColor m_barBackground = QColor(Qt::white);
    QColor m_itemTitleColor = QColor(Qt::black);
    int m_itemFontSize = 14;
    bool m_itemFontBold = false;
    QColor m_selectedBarColor = QColor(0x25, 0x6f, 0xce);
    double m_selectedBarHeight = 2;
};
