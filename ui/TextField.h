#pragma once

#include "Outlets.h"

#include <QDate>
#include <QDateTime>
#include <functional>

// An editable text. Every keystroke goes through the screen's filter first, like a
// keyboard's edit asking "should these characters change?": the filter may refuse the
// change, or make its own change (a mask) and refuse the raw one.
//
// A field can take its input from a date picker instead of the keyboard: every date
// picked is written into the field through the screen's formatter.
class TextField : public View {
    Q_OBJECT
    QML_NAMED_ELEMENT(TextFieldOutlet)
    QML_UNCREATABLE("outlets belong to screens")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool secure READ isSecure WRITE setSecure NOTIFY changed)
    Q_PROPERTY(QString keyboard READ keyboard WRITE setKeyboard NOTIFY changed)
    Q_PROPERTY(bool editing READ isEditing NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(bool datePicker READ hasDatePicker NOTIFY changed)
    // The picker's date, for the view: local midnight of that day.
    Q_PROPERTY(QDateTime pickerDate READ pickerDateTime NOTIFY changed)
    Q_PROPERTY(bool acceptsTyping READ acceptsTyping NOTIFY changed)
public:
    // (current text, position, number of characters replaced, replacement) -> accept?
    using Filter = std::function<bool(const QString &, int, int, const QString &)>;

    using View::View;
    QString kind() const override { return QStringLiteral("field"); }

    QString text() const { return m_text; }
    // Programmatic change: no filter, no edit notification.
    void setText(const QString &text) { update(m_text, text); }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &text) { update(m_placeholder, text); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { update(m_enabled, enabled); }
    bool isSecure() const { return m_secure; }
    void setSecure(bool secure) { update(m_secure, secure); }
    QString keyboard() const { return m_keyboard; }
    void setKeyboard(const QString &keyboard) { update(m_keyboard, keyboard); }
    bool isEditing() const { return m_editing; }
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor &color) { update(m_color, color); }

    void setFilter(Filter filter) { m_filter = std::move(filter); }
    // Keeps only what a digits-only keyboard could type.
    static Filter digitsOnly(int maxLength = -1);

    // Makes a date picker the field's input; `format` writes a picked date as text.
    // Without `typing` the keyboard cannot change the text.
    void setDatePicker(const QDate &initial, std::function<QString(const QDate &)> format, bool typing = false);
    bool hasDatePicker() const { return bool(m_dateFormat); }
    QDate pickerDate() const { return m_pickerDate; }
    QDateTime pickerDateTime() const { return m_pickerDate.startOfDay(); }
    // Moves the picker without writing into the field (as a picker shown on a date).
    void setPickerDate(const QDate &date) { update(m_pickerDate, date); }
    bool acceptsTyping() const { return !m_dateFormat || m_typing; }
    // The user picks a date: the field shows it through the formatter.
    Q_INVOKABLE bool pickDate(const QDate &date);

    // Typing at the end of the text, one character at a time; false when nothing changed.
    Q_INVOKABLE bool typeText(const QString &text);
    Q_INVOKABLE bool deleteBackward();
    // An edit of the whole text at once (paste, or the view's own editor).
    Q_INVOKABLE bool replaceAll(const QString &text);
    Q_INVOKABLE void beginEditing();
    Q_INVOKABLE void endEditing();

signals:
    // The user changed the text.
    void edited();
    void editingBegan();
    void editingEnded();
    // The return key.
    void returnPressed();

private:
    bool change(int position, int removed, const QString &replacement);

    QString m_text;
    QString m_placeholder;
    bool m_enabled = true;
    bool m_secure = false;
    QString m_keyboard = QStringLiteral("default");
    bool m_editing = false;
    QColor m_color = QColor(Qt::transparent);
    Filter m_filter;
    std::function<QString(const QDate &)> m_dateFormat;
    QDate m_pickerDate;
    bool m_typing = true;
};
