/*
 * Shows a TTableCheckData through a Qt table model that reads and writes the data's rows in place.
 * Column 0 carries the check state and the later columns carry text. Accepted edits set Modified
 * and call OnChanged. The controller only stores the data and the view, passes the data to the
 * model and installs the model in the view.
 */
#include "controllers/framework/TableCheckController.h"

#include <QAbstractItemView>

namespace orlo {

void TTableCheckDataSource::SetData(TTableCheckData* data)
{
    // A full reset, because the new data may differ in row count and in every cell.
    beginResetModel();
    data_ = data;
    endResetModel();
}

void TTableCheckDataSource::SetColumnCount(int count)
{
    beginResetModel();
    // At least the check-box column remains: a count of 0 or -3 becomes 1.
    columns_ = std::max(count, 1);
    endResetModel();
}

int TTableCheckDataSource::rowCount(const QModelIndex& parent) const
{
    // The model is flat: a valid parent has no rows, and without data there are none.
    return parent.isValid() || !data_ ? 0 : static_cast<int>(data_->RowCount());
}

int TTableCheckDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant TTableCheckDataSource::data(const QModelIndex& index, int role) const
{
    // Rows beyond the data's rows give an empty value rather than reaching into it.
    if (!data_ || !index.isValid() || static_cast<std::size_t>(index.row()) >= data_->RowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Column 0 answers only the check-state role, so its stored "true"/"false" text is never
    // displayed.
    if (index.column() == 0)
        return role == Qt::CheckStateRole ? QVariant(data_->GetChecked(row) ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(data_->GetCell(row, static_cast<std::size_t>(index.column())));
    return {};
}

bool TTableCheckDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!data_ || !index.isValid())
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    // Only a check-state change in column 0 or an edit-role change in a later column is accepted.
    // Anything else returns false and leaves Modified untouched.
    if (index.column() == 0 && role == Qt::CheckStateRole)
        data_->SetChecked(row, value.value<Qt::CheckState>() == Qt::Checked);
    else if (index.column() > 0 && role == Qt::EditRole)
        data_->SetCell(row, static_cast<std::size_t>(index.column()), value.toString().toStdString());
    else
        return false;
    // Modified is only ever set here, never cleared; clearing it is up to the owner.
    Modified = true;
    emit dataChanged(index, index, {role});
    if (OnChanged)
        OnChanged(this);
    return true;
}

Qt::ItemFlags TTableCheckDataSource::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 can be checked but not edited as text, and the text columns are the reverse.
    return index.column() == 0 ? base | Qt::ItemIsUserCheckable : base | Qt::ItemIsEditable;
}

void TTableCheckController::SetData(TTableCheckData* data)
{
    data_ = data;
    source_.SetData(data);
}

void TTableCheckController::SetGridView(QAbstractItemView* view, int columnCount)
{
    view_ = view;
    // A null view is only remembered; the model and the column count stay as they were.
    if (view) {
        source_.SetColumnCount(columnCount);
        view->setModel(&source_);
    }
}

} // namespace orlo
