/*
 * Declares the outlet types, QObjects holding plain values that a screen controller sets and QML
 * binds to. Every setter goes through the protected update template, which stores a value only
 * when it differs and then emits the single changed signal. A change to any one property therefore
 * tells the view to re-read all of that outlet's properties. Outlets that take touches expose
 * invokable tap or toggle methods; each checks the outlet's state before emitting a signal the
 * screen listens to.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small observable view states a screen controller changes and its QML view shows.
// Each outlet is a child of its screen with objectName = the outlet's name.

// Anything visible: a plain view, and the base of every other outlet.
class View : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ViewOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QString name READ objectName CONSTANT)
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool hidden READ isHidden WRITE setHidden NOTIFY changed)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY changed)
    Q_PROPERTY(bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(int tag READ tag WRITE setTag NOTIFY changed)
public:
    // The name becomes objectName, which is what OutletOwner::outlet matches against.
    explicit View(const QString &name, QObject *parent = nullptr);

    // Each subclass overrides this with its own fixed string, exposed to QML as the constant kind
    // property.
    virtual QString kind() const { return QStringLiteral("view"); }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { update(m_hidden, hidden); }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { update(m_alpha, alpha); }
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled) { update(m_interaction, enabled); }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color) { update(m_background, color); }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { update(m_cornerRadius, radius); }
    int tag() const { return m_tag; }
    void setTag(int tag) { update(m_tag, tag); }

signals:
    // One signal serves every property of an outlet, including those added by subclasses.
    void changed();

protected:
    // Equality is checked with the type's ==, so setting an equal value, for example from a QML
    // write-back, emits nothing.
    template <typename T>
    void update(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

private:
    bool m_hidden = false;
    // Fully opaque by default; Button::canTap treats 0.01 or below as invisible to taps.
    double m_alpha = 1.0;
    bool m_interaction = true;
    // Transparent by default, so a plain outlet draws no background until a colour is set.
    QColor m_background = QColor(Qt::transparent);
    double m_cornerRadius = 0;
    // An integer the screen may attach; nothing in these outlets reads it.
    int m_tag = 0;
};

// A text. It takes taps only when its screen installs a recogniser (setTappable).
class Label : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(LabelOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(bool tappable READ isTappable WRITE setTappable NOTIFY changed)
    Q_PROPERTY(bool textEnabled READ isTextEnabled WRITE setTextEnabled NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("label"); }
    QString text() const { return m_text; }
    void setText(const QString &text) { update(m_text, text); }
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor &color) { update(m_color, color); }
    // Off by default, so tap() refuses until the screen turns it on.
    bool isTappable() const { return m_tappable; }
    void setTappable(bool tappable) { update(m_tappable, tappable); }
    // A disabled label is drawn greyed out.
    bool isTextEnabled() const { return m_textEnabled; }
    void setTextEnabled(bool enabled) { update(m_textEnabled, enabled); }
    // Returns whether the tap reached the screen.
    Q_INVOKABLE bool tap();

signals:
    // Emitted only from tap(), after its checks pass.
    void tapped();

private:
    QString m_text;
    QColor m_color = QColor(Qt::transparent);
    bool m_tappable = false;
    bool m_textEnabled = true;
};

// A tappable control. A tap reaches the screen only when the button is shown, enabled
// and accepts touches, as on a real screen.
class Button : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(ButtonOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool highlighted READ isHighlighted WRITE setHighlighted NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor NOTIFY changed)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("button"); }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { update(m_title, title); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { update(m_enabled, enabled); }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { update(m_selected, selected); }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { update(m_highlighted, highlighted); }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { update(m_titleColor, color); }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { update(m_imageName, name); }

    // All four must hold. A shown, enabled button with alpha 0.005 refuses taps, while alpha 0.02
    // accepts them.
    bool canTap() const { return m_enabled && !isHidden() && isUserInteractionEnabled() && alpha() > 0.01; }
    // Returns whether the tap reached the screen.
    Q_INVOKABLE bool tap();

signals:
    void tapped();

private:
    QString m_title;
    // Enabled by default, whereas Label and ImageView start without tappability.
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    QColor m_titleColor = QColor(Qt::transparent);
    QString m_imageName;
};

// A picture from assets/ by name; it can take taps when the screen installs a recogniser.
class ImageView : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(ImageOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName NOTIFY changed)
    Q_PROPERTY(bool tappable READ isTappable WRITE setTappable NOTIFY changed)
public:
    // Declared rather than inherited so the constructor can switch user interaction off.
    explicit ImageView(const QString &name, QObject *parent = nullptr);
    QString kind() const override { return QStringLiteral("image"); }
    // A picture name under assets; the outlet stores it without checking that the picture exists.
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { update(m_imageName, name); }
    bool isTappable() const { return m_tappable; }
    void setTappable(bool tappable) { update(m_tappable, tappable); }
    Q_INVOKABLE bool tap();

signals:
    // Emitted only from tap(), once tappable is on and the image is shown.
    void tapped();

private:
    QString m_imageName;
    bool m_tappable = false;
};

// The animating flag is read-only to QML; only the screen's startAnimating and stopAnimating
// change it, and a repeated call emits nothing.
class ActivityIndicator : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActivityOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(bool animating READ isAnimating NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("activity"); }
    bool isAnimating() const { return m_animating; }
    void startAnimating() { update(m_animating, true); }
    void stopAnimating() { update(m_animating, false); }

private:
    bool m_animating = false;
};

class ProgressBar : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProgressOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("progress"); }
    double progress() const { return m_progress; }
    // Stores any double as given, with no clamping to a range.
    void setProgress(double progress) { update(m_progress, progress); }
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color) { update(m_tint, color); }

private:
    double m_progress = 0;
    QColor m_tint = QColor(Qt::transparent);
};

class PageControl : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(PagesOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(int numberOfPages READ numberOfPages WRITE setNumberOfPages NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("pages"); }
    int numberOfPages() const { return m_pages; }
    // The page count and the current page are stored independently; neither setter checks the
    // other.
    void setNumberOfPages(int pages) { update(m_pages, pages); }
    int currentPage() const { return m_current; }
    void setCurrentPage(int page) { update(m_current, page); }

private:
    int m_pages = 0;
    int m_current = 0;
};

class Switch : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(SwitchOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(bool on READ isOn WRITE setOn NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY changed)
public:
    using View::View;
    QString kind() const override { return QStringLiteral("switch"); }
    bool isOn() const { return m_on; }
    // Setting the value from code emits only changed; valueChanged comes only from toggle, the
    // user's path.
    void setOn(bool on) { update(m_on, on); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { update(m_enabled, enabled); }
    // The user flips it: the value changes, then the screen hears of it.
    Q_INVOKABLE bool toggle();

signals:
    // Emitted only from toggle, after changed, with the new value.
    void valueChanged(bool on);

private:
    bool m_on = false;
    // A disabled or hidden switch refuses toggle, but setOn from code still works.
    bool m_enabled = true;
};
