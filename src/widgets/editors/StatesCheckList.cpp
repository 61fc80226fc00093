/*
 * Shows named check boxes in a wrapping list of equal cells, and reads and writes their states as
 * a text of '1' and '0'. The constructor sizes the cells for the longest name. sizeHint derives
 * the widget size from columns_, the cell size and one extra line for the empty text, and
 * SetColumns fixes that size as the minimum. Any check change refreshes the accessible
 * description, repaints so the empty text appears or disappears, and emits StatesChanged.
 */
#include "widgets/editors/StatesCheckList.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace orlo {

TStatesCheckList::TStatesCheckList(const QStringList& items, const QString& emptyText, QWidget* parent)
    : QListWidget(parent), emptyText_(emptyText)
{
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString& name : items) {
        auto* item = new QListWidgetItem(name, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // One cell size for all items, wide enough for the longest name and its check box.
    int textWidth = 0;
    for (const QString& name : items)
        textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(name));
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    // For example, a longest name 80 pixels wide and an indicator 13 wide give cells 109 pixels
    // wide.
    const QSize cell(textWidth + checkWidth + 16, std::max(fontMetrics().height(), checkWidth) + 6);
    setGridSize(cell);
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(cell);
    // The height is fixed; it comes from sizeHint, which leaves room for every row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemChanged, this, [this] {
        setAccessibleDescription(DisplayText());
        viewport()->update();
        emit StatesChanged();
    });
    setAccessibleDescription(DisplayText());
}

void TStatesCheckList::SetColumns(int columns)
{
    // A count below 1 becomes 1.
    columns_ = std::max(1, columns);
    // Making the full size the minimum keeps layouts from shrinking the list until it would need
    // to scroll.
    setMinimumSize(sizeHint());
    updateGeometry();
}

QSize TStatesCheckList::minimumSizeHint() const
{
    return sizeHint();
}

void TStatesCheckList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (HasCheckedItem())
        return;
    // What no checked item means, where the user looks for it: under the items.
    QPainter painter(viewport());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(6, 2, -6, -3), Qt::AlignLeft | Qt::AlignBottom, emptyText_);
}

QString TStatesCheckList::States() const
{
    QString states;
    for (int i = 0; i < count(); ++i)
        states += item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

void TStatesCheckList::SetStates(const QString& states)
{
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
    // Every item in view without scrolling, `columns_` in a row.
    const int perRow = std::max(1, std::min(columns_, count()));
    // Rounds up: 12 items at 4 per row give 3 rows, and 13 give 4.
    const int rows = std::max(1, (count() + perRow - 1) / perRow);
    // One line more below the items for the empty text.
    return {perRow * gridSize().width() + 2 * frameWidth() + 6,
            rows * gridSize().height() + fontMetrics().height() + 2 * frameWidth() + 6};
}

} // namespace orlo
