/*
 * A read-only line edit in which the trailing arrow action, Alt+Down, F4 and a left click all lead
 * to DropDown, which emits popupRequested. PostText is the way back: it shows the result and emits
 * valuePosted.
 */
#include "widgets/popup/PopupEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace orlo {

TPopupEdit::TPopupEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    QAction* button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    button->setObjectName("DropDownButton");
    button->setText(tr("Open"));
    button->setToolTip(tr("Open"));
    connect(button, &QAction::triggered, this, &TPopupEdit::DropDown);
}

void TPopupEdit::DropDown()
{
    emit popupRequested();
}

void TPopupEdit::PostText(const QString& text)
{
    setText(text);
    setCursorPosition(0);
    emit valuePosted();
}

void TPopupEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // The opening keys are taken here and not passed to QLineEdit.
    if (altDown || event->key() == Qt::Key_F4) {
        DropDown();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TPopupEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // The box is read-only: a click in it can only mean "open".
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        DropDown();
}

} // namespace orlo
