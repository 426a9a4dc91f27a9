#pragma once

#include "Outlets.h"

// A layout rule the screen switches between by priority, as the view's layout puts it:
// of two competing constraints the one with the higher priority wins.
class LayoutConstraint : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(ConstraintOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("constraint"); }
    int priority() const { return m_priority; }
    void setPriority(int priority) { update(m_priority, priority); }

private:
    int m_priority = 1000;
};
