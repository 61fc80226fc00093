#pragma once

#include <QDateTimeEdit>

namespace orlo {

// A date or a time box that may also be empty: Delete or Backspace over the whole text clears
// it (the box then shows nothing), any edit or SetValue fills it again. Empty reads as an
// invalid QDateTime.
class TOptionalDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class TPart { Date, Time };
    TOptionalDateTimeEdit(TPart part, QWidget* parent = nullptr);

    bool IsEmpty() const { return empty_; }
    void Clear();
    void SetValue(const QDateTime& value); // an invalid value clears
    QDateTime Value() const; // invalid while empty

signals:
    // The value changed, also by clearing.
    void ValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetEmpty(bool empty);

    TPart part_;
    bool empty_ = false;
    bool setting_ = false;
};

} // namespace orlo
