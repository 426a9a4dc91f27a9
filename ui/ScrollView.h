#pragma once

#include "Outlets.h"

#include <QMarginsF>

// A scrolling area whose insets the screen moves out of the keyboard's way.
class ScrollView : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScrollOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QMarginsF contentInset READ contentInset WRITE setContentInset NOTIFY changed)
    Q_PROPERTY(QMarginsF scrollIndicatorInsets READ scrollIndicatorInsets WRITE setScrollIndicatorInsets NOTIFY changed)
    // For the layout: the bottom content inset alone.
    Q_PROPERTY(double bottomInset READ bottomInset NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("scroll"); }
    QMarginsF contentInset() const { return m_content; }
    void setContentInset(const QMarginsF &inset) { update(m_content, inset); }
    QMarginsF scrollIndicatorInsets() const { return m_indicator; }
    void setScrollIndicatorInsets(const QMarginsF &inset) { update(m_indicator, inset); }
    double bottomInset() const { return m_content.bottom(); }

private:
    QMarginsF m_content;
    QMarginsF m_indicator;
};
