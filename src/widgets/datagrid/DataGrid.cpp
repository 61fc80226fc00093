/*
 * A grid widget that sets a grouping proxy over the caller's model under a tree view with its own
 * header, delegate, group-by box and footer. Grouping and sorting are kept here as ordered column
 * lists and pushed to the proxy by applyArrangement; beginArrangement and endArrangement can merge
 * several changes into one push. Around a proxy reset, the focused and selected rows are saved by
 * key and restored, and expanded groups are remembered by group path so that they reopen after a
 * reset or when new group rows arrive. Signals from the view, header, box and footer become the
 * grid's own signals and menus.
 */
#include "widgets/datagrid/DataGrid.h"

#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/datagrid/DataGridDelegate.h"
#include "widgets/datagrid/DataGridFilter.h"
#include "widgets/datagrid/DataGridFilterPopup.h"
#include "widgets/datagrid/DataGridFooter.h"
#include "widgets/datagrid/DataGridGroupBox.h"
#include "widgets/datagrid/DataGridHeader.h"
#include "widgets/datagrid/DataGridHeaderMenu.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    proxy_ = new GroupingProxy(this);
    summaries_ = new DataGridSummaries(*proxy_, this);
    // The view and header hold columns_ by reference, so that member must outlive them; the header
    // is set on the view before setModel.
    view_ = new DataGridView(columns_, this);
    header_ = new DataGridHeader(columns_, view_);
    view_->setHeader(header_);
    // Before the view hears of it: a removed focused row leaves the grid without focus, as a
    // reset that no longer finds it does, rather than handing the focus to a neighbour.
    connect(proxy_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& removedFrom, int first, int last) {
                // Walks from the current index up through its parents, so removing a group that
                // contains the focused row also clears the focus.
                for (QModelIndex row = view_->currentIndex(); row.isValid(); row = row.parent()) {
                    if (row.parent() == removedFrom && row.row() >= first && row.row() <= last) {
                        // NoUpdate changes only the current index and leaves the selection as it
                        // is.
                        view_->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
                        return;
                    }
                }
            });
    view_->setModel(proxy_);
    header_->setSectionsClickable(true); // the view turns it off without its own sorting
    delegate_ = new DataGridDelegate(*view_, *summaries_);
    view_->setItemDelegate(delegate_);
    groupBox_ = new DataGridGroupBox(this);
    footer_ = new DataGridFooter(*view_, *summaries_, this);
    // Group summaries are painted in their group rows, which no row change names.
    connect(summaries_, &DataGridSummaries::changed, view_->viewport(), qOverload<>(&QWidget::update));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupBox_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);

    // Proxy indexes do not survive a reset, so focus and selection are saved as keys before it and
    // looked up again once the new rows exist.
    connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::saveViewState);
    connect(proxy_, &QAbstractItemModel::modelReset, this, &DataGrid::restoreViewState);
    // Rows placed one by one: a new group row opens as it was last left (with its inner ones); a
    // group that receives rows opens when it is remembered open.
    connect(proxy_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& insertedInto, int first, int last) {
                // Each inserted row is set up as a possible group row; the parent is then opened
                // if it is remembered, because it may have held no rows until now.
                for (int row = first; row <= last; ++row)
                    setUpNewGroupRow(proxy_->index(row, 0, insertedInto));
                openIfRemembered(insertedInto);
            });
    connect(
        proxy_, &QAbstractItemModel::rowsMoved, this,
        [this](const QModelIndex&, int, int, const QModelIndex& destination, int) { openIfRemembered(destination); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // During restoreViewState these are held back and sent once at the end.
        if (!restoring_)
            emit focusedRowChanged();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!restoring_)
            emit selectionChanged();
    });
    connect(view_, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { expandedGroups_.insert(proxy_->groupPath(index)); });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // With alwaysExpand_ on, a collapse is undone at once and the path stays remembered.
        if (alwaysExpand_) {
            view_->expand(index);
            return;
        }
        expandedGroups_.erase(proxy_->groupPath(index));
    });
    connect(view_, &DataGridView::rowActivated, this, [this](const QModelIndex& index) {
        // Only data rows are reported, by source row; Enter or a double-click on a group row emits
        // nothing.
        if (index.isValid() && !proxy_->isGroupRow(index))
            emit rowActivated(proxy_->sourceRow(index));
    });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!proxy_->isGroupRow(index))
            emit rowActivated(proxy_->sourceRow(index));
    });
    connect(view_, &DataGridView::emptyAreaDoubleClicked, this, &DataGrid::emptyAreaDoubleClicked);
    connect(delegate_, &DataGridDelegate::hyperlinkClicked, this, &DataGrid::hyperlinkClicked);

    connect(header_, &DataGridHeader::sortClicked, this, &DataGrid::headerClicked);
    connect(header_, &DataGridHeader::filterButtonClicked, this, &DataGrid::showFilterPopup);
    connect(header_, &DataGridHeader::columnDroppedFromGroupBox, this, &DataGrid::ungroup);
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showHeaderMenu(header_->logicalIndexAt(pos), header_->mapToGlobal(pos)); });
    connect(header_, &QHeaderView::sectionMoved, this, &DataGrid::arrangementChanged);
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        // Resizes are not reported while restoring; section moves always are.
        if (!restoring_)
            emit arrangementChanged();
    });
    connect(groupBox_, &DataGridGroupBox::groupRequested, this,
            [this](int column, int position) { groupBy(column, position); });
    connect(groupBox_, &DataGridGroupBox::itemClicked, this, [this](int column) {
        // A click flips the direction; an unsorted column (None) becomes Descending, since only
        // Descending turns to Ascending.
        setSortOrder(column, sortOrder(column) == DataGridSortOrder::Descending ? DataGridSortOrder::Ascending
                                                                                : DataGridSortOrder::Descending);
    });
    connect(groupBox_, &DataGridGroupBox::itemMenuRequested, this, &DataGrid::showHeaderMenu);
    connect(footer_, &DataGridFooter::menuRequested, this, &DataGrid::showFooterMenu);
    updateGroupBox();
}

DataGrid::~DataGrid()
{
    // Hidden while the columns its delegate reads still exist: hiding may lay the rows out.
    hide();
}

void DataGrid::setModel(QAbstractItemModel* model)
{
    // The column bindings are reapplied because the new model may have a different column count.
    proxy_->setSourceModel(model);
    applyColumnBinding();
}

QAbstractItemModel* DataGrid::model() const
{
    return proxy_->sourceModel();
}

void DataGrid::setColumns(DataGridColumnList columns)
{
    columns_ = std::move(columns);
    applyColumnBinding();
}

void DataGrid::applyColumnBinding()
{
    // Columns are counted from the proxy, not from columns_, and columnAt supplies the binding for
    // each index. hiddenWidths_ gets one slot per column, seeded with the binding width; std::max
    // keeps a negative count from wrapping in the unsigned size. Each summary setter clears the
    // summary cache.
    const int count = columnCount();
    hiddenWidths_.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (int column = 0; column < count; ++column) {
        const DataGridColumn& binding = columnAt(columns_, column);
        header_->setSectionResizeMode(column, binding.fixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
        header_->resizeSection(column, binding.width);
        hiddenWidths_[static_cast<std::size_t>(column)] = binding.width;
        header_->setSectionHidden(column, !binding.visible);
        summaries_->setFooterKind(column, binding.footerSummary);
        summaries_->setGroupKind(column, binding.groupSummary);
    }
    updateGroupBox();
}

int DataGrid::columnCount() const
{
    return proxy_->columnCount();
}

int DataGrid::findColumn(const QString& name) const
{
    // The first match wins; a name found in the list but beyond the model's columns yields -1, the
    // same as a missing name.
    for (int column = 0; column < static_cast<int>(columns_.size()); ++column)
        if (columns_[static_cast<std::size_t>(column)].name == name)
            return column < columnCount() ? column : -1;
    return -1;
}

QString DataGrid::columnCaption(int column) const
{
    return proxy_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DataGrid::setRecordFilter(GroupingProxy::RowFilter filter)
{
    proxy_->setRowFilter(std::move(filter));
}

QMenu* DataGrid::showFilterPopup(int column)
{
    // No popup, and nullptr for the caller, without a filter handler or when the column's binding
    // has no filter button.
    if (!filterHandler_ || !columnAt(columns_, column).filterButton)
        return nullptr;
    QMenu* menu = createFilterMenu(*filterHandler_, column, this);
    const QRect button = header_->filterButtonRect(column);
    // An empty button rectangle places the popup at the header's top-left corner.
    menu->popup(header_->mapToGlobal(button.isEmpty() ? QPoint() : button.bottomLeft()));
    return menu;
}

void DataGrid::refresh()
{
    proxy_->rebuild();
}

bool DataGrid::isSourceRowShown(int sourceRow) const
{
    return proxy_->isSourceRowShown(sourceRow);
}

// --- Grouping ---------------------------------------------------------------------------

int DataGrid::groupIndex(int column) const
{
    // Returns the column's place in the grouping order, 0 for the outermost level and -1 when it
    // is not grouped.
    auto found = std::find(grouping_.begin(), grouping_.end(), column);
    return found == grouping_.end() ? -1 : static_cast<int>(found - grouping_.begin());
}

void DataGrid::setGroupIndex(int column, int index)
{
    if (index < 0)
        ungroup(column);
    else
        groupBy(column, index);
}

void DataGrid::groupBy(int column, int position)
{
    if (column < 0 || column >= columnCount() || !columnAt(columns_, column).groupable)
        return;
    // Grouping a column that is already grouped moves it: with grouping [2, 5, 7], groupBy(7, 0)
    // gives [7, 2, 5]; an out-of-range position appends it.
    std::erase(grouping_, column);
    if (position < 0 || position > static_cast<int>(grouping_.size()))
        position = static_cast<int>(grouping_.size());
    grouping_.insert(grouping_.begin() + position, column);
    applyArrangement();
}

void DataGrid::ungroup(int column)
{
    // std::erase returns the number removed, so ungrouping a column that was not grouped changes
    // nothing.
    if (std::erase(grouping_, column) > 0)
        applyArrangement();
}

void DataGrid::setFilterHandler(ITaskGridFilterHandler* handler)
{
    filterHandler_ = handler;
    // The handler pointer is read at call time, so a later setFilterHandler(nullptr) turns off the
    // header's filter marks.
    header_->isColumnFiltered = [this](int column) {
        return filterHandler_ && filterHandler_->IsColumnFiltered(column);
    };
}

void DataGrid::expandAll()
{
    view_->expandAll();
}

void DataGrid::collapseAll()
{
    // Ignored while alwaysExpand_ is on.
    if (!alwaysExpand_)
        view_->collapseAll();
}

void DataGrid::setAlwaysExpand(bool on)
{
    alwaysExpand_ = on;
    if (on)
        view_->expandAll();
}

// --- Sorting ----------------------------------------------------------------------------

DataGridSortOrder DataGrid::sortOrder(int column) const
{
    for (const auto& sort : sorting_)
        if (sort.column == column)
            return sort.order;
    return DataGridSortOrder::None;
}

void DataGrid::setSortOrder(int column, DataGridSortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // The order of sorting_ is the sort priority: a new column is appended as the least
    // significant key, and an existing one keeps its place and changes only its direction.
    auto found = std::find_if(sorting_.begin(), sorting_.end(), [&](const auto& s) { return s.column == column; });
    if (order == DataGridSortOrder::None) {
        if (found != sorting_.end())
            sorting_.erase(found);
    } else if (found != sorting_.end()) {
        found->order = order;
    } else {
        sorting_.push_back({column, order});
    }
    applyArrangement();
}

void DataGrid::headerClicked(int column, Qt::KeyboardModifiers modifiers)
{
    if (!columnAt(columns_, column).sortable)
        return;
    // Flipping an unsorted column gives Ascending.
    const DataGridSortOrder current = sortOrder(column);
    const DataGridSortOrder flipped =
        current == DataGridSortOrder::Ascending ? DataGridSortOrder::Descending : DataGridSortOrder::Ascending;
    // The erase and setSortOrder below each ask for a push to the proxy; the begin/end pair makes
    // them one.
    beginArrangement();
    if (modifiers & Qt::ControlModifier) {
        setSortOrder(column, DataGridSortOrder::None);
    } else if ((modifiers & Qt::ShiftModifier) || groupIndex(column) >= 0) {
        setSortOrder(column, flipped);
    } else {
        // A plain click keeps only this column and any grouped columns: with sorting [A asc, B
        // desc] and A grouped, a plain click on C gives [A asc, C asc].
        std::erase_if(sorting_, [&](const auto& s) { return s.column != column && groupIndex(s.column) < 0; });
        setSortOrder(column, flipped);
    }
    endArrangement();
}

void DataGrid::clearSorting()
{
    sorting_.clear();
    applyArrangement();
}

void DataGrid::clearUngroupedSorting()
{
    std::erase_if(sorting_, [&](const auto& s) { return groupIndex(s.column) < 0; });
    applyArrangement();
}

void DataGrid::beginArrangement()
{
    ++arrangementDepth_;
}

void DataGrid::endArrangement()
{
    // Extra end calls at depth 0 are ignored; only the outermost end applies the arrangement.
    if (arrangementDepth_ > 0 && --arrangementDepth_ == 0)
        applyArrangement();
}

void DataGrid::applyArrangement()
{
    if (arrangementDepth_ > 0)
        return;
    // Sends the whole grouping and sorting; the header then repaints its sort marks and listeners
    // hear arrangementChanged.
    proxy_->setArrangement(grouping_, sorting_);
    updateGroupBox();
    header_->viewport()->update();
    emit arrangementChanged();
}

void DataGrid::updateGroupBox()
{
    std::vector<DataGridGroupBox::Item> items;
    for (int column : grouping_)
        items.push_back({column, columnCaption(column), sortOrder(column) == DataGridSortOrder::Descending});
    groupBox_->setItems(std::move(items));
}

// --- Columns ----------------------------------------------------------------------------

bool DataGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && !header_->isSectionHidden(column);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    // Nothing happens, not even a signal, when the column is already in the requested state.
    if (column < 0 || column >= columnCount() || visible == isColumnVisible(column))
        return;
    if (!visible) {
        // The width is kept on hiding and given back on showing, because the header reports a size
        // of 0 for a hidden section.
        hiddenWidths_[static_cast<std::size_t>(column)] = header_->sectionSize(column);
        header_->hideSection(column);
    } else {
        header_->showSection(column);
        header_->resizeSection(column, hiddenWidths_[static_cast<std::size_t>(column)]);
    }
    emit arrangementChanged();
}

int DataGrid::columnWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    // A hidden column reports its remembered width.
    return isColumnVisible(column) ? header_->sectionSize(column) : hiddenWidths_[static_cast<std::size_t>(column)];
}

void DataGrid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount() || width <= 0)
        return;
    // The width is stored even for a hidden column, so that showing it later uses this width; zero
    // or negative widths are ignored.
    hiddenWidths_[static_cast<std::size_t>(column)] = width;
    if (isColumnVisible(column))
        header_->resizeSection(column, width);
}

int DataGrid::columnPosition(int column) const
{
    return column >= 0 && column < columnCount() ? header_->visualIndex(column) : -1;
}

int DataGrid::columnAtPosition(int position) const
{
    return header_->logicalIndex(position);
}

void DataGrid::moveColumn(int column, int position)
{
    if (column < 0 || column >= columnCount() || position < 0 || position >= columnCount())
        return;
    // moveSection works on visual positions: from the column's current visual index to the target
    // position.
    header_->moveSection(header_->visualIndex(column), position);
}

void DataGrid::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0)
        return;
    // An alignment can be set for a column beyond the binding list, which then grows with default
    // bindings; vertical centring is always added.
    if (column >= static_cast<int>(columns_.size()))
        columns_.resize(static_cast<std::size_t>(column) + 1);
    columns_[static_cast<std::size_t>(column)].alignment = alignment | Qt::AlignVCenter;
    view_->viewport()->update();
    footer_->update();
    emit arrangementChanged();
}

void DataGrid::bestFit(int column)
{
    if (!isColumnVisible(column) || columnAt(columns_, column).fixedWidth)
        return;
    // The rows on screen decide, as they do in any grid; a hundred thousand rows are not measured.
    int width = header_->sectionSizeHint(column);
    QStyleOptionViewItem option;
    // The option copies the view's font, metrics and icon size, so the delegate measures cells as
    // the view paints them.
    option.initFrom(view_);
    option.font = view_->font();
    option.fontMetrics = view_->fontMetrics();
    option.decorationSize = view_->iconSize().isValid() ? view_->iconSize() : QSize(16, 16);
    const int bottom = view_->viewport()->height();
    // Walks the rows from the top of the viewport downward and stops at the first row whose top
    // lies below it; group rows are skipped.
    for (QModelIndex row = view_->indexAt(QPoint(0, 0)); row.isValid(); row = view_->indexBelow(row)) {
        if (view_->visualRect(row).top() > bottom)
            break;
        if (proxy_->isGroupRow(row))
            continue;
        const QModelIndex cell = row.siblingAtColumn(column);
        int cellWidth = delegate_->sizeHint(option, cell).width() + 8;
        // The column that holds the tree decoration, or the column shown first, also gets the
        // indentation of the row's depth plus one: at group level 2 with 20 px indentation, 60 px
        // are added to the delegate's width plus 8.
        if (column == view_->treePosition() || header_->visualIndex(column) == 0)
            cellWidth += view_->indentation() * (proxy_->groupLevel(row) + 1);
        width = std::max(width, cellWidth);
    }
    header_->resizeSection(column, width);
    emit arrangementChanged();
}

void DataGrid::bestFitAll()
{
    for (int column = 0; column < columnCount(); ++column)
        bestFit(column);
}

// --- Footer, summaries, preview ---------------------------------------------------------

void DataGrid::setFooterVisible(bool visible)
{
    footer_->setVisible(visible);
}

bool DataGrid::isFooterVisible() const
{
    // isHidden rather than isVisible, so the answer holds even while the grid itself is not on
    // screen.
    return !footer_->isHidden();
}

void DataGrid::setGroupFootersVisible(bool visible)
{
    delegate_->setGroupSummariesVisible(visible);
    view_->viewport()->update();
}

bool DataGrid::groupFootersVisible() const
{
    return delegate_->groupSummariesVisible();
}

void DataGrid::setGroupByBoxVisible(bool visible)
{
    groupBox_->setVisible(visible);
}

bool DataGrid::isGroupByBoxVisible() const
{
    return !groupBox_->isHidden();
}

void DataGrid::setFooterSummary(int column, DataGridSummaryKind kind)
{
    summaries_->setFooterKind(column, kind);
    emit arrangementChanged();
}

void DataGrid::setGroupSummary(int column, DataGridSummaryKind kind)
{
    summaries_->setGroupKind(column, kind);
    view_->viewport()->update();
}

void DataGrid::setSummaryFormatter(int column, DataGridSummaries::Formatter formatter)
{
    summaries_->setFormatter(column, std::move(formatter));
    view_->viewport()->update();
}

void DataGrid::setPreviewColumn(int column)
{
    view_->setPreviewColumn(column);
}

void DataGrid::setPreviewVisible(bool visible)
{
    view_->setPreviewVisible(visible);
}

bool DataGrid::isPreviewVisible() const
{
    return view_->isPreviewVisible();
}

void DataGrid::setRowHeight(int height)
{
    view_->setRowHeight(height);
}

void DataGrid::setSearchColumn(int column)
{
    view_->setSearchColumn(column);
}

// --- Focus and selection ----------------------------------------------------------------

int DataGrid::focusedSourceRow() const
{
    return proxy_->sourceRow(view_->currentIndex());
}

bool DataGrid::setFocusedSourceRow(int sourceRow)
{
    // Moves the focus without selecting the row.
    return view_->focusSourceRow(sourceRow, false);
}

QString DataGrid::keyOfSourceRow(int sourceRow) const
{
    const QAbstractItemModel* source = model();
    // Rows out of range, and a grid without a model, give an empty key.
    if (!source || sourceRow < 0 || sourceRow >= source->rowCount())
        return {};
    return source->index(sourceRow, 0).data(DataGridRole::Key).toString();
}

int DataGrid::sourceRowOfKey(const QString& key) const
{
    // An empty key never matches. A lookup function, when one is set, replaces the linear scan of
    // column 0, which returns the first row holding the key.
    if (key.isEmpty())
        return -1;
    if (keyLookup_)
        return keyLookup_(key);
    const QAbstractItemModel* source = model();
    for (int row = 0; source && row < source->rowCount(); ++row)
        if (source->index(row, 0).data(DataGridRole::Key).toString() == key)
            return row;
    return -1;
}

QString DataGrid::focusedKey() const
{
    return keyOfSourceRow(focusedSourceRow());
}

bool DataGrid::setFocusedKey(const QString& key)
{
    return setFocusedSourceRow(sourceRowOfKey(key));
}

std::vector<int> DataGrid::selectedSourceRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        const int row = proxy_->sourceRow(index);
        // Indexes without a source row give a negative row and are dropped.
        if (row >= 0)
            rows.push_back(row);
    }
    return rows;
}

QStringList DataGrid::selectedKeys() const
{
    QStringList keys;
    for (int row : selectedSourceRows())
        keys << keyOfSourceRow(row);
    return keys;
}

void DataGrid::setSelectedSourceRows(const std::vector<int>& rows, bool keepCurrent)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = proxy_->indexOfSourceRow(row);
        if (!index.isValid())
            continue;
        // Ancestor groups are expanded so the selected rows can be seen; source rows the proxy
        // does not show are skipped.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            view_->expand(parent);
        selection.select(index, index);
    }
    // keepCurrent adds to the existing selection instead of replacing it; Rows extends each index
    // to its whole row.
    const auto command =
        (keepCurrent ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    view_->selectionModel()->select(selection, command);
}

void DataGrid::setSelectedKeys(const QStringList& keys, bool keepCurrent)
{
    std::vector<int> rows;
    // If the model holds a key twice, this pass keeps the last matching row, while sourceRowOfKey
    // keeps the first.
    if (keys.size() > 1 && !keyLookup_) {
        // One pass over the model for many keys, rather than one per key.
        QHash<QString, int> wanted;
        for (const QString& key : keys)
            wanted.insert(key, -1);
        const QAbstractItemModel* source = model();
        for (int row = 0; source && row < source->rowCount(); ++row) {
            auto found = wanted.find(source->index(row, 0).data(DataGridRole::Key).toString());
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

void DataGrid::clearSelection()
{
    view_->selectionModel()->clearSelection();
}

// --- Resets -----------------------------------------------------------------------------

void DataGrid::saveViewState()
{
    savedFocus_ = focusedKey();
    savedSelection_ = selectedKeys();
}

void DataGrid::restoreViewState()
{
    restoring_ = true;
    // A reset may change the column count: new columns get a remembered width of 100, and existing
    // entries keep theirs.
    hiddenWidths_.resize(static_cast<std::size_t>(std::max(columnCount(), 0)), 100);
    for (const QModelIndex& group : proxy_->groupRows()) {
        // Only groups remembered by path reopen, unless alwaysExpand_ opens them all.
        if (!alwaysExpand_ && expandedGroups_.count(proxy_->groupPath(group)))
            view_->expand(group);
    }
    if (alwaysExpand_)
        view_->expandAll();
    const QString focus = savedFocus_;
    const QStringList selection = savedSelection_;
    if (!focus.isEmpty())
        setFocusedKey(focus);
    // Adds the saved rows to the selection after the focus has been placed.
    if (!selection.isEmpty())
        setSelectedKeys(selection, true);
    // The signals held back during the restore are sent once here, even if the focus and selection
    // came out unchanged.
    restoring_ = false;
    emit focusedRowChanged();
    emit selectionChanged();
}

void DataGrid::setUpNewGroupRow(const QModelIndex& row)
{
    if (!proxy_->isGroupRow(row))
        return;
    // A new group comes with its inner groups down to the innermost level.
    if (const QModelIndex inner = proxy_->index(0, 0, row); proxy_->isGroupRow(inner))
        setUpNewGroupRow(inner);
    openIfRemembered(row);
}

void DataGrid::openIfRemembered(const QModelIndex& group)
{
    // Data rows, empty groups and groups already open are left alone.
    if (!proxy_->isGroupRow(group) || proxy_->rowCount(group) == 0 || view_->isExpanded(group))
        return;
    if (alwaysExpand_ || expandedGroups_.count(proxy_->groupPath(group)))
        view_->expand(group);
}

// --- Menus ------------------------------------------------------------------------------

QMenu* DataGrid::showFooterMenu(int column, const QPoint& globalPos)
{
    // The menu is shown without blocking and returned so the caller can reach it.
    QMenu* menu = createFooterMenu(*this, column);
    menu->popup(globalPos);
    return menu;
}

QMenu* DataGrid::showHeaderMenu(int column, const QPoint& globalPos)
{
    QMenu* menu = createHeaderMenu(*this, column);
    menu->popup(globalPos);
    return menu;
}

} // namespace orlo
