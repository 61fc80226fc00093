/*
 * Moves an edit form into a frameless pop-up window under a TPopupEdit and back out again. Open
 * builds the window once, lets InitPopup move the form in with its data and saved size, then
 * places the window on screen and shows it. Closing always goes through the window's Hide event,
 * whether it comes from ClosePopup or from a click outside the window. eventFilter then runs
 * CloseUp, which posts the data's text after OK and saves the size, and ReturnForm, which gives
 * the form back hidden. closing_ keeps that sequence from running twice at once.
 */
#include "widgets/popup/TMBasePopupeditCtrl.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSizeGrip>
#include <QVBoxLayout>

#include "widgets/dialogs/FrmBaseEdit.h"
#include "widgets/popup/ITMDataObjectToString.h"
#include "widgets/popup/PopupEdit.h"

namespace orlo {

namespace {
const char* const HeightKey = "PopupHeight";
const char* const WidthKey = "PopupWidth";
} // namespace

TTMBasePopupeditCtrl::TTMBasePopupeditCtrl(QObject* parent) : QObject(parent) {}

TTMBasePopupeditCtrl::~TTMBasePopupeditCtrl()
{
    // The event filter goes first, so deleting the window does not run the close-up path. The form
    // is handed back before the delete, because while open it is a child of the window and would
    // be destroyed with it.
    if (popup_) {
        popup_->removeEventFilter(this);
        ReturnForm();
        delete popup_;
    }
}

void TTMBasePopupeditCtrl::SetPopupProp(TPopupEdit* editor)
{
    if (editor == popupProp_)
        return;
    // The old connection is dropped, so only the current box opens this host.
    disconnect(request_);
    popupProp_ = editor;
    if (editor)
        request_ = connect(editor, &TPopupEdit::popupRequested, this, &TTMBasePopupeditCtrl::Open);
}

void TTMBasePopupeditCtrl::SetPopupEditForm(TFrmBaseEdit* form)
{
    if (form == form_)
        return;
    // An open pop-up is closed first, so the old form goes back to its parent before it is
    // replaced.
    if (IsOpen())
        ClosePopup();
    form_ = form;
}

bool TTMBasePopupeditCtrl::IsOpen() const
{
    return popup_ && popup_->isVisible();
}

void TTMBasePopupeditCtrl::Open()
{
    // Does nothing without a box or a form, or while the pop-up is already open.
    if (!popupProp_ || !form_ || IsOpen())
        return;
    if (!popup_) {
        // A Qt::Popup window hides when the user clicks outside it, and that Hide event runs the
        // close-up path in eventFilter.
        popup_ = new QFrame(nullptr, Qt::Popup);
        popup_->setObjectName("PopupEditWindow");
        popup_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        // A drop-down has no window frame: the grip is how the user sizes it.
        grip_ = new QSizeGrip(popup_);
        layout->addWidget(grip_, 0, Qt::AlignRight | Qt::AlignBottom);
        popup_->installEventFilter(this);
    }
    InitPopup(popupProp_);
    QPoint at = popupProp_->mapToGlobal(QPoint(0, popupProp_->height()));
    if (const QScreen* screen = popupProp_->screen()) {
        // Keep the drop-down on the screen: flip it above the box or pull it left if needed.
        const QRect area = screen->availableGeometry();
        // If the window would pass the screen's bottom, it is moved above the box, but never above
        // the top of the screen.
        if (at.y() + popup_->height() > area.bottom())
            at.setY(std::max(area.top(), popupProp_->mapToGlobal(QPoint(0, 0)).y() - popup_->height()));
        if (at.x() + popup_->width() > area.right())
            at.setX(std::max(area.left(), area.right() - popup_->width()));
    }
    popup_->move(at);
    popup_->show();
    // Focus moves to the form, so the keyboard works in it at once.
    form_->setFocus();
}

void TTMBasePopupeditCtrl::InitPopup(TPopupEdit* editor)
{
    if (!form_)
        return;
    form_->SetHostEdit(this);
    form_->SetData(data_);
    form_->SetPlacementActive(false);
    // The form moves into the drop-down for as long as it is open.
    formParent_ = form_->parentWidget();
    // The Qt::Widget flag turns the form into a plain child of the window.
    form_->setParent(popup_, Qt::Widget);
    static_cast<QVBoxLayout*>(popup_->layout())->insertWidget(0, form_, 1);
    // The starting size is the form's current size, grown to its size hint; a saved size in the
    // placement file takes its place.
    QSize size = form_->size().expandedTo(form_->sizeHint());
    const QString file = form_->PlacementFile();
    if (!file.isEmpty()) {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(iniSection_);
        size = QSize(settings.value(WidthKey, size.width()).toInt(), settings.value(HeightKey, size.height()).toInt());
    }
    // A saved size is never used below the form's minimum size hint.
    size = size.expandedTo(form_->minimumSizeHint());
    form_->resize(size);
    form_->show();
    const QMargins margins = popup_->layout()->contentsMargins();
    const int frame = 2 * popup_->frameWidth();
    // The window is sized to the form plus the layout margins, twice the frame width and the
    // grip's height.
    popup_->resize(size.width() + margins.left() + margins.right() + frame,
                   size.height() + margins.top() + margins.bottom() + frame + grip_->sizeHint().height());
    Q_UNUSED(editor);
}

void TTMBasePopupeditCtrl::CloseUp(TPopupEdit* editor)
{
    if (!form_)
        return;
    // The text is posted only after OK. With no data object, an empty text is posted.
    if (form_->Accepted() && editor)
        editor->PostText(data_ ? data_->ToString() : QString());
    const QString file = form_->PlacementFile();
    if (!file.isEmpty()) {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(iniSection_);
        // The size is saved on every close, whether OK or Cancel.
        settings.setValue(HeightKey, form_->height());
        settings.setValue(WidthKey, form_->width());
    }
    form_->SetHostEdit(nullptr);
}

void TTMBasePopupeditCtrl::ClosePopup()
{
    if (IsOpen())
        popup_->hide(); // the hide event closes up
}

bool TTMBasePopupeditCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Clearing closing_ only after ReturnForm keeps a Hide event sent during the close-up from
    // starting it again.
    if (watched == popup_ && event->type() == QEvent::Hide && !closing_) {
        closing_ = true;
        CloseUp(popupProp_);
        ReturnForm();
        closing_ = false;
    }
    return QObject::eventFilter(watched, event);
}

void TTMBasePopupeditCtrl::ReturnForm()
{
    // Acts only while the form is still inside the window, so a second call, such as from the
    // destructor after a close, does nothing.
    if (!form_ || form_->parentWidget() != popup_)
        return;
    form_->hide();
    popup_->layout()->removeWidget(form_);
    // The form goes back to its earlier parent as a dialog-flagged widget and stays hidden until
    // it is shown again.
    form_->setParent(formParent_, Qt::Dialog);
    form_->hide();
}

} // namespace orlo
