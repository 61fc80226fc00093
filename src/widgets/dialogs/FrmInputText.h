#pragma once

#include <optional>

#include "widgets/dialogs/FrmBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orlo {

// The generic text prompt: the window title asks the question, the label names the field and the
// text box starts with the current value. "Ok" is enabled only while the text box is not empty, so
// the prompt never returns an empty text. Its size and place are kept like every dialog's.
class TFrmInputText : public TFrmBase {
    Q_OBJECT
public:
    TFrmInputText(const QString& question, const QString& label, const QString& value, QWidget* parent = nullptr);

    QString Text() const;
    QLineEdit* TextEdit() const { return edit_; }
    QLabel* FieldLabel() const { return label_; }
    QPushButton* OkButton() const { return ok_; }

    // Shows the prompt modally; the entered text when it was closed with "Ok", nothing otherwise.
    static std::optional<QString> Ask(const QString& question, const QString& label, const QString& value,
                                      QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* ok_;
};

} // namespace orlo
