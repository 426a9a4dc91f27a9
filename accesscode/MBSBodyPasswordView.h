#pragma once

#include <QtQml/qqmlregistration.h>

#include "MBSBodyPasswordDelegate.h"
#include "MBSBodyPasswordViewType.h"
#include "Outlets.h"
#include "WeakDelegate.h"

#include <QList>
#include <QPointer>

class AppContext;
class MBSButton;

// The keypad: ten digit buttons and a delete button (the subview tagged 755). It turns
// presses into digits and backspaces for its delegate.
class MBSBodyPasswordView : public View, public MBSBodyPasswordViewType {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("parts of the access-code screen")
    Q_PROPERTY(QFont fontDelete READ fontDelete WRITE setFontDelete NOTIFY appearanceChanged)
public:
    static constexpr int deleteButtonTag = 755;

    MBSBodyPasswordView(const QString &name, QObject *parent, AppContext &context);

    MBSBodyPasswordDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(MBSBodyPasswordDelegate *delegate) { m_delegate.set(delegate); }

    // Layout wiring: the digit buttons, and every control laid on the keypad.
    QList<MBSButton *> buttons() const;
    void setButtons(const QList<MBSButton *> &buttons);
    void addSubview(View *view);
    View *viewWithTag(int tag) const;

    // MBSBodyPasswordViewType
    QColor btnBackgroundColor() const override { return m_btnBackgroundColor; }
    void setBtnBackgroundColor(const QColor &color) override;
    QColor btnTextColor() const override { return m_btnTextColor; }
    void setBtnTextColor(const QColor &color) override;
    QFont fontButtons() const override { return m_fontButtons; }
    void setFontButtons(const QFont &font) override;
    // The delete button's title font; its view binds it.
    QFont fontDelete() const override { return m_fontDelete; }
    void setFontDelete(const QFont &font) override;

public slots:
    // A digit button was pressed; `sender` must be a Button.
    void selected(QObject *sender);
    // The delete button was pressed.
    void backspace(QObject *sender);

signals:
    void appearanceChanged();

private:
    void passInteractionOn();

    AppContext &m_context;
    WeakDelegate<MBSBodyPasswordDelegate> m_delegate;
    QList<QPointer<MBSButton>> m_buttons;
    QList<QPointer<View>> m_subviews;
    QColor m_btnBackgroundColor = Qt::transparent;
    QColor m_btnTextColor = Qt::transparent;
    QFont m_fontButtons;
    QFont m_fontDelete;
};
