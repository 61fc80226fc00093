#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "widgets/popup/PopupEdit.h"
#include "widgets/popup/PopupEditHost.h"

class QFrame;
class QSizeGrip;

namespace orlo {

class ITMDataObjectToString;
class TFrmBaseEdit;
class TPopupEdit;

// Hosts an edit form inside the drop-down of a pop-up box: opening the drop-down gives the form
// the box's data object and the size it had last time; closing it after OK shows the object's
// text in the box and announces it. Each section of the form's placement file ("PopupSize"
// unless set) keeps its own size, so one host can serve several boxes with their own sizes.
// While the drop-down is open the form is a child of it; afterwards it goes back, hidden, to
// the parent it had.
class TTMBasePopupeditCtrl : public QObject, public IPopupEditHost {
    Q_OBJECT
public:
    explicit TTMBasePopupeditCtrl(QObject* parent = nullptr);
    ~TTMBasePopupeditCtrl() override;

    TPopupEdit* PopupProp() const { return popupProp_; }
    // Attaches the host to a box (its drop-down requests open the pop-up); the previous box is
    // let go.
    void SetPopupProp(TPopupEdit* editor);
    TFrmBaseEdit* PopupEditForm() const { return form_; }
    void SetPopupEditForm(TFrmBaseEdit* form);
    ITMDataObjectToString* Data() const { return data_; }
    void SetData(ITMDataObjectToString* data) { data_ = data; }
    const QString& IniSection() const { return iniSection_; }
    void SetIniSection(const QString& section) { iniSection_ = section; }

    // Opens the drop-down under the attached box.
    void Open();
    bool IsOpen() const;
    // The drop-down window (for tests and screenshots); null before the first opening.
    QFrame* PopupWindow() const { return popup_; }

    // IPopupEditHost: the form's OK or Cancel.
    void ClosePopup() override;

protected:
    virtual void InitPopup(TPopupEdit* editor);
    virtual void CloseUp(TPopupEdit* editor);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReturnForm();

    QPointer<TPopupEdit> popupProp_;
    QPointer<TFrmBaseEdit> form_;
    ITMDataObjectToString* data_ = nullptr;
    QString iniSection_ = QStringLiteral("PopupSize");
    QFrame* popup_ = nullptr; // owned; no parent, so that it can float over everything
    QSizeGrip* grip_ = nullptr;
    QPointer<QWidget> formParent_;
    bool closing_ = false;
    QMetaObject::Connection request_;
};

} // namespace orlo
