#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class QTimeEdit;
class QToolButton;

namespace orlo {

// The reminder window: the reminded tasks, one row each (a hidden check column, the hidden
// identity text "id" and the task's "Name"); the counter "n of m" with the previous-row and
// next-row buttons; "Edit", "Delete" and "Check"; snoozing "At" a date and time or "In" an
// interval; the focused task's due date and note. It only shows and asks: the reminder
// controller acts on its signals.
class TFrmReminder : public QDialog {
    Q_OBJECT
public:
    enum TColumn { ColCheck, ColId, ColName };
    enum TUnit { Minutes, Hours, Days, Weeks };

    explicit TFrmReminder(QWidget* parent = nullptr);

    // Appends a row and focuses it.
    void AddRow(const QString& id, const QString& name);
    // Deletes the row of `id` (letter case ignored); when the focus then moved before the
    // removed position, the row just before that position takes it.
    void RemoveRow(const QString& id);
    int RowCount() const;
    int FocusedRow() const; // -1: none
    QString FocusedId() const;
    QString IdAt(int row) const;
    void FocusRow(int row);

    // The focused task's due date text and rich-text note (RTF lines joined, or plain text).
    void ShowTaskInfo(const QString& dueText, const QString& note);
    // Rows, task info, the interval and the "At" moment back to their first state: spin 1,
    // "Minutes", today and now plus five minutes. The radio choice stays.
    void Reset(const QDateTime& now);

    // The interval in days chosen under "In"; 0 when none is valid.
    double IntervalDays() const;
    bool AtChosen() const;
    QDateTime AtMoment() const;
    void SetAtMoment(const QDateTime& moment);
    void SetInterval(int value, TUnit unit);
    void ChooseAt(bool at);

    QLabel& Counter() const { return *counter_; }
    QToolButton& PreviousButton() const { return *previous_; }
    QToolButton& NextButton() const { return *next_; }
    QPushButton& EditButton() const { return *edit_; }
    QPushButton& DeleteButton() const { return *delete_; }
    QPushButton& CheckButton() const { return *check_; }
    QPushButton& SnoozeButton() const { return *snooze_; }
    QPushButton& CloseButton() const { return *close_; }
    QTableWidget& Table() const { return *table_; }
    QLineEdit& DueText() const { return *due_; }
    QTextEdit& Note() const { return *note_; }

signals:
    void RowFocused(const QString& id); // empty: no row
    void SnoozeInRequested(const QString& id, double days);
    void SnoozeAtRequested(const QString& id, const QDateTime& moment);
    void CheckRequested(const QString& id);
    void DeleteRequested(const QString& id);
    void EditRequested(const QString& id);
    void WindowClosed();

protected:
    void done(int result) override;

private:
    void FocusChanged();
    void UpdateChoice();
    void Snooze();

    QLabel* counter_;
    QToolButton* previous_;
    QToolButton* next_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* check_;
    QTableWidget* table_;
    QRadioButton* at_;
    QRadioButton* in_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QSpinBox* value_;
    QComboBox* unit_;
    QPushButton* snooze_;
    QLineEdit* due_;
    QTextEdit* note_;
    QPushButton* close_;
};

} // namespace orlo
