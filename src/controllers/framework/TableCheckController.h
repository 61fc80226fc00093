#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

#include "controllers/framework/TableCheckData.h"

class QAbstractItemView;

namespace orlo {

// Feeds a check-list grid from a TTableCheckData: column 0 is the check box, columns 1.. the
// text cells; both can be edited. Rows come and go only through the table.
class TTableCheckDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTableCheckDataSource(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetData(TTableCheckData* data);
    TTableCheckData* GetData() const { return data_; }
    void SetColumnCount(int count);
    bool Modified = false;
    std::function<void(TTableCheckDataSource*)> OnChanged;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TTableCheckData* data_ = nullptr; // not owned
    int columns_ = 1;
};

class TTableCheckController {
public:
    TTableCheckController() = default;
    void SetData(TTableCheckData* data);
    // Shows the data in `view`, whose columns are numbered 0 (check box) to columnCount - 1.
    void SetGridView(QAbstractItemView* view, int columnCount);
    TTableCheckDataSource& GetDataSource() { return source_; }

private:
    TTableCheckDataSource source_;
    TTableCheckData* data_ = nullptr;
    QPointer<QAbstractItemView> view_;
};

} // namespace orlo
