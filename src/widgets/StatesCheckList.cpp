/*
 * A wrapping list of check-box items whose ticks are read and written as a string of '0' and '1'
 * characters, one per item in list order. Each tick change, whether from the user or from
 * SetStates, passes through itemChanged: that refreshes the accessible description to the ticked
 * names (or the empty text) and emits StatesChanged.
 */
#include "widgets/StatesCheckList.h"

namespace orlo {

TStatesCheckList::TStatesCheckList(const QStringList& items, const QString& emptyText, QWidget* parent)
    : QListWidget(parent), emptyText_(emptyText)
{
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString& name : items) {
        auto* item = new QListWidgetItem(name, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(this, &QListWidget::itemChanged, this, [this] {
        setAccessibleDescription(DisplayText());
        emit StatesChanged();
    });
    setAccessibleDescription(DisplayText());
}

// Example: three items with only the second one ticked give "010".
QString TStatesCheckList::States() const
{
    QString states;
    for (int i = 0; i < count(); ++i)
        states += item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

void TStatesCheckList::SetStates(const QString& states)
{
    // A string shorter than the list leaves the remaining items unticked, extra characters are
    // ignored, and any character other than '1' clears its item; each item whose state changes
    // fires itemChanged, so StatesChanged may be emitted once per item.
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(i < states.size() && states[i] == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
}

bool TStatesCheckList::HasCheckedItem() const
{
    return States().contains(QLatin1Char('1'));
}

QString TStatesCheckList::DisplayText() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            names << item(i)->text();
    return names.isEmpty() ? emptyText_ : names.join(QLatin1String(", "));
}

QSize TStatesCheckList::sizeHint() const
{
    // Rows of about four items: enough to show every item without scrolling in a wizard page.
    const int itemWidth = count() > 0 ? sizeHintForColumn(0) + 8 : 80;
    const int itemHeight = count() > 0 ? sizeHintForRow(0) : 20;
    const int perRow = std::min(count(), 4);
    // Example: ten items give perRow 4 and rows (10 + 3) / 4 = 3; with no items perRow is 0 and
    // one row of default height is reserved, with the width made only of frame and padding.
    const int rows = perRow > 0 ? (count() + perRow - 1) / perRow : 1;
    return {perRow * itemWidth + 2 * frameWidth() + 4, rows * itemHeight + 2 * frameWidth() + 4};
}

} // namespace orlo
