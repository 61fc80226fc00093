/*
 * Keeps a list of entries, a current index and a placeholder in the action, and copies them into
 * every combo box the action has created. Each setter first updates this state, then redraws every
 * box through Show. createWidget makes one box per container it is added to and reports the user's
 * choices as chosen(index). A choice is only reported: current_ and the other boxes change only
 * once SetCurrent is called.
 */
#include "widgets/editors/ChoiceBoxAction.h"

#include <QComboBox>

namespace orlo {

TChoiceBoxAction::TChoiceBoxAction(const QString& name, const QString& caption, int width, QObject* parent)
    : QWidgetAction(parent), width_(width)
{
    setObjectName(name);
    setText(caption);
    setToolTip(caption);
    // A box follows the action's enabled state, as a button would.
    connect(this, &QAction::enabledChanged, this, [this](bool enabled) {
        for (QComboBox* box : Boxes())
            box->setEnabled(enabled);
    });
}

QWidget* TChoiceBoxAction::createWidget(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName());
    box->setAccessibleName(text());
    box->setToolTip(text());
    // A width of zero or less keeps the box's natural width.
    if (width_ > 0)
        box->setFixedWidth(width_);
    box->setEnabled(isEnabled());
    Show(*box);
    // activated fires only for a user's choice, never for Show's setCurrentIndex.
    connect(box, &QComboBox::activated, this, [this](int index) { emit chosen(index); });
    return box;
}

QList<QComboBox*> TChoiceBoxAction::Boxes() const
{
    QList<QComboBox*> boxes;
    for (QWidget* widget : createdWidgets())
        if (auto* box = qobject_cast<QComboBox*>(widget))
            boxes << box;
    return boxes;
}

void TChoiceBoxAction::Show(QComboBox& box) const
{
    // Blocked for the whole redraw, so refilling and reselecting emit nothing to the box's
    // listeners.
    const QSignalBlocker quiet(&box);
    // The items are rebuilt only when the count or any text differs. Example: entries A,B over a
    // box holding A,B keep the existing items.
    if (box.count() != entries_.size() || [&] {
            for (int i = 0; i < box.count(); ++i)
                if (box.itemText(i) != entries_[i])
                    return true;
            return false;
        }()) {
        box.clear();
        box.addItems(entries_);
    }
    box.setPlaceholderText(placeholder_);
    // An index outside the list gives -1, which shows the placeholder.
    box.setCurrentIndex(current_ >= 0 && current_ < entries_.size() ? current_ : -1);
}

void TChoiceBoxAction::SetEntries(const QStringList& entries)
{
    entries_ = entries;
    // A shorter list drops a choice that no longer exists. Example: current 3 with two entries
    // becomes -1.
    if (current_ >= entries_.size())
        current_ = -1;
    for (QComboBox* box : Boxes())
        Show(*box);
}

void TChoiceBoxAction::SetCurrent(int index)
{
    current_ = index >= 0 && index < entries_.size() ? index : -1;
    for (QComboBox* box : Boxes())
        Show(*box);
}

void TChoiceBoxAction::SetPlaceholder(const QString& text)
{
    placeholder_ = text;
    for (QComboBox* box : Boxes())
        Show(*box);
}

} // namespace orlo
