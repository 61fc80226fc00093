#pragma once

#include <QStringList>
#include <QWidgetAction>

class QComboBox;

namespace orlo {

// A drop-down box that stands in several menus and toolbars at once: each place gets a box of
// its own, and all of them show the same entries and the same choice. With no choice the boxes
// show a placeholder text instead of an entry.
class TChoiceBoxAction : public QWidgetAction {
    Q_OBJECT
public:
    TChoiceBoxAction(const QString& name, const QString& caption, int width, QObject* parent);

    void SetEntries(const QStringList& entries);
    const QStringList& Entries() const { return entries_; }
    // -1 shows the placeholder.
    void SetCurrent(int index);
    int Current() const { return current_; }
    void SetPlaceholder(const QString& text);
    const QString& Placeholder() const { return placeholder_; }
    // The boxes made so far (one per place the action was added to).
    QList<QComboBox*> Boxes() const;

signals:
    // The user chose an entry in one of the boxes.
    void chosen(int index);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void Show(QComboBox& box) const;

    QStringList entries_;
    int current_ = -1;
    QString placeholder_;
    int width_;
};

} // namespace orlo
