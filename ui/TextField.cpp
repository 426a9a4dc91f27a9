/*
 * Routes every keyboard edit through change(), which refuses input when the field is disabled,
 * hidden or picker-only, starts editing if needed, applies the screen's filter and signals only
 * when the text really changed. Typing, backspace and whole-text replacement are thin wrappers
 * over it, while date picks skip the filter and write the formatter's text.
 */
#include "TextField.h"

TextField::Filter TextField::digitsOnly(int maxLength)
{
    // Rejects any character outside ASCII 0–9; e.g. with max 4 and text "123", one more digit
    // gives 3-0+1=4 and is accepted.
    return [maxLength](const QString &current, int, int removed, const QString &replacement) {
        for (const QChar c : replacement) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return maxLength < 0 || current.size() - removed + replacement.size() <= maxLength;
    };
}

void TextField::setDatePicker(const QDate &initial, std::function<QString(const QDate &)> format, bool typing)
{
    m_dateFormat = std::move(format);
    m_typing = typing;
    m_pickerDate = initial;
    emit changed();
}

bool TextField::pickDate(const QDate &date)
{
    if (!m_dateFormat || !date.isValid() || !m_enabled || isHidden())
        return false;
    m_pickerDate = date;
    const QString text = m_dateFormat(date);
    if (text != m_text)
        m_text = text;
    emit changed();
    emit edited();
    return true;
}

bool TextField::change(int position, int removed, const QString &replacement)
{
    if (!m_enabled || isHidden() || !acceptsTyping())
        return false;
    if (!m_editing)
        beginEditing();
    const QString before = m_text;
    // A refused edit leaves m_text as before, so the check below returns false without signals.
    if (!m_filter || m_filter(m_text, position, removed, replacement))
        m_text.replace(position, removed, replacement);
    if (m_text == before)
        return false;
    emit changed();
    emit edited();
    return true;
}

bool TextField::typeText(const QString &text)
{
    bool any = false;
    // Each character is its own change, so the filter sees keystrokes one by one; true if any got
    // through.
    for (const QChar c : text)
        any |= change(int(m_text.size()), 0, QString(c));
    return any;
}

bool TextField::deleteBackward()
{
    if (m_text.isEmpty())
        return false;
    return change(int(m_text.size()) - 1, 1, QString());
}

bool TextField::replaceAll(const QString &text)
{
    return change(0, int(m_text.size()), text);
}

void TextField::beginEditing()
{
    if (m_editing || !m_enabled)
        return;
    m_editing = true;
    emit changed();
    emit editingBegan();
}

void TextField::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    emit changed();
    emit editingEnded();
}
