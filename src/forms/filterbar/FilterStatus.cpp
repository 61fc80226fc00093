/*
 * Status-bar widget that reports how many grid rows pass the working filter out of all tasks, with
 * a button that clears that filter. It listens to the grid's grouping proxy and recounts after any
 * reset, layout change, insertion or removal. Update also hides the widget while no filter is
 * active.
 */
#include "forms/filterbar/FilterStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "controllers/taskview/TaskColumnFilters.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTaskManager.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridHeader.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

TFilterStatus::TFilterStatus(DataGrid& grid, ITMKernel& facade, QWidget* parent)
    : QWidget(parent), grid_(grid), facade_(facade), label_(new QLabel(this))
{
    setObjectName("FilterStatus");
    auto* clear = new QToolButton(this);
    clear->setObjectName("ClearFilter");
    clear->setText(tr("Clear filter"));
    clear->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(clear);
    // The button does nothing while no database is open.
    connect(clear, &QToolButton::clicked, this, [this] {
        if (facade_.IsOpen())
            ClearWorkingFilter(facade_);
    });
    // Any rebuild of the rows may change the counts; updated once the rebuild is done.
    GroupingProxy* proxy = grid_.proxy();
    // A zero-delay single shot defers Update to the event loop, so the counts are read only after
    // the proxy has finished its change; with `this` as context, calls still pending when the
    // widget is destroyed never run.
    const auto later = [this] { QTimer::singleShot(0, this, &TFilterStatus::Update); };
    connect(proxy, &QAbstractItemModel::modelReset, this, later);
    connect(proxy, &QAbstractItemModel::layoutChanged, this, later);
    connect(proxy, &QAbstractItemModel::rowsInserted, this, later);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, later);
    Update();
}

QString TFilterStatus::text() const
{
    return label_->text();
}

void TFilterStatus::Update()
{
    const bool filtered = facade_.IsOpen() && IsWorkingFilterActive(&facade_);
    if (filtered) {
        // shown is the number of entries rowsUnder returns for the root index and total is the
        // task manager's count; for example, 12 and 40 give "Filtered: 12 of 40 tasks".
        const auto shown = static_cast<qlonglong>(grid_.proxy()->rowsUnder({}).size());
        const auto total = static_cast<qlonglong>(facade_.GetTaskManager().GetCount());
        label_->setText(tr("Filtered: %1 of %2 tasks").arg(shown).arg(total));
    } else {
        label_->clear();
    }
    setVisible(filtered);
    // The header is repainted in the unfiltered case too, so marks left by a filter that was just
    // cleared go away.
    grid_.header()->viewport()->update();
}

} // namespace orlo
