/*
 * Adds an empty state to QDateTimeEdit. While empty, the box holds its minimum date or time and
 * shows a blank special-value text in its place. empty_ holds the state. setting_ mutes the
 * dateTimeChanged handler while this class changes the value itself, so only the user's own edits
 * refill the box. Each public change emits ValueChanged once.
 */
#include "widgets/editors/OptionalDateTimeEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace orlo {

TOptionalDateTimeEdit::TOptionalDateTimeEdit(TPart part, QWidget* parent) : QDateTimeEdit(parent), part_(part)
{
    if (part_ == TPart::Date) {
        setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        setCalendarPopup(true);
        // The minimum date is the value the box holds while empty.
        setMinimumDate(QDate(100, 1, 1));
    } else {
        setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat));
    }
    // Any value change that the class did not make itself comes from the user, and it ends the
    // empty state.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (setting_)
            return;
        SetEmpty(false);
        emit ValueChanged();
    });
}

void TOptionalDateTimeEdit::Clear()
{
    if (empty_)
        return;
    // setting_ is raised because SetEmpty moves the box to its minimum, which fires
    // dateTimeChanged; without it, the handler would refill the box at once.
    setting_ = true;
    SetEmpty(true);
    setting_ = false;
    emit ValueChanged();
}

void TOptionalDateTimeEdit::SetValue(const QDateTime& value)
{
    if (!value.isValid()) {
        Clear();
        return;
    }
    setting_ = true;
    // The blank special text is dropped before the value is set, so a value equal to the minimum
    // still shows.
    SetEmpty(false);
    setDateTime(value);
    setting_ = false;
    emit ValueChanged();
}

QDateTime TOptionalDateTimeEdit::Value() const
{
    return empty_ ? QDateTime() : dateTime();
}

void TOptionalDateTimeEdit::SetEmpty(bool empty)
{
    empty_ = empty;
    // The box's minimum shows as the blank text; only while empty does it stand there.
    if (empty) {
        setSpecialValueText(QStringLiteral(" "));
        if (part_ == TPart::Date)
            setDate(minimumDate());
        else
            setTime(minimumTime());
    } else {
        setSpecialValueText(QString());
    }
}

void TOptionalDateTimeEdit::keyPressEvent(QKeyEvent* event)
{
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    const QLineEdit* line = lineEdit();
    // Erase clears the box when its whole text is selected, or when it is already empty. In the
    // empty case Clear does nothing, but the key is still taken so that the base class does not
    // edit the blank text.
    if (erase && line != nullptr && (line->selectedText() == line->text() || empty_)) {
        Clear();
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace orlo
