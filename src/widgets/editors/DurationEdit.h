#pragma once

#include <QComboBox>

#include <cstdint>

namespace orlo {

// An editable box for a duration in whole minutes: the user types "1m", "3h", "2.5d", "2w" or a
// number of minutes, or picks one of the presets. Leaving the box (or Enter) writes the typed
// duration in its normal form ("90" becomes "1.5 hours"); a text that does not read as a
// duration is refused: the box says "Invalid number" in a tool tip beside it and returns to the
// last duration it held.
class TDurationEdit : public QComboBox {
    Q_OBJECT
public:
    static constexpr const char* InvalidNumberText = "Invalid number";
    static constexpr const char* HintText = "Example: 1m or 3h or 2.5d or 2w";

    explicit TDurationEdit(QWidget* parent = nullptr);

    // The text read as a duration; 0 when it does not read as one.
    std::int32_t GetMinutes() const;
    // Shows the duration of `minutes`; a negative count is ignored.
    void SetMinutes(std::int32_t minutes);
    // The duration in days, as tasks keep estimated and actual time.
    double GetValue() const;
    void SetValue(double days);

    // Checks the typed text as leaving the box does: true when it reads as a duration (the text
    // is then normalised), false when it was refused.
    bool ValidateText();
    // "Invalid number" after a refused text, empty after an accepted one.
    QString ErrorText() const { return errorText_; }

    void showPopup() override;

signals:
    // The user changed the duration (typed and confirmed, picked a preset, or the drop-down
    // normalised the text).
    void DurationEdited();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QChar DecimalPoint() const;
    void ShowNormalised(std::int32_t minutes);
    // Shows `minutes` as the box's duration; tells the user's edit when the value or the text
    // changed.
    void Accept(std::int32_t minutes);

    QString lastAccepted_;
    QString errorText_;
};

} // namespace orlo
