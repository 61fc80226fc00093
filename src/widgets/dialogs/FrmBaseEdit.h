#pragma once

#include <cstdint>
#include <functional>

#include "widgets/dialogs/FrmBase.h"
#include "widgets/popup/PopupEditHost.h"

class QAction;
class QDialogButtonBox;
class QKeyEvent;
class QPushButton;

namespace orlo {

// An edit dialog over a transfer object: the controls start in their new-item state
// (InitControls), take the object's values in edit mode (LoadFromData) and write them back on a
// validated OK (SaveToData). OK is enabled exactly while the form is modified. Enter runs OK
// and Escape Cancel unless the form says otherwise. The form also lives inside a drop-down
// editor (hosted mode): OK and Cancel then close the drop-down instead of the window.
//
// Derived constructors build their controls, then call SetData so that the hooks run on the
// finished form.
class TFrmBaseEdit : public TFrmBase {
    Q_OBJECT
public:
    enum class TMode : std::uint8_t { Edit = 0, New = 1 };

    TFrmBaseEdit(QWidget* parent, TMode mode, const QString& baseCaption);

    // Re-initialises the form for `data` (not owned): new-item state, the data's values in
    // edit mode, the caption, not modified.
    void SetData(IFrmEditData* edited);
    IFrmEditData* Data() const { return data_; }
    template <class T>
    T* DataAs() const
    {
        return dynamic_cast<T*>(data_);
    }

    TMode Mode() const { return mode_; }
    bool IsNewMode() const { return mode_ == TMode::New; }
    const QString& BaseCaption() const { return baseCaption_; }

    void SetHostEdit(IPopupEditHost* host) { host_ = host; }
    IPopupEditHost* HostEdit() const { return host_; }
    bool IsHosted() const { return host_ != nullptr; }
    // Closes the host's drop-down when hosted, otherwise ends the dialog with `result`.
    void CloseHost(int result);

    bool Modified() const { return modified_; }
    void SetModified(bool modified);
    bool Accepted() const { return accepted_; }

    QAction* OkAction() const { return actionOk_; }
    QAction* CancelAction() const { return actionCancel_; }

    // Validates (a failure shows its message and keeps the form open); on success writes the
    // controls into the data and closes as accepted.
    void ActionOk() override;
    void ActionCancel() override;

    // The OK ("Ok") and Cancel buttons bound to the two commands; OK follows Modified.
    QDialogButtonBox* CreateButtons(QWidget* parent);
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

    // Marks the form modified whenever the control's value changes (line edits, combo boxes,
    // check and radio buttons, spin boxes, date and time edits, text edits).
    void WatchForChanges(QObject* control);

    // Shows a validation message; an information box unless replaced (tests script it).
    std::function<void(const QString&)> ShowMessage;

    void reject() override;

protected:
    virtual void Validate(bool& ok, QString& message, bool focus);
    virtual void InitControls() {}
    virtual void LoadFromData() {}
    virtual void SaveToData() {}
    virtual QString GetCaption() const;
    virtual bool CanAcceptByEnter() const { return true; }
    virtual bool CanCancelByEsc() const { return true; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    QString baseCaption_;
    TMode mode_;
    IFrmEditData* data_ = nullptr;
    IPopupEditHost* host_ = nullptr;
    bool modified_ = false;
    bool accepted_ = false;
    QAction* actionOk_;
    QAction* actionCancel_;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace orlo
