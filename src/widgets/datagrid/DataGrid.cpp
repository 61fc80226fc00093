#include "widgets/TaskGrid.h"

#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/TaskGridDelegate.h"
#include "widgets/TaskGridFilter.h"
#include "widgets/TaskGridFilterPopup.h"
#include "widgets/TaskGridFooter.h"
#include "widgets/TaskGridGroupBox.h"
#include "widgets/TaskGridHeader.h"
#include "widgets/TaskGridHeaderMenu.h"
#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGridView.h"

namespace orlo {

TaskGrid::TaskGrid(QWidget* parent) : QWidget(parent)
{
    m_proxy = new TaskGroupingProxy(this);
    m_summaries = new TaskGridSummaries(*m_proxy, this);
    m_view = new TaskGridView(m_columns, this);
    m_header = new TaskGridHeader(m_columns, m_view);
    m_view->setHeader(m_header);
    // Before the view hears of it: a removed focused row leaves the grid without focus, as a
    // reset that no longer finds it does, rather than handing the focus to a neighbour.
    connect(m_proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& removedFrom, int first, int last) {
                for (QModelIndex row = m_view->currentIndex(); row.isValid(); row = row.parent()) {
                    if (row.parent() == removedFrom && row.row() >= first && row.row() <= last) {
                        m_view->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
                        return;
                    }
                }
            });
    m_view->setModel(m_proxy);
    m_header->setSectionsClickable(true); // the view turns it off without its own sorting
    m_delegate = new TaskGridDelegate(*m_view, *m_summaries);
    m_view->setItemDelegate(m_delegate);
    m_groupBox = new TaskGridGroupBox(this);
    m_footer = new TaskGridFooter(*m_view, *m_summaries, this);
    // Group summaries are painted in their group rows, which no row change names.
    connect(m_summaries, &TaskGridSummaries::changed, m_view->viewport(), qOverload<>(&QWidget::update));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, &TaskGrid::saveViewState);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &TaskGrid::restoreViewState);
    // Rows placed one by one: a new group row opens as it was last left (with its inner ones); a
    // group that receives rows opens when it is remembered open.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& insertedInto, int first, int last) {
                for (int row = first; row <= last; ++row)
                    setUpNewGroupRow(m_proxy->index(row, 0, insertedInto));
                openIfRemembered(insertedInto);
            });
    connect(m_proxy, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination, int) { openIfRemembered(destination); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_restoring)
            emit focusedRowChanged();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_restoring)
            emit selectionChanged();
    });
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        m_expandedGroups.insert(m_proxy->groupPath(index));
    });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (m_alwaysExpand) {
            m_view->expand(index);
            return;
        }
        m_expandedGroups.erase(m_proxy->groupPath(index));
    });
    connect(m_view, &TaskGridView::rowActivated, this, [this](const QModelIndex& index) {
        if (index.isValid() && !m_proxy->isGroupRow(index))
            emit rowActivated(m_proxy->sourceRow(index));
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!m_proxy->isGroupRow(index))
            emit rowActivated(m_proxy->sourceRow(index));
    });
    connect(m_view, &TaskGridView::emptyAreaDoubleClicked, this, &TaskGrid::emptyAreaDoubleClicked);
    connect(m_delegate, &TaskGridDelegate::hyperlinkClicked, this, &TaskGrid::hyperlinkClicked);

    connect(m_header, &TaskGridHeader::sortClicked, this, &TaskGrid::headerClicked);
    connect(m_header, &TaskGridHeader::filterButtonClicked, this, &TaskGrid::showFilterPopup);
    connect(m_header, &TaskGridHeader::columnDroppedFromGroupBox, this, &TaskGrid::ungroup);
    connect(m_header, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        showHeaderMenu(m_header->logicalIndexAt(pos), m_header->mapToGlobal(pos));
    });
    connect(m_header, &QHeaderView::sectionMoved, this, &TaskGrid::arrangementChanged);
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        if (!m_restoring)
            emit arrangementChanged();
    });
    connect(m_groupBox, &TaskGridGroupBox::groupRequested, this, [this](int column, int position) {
        groupBy(column, position);
    });
    connect(m_groupBox, &TaskGridGroupBox::itemClicked, this, [this](int column) {
        setSortOrder(column, sortOrder(column) == TaskGridSortOrder::Descending ? TaskGridSortOrder::Ascending
                                                                               : TaskGridSortOrder::Descending);
    });
    connect(m_groupBox, &TaskGridGroupBox::itemMenuRequested, this, &TaskGrid::showHeaderMenu);
    connect(m_footer, &TaskGridFooter::menuRequested, this, &TaskGrid::showFooterMenu);
    updateGroupBox();
}

TaskGrid::~TaskGrid()
{
    // Hidden while the columns its delegate reads still exist: hiding may lay the rows out.
    hide();
}

void TaskGrid::setModel(QAbstractItemModel* model)
{
    m_proxy->setSourceModel(model);
    applyColumnBinding();
}

QAbstractItemModel* TaskGrid::model() const
{
    return m_proxy->sourceModel();
}

void TaskGrid::setColumns(TaskGridColumnList columns)
{
    m_columns = std::move(columns);
    applyColumnBinding();
}

void TaskGrid::applyColumnBinding()
{
    const int count = columnCount();
    m_hiddenWidths.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (int column = 0; column < count; ++column) {
        const TaskGridColumn& binding = columnAt(m_columns, column);
        m_header->setSectionResizeMode(column, binding.fixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
        m_header->resizeSection(column, binding.width);
        m_hiddenWidths[static_cast<std::size_t>(column)] = binding.width;
        m_header->setSectionHidden(column, !binding.visible);
        m_summaries->setFooterKind(column, binding.footerSummary);
        m_summaries->setGroupKind(column, binding.groupSummary);
    }
    updateGroupBox();
}

int TaskGrid::columnCount() const
{
    return m_proxy->columnCount();
}

int TaskGrid::findColumn(const QString& name) const
{
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column)
        if (m_columns[static_cast<std::size_t>(column)].name == name)
            return column < columnCount() ? column : -1;
    return -1;
}

QString TaskGrid::columnCaption(int column) const
{
    return m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TaskGrid::setRecordFilter(TaskGroupingProxy::RowFilter filter)
{
    m_proxy->setRowFilter(std::move(filter));
}

QMenu* TaskGrid::showFilterPopup(int column)
{
    if (!m_filterHandler || !columnAt(m_columns, column).filterButton)
        return nullptr;
    QMenu* menu = createFilterMenu(*m_filterHandler, column, this);
    const QRect button = m_header->filterButtonRect(column);
    menu->popup(m_header->mapToGlobal(button.isEmpty() ? QPoint() : button.bottomLeft()));
    return menu;
}

void TaskGrid::refresh()
{
    m_proxy->rebuild();
}

bool TaskGrid::isSourceRowShown(int sourceRow) const
{
    return m_proxy->isSourceRowShown(sourceRow);
}

// --- Grouping ---------------------------------------------------------------------------

int TaskGrid::groupIndex(int column) const
{
    auto found = std::find(m_grouping.begin(), m_grouping.end(), column);
    return found == m_grouping.end() ? -1 : static_cast<int>(found - m_grouping.begin());
}

void TaskGrid::setGroupIndex(int column, int index)
{
    if (index < 0)
        ungroup(column);
    else
        groupBy(column, index);
}

void TaskGrid::groupBy(int column, int position)
{
    if (column < 0 || column >= columnCount() || !columnAt(m_columns, column).groupable)
        return;
    std::erase(m_grouping, column);
    if (position < 0 || position > static_cast<int>(m_grouping.size()))
        position = static_cast<int>(m_grouping.size());
    m_grouping.insert(m_grouping.begin() + position, column);
    applyArrangement();
}

void TaskGrid::ungroup(int column)
{
    if (std::erase(m_grouping, column) > 0)
        applyArrangement();
}

void TaskGrid::setFilterHandler(ITaskGridFilterHandler* handler)
{
    m_filterHandler = handler;
    m_header->isColumnFiltered = [this](int column) { return m_filterHandler && m_filterHandler->IsColumnFiltered(column); };
}

void TaskGrid::expandAll()
{
    m_view->expandAll();
}

void TaskGrid::collapseAll()
{
    if (!m_alwaysExpand)
        m_view->collapseAll();
}

void TaskGrid::setAlwaysExpand(bool on)
{
    m_alwaysExpand = on;
    if (on)
        m_view->expandAll();
}

// --- Sorting ----------------------------------------------------------------------------

TaskGridSortOrder TaskGrid::sortOrder(int column) const
{
    for (const auto& sort : m_sorting)
        if (sort.column == column)
            return sort.order;
    return TaskGridSortOrder::None;
}

void TaskGrid::setSortOrder(int column, TaskGridSortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    auto found = std::find_if(m_sorting.begin(), m_sorting.end(), [&](const auto& s) { return s.column == column; });
    if (order == TaskGridSortOrder::None) {
        if (found != m_sorting.end())
            m_sorting.erase(found);
    } else if (found != m_sorting.end()) {
        found->order = order;
    } else {
        m_sorting.push_back({column, order});
    }
    applyArrangement();
}

void TaskGrid::headerClicked(int column, Qt::KeyboardModifiers modifiers)
{
    if (!columnAt(m_columns, column).sortable)
        return;
    const TaskGridSortOrder current = sortOrder(column);
    const TaskGridSortOrder flipped = current == TaskGridSortOrder::Ascending ? TaskGridSortOrder::Descending
                                                                              : TaskGridSortOrder::Ascending;
    beginArrangement();
    if (modifiers & Qt::ControlModifier) {
        setSortOrder(column, TaskGridSortOrder::None);
    } else if ((modifiers & Qt::ShiftModifier) || groupIndex(column) >= 0) {
        setSortOrder(column, flipped);
    } else {
        std::erase_if(m_sorting, [&](const auto& s) { return s.column != column && groupIndex(s.column) < 0; });
        setSortOrder(column, flipped);
    }
    endArrangement();
}

void TaskGrid::clearSorting()
{
    m_sorting.clear();
    applyArrangement();
}

void TaskGrid::clearUngroupedSorting()
{
    std::erase_if(m_sorting, [&](const auto& s) { return groupIndex(s.column) < 0; });
    applyArrangement();
}

void TaskGrid::beginArrangement()
{
    ++m_arrangementDepth;
}

void TaskGrid::endArrangement()
{
    if (m_arrangementDepth > 0 && --m_arrangementDepth == 0)
        applyArrangement();
}

void TaskGrid::applyArrangement()
{
    if (m_arrangementDepth > 0)
        return;
    m_proxy->setArrangement(m_grouping, m_sorting);
    updateGroupBox();
    m_header->viewport()->update();
    emit arrangementChanged();
}

void TaskGrid::updateGroupBox()
{
    std::vector<TaskGridGroupBox::Item> items;
    for (int column : m_grouping)
        items.push_back({column, columnCaption(column), sortOrder(column) == TaskGridSortOrder::Descending});
    m_groupBox->setItems(std::move(items));
}

// --- Columns ----------------------------------------------------------------------------

bool TaskGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && !m_header->isSectionHidden(column);
}

void TaskGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columnCount() || visible == isColumnVisible(column))
        return;
    if (!visible) {
        m_hiddenWidths[static_cast<std::size_t>(column)] = m_header->sectionSize(column);
        m_header->hideSection(column);
    } else {
        m_header->showSection(column);
        m_header->resizeSection(column, m_hiddenWidths[static_cast<std::size_t>(column)]);
    }
    emit arrangementChanged();
}

int TaskGrid::columnWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    return isColumnVisible(column) ? m_header->sectionSize(column) : m_hiddenWidths[static_cast<std::size_t>(column)];
}

void TaskGrid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount() || width <= 0)
        return;
    m_hiddenWidths[static_cast<std::size_t>(column)] = width;
    if (isColumnVisible(column))
        m_header->resizeSection(column, width);
}

int TaskGrid::columnPosition(int column) const
{
    return column >= 0 && column < columnCount() ? m_header->visualIndex(column) : -1;
}

int TaskGrid::columnAtPosition(int position) const
{
    return m_header->logicalIndex(position);
}

void TaskGrid::moveColumn(int column, int position)
{
    if (column < 0 || column >= columnCount() || position < 0 || position >= columnCount())
        return;
    m_header->moveSection(m_header->visualIndex(column), position);
}

void TaskGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0)
        return;
    if (column >= static_cast<int>(m_columns.size()))
        m_columns.resize(static_cast<std::size_t>(column) + 1);
    m_columns[static_cast<std::size_t>(column)].alignment = alignment | Qt::AlignVCenter;
    m_view->viewport()->update();
    m_footer->update();
    emit arrangementChanged();
}

void TaskGrid::bestFit(int column)
{
    if (!isColumnVisible(column) || columnAt(m_columns, column).fixedWidth)
        return;
    // The rows on screen decide, as they do in any grid; a hundred thousand rows are not measured.
    int width = m_header->sectionSizeHint(column);
    QStyleOptionViewItem option;
    option.initFrom(m_view);
    option.font = m_view->font();
    option.fontMetrics = m_view->fontMetrics();
    option.decorationSize = m_view->iconSize().isValid() ? m_view->iconSize() : QSize(16, 16);
    const int bottom = m_view->viewport()->height();
    for (QModelIndex row = m_view->indexAt(QPoint(0, 0)); row.isValid(); row = m_view->indexBelow(row)) {
        if (m_view->visualRect(row).top() > bottom)
            break;
        if (m_proxy->isGroupRow(row))
            continue;
        const QModelIndex cell = row.siblingAtColumn(column);
        int cellWidth = m_delegate->sizeHint(option, cell).width() + 8;
        if (column == m_view->treePosition() || m_header->visualIndex(column) == 0)
            cellWidth += m_view->indentation() * (m_proxy->groupLevel(row) + 1);
        width = std::max(width, cellWidth);
    }
    m_header->resizeSection(column, width);
    emit arrangementChanged();
}

void TaskGrid::bestFitAll()
{
    for (int column = 0; column < columnCount(); ++column)
        bestFit(column);
}

// --- Footer, summaries, preview ---------------------------------------------------------

void TaskGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool TaskGrid::isFooterVisible() const
{
    return !m_footer->isHidden();
}

void TaskGrid::setGroupFootersVisible(bool visible)
{
    m_delegate->setGroupSummariesVisible(visible);
    m_view->viewport()->update();
}

bool TaskGrid::groupFootersVisible() const
{
    return m_delegate->groupSummariesVisible();
}

void TaskGrid::setGroupByBoxVisible(bool visible)
{
    m_groupBox->setVisible(visible);
}

bool TaskGrid::isGroupByBoxVisible() const
{
    return !m_groupBox->isHidden();
}

void TaskGrid::setFooterSummary(int column, TaskGridSummaryKind kind)
{
    m_summaries->setFooterKind(column, kind);
    emit arrangementChanged();
}

void TaskGrid::setGroupSummary(int column, TaskGridSummaryKind kind)
{
    m_summaries->setGroupKind(column, kind);
    m_view->viewport()->update();
}

void TaskGrid::setSummaryFormatter(int column, TaskGridSummaries::Formatter formatter)
{
    m_summaries->setFormatter(column, std::move(formatter));
    m_view->viewport()->update();
}

void TaskGrid::setPreviewColumn(int column)
{
    m_view->setPreviewColumn(column);
}

void TaskGrid::setPreviewVisible(bool visible)
{
    m_view->setPreviewVisible(visible);
}

bool TaskGrid::isPreviewVisible() const
{
    return m_view->isPreviewVisible();
}

void TaskGrid::setRowHeight(int height)
{
    m_view->setRowHeight(height);
}

void TaskGrid::setSearchColumn(int column)
{
    m_view->setSearchColumn(column);
}

// --- Focus and selection ----------------------------------------------------------------

int TaskGrid::focusedSourceRow() const
{
    return m_proxy->sourceRow(m_view->currentIndex());
}

bool TaskGrid::setFocusedSourceRow(int sourceRow)
{
    return m_view->focusSourceRow(sourceRow, false);
}

QString TaskGrid::keyOfSourceRow(int sourceRow) const
{
    const QAbstractItemModel* source = model();
    if (!source || sourceRow < 0 || sourceRow >= source->rowCount())
        return {};
    return source->index(sourceRow, 0).data(TaskGridRole::Key).toString();
}

int TaskGrid::sourceRowOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    if (m_keyLookup)
        return m_keyLookup(key);
    const QAbstractItemModel* source = model();
    for (int row = 0; source && row < source->rowCount(); ++row)
        if (source->index(row, 0).data(TaskGridRole::Key).toString() == key)
            return row;
    return -1;
}

QString TaskGrid::focusedKey() const
{
    return keyOfSourceRow(focusedSourceRow());
}

bool TaskGrid::setFocusedKey(const QString& key)
{
    return setFocusedSourceRow(sourceRowOfKey(key));
}

std::vector<int> TaskGrid::selectedSourceRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows()) {
        const int row = m_proxy->sourceRow(index);
        if (row >= 0)
            rows.push_back(row);
    }
    return rows;
}

QStringList TaskGrid::selectedKeys() const
{
    QStringList keys;
    for (int row : selectedSourceRows())
        keys << keyOfSourceRow(row);
    return keys;
}

void TaskGrid::setSelectedSourceRows(const std::vector<int>& rows, bool keepCurrent)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = m_proxy->indexOfSourceRow(row);
        if (!index.isValid())
            continue;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            m_view->expand(parent);
        selection.select(index, index);
    }
    const auto command = (keepCurrent ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
        | QItemSelectionModel::Rows;
    m_view->selectionModel()->select(selection, command);
}

void TaskGrid::setSelectedKeys(const QStringList& keys, bool keepCurrent)
{
    std::vector<int> rows;
    if (keys.size() > 1 && !m_keyLookup) {
        // One pass over the model for many keys, rather than one per key.
        QHash<QString, int> wanted;
        for (const QString& key : keys)
            wanted.insert(key, -1);
        const QAbstractItemModel* source = model();
        for (int row = 0; source && row < source->rowCount(); ++row) {
            auto found = wanted.find(source->index(row, 0).data(TaskGridRole::Key).toString());
            if (found != wanted.end())
                *found = row;
        }
        for (const QString& key : keys)
            rows.push_back(wanted.value(key, -1));
    } else {
        for (const QString& key : keys)
            rows.push_back(sourceRowOfKey(key));
    }
    setSelectedSourceRows(rows, keepCurrent);
}

void TaskGrid::clearSelection()
{
    m_view->selectionModel()->clearSelection();
}

// --- Resets -----------------------------------------------------------------------------

void TaskGrid::saveViewState()
{
    m_savedFocus = focusedKey();
    m_savedSelection = selectedKeys();
}

void TaskGrid::restoreViewState()
{
    m_restoring = true;
    m_hiddenWidths.resize(static_cast<std::size_t>(std::max(columnCount(), 0)), 100);
    for (const QModelIndex& group : m_proxy->groupRows()) {
        if (!m_alwaysExpand && m_expandedGroups.count(m_proxy->groupPath(group)))
            m_view->expand(group);
    }
    if (m_alwaysExpand)
        m_view->expandAll();
    const QString focus = m_savedFocus;
    const QStringList selection = m_savedSelection;
    if (!focus.isEmpty())
        setFocusedKey(focus);
    if (!selection.isEmpty())
        setSelectedKeys(selection, true);
    m_restoring = false;
    emit focusedRowChanged();
    emit selectionChanged();
}

void TaskGrid::setUpNewGroupRow(const QModelIndex& row)
{
    if (!m_proxy->isGroupRow(row))
        return;
    // A new group comes with its inner groups down to the innermost level.
    if (const QModelIndex inner = m_proxy->index(0, 0, row); m_proxy->isGroupRow(inner))
        setUpNewGroupRow(inner);
    openIfRemembered(row);
}

void TaskGrid::openIfRemembered(const QModelIndex& group)
{
    if (!m_proxy->isGroupRow(group) || m_proxy->rowCount(group) == 0 || m_view->isExpanded(group))
        return;
    if (m_alwaysExpand || m_expandedGroups.count(m_proxy->groupPath(group)))
        m_view->expand(group);
}

// --- Menus ------------------------------------------------------------------------------

QMenu* TaskGrid::showFooterMenu(int column, const QPoint& globalPos)
{
    QMenu* menu = createFooterMenu(*this, column);
    menu->popup(globalPos);
    return menu;
}

QMenu* TaskGrid::showHeaderMenu(int column, const QPoint& globalPos)
{
    QMenu* menu = createHeaderMenu(*this, column);
    menu->popup(globalPos);
    return menu;
}

} // namespace orlo
