/*
 * Holds the keypad's digit buttons and other controls, forwards presses to its delegate as digits
 * or backspaces, and pushes colours and fonts onto the buttons. Each added control takes the
 * keypad's current interaction state, and later changes reach it through passInteractionOn.
 * Controls are held by weak pointers, so destroyed ones are skipped.
 */
#include "MBSBodyPasswordView.h"

#include "AppContext.h"
#include "MBSButton.h"

MBSBodyPasswordView::MBSBodyPasswordView(const QString &name, QObject *parent, AppContext &context)
    : View(name, parent),
      m_context(context),
      m_fontButtons(QStringLiteral("Helvetica"), 32),
      m_fontDelete(QStringLiteral("Helvetica"), 32)
{
    // A keypad that takes no touches takes none on its buttons either.
    connect(this, &View::changed, this, &MBSBodyPasswordView::passInteractionOn);
}

// Only live buttons are returned; destroyed ones drop out of the result but stay in the list.
QList<MBSButton *> MBSBodyPasswordView::buttons() const
{
    QList<MBSButton *> out;
    for (const auto &b : m_buttons) {
        if (b)
            out.append(b);
    }
    return out;
}

// Replaces the button list, but subviews from earlier calls stay, and addSubview ignores a button
// that is already present.
void MBSBodyPasswordView::setButtons(const QList<MBSButton *> &buttons)
{
    m_buttons.clear();
    for (MBSButton *b : buttons) {
        m_buttons.append(b);
        addSubview(b);
    }
}

void MBSBodyPasswordView::addSubview(View *view)
{
    if (!view)
        return;
    for (const auto &v : m_subviews) {
        if (v == view)
            return;
    }
    m_subviews.append(view);
    // A control added while the keypad is closed starts closed too.
    view->setUserInteractionEnabled(isUserInteractionEnabled());
}

View *MBSBodyPasswordView::viewWithTag(int tag) const
{
    for (const auto &v : m_subviews) {
        if (v && v->tag() == tag)
            return v;
    }
    return nullptr;
}

void MBSBodyPasswordView::setBtnBackgroundColor(const QColor &color)
{
    m_btnBackgroundColor = color;
    for (MBSButton *b : buttons())
        b->setCustomBackgroundColor(color);
}

void MBSBodyPasswordView::setBtnTextColor(const QColor &color)
{
    m_btnTextColor = color;
    for (MBSButton *b : buttons())
        b->setTextColor(color);
}

void MBSBodyPasswordView::setFontButtons(const QFont &font)
{
    m_fontButtons = font;
    for (MBSButton *b : buttons())
        b->setFont(font);
}

void MBSBodyPasswordView::setFontDelete(const QFont &font)
{
    m_fontDelete = font;
    // Only the subview tagged deleteButtonTag gets the font, and only when it is an MBSButton.
    if (auto *button = qobject_cast<MBSButton *>(viewWithTag(deleteButtonTag)))
        button->setFont(font);
    emit appearanceChanged();
}

void MBSBodyPasswordView::selected(QObject *sender)
{
    // The pressed button's title is the digit handed on; any other sender aborts the program.
    auto *button = qobject_cast<Button *>(sender);
    if (!button)
        qFatal("must be a UIButton");
    if (auto *d = delegate())
        d->digitEntered(button->title());
    // The haptic tap fires even when no delegate is set.
    m_context.haptics().impactLight();
}

void MBSBodyPasswordView::backspace(QObject *)
{
    if (auto *d = delegate())
        d->backspacePressed();
}

void MBSBodyPasswordView::passInteractionOn()
{
    for (const auto &v : m_subviews) {
        if (v)
            v->setUserInteractionEnabled(isUserInteractionEnabled());
    }
}
