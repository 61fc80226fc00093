#include "widgets/editors/DurationEdit.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolTip>

#include <cmath>
#include <limits>

#include "widgets/editors/DurationText.h"

namespace orlo {

TDurationEdit::TDurationEdit(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed durations are values, not new entries of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(static_cast<int>(DurationPresets().size()));
    for (const TDurationPreset& preset : DurationPresets())
        addItem(QString::fromLatin1(preset.Text), preset.Minutes);
    setToolTip(tr(HintText));
    SetMinutes(0);

    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { ValidateText(); });
    connect(this, &QComboBox::activated, this, [this](int index) { Accept(itemData(index).toInt()); });
    // Typing again takes the refusal message away.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!errorText_.isEmpty()) {
            errorText_.clear();
            setToolTip(tr(HintText));
        }
    });
}

QChar TDurationEdit::DecimalPoint() const
{
    const QString point = locale().decimalPoint();
    return point.size() == 1 ? point.front() : QLatin1Char('.');
}

std::int32_t TDurationEdit::GetMinutes() const
{
    return ParseDuration(currentText(), DecimalPoint()).value_or(0);
}

void TDurationEdit::SetMinutes(std::int32_t minutes)
{
    if (minutes < 0)
        return;
    ShowNormalised(minutes);
}

double TDurationEdit::GetValue() const
{
    return static_cast<double>(GetMinutes()) / 1440.0;
}

void TDurationEdit::SetValue(double days)
{
    const double minutes = std::round(days * 1440.0);
    // A duration beyond what the box can hold (a damaged file) shows as the largest one.
    if (!std::isfinite(minutes) || minutes > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        SetMinutes(std::numeric_limits<std::int32_t>::max());
        return;
    }
    SetMinutes(static_cast<std::int32_t>(minutes));
}

void TDurationEdit::ShowNormalised(std::int32_t minutes)
{
    const QString text = DurationText(minutes, DecimalPoint());
    lastAccepted_ = text;
    errorText_.clear();
    setToolTip(tr(HintText));
    if (currentText() != text) {
        // Not a preset's index: an editable box keeps its list position apart from its text.
        setEditText(text);
    }
    lineEdit()->setCursorPosition(static_cast<int>(text.size()));
}

void TDurationEdit::Accept(std::int32_t minutes)
{
    const QString before = currentText();
    const bool valueChanged = DurationText(minutes, DecimalPoint()) != lastAccepted_;
    ShowNormalised(minutes);
    if (valueChanged || currentText() != before)
        emit DurationEdited();
}

bool TDurationEdit::ValidateText()
{
    const QString typed = currentText();
    // Enter and leaving the box may both ask; a text already taken needs no second look.
    if (typed == lastAccepted_)
        return true;
    const std::optional<std::int32_t> minutes = ParseDuration(typed, DecimalPoint());
    if (!minutes) {
        errorText_ = tr(InvalidNumberText);
        // The refused text goes; the message stays beside the box where the user looks.
        setEditText(lastAccepted_);
        lineEdit()->selectAll();
        QToolTip::showText(mapToGlobal(QPoint(0, height())), errorText_, this);
        setToolTip(errorText_);
        return false;
    }
    Accept(*minutes);
    return true;
}

void TDurationEdit::showPopup()
{
    const QString typed = currentText();
    const std::optional<std::int32_t> minutes = ParseDuration(typed, DecimalPoint());
    if (minutes)
        Accept(*minutes);
    QComboBox::showPopup();
    if (minutes) {
        // Highlight only: choosing the preset would replace the typed duration.
        const QModelIndex nearest = model()->index(NearestDurationPreset(*minutes), modelColumn(), rootModelIndex());
        view()->setCurrentIndex(nearest);
        view()->scrollTo(nearest);
    }
}

void TDurationEdit::focusOutEvent(QFocusEvent* event)
{
    // Leaving for the box's own drop-down list is not leaving the box.
    if (event->reason() != Qt::PopupFocusReason && currentText() != lastAccepted_)
        ValidateText();
    QComboBox::focusOutEvent(event);
}

} // namespace orlo
